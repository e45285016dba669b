/*
 * Round-trips a small game through the save and load entry points: SetUp fills the process-wide
 * state with known values, a save writes them, Disturb overwrites them, and ExpectRestored
 * compares the loaded state with SetUp's numbers. Those three functions belong together, so a
 * value changed in one has to be changed in the others. A load takes two calls, one that queues it
 * and GameLoad_ApplyQueued that carries it out, and several tests look at the state between the
 * two. The remaining tests cover streams and buffers that are refused, who frees which buffer, and
 * the script functions registered for saving and loading.
 */
#include "runner/instance/instance_ties.h"
#include "runner/main/game_state_save.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/main/game_data.h"
#include "runner/main/main_loop.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/room/rooms.h"
#include "runner/instance/object_types.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/room.h"
#include "runner/input/virtual_keys.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/instance/object_table.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/globals.h"
#include "runner/base/instance.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/pointer_map.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/script_calls.h"
#include "runner/base/room_change.h"
#include "runner/instance/with_iteration.h"
#include "runner/value/heap/string_values.h"

namespace bw::game_state_save_test {

// A game with one object type, a current room (slot 0) of two instances, an empty slot 1, a
// global variable, a camera and a virtual key.
class GameState : public testing_io::GameFolders {
 protected:
  void SetUp() override {
    GameFolders::SetUp();
    Variable_Global_Init();
    global_ = new VxObjectBase(2, KIND_UNSET);
    // SetGlobal and Global go through this pointer's object, which the fixture owns; TearDown
    // clears the pointer before it deletes the object.
    g_globalObject = global_;
    // Has to come before the struct is reset: assigning a fresh GameVariableState overwrites the
    // caption pointers, and their references could then no longer be released.
    ReleaseCaptions();
    g_gameVars = GameVariableState{};
    Instance_ObjectTableClear();
    Base_InstanceIdMapTakeAll();
    // Index 1 is the object index both instances are created with below, and the reason the table
    // gets two slots.
    object_.index = 1;
    Instance_ObjectTablePut(&object_);
    Instance_ObjectTableSetSlotCount(2);
    CameraRegistry_Init();
    Input_VirtualKeyCreateTable();
    Base_DebugClearQueuedMessages();
    g_GameData.quiet = false;
    g_pendingRoomChange = -1;
    g_currentRoomIndex = 0;

    auto* room = new CRoom();
    room->width = 640;
    room->height = 480;
    // One filled and one empty slot, so both values of the presence flag pass through the stream.
    Room_Table() = {room, nullptr};
    g_currentRoom = room;
    // prev is null on the first pass, so 100007 becomes room->firstActive; on the second pass
    // 100009 is hung on its roomNext.
    CInstance* prev = nullptr;
    for (int32_t id : {100007, 100009}) {
      // The x position comes from the id: 100007 gives 7 and 100009 gives 9. ExpectRestored relies
      // on the 7.
      auto* inst = new CInstance(static_cast<float>(id - 100000), 3, id, 1, true);
      Base_InstanceIdMapAdd(id, inst);
      (prev ? prev->roomNext : room->firstActive) = inst;
      inst->roomPrev = prev;
      prev = inst;
    }
    room->firstActive->SetAlarm(2, 17);

    g_gameVars.score = 12;
    g_gameVars.lives = 3;
    // 55.5 has an exact binary form, so the check after the load can compare with EXPECT_EQ.
    g_gameVars.health = 55.5;
    g_gameVars.showLives = true;
    // The other two captions stay null on purpose, to cover how a null caption is written and
    // read.
    g_gameVars.captionScore = Caption("Points: ");
    g_gameVars.cursorSprite = 4;
    Instance_LastId = 100009;
    g_GameData.lastTileId = 10000123;
    SetGlobal(0, 42);
    room->views[0].cameraId = TestCamera_Make(10, 20, 300, 200, 0);
    // The table was just created, so the first free key is slot 0, where ExpectRestored looks for
    // it.
    VirtualKey* key = VirtualKey_FindFree();
    key->flags = 3;
    key->x = 1;
    key->y = 2;
    key->right = 4;
    key->bottom = 6;
    key->key = 32;
  }
  void TearDown() override {
    GameLoad_ApplyQueued();  // leaves no queued load behind
    // Cleared before the rooms are deleted, so it never points at a deleted room. The queued load
    // above has to run earlier still, because applying it can replace the rooms.
    g_currentRoom = nullptr;
    for (CRoom*& room : Room_Table()) {
      delete room;
      room = nullptr;
    }
    Room_Table().clear();
    InstanceIdMap_DeleteAll();
    Instance_ObjectTableClear();
    Instance_ObjectTableSetSlotCount(0);
    CameraRegistry_Init();
    Input_VirtualKeyFreeTable();
    ReleaseCaptions();
    g_gameVars = GameVariableState{};
    g_globalObject = nullptr;
    delete global_;
    g_GameData.quiet = true;
    GameFolders::TearDown();
  }
  // The literal is duplicated first, so the shared string gets a heap copy of its own. The length
  // leaves out the NUL: "Points: " gives 8.
  static SharedString* Caption(const char* text) {
    return Value_SharedStringAdopt(String_Duplicate(text), static_cast<uint32_t>(strlen(text)));
  }
  // Walks the addresses of the three fields so that each can be set to null after its release. A
  // second call then finds nothing to release, which matters because SetUp, Disturb and TearDown
  // all call this.
  static void ReleaseCaptions() {
    for (SharedString** s : {&g_gameVars.captionScore, &g_gameVars.captionLives,
                             &g_gameVars.captionHealth}) {
      if (*s != nullptr) SharedString_Release(*s);
      *s = nullptr;
    }
  }
  static void SetGlobal(int32_t id, double value) {
    RValue v;
    v.real = value;
    v.flags = 0;
    v.kind = KIND_REAL;
    GlobalVariable_Set(id, ARRAY_INDEX_NONE, &v);
  }
  // Gives -1 when the variable holds no real number. That differs from the saved 42 and from
  // Disturb's -7, so a lost variable can't pass as a restored one.
  static double Global(int32_t id) {
    RValue v;
    Value_InitUndefined(&v);
    GlobalVariable_Get(id, ARRAY_INDEX_NONE, &v, false, false);
    return v.Kind() == KIND_REAL ? v.real : -1;
  }
  // Changes everything the saved state holds.
  void Disturb() {
    g_gameVars.score = 99;
    g_gameVars.lives = 0;
    g_gameVars.health = 1;
    g_gameVars.showLives = false;
    ReleaseCaptions();
    g_gameVars.cursorSprite = -1;
    // Outside the two-slot room table, so the 0 expected later can only come from the stream.
    g_currentRoomIndex = 5;
    Instance_LastId = 1;
    SetGlobal(0, -7);
    // Empties the camera registry while the room's view still holds the old camera id; the id
    // resolves again only if the load brings the camera back.
    CameraRegistry_Init();
    Input_VirtualKeyCreateTable();
    g_currentRoom->firstActive->x = 400;
  }
  // A failing ASSERT here leaves only this function, not the test that called it, so lines after
  // the call still run.
  void ExpectRestored() {
    EXPECT_EQ(g_gameVars.score, 12);
    EXPECT_EQ(g_gameVars.lives, 3);
    EXPECT_EQ(g_gameVars.health, 55.5);
    EXPECT_TRUE(g_gameVars.showLives);
    ASSERT_NE(g_gameVars.captionScore, nullptr);
    EXPECT_STREQ(g_gameVars.captionScore->text, "Points: ");
    ASSERT_NE(g_gameVars.captionLives, nullptr);  // a null caption comes back empty
    EXPECT_STREQ(g_gameVars.captionLives->text, "");
    EXPECT_EQ(g_gameVars.cursorSprite, 4);
    EXPECT_EQ(g_currentRoomIndex, 0);
    EXPECT_EQ(Instance_LastId, 100009);
    EXPECT_EQ(g_GameData.lastTileId, 10000123u);
    EXPECT_EQ(Global(0), 42);
    ASSERT_EQ(Room_Table().size(), 2u);
    EXPECT_EQ(Room_Table()[1], nullptr);
    ASSERT_NE(g_currentRoom, nullptr);
    // The current room must be the very object in the table, not a second copy of it.
    EXPECT_EQ(g_currentRoom, Room_Table()[0]);
    EXPECT_EQ(g_currentRoom->width, 640);
    CInstance* first = g_currentRoom->firstActive;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->roomNext, nullptr);
    EXPECT_EQ(first->id, 100007);
    EXPECT_EQ(first->x, 7.0f);
    EXPECT_EQ(first->GetAlarm(2), 17);
    EXPECT_EQ(first->roomNext->id, 100009);
    // The id lookup has to lead to the loaded instance; an entry left from before the load would
    // point at a released one.
    EXPECT_EQ(Base_InstanceIdMapFind(100009), first->roomNext);
    // Exactly two: the old instances must have left the object's list when the loaded ones joined
    // it, otherwise there would be four.
    EXPECT_EQ(object_.instances.size(), 2u);
    // Looked up through the view's own id, so the test doesn't depend on which number the camera
    // gets.
    ASSERT_NE(CameraRegistry::GetCamera(g_currentRoom->views[0].cameraId), nullptr);
    EXPECT_EQ(CameraRegistry::GetCamera(g_currentRoom->views[0].cameraId)->viewW, 300.0f);
    ASSERT_EQ(Input_VirtualKeyCount(), kVirtualKeyTableSize);
    EXPECT_EQ(Input_VirtualKeyTable()[0].key, 32);
    EXPECT_EQ(Input_VirtualKeyTable()[0].flags, 3);
    EXPECT_EQ(Input_VirtualKeyTable()[0].bottom, 6);
    EXPECT_EQ(Input_VirtualKeyTable()[1].flags, 0);
  }

  VxObjectBase* global_ = nullptr;
  // The object table holds this member's address, so TearDown clears the table before the fixture
  // goes away.
  ObjectAsset object_;
};

TEST_F(GameState, SaveToABufferAndLoadItBackOnTheNextFrame) {
  const int32_t index = Buffer_Create(64, buffer_grow, 1);
  ASSERT_TRUE(GameSave_ToBuffer(index));
  EXPECT_FALSE(GameSave_ToBuffer(index + 1000));
  Disturb();
  // Nothing seeks back after the save, which leaves the position behind the data; the load has to
  // start at offset 0 by itself.
  ASSERT_TRUE(GameLoad_FromBuffer(index));
  EXPECT_EQ(g_gameVars.score, 99) << "a load is only queued";
  EXPECT_TRUE(GameLoad_ApplyQueued());
  ExpectRestored();
  EXPECT_FALSE(Main_GameLoadIsQueued());
  // Applying empties the queue, so a second call has nothing to do and reports false.
  EXPECT_FALSE(GameLoad_ApplyQueued());
  EXPECT_NE(Buffer_Get(index), nullptr) << "the caller keeps its buffer";
  // One message for each accepted request, in order; the save refused for the unknown index adds
  // none.
  EXPECT_EQ(Base_DebugQueuedMessages(), (std::vector<std::string>{"Save game", "Load game"}));
  Buffer_Free(index);
}

// `with` and the object selection walk the room's own active list: after a load they visit the
// loaded instances with their saved values, never the ones the load released.
TEST_F(GameState, WithVisitsTheLoadedInstancesAfterALoad) {
  // id and x are copied during the visit, while inst is kept to check that it is the same object
  // as in the room's list.
  struct Visit {
    CInstance* inst;
    int32_t id;
    float x;
  };
  // Runs a whole `with` over the target and notes each self. Begin already sets self to the first
  // instance, hence the do loop; End is called even when Begin finds none.
  auto visit = [](double target) {
    std::vector<Visit> seen;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    RValue t;
    t.real = target;
    t.flags = 0;
    t.kind = KIND_REAL;
    WithIterator it;
    if (WithIterator_Begin(&it, &self, &other, &t) > 0) {
      do seen.push_back({self, self->id, self->x});
      while (WithIterator_Next(&it, &self));
    }
    WithIterator_End(&it, &self, &other);
    return seen;
  };
  // Set before the save, so the stored instances carry the flag as well and the visits before and
  // after the load run under the same conditions.
  for (CInstance* inst = g_currentRoom->firstActive; inst != nullptr; inst = inst->roomNext)
    inst->SetFlag(INSTANCE_CREATED, true);
  const int32_t index = Buffer_Create(64, buffer_grow, 1);
  ASSERT_TRUE(GameSave_ToBuffer(index));
  ASSERT_EQ(visit(-3).size(), 2u);
  Disturb();
  ASSERT_TRUE(GameLoad_FromBuffer(index));
  ASSERT_TRUE(GameLoad_ApplyQueued());
  for (double target : {-3.0, 1.0}) {  // every instance, and the object's instances
    const std::vector<Visit> seen = visit(target);
    ASSERT_EQ(seen.size(), 2u) << target;
    // Reverse list order: the second instance of the loaded list first.
    EXPECT_EQ(seen[0].inst, g_currentRoom->firstActive->roomNext) << target;
    EXPECT_EQ(seen[1].inst, g_currentRoom->firstActive) << target;
    EXPECT_EQ(seen[0].id, 100009);
    EXPECT_EQ(seen[1].id, 100007);
    EXPECT_EQ(seen[1].x, 7.0f) << "the saved value, not the one changed after the save";
  }
  // The object selection starts at the head of the list, while `with` above starts at its tail;
  // both must lead to loaded instances.
  EXPECT_EQ(InstanceIterator_FirstOf(nullptr, nullptr, -3), g_currentRoom->firstActive);
  EXPECT_EQ(InstanceIterator_FirstOf(nullptr, nullptr, 1), g_currentRoom->firstActive);
  Buffer_Free(index);
}

// Loaded instances are live: the collector must not reclaim them while the room holds them.
TEST_F(GameState, LoadedInstancesArePinnedForTheCollector) {
  GCObjectContainer* saved = g_globalObjectContainer;
  // A new container starts empty, so the count of 0 at the end speaks only for objects added
  // during this test. The former one is put back last.
  g_globalObjectContainer = new GCObjectContainer();
  const int32_t index = Buffer_Create(64, buffer_grow, 1);
  ASSERT_TRUE(GameSave_ToBuffer(index));
  Disturb();
  ASSERT_TRUE(GameLoad_FromBuffer(index));
  ASSERT_TRUE(GameLoad_ApplyQueued());
  int n = 0;
  for (CInstance* inst = g_currentRoom->firstActive; inst != nullptr; inst = inst->roomNext, ++n)
    EXPECT_EQ(g_globalObjectContainer->set->Find(inst), inst) << inst->id;
  EXPECT_EQ(n, 2);
  Buffer_Free(index);
  // The room's end takes them out of the container again.
  g_currentRoom = nullptr;
  // Each slot is set to null after the delete, so the same loop in TearDown finds nothing left to
  // delete.
  for (CRoom*& room : Room_Table()) {
    delete room;
    room = nullptr;
  }
  EXPECT_EQ(g_globalObjectContainer->set->count, 0);
  g_globalObjectContainer = saved;
}

TEST_F(GameState, AlignedBufferPadsBeforeEachValueAndReadsBack) {
  const int32_t packed = Buffer_Create(64, buffer_grow, 1);
  const int32_t aligned = Buffer_Create(64, buffer_grow, 4);
  GameSave_ToBuffer(packed);
  GameSave_ToBuffer(aligned);
  IBuffer* p = Buffer_Get(packed);
  IBuffer* a = Buffer_Get(aligned);
  // "Points: " and its NUL take 9 bytes after 32 bytes of integers: lives then sits at 44, not 41.
  EXPECT_GT(a->m_Position, p->m_Position);
  int32_t lives = 0;
  // 41 rounded up to the next multiple of 4 is 44. The value is copied out with memcpy because
  // offset 41 in the packed buffer is not aligned for an int32_t.
  std::memcpy(&lives, a->m_pData + 44, 4);
  EXPECT_EQ(lives, 3);
  std::memcpy(&lives, p->m_pData + 41, 4);
  EXPECT_EQ(lives, 3);
  Disturb();
  ASSERT_TRUE(GameLoad_FromBuffer(aligned));
  EXPECT_TRUE(GameLoad_ApplyQueued());
  ExpectRestored();
  Buffer_Free(packed);
  Buffer_Free(aligned);
}

TEST_F(GameState, WrongTagOrAShortStreamLeavesTheGameUntouched) {
  const int32_t index = Buffer_Create(64, buffer_grow, 1);
  GameSave_ToBuffer(index);
  IBuffer* b = Buffer_Get(index);
  CRoom* room = g_currentRoom;
  Disturb();
  // 853 is 0x0355, stored low byte first as 0x55 0x03; changing the first byte to 0x56 gives
  // 0x0356. Queuing still succeeds below, because the tag is only judged when the load is applied.
  b->m_pData[0] = 0x56;  // 854
  ASSERT_TRUE(GameLoad_FromBuffer(index));
  EXPECT_FALSE(GameLoad_ApplyQueued());
  EXPECT_EQ(g_gameVars.score, 99);
  EXPECT_EQ(g_currentRoom, room);
  // The old instance is still registered, so the refusal came before any room or instance was
  // released.
  EXPECT_EQ(Base_InstanceIdMapFind(100007), room->firstActive);
  // A stream that ends inside the header changes nothing either.
  const int32_t shortIndex = Buffer_Create(12, buffer_fixed, 1);
  Buffer_Get(shortIndex)->m_pData[0] = 0x55;  // 853, then two integers
  Buffer_Get(shortIndex)->m_pData[1] = 0x03;
  ASSERT_TRUE(GameLoad_FromBuffer(shortIndex));
  EXPECT_FALSE(GameLoad_ApplyQueued());
  EXPECT_EQ(g_gameVars.score, 99);
  // By the order of the stream, these 12 bytes hold the tag, the game id and the room. The room
  // could thus be read but must not be applied, since the rest of the header is absent.
  EXPECT_EQ(g_currentRoomIndex, 5);
  Buffer_Free(index);
  Buffer_Free(shortIndex);
}

TEST_F(GameState, OneLoadAtATime) {
  const int32_t first = Buffer_Create(64, buffer_grow, 1);
  const int32_t second = Buffer_Create(64, buffer_grow, 1);
  GameSave_ToBuffer(first);
  ASSERT_TRUE(GameSave_ToFile("slot.sav"));
  EXPECT_FALSE(GameLoad_FromBuffer(first + 1000)) << "no buffer there";
  ASSERT_TRUE(GameLoad_FromBuffer(first));
  // second was never written to, so if it took the place of first in the queue, the apply below
  // would fail.
  EXPECT_FALSE(GameLoad_FromBuffer(second)) << "already queued";
  int32_t highest = 0, capacity = 0;
  // Counted while a load is queued, so the comparison shows that the ignored file load leaves no
  // buffer behind. The two output arguments are not looked at.
  const int32_t used = Buffer_CountUsed(&highest, &capacity);
  GameLoad_FromFile("slot.sav");  // ignored: its temporary buffer goes at once
  EXPECT_EQ(Buffer_CountUsed(&highest, &capacity), used);
  Disturb();
  EXPECT_TRUE(GameLoad_ApplyQueued());
  ExpectRestored();
  Buffer_Free(first);
  Buffer_Free(second);
}

TEST_F(GameState, SaveFileRoundTripFreesItsTemporaryBuffer) {
  ASSERT_TRUE(GameSave_ToFile("games/one.sav"));
  EXPECT_NE(Read(save_ + "games/one.sav"), "<missing>");
  EXPECT_FALSE(GameSave_ToFile("../../outside.sav")) << "the sandbox refuses it";
  int32_t highest = 0, capacity = 0;
  const int32_t used = Buffer_CountUsed(&highest, &capacity);
  Disturb();
  // Neither a null name nor an absent file may occupy the single place in the queue, or the real
  // load below would be ignored.
  GameLoad_FromFile(nullptr);
  GameLoad_FromFile("missing.sav");
  EXPECT_FALSE(Main_GameLoadIsQueued());
  GameLoad_FromFile("games/one.sav");
  ASSERT_TRUE(Main_GameLoadIsQueued());
  EXPECT_TRUE(GameLoad_ApplyQueued());
  ExpectRestored();
  // The count was taken before the load, so the buffer that held the file must be gone once the
  // load has been applied.
  EXPECT_EQ(Buffer_CountUsed(&highest, &capacity), used);
}

TEST_F(GameState, BufferFreedWhileQueuedIsNotRead) {
  const int32_t index = Buffer_Create(64, buffer_grow, 1);
  GameSave_ToBuffer(index);
  ASSERT_TRUE(GameLoad_FromBuffer(index));
  Buffer_Free(index);
  Disturb();
  // The buffer is gone by the time the load is applied: the apply reports false, changes nothing
  // and still empties the queue, so later loads are not blocked.
  EXPECT_FALSE(GameLoad_ApplyQueued());
  EXPECT_EQ(g_gameVars.score, 99);
  EXPECT_FALSE(Main_GameLoadIsQueued());
}

TEST_F(GameState, BuiltinsPassTheirArgumentsToTheBackEnds) {
  Function_Clear();
  Main_GameStateBuiltinsRegister();
  // Looks the function up by name and calls it without self or other. The argument is released at
  // the end, so the caller has to build a new reference or string for every call. The lambda
  // returns nothing, as ASSERT_TRUE requires.
  auto call = [](const char* name, RValue arg) {
    int id = -1;
    ASSERT_TRUE(Function_Find(name, &id)) << name;
    BuiltinRoutine routine = nullptr;
    const char* ignored = nullptr;
    int argc = 0;
    Function_GetInfo(id, &ignored, &routine, &argc);
    EXPECT_EQ(argc, 1);
    RValue result;
    Value_InitUndefined(&result);
    result.flags = 0;
    routine(result, nullptr, nullptr, 1, &arg);
    EXPECT_EQ(result.Kind(), KIND_UNDEFINED) << name << " sets no result";
    RValue_ReleaseIfRef(&arg);
  };
  const int32_t index = Buffer_Create(64, buffer_grow, 1);
  RValue ref;
  Io_BufferMakeReference(ref, index);
  call("game_save_buffer", ref);
  EXPECT_GT(Buffer_Get(index)->m_Position, 0);
  Io_BufferMakeReference(ref, index);
  call("game_load_buffer", ref);
  EXPECT_TRUE(Main_GameLoadIsQueued());
  Disturb();
  EXPECT_TRUE(GameLoad_ApplyQueued());
  ExpectRestored();
  RValue name;
  name.flags = 0;
  RValue_InitString(&name, "builtin.sav");
  call("game_save", name);
  EXPECT_NE(Read(save_ + "builtin.sav"), "<missing>");
  RValue_InitString(&name, "builtin.sav");
  call("game_load", name);
  EXPECT_TRUE(Main_GameLoadIsQueued());
  // The load still queued came from the file and doesn't use this buffer; TearDown applies it.
  Buffer_Free(index);
  Function_Clear();
}

}  // namespace bw::game_state_save_test
