// Room records read from the data file, the room table's add, duplicate and assign, and room
// start and end through the frame's hooks.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/base/game_data_state.h"
#include "runner/base/game_data_view.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"  // ThrownMessage
#include "runner/main/main_loop.h"
#include "runner/debug/debugger/debugger_link.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/base/room_change.h"
#include "runner/room/room_commands.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/room/room_record.h"
#include "runner/instance/event_lists.h"
#include "runner/main/event_phases.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/room/rooms.h"
#include "runner/instance/object_types.h"
#include "runner/instance/object_table.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/room/room_views.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/physics_world.h"
#include "runner/base/room.h"
#include "runner/instance/collision_trees.h"
#include "runner/graphics/view_ports.h"
#include "runner/input/room_coords.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/object_container.h"
#include "runner/base/instance.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/objects/globals.h"
#include "runner/value/objects/value_text.h"
#include "runner/value/heap/vx_exception.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/raw_chunk.h"
#include "tools/datawin/room_chunk.h"
#include "runner/value/heap/script_array.h"
#include "runner/base/launch.h"

namespace bw::room_record_test {

// A data file of a header (room order 0) and the rooms, loaded through both passes with the
// given compiled routine table. The file must outlive the rooms, which use it in place.
class RoomFile : public ::testing::Test {
 protected:
  // The object type a test enters in the object table: it outlives the rooms, which still reach
  // it while they end in TearDown.
  ObjectAsset object_;

  void TearDown() override {
    Rooms_Free();
    g_currentRoom = nullptr;
    Instance_ObjectTableClear();
    Value_CodeTableClear();
    GameData_Free();
    CameraRegistry_Init();
  }

  bool Load(const std::vector<datawin::RoomRecord>& rooms, uint8_t version = 17,
            CompiledRoutineEntry* routines = nullptr, int32_t routineCount = 0,
            const std::vector<uint32_t>& globalCodes = {}) {
    datawin::Writer w;
    datawin::GameHeader h;
    h.version = version;
    h.roomOrder = order_;
    datawin::WriteHeaderChunk(w, h);
    datawin::WriteRoomChunk(w, rooms);
    if (!globalCodes.empty()) {
      std::vector<uint8_t> glob(4 * (globalCodes.size() + 1));
      const uint32_t n = static_cast<uint32_t>(globalCodes.size());
      std::memcpy(glob.data(), &n, 4);
      std::memcpy(glob.data() + 4, globalCodes.data(), 4 * n);
      datawin::WriteRawChunk(w, "GLOB", glob);
    }
    file_ = w.Finish();
    GameData_Free();
    Value_CodeTableClear();
    Value_SetCompiledRoutineTable(routines, routineCount);
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    return GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size()));
  }

  // The text of the runtime error that loading raises, empty when none.
  std::string LoadError(const datawin::RoomRecord& room) {
    try {
      Load({room});
    } catch (const VxBWSException& e) {
      return bw::testing_io::ThrownMessage(e.Value());
    }
    return "";
  }

  std::vector<uint8_t> file_;
  std::vector<int32_t> order_ = {0};  // the header's room order
};

datawin::RoomRecord FullRoom() {
  datawin::RoomRecord r;
  r.name = "rHall";
  r.caption = "The hall";
  r.width = 800;
  r.height = 600;
  r.speed = 45;
  r.persistent = true;
  r.colour = 0x123456;
  r.showColour = false;
  r.creationCode = 7;
  r.flags = 1 | 2 | 4;
  r.views.resize(2);
  r.views[0] = {true, 10, 20, 300, 200, 1, 2, 600, 400, 32, 16, -1, 4, 100005};
  r.views[1].follow = 3;
  r.instances.resize(2);
  r.instances[0].x = -12;
  r.instances[0].object = 4;
  r.instances[0].id = 100010;
  r.instances[0].creationCode = 3;
  r.instances[0].xscale = 2.5f;
  r.instances[1].id = 100011;
  r.instances[1].preCreationCode = 9;
  r.physics = true;
  r.gravityX = 2.7f;
  r.gravityY = -3.9f;
  r.pixelsToMetres = 0.25f;
  return r;
}

TEST_F(RoomFile, RecordIsReadAsLaidOut) {
  ASSERT_TRUE(Load({FullRoom()}));
  const CRoom* r = Room_Get(0);
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->name, "rHall");
  EXPECT_STREQ(r->caption, "The hall");
  EXPECT_EQ(r->width, 800);
  EXPECT_EQ(r->height, 600);
  EXPECT_EQ(r->speed, 45);
  EXPECT_TRUE(r->persistent);
  EXPECT_EQ(r->colour, 0x123456u);
  EXPECT_FALSE(r->showColour);
  EXPECT_TRUE(r->viewsEnabled);
  EXPECT_TRUE(r->clearViewportBackground);
  EXPECT_FALSE(r->clearDisplayBuffer);
  ASSERT_NE(r->creationCode, nullptr);
  EXPECT_EQ(Code_Get(r->creationCodeId), r->creationCode);
  EXPECT_EQ(r->creationCode->index, 7);

  const RoomView& v = r->views[0];
  EXPECT_TRUE(v.visible);
  EXPECT_EQ(v.xview, 10.0f);
  EXPECT_EQ(v.hview, 200.0f);
  EXPECT_EQ(v.xport, 1);
  EXPECT_EQ(v.hport, 400);
  EXPECT_EQ(v.hborder, 32);
  EXPECT_EQ(v.vborder, 16);
  EXPECT_EQ(v.hspeed, -1);
  EXPECT_EQ(v.vspeed, 4);
  EXPECT_EQ(v.object, 100005);
  EXPECT_NE(CameraRegistry::GetCamera(v.cameraId), nullptr);
  EXPECT_EQ(r->views[1].object, 3);
  EXPECT_NE(CameraRegistry::GetCamera(r->views[1].cameraId), nullptr);
  EXPECT_NE(r->views[1].cameraId, v.cameraId);
  EXPECT_EQ(r->views[2].cameraId, -1);

  ASSERT_EQ(r->storedInstances.size(), 2u);
  const RoomInstanceRecord* a = r->storedInstances[0];
  EXPECT_TRUE(Wad_Contains(a));  // used in place
  EXPECT_EQ(a->x, -12);
  EXPECT_EQ(a->objectIndex, 4);
  EXPECT_EQ(a->id, 100010);
  EXPECT_EQ(a->xscale, 2.5f);
  EXPECT_EQ(a->colour, -1);
  // The code numbers have code-table slots beside the records (-1 gives an empty slot); the
  // records in the file keep their numbers.
  ASSERT_EQ(r->storedCodes.size(), 4u);
  ASSERT_NE(Code_Get(r->storedCodes[0]), nullptr);
  EXPECT_EQ(Code_Get(r->storedCodes[0])->index, 3);
  EXPECT_EQ(Code_Get(r->storedCodes[1]), nullptr);
  EXPECT_EQ(Code_Get(r->storedCodes[3])->index, 9);
  EXPECT_EQ(a->creationCode, 3);
  EXPECT_EQ(r->storedInstances[1]->preCreationCode, 9);
}

// A room asset whose record builds nothing but the room (no layers, sequences or physics world)
// is made on its first use, from its record, as the load would have made it: its codes and view
// cameras took their slots at load in file order, and asking whether it exists or for its name
// does not make it.
TEST_F(RoomFile, ARoomMadeOnFirstUseIsTheRoomTheLoadWouldHaveMade) {
  datawin::RoomRecord plain = FullRoom();
  plain.physics = false;
  datawin::RoomRecord physics = FullRoom();  // made at load: it builds a physics world
  physics.name = "rPhysics";
  ASSERT_TRUE(Load({plain, physics}));
  EXPECT_EQ(Room_GetMade(0), nullptr);
  const CRoom* atLoad = Room_GetMade(1);
  ASSERT_NE(atLoad, nullptr);
  EXPECT_TRUE(Room_Exists(0));
  EXPECT_STREQ(Room_GetName(0), "rHall");
  EXPECT_EQ(Room_FindByName("rHall"), 0);
  EXPECT_EQ(Rooms_CountLive(), 2);
  std::vector<int> indices;
  Rooms_CollectIndices(indices);
  EXPECT_EQ(indices, (std::vector<int>{0, 1}));
  EXPECT_EQ(Room_GetMade(0), nullptr) << "asking about it does not make it";

  const CRoom* later = Room_Get(0);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(Room_Get(0), later) << "made once";
  EXPECT_EQ(Room_GetMade(0), later);
  EXPECT_STREQ(later->name, "rHall");
  EXPECT_STREQ(later->caption, atLoad->caption);
  EXPECT_NE(later->caption, atLoad->caption) << "its own copy";
  EXPECT_TRUE(Wad_Contains(later->record));
  EXPECT_STREQ(later->creationCodeText, atLoad->creationCodeText);
  for (auto field : {&CRoom::width, &CRoom::height, &CRoom::speed})
    EXPECT_EQ(later->*field, atLoad->*field);
  for (auto flag : {&CRoom::persistent, &CRoom::showColour, &CRoom::viewsEnabled,
                    &CRoom::clearViewportBackground, &CRoom::clearDisplayBuffer})
    EXPECT_EQ(later->*flag, atLoad->*flag);
  EXPECT_EQ(later->colour, atLoad->colour);
  EXPECT_FALSE(later->physics);
  EXPECT_EQ(later->physicsWorld, nullptr);
  ASSERT_NE(later->creationCode, nullptr);
  EXPECT_EQ(later->creationCode->index, 7);
  EXPECT_EQ(Code_Get(later->creationCodeId), later->creationCode);
  EXPECT_LT(later->creationCodeId, atLoad->creationCodeId) << "registered at load, in file order";
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const RoomView& a = later->views[i];
    const RoomView& b = atLoad->views[i];
    if (i < 2) { EXPECT_LT(a.cameraId, b.cameraId); }
    EXPECT_EQ(a.cameraId == -1, b.cameraId == -1);
    EXPECT_EQ(a.visible, b.visible);
    for (auto f : {&RoomView::xview, &RoomView::yview, &RoomView::wview, &RoomView::hview, &RoomView::angle})
      EXPECT_EQ(a.*f, b.*f);
    for (auto f : {&RoomView::xport, &RoomView::yport, &RoomView::wport, &RoomView::hport, &RoomView::hborder,
                   &RoomView::vborder, &RoomView::hspeed, &RoomView::vspeed, &RoomView::object,
                   &RoomView::surfaceId})
      EXPECT_EQ(a.*f, b.*f);
  }
  ASSERT_NE(CameraRegistry::GetCamera(later->views[0].cameraId), nullptr);
  EXPECT_EQ(CameraRegistry::GetCamera(later->views[0].cameraId)->viewW, 300.0f);
  ASSERT_EQ(later->storedInstances.size(), 2u);
  ASSERT_EQ(later->storedCodes.size(), 4u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_TRUE(Wad_Contains(later->storedInstances[k]));  // used in place
    EXPECT_FALSE(later->storedOwned[k]);
    EXPECT_EQ(std::memcmp(later->storedInstances[k], atLoad->storedInstances[k], sizeof(RoomInstanceRecord)), 0);
  }
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_LT(later->storedCodes[k], atLoad->storedCodes[k]);
    const CCode* a = Code_Get(later->storedCodes[k]);
    const CCode* b = Code_Get(atLoad->storedCodes[k]);
    ASSERT_EQ(a == nullptr, b == nullptr) << k;
    if (a != nullptr) { EXPECT_EQ(a->index, b->index); }
  }
}

// A waiting room keeps its view cameras as one run of ids. When the ids the registry hands out
// are not one run (a camera already holds a slot between them), the room is made at once, with
// exactly those ids; with one run it waits and, made later, has the same ids.
TEST_F(RoomFile, AWaitingRoomKeepsItsViewCamerasIdsRunOrNot) {
  datawin::RoomRecord plain = FullRoom();
  plain.physics = false;
  ASSERT_TRUE(Load({plain}));
  // The ROOM chunk of the file, read again with the registry as a test leaves it.
  uint32_t body = 0, length = 0;
  for (uint32_t at = 8; at + 8 <= file_.size();) {
    uint32_t n;
    std::memcpy(&n, file_.data() + at + 4, 4);
    if (std::memcmp(file_.data() + at, "ROOM", 4) == 0) {
      body = at + 8;
      length = n;
    }
    at += 8 + n;
  }
  ASSERT_NE(body, 0u);
  const ChunkView chunk(file_.data(), static_cast<uint32_t>(file_.size()), body, length, "ROOM");
  struct Case {
    bool taken;  // a camera holds the slot after the first view's
    bool waits;
    int32_t second;  // the second view's id after the first's
  } cases[] = {{false, true, 1}, {true, false, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.taken);
    // The next id the registry hands out.
    ViewCamera* probe = CameraRegistry::CreateCamera();
    const int32_t first = probe->id;
    CameraRegistry::DestroyCamera(first);
    if (k.taken) CameraRegistry::InsertCamera(CameraRegistry::MakeCamera(), first + 1);
    Rooms_LoadChunk(chunk);
    EXPECT_EQ(Room_GetMade(0) == nullptr, k.waits);
    const CRoom* r = Room_Get(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->views[0].cameraId, first);
    EXPECT_EQ(r->views[1].cameraId, first + k.second);
    EXPECT_EQ(r->views[2].cameraId, -1);
    ASSERT_NE(CameraRegistry::GetCamera(r->views[1].cameraId), nullptr);
    EXPECT_EQ(CameraRegistry::GetCamera(r->views[0].cameraId)->viewW, 300.0f);
    EXPECT_EQ(r->storedCodes.size(), 4u);
  }
}

TEST_F(RoomFile, PhysicsFollowsTheBytecodeVersionAndDataTheRecordVersion) {
  struct Case {
    uint8_t version;
    int16_t recordVersion;
    bool physics, layers, sequences;
  } cases[] = {{5, 3, false, true, true}, {6, 1, true, false, false}, {17, 2, true, true, false}};
  for (const Case& k : cases) {
    datawin::RoomRecord room = FullRoom();
    room.recordVersion = k.recordVersion;
    ASSERT_TRUE(Load({room}, k.version));
    const CRoom* r = Room_Get(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->physics, k.physics) << int(k.version);
    EXPECT_EQ(r->physicsWorld != nullptr, k.physics) << int(k.version);
    if (k.physics) {
      EXPECT_EQ(r->gravityX, 2);   // truncated toward zero
      EXPECT_EQ(r->gravityY, -3);
      EXPECT_EQ(r->pixelsToMetres, 0.25f);
      EXPECT_EQ(r->physicsWorld->scale, 0.25f);
    } else {
      EXPECT_EQ(r->gravityX, 0);
    }
    EXPECT_EQ(r->layerData != nullptr, k.layers) << k.recordVersion;
    EXPECT_EQ(r->sequenceData != nullptr, k.sequences) << k.recordVersion;
  }
}

TEST_F(RoomFile, ANewRoomHasTheDefaultSizeColourAndViews) {
  CRoom room;
  EXPECT_EQ(room.width, 640);
  EXPECT_EQ(room.height, 480);
  EXPECT_EQ(room.speed, 30);
  EXPECT_EQ(room.colour, 0xC0C0C0u);
  EXPECT_TRUE(room.showColour);
  EXPECT_FALSE(room.viewsEnabled);
  EXPECT_FALSE(room.clearDisplayBuffer);
  for (const RoomView& v : room.views) {
    EXPECT_FALSE(v.visible);
    EXPECT_EQ(v.wview, 640.0f);
    EXPECT_EQ(v.hport, 480);
    EXPECT_EQ(v.hborder, 32);
    EXPECT_EQ(v.vspeed, -1);
    EXPECT_EQ(v.cameraId, -1);
  }
}

TEST_F(RoomFile, AnEmptyInstanceListAndAShortViewListLeaveTheDefaults) {
  datawin::RoomRecord room = FullRoom();
  room.instances.clear();
  room.views.resize(1);
  ASSERT_TRUE(Load({room}));
  const CRoom* r = Room_Get(0);
  EXPECT_TRUE(r->storedInstances.empty());
  uint32_t instancesField;
  std::memcpy(&instancesField, r->record + 48, 4);
  EXPECT_NE(instancesField, 0u) << "the record in the data file is left as it is";
  EXPECT_TRUE(r->views[0].visible);
  EXPECT_FALSE(r->views[1].visible);
  EXPECT_EQ(r->views[1].wview, 640.0f);
  EXPECT_EQ(r->views[1].cameraId, -1);
}

// View i of the list fills room view i, also when an earlier entry is missing.
TEST_F(RoomFile, AViewEntryFillsTheViewOfItsPosition) {
  ASSERT_TRUE(Load({FullRoom()}));
  std::vector<uint8_t> patched = file_;
  uint32_t list;
  std::memcpy(&list, Room_Get(0)->record + 44, 4);
  std::memset(patched.data() + list + 4, 0, 4);  // entry 0 missing
  Rooms_Free();
  GameData_Free();
  Value_CodeTableClear();
  CameraRegistry_Init();
  GameData_PreScan(patched.data(), static_cast<uint32_t>(patched.size()));
  ASSERT_TRUE(GameData_ProcessChunks(patched.data(), static_cast<uint32_t>(patched.size())));
  const CRoom* r = Room_Get(0);
  EXPECT_FALSE(r->views[0].visible);
  EXPECT_EQ(r->views[0].cameraId, -1);
  EXPECT_EQ(r->views[1].object, 3);
}

// Layer records of every type are written by datawin and accepted by the reader; a layer whose
// effect parameters run past the file is refused as a damaged file.
TEST_F(RoomFile, LayerRecordsAreCheckedAgainstTheFile) {
  datawin::RoomRecord room = FullRoom();
  room.recordVersion = 3;
  room.layers.resize(5);
  const int32_t types[5] = {1, 2, 3, 4, 6};
  for (int i = 0; i < 5; ++i) {
    room.layers[i].name = "layer" + std::to_string(i);
    room.layers[i].id = 10 + i;
    room.layers[i].type = types[i];
    room.layers[i].depth = 100 * i;
  }
  room.layers[0].effectType = "_filter_tint";
  room.layers[0].effectParams = {{1, "g_TintCol", "#FF0000FF"}};
  room.layers[1].instanceIds = {100010, 100011};
  room.layers[2].sprites.resize(2);
  room.layers[3].tileset = 0;
  room.layers[3].tilesWide = 2;
  room.layers[3].tilesHigh = 1;
  room.layers[3].tileData = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(Load({room}));
  const CRoom* r = Room_Get(0);
  ASSERT_NE(r->layerData, nullptr);
  uint32_t count, first;
  std::memcpy(&count, r->layerData, 4);
  std::memcpy(&first, r->layerData + 4, 4);
  EXPECT_EQ(count, 5u);
  int32_t id, depth;
  std::memcpy(&id, file_.data() + first + 4, 4);
  std::memcpy(&depth, file_.data() + size_t{first} + 12, 4);
  EXPECT_EQ(id, 10);
  EXPECT_EQ(depth, 0);
  std::vector<uint8_t> damaged = file_;
  const uint32_t huge = 0x10000000;
  std::memcpy(damaged.data() + first + 44, &huge, 4);
  Rooms_Free();
  GameData_Free();
  Value_CodeTableClear();
  GameData_PreScan(damaged.data(), static_cast<uint32_t>(damaged.size()));
  EXPECT_FALSE(GameData_ProcessChunks(damaged.data(), static_cast<uint32_t>(damaged.size())));
}

TEST_F(RoomFile, OldBackgroundAndTileListsAreRuntimeErrors) {
  datawin::RoomRecord backgrounds = FullRoom();
  backgrounds.oldBackgrounds = 1;
  EXPECT_EQ(LoadError(backgrounds), "Background found");
  datawin::RoomRecord tiles = FullRoom();
  tiles.oldTiles = 2;
  EXPECT_EQ(LoadError(tiles), "Room tiles found\n");
  EXPECT_EQ(LoadError(FullRoom()), "");
}

TEST_F(RoomFile, AddDuplicateAndAssign) {
  ASSERT_TRUE(Load({FullRoom()}));
  Instance_LastId = 100100;
  EXPECT_EQ(Rooms_Add(), 1);
  EXPECT_EQ(Rooms_Add(), 2);
  EXPECT_STREQ(Room_GetName(1), "__newroom1");
  EXPECT_STREQ(Room_GetName(2), "__newroom2");
  const CRoom* added = Room_Get(1);
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->ownsRecord);
  EXPECT_EQ(added->speed, 30);
  EXPECT_TRUE(added->storedInstances.empty());
  EXPECT_EQ(added->views[0].cameraId, -1);

  EXPECT_EQ(Rooms_Duplicate(-1), -1);
  EXPECT_EQ(Rooms_Duplicate(9), -1);
  const int dup = Rooms_Duplicate(0);
  EXPECT_EQ(dup, 3);
  EXPECT_STREQ(Room_GetName(3), "__newroom3");
  CRoom* copy = Room_Get(dup);
  const CRoom* source = Room_Get(0);
  EXPECT_EQ(copy->width, 800);
  EXPECT_STREQ(copy->caption, "The hall");
  EXPECT_NE(copy->caption, source->caption);
  // The duplicate has its own stored list: editing it leaves the source alone.
  ASSERT_EQ(copy->storedInstances.size(), 2u);
  EXPECT_NE(copy->storedInstances[0], source->storedInstances[0]);
  EXPECT_EQ(copy->storedInstances[0]->xscale, 2.5f);
  EXPECT_EQ(copy->AddInstanceRecord(-2.7f, 3.9f, 4), 100101);
  EXPECT_EQ(copy->AddInstanceRecord(0, 0, 4), 100102);
  const RoomInstanceRecord* added0 = copy->storedInstances[2];
  EXPECT_EQ(added0->x, -2);
  EXPECT_EQ(added0->y, 3);
  EXPECT_EQ(added0->colour, -1);
  EXPECT_EQ(added0->imageSpeed, 1.0f);
  EXPECT_EQ(Code_Get(added0->creationCode), nullptr);
  EXPECT_EQ(source->storedInstances.size(), 2u);
  copy->ClearInstanceRecords();
  EXPECT_TRUE(copy->storedInstances.empty());
  EXPECT_EQ(source->storedInstances.size(), 2u);

  EXPECT_FALSE(Rooms_Assign(1, 77));
  EXPECT_FALSE(Rooms_Assign(-1, 0));
  ObjectAsset& object = object_;
  object.index = 4;
  Instance_ObjectTablePut(&object);
  ASSERT_TRUE(Rooms_Assign(1, 0));
  EXPECT_EQ(Room_Get(1)->width, 800);
  EXPECT_EQ(Room_Get(1)->storedInstances.size(), 2u);
  // The assigned asset makes no live instances; entering the room does.
  EXPECT_EQ(Base_InstanceIdMapFind(100010), nullptr);
  EXPECT_EQ(Room_Get(1)->firstActive, nullptr);
  EXPECT_TRUE(object.instances.empty());
  EXPECT_STREQ(Room_GetName(1), "__newroom1");
}

// Room start and end with a compiled table: code number 0 is a room creation routine, 1 an
// instance creation routine; each notes what it saw.
struct Seen {
  int roomRuns = 0, instanceRuns = 0;
  int32_t eventType = 0;
  std::string roomName;
  int32_t selfId = 0;
  CInstance* self = nullptr;
} g_seen;

void RoomCode(CInstance*, CInstance*) {
  ++g_seen.roomRuns;
  g_seen.eventType = g_gameVars.eventType;
  g_seen.roomName = g_currentRoom && g_currentRoom->name ? g_currentRoom->name : "";
}
void InstanceCode(CInstance* self, CInstance*) {
  ++g_seen.instanceRuns;
  g_seen.self = self;
  // Global scripts run this on the global object, which is a plain struct with no id.
  const auto* asObject = static_cast<const VxObjectBase*>(static_cast<const void*>(self));
  g_seen.selfId = asObject->objectKind == OBJECT_KIND_INSTANCE ? self->id : -1;
}
void EndTheGame(CInstance*, CInstance*) { g_pendingRoomChange = kRoomChangeEndGame; }
CompiledRoutineEntry g_routines[] = {
    {"bws_Room_rHall_Create", reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&RoomCode)), nullptr},
    {"bws_Instance_Create", reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&InstanceCode)), nullptr},
    {"bws_Object_oGlobal_Other_0", reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&EndTheGame)), nullptr},
};

TEST_F(RoomFile, PreparingTheScriptsRunsTheGlobalScriptsOnTheGlobalObject) {
  g_seen = Seen{};
  ASSERT_TRUE(Load({FullRoom()}, 17, g_routines, 2, {1, 1}));
  ASSERT_TRUE(Main_PrepareScripts());
  EXPECT_EQ(g_seen.instanceRuns, 2);
  EXPECT_EQ(g_seen.self, static_cast<CInstance*>(static_cast<void*>(Value_GlobalObject())));
}

TEST_F(RoomFile, GlobalScriptsStopOnceOneEndsTheGame) {
  g_seen = Seen{};
  ASSERT_TRUE(Load({FullRoom()}, 17, g_routines, 3, {1, 2, 1}));
  ASSERT_TRUE(Main_PrepareScripts());
  EXPECT_EQ(g_seen.instanceRuns, 1) << "the global script after the one that ends the game never runs";
  g_pendingRoomChange = kRoomChangeNone;
}

TEST_F(RoomFile, RoomStartCreatesInstancesAndRunsCreationCode) {
  ObjectAsset& object = object_;
  object.index = 4;
  object.name = "oThing";
  datawin::RoomRecord room = FullRoom();
  room.creationCode = 0;
  room.persistent = false;
  room.instances[0].creationCode = 1;
  room.instances[1].object = 9;  // no such object: no instance
  for (bool persistent : {false, true}) {
    room.persistent = persistent;
    ASSERT_TRUE(Load({room}, 17, g_routines, 2));
    Instance_ObjectTablePut(&object);  // the load empties the object table
    g_seen = Seen{};
    g_gameVars.eventType = 5;
    auto preCreate = event_test::RecordingEvent(4);
    auto create = event_test::RecordingEvent(4);
    auto gameStart = event_test::RecordingEvent(4);
    auto roomStart = event_test::RecordingEvent(4);
    (&object)->events.Insert(ObjectEventMap::Key(14, 0), preCreate.get());
    (&object)->events.Insert(ObjectEventMap::Key(0, 0), create.get());
    (&object)->events.Insert(ObjectEventMap::Key(7, 2), gameStart.get());
    (&object)->events.Insert(ObjectEventMap::Key(7, 4), roomStart.get());
    event_test::Records().clear();
    const int32_t fitsBefore = Room_WindowFitCount();
    Room_Start(Room_First(), true);
    ASSERT_NE(g_currentRoom, nullptr);
    // The window is fitted to the room.
    EXPECT_EQ(Room_WindowFitCount(), fitsBefore + 1);
    EXPECT_EQ(g_seen.roomRuns, 1);
    EXPECT_EQ(g_seen.eventType, -2);
    EXPECT_EQ(g_gameVars.eventType, 5);  // restored
    EXPECT_EQ(g_seen.roomName, "rHall");
    EXPECT_EQ(g_seen.instanceRuns, 1);
    EXPECT_EQ(g_seen.selfId, 100010);
    EXPECT_EQ(g_currentRoom->instanceCount, 1);
    CInstance* inst = Base_InstanceIdMapFind(100010);
    ASSERT_NE(inst, nullptr);
    EXPECT_TRUE(inst->HasFlag(INSTANCE_CREATED));
    EXPECT_EQ(inst->x, -12.0f);
    EXPECT_EQ(Base_InstanceIdMapFind(100011), nullptr);
    EXPECT_TRUE(g_currentRoom->creationOrder.empty());
    // The instance gets pre-create and create, then game start, then room start.
    ASSERT_EQ(event_test::Records().size(), 4u);
    EXPECT_EQ(event_test::Records()[0].context.type, 14);
    EXPECT_EQ(event_test::Records()[1].context.type, 0);
    EXPECT_EQ(event_test::Records()[1].self, inst);
    EXPECT_EQ(event_test::Records()[2].context.number, 2);
    EXPECT_EQ(event_test::Records()[3].context.number, 4);
    EXPECT_EQ(event_test::Records()[3].self, inst);

    Room_End(false);
    EXPECT_EQ(g_currentRoom, nullptr);
    EXPECT_EQ(Base_InstanceIdMapFind(100010), nullptr);
    EXPECT_EQ(Room_GetLive(0) != nullptr, persistent);
    Room_Start(0, false);
    // A persistent room comes back with its instance and runs no creation code again.
    EXPECT_EQ(g_seen.roomRuns, persistent ? 1 : 2) << persistent;
    EXPECT_EQ(g_seen.instanceRuns, persistent ? 1 : 2) << persistent;
    EXPECT_NE(Base_InstanceIdMapFind(100010), nullptr);
    Room_End(true);
    EXPECT_EQ(Room_GetLive(0), nullptr);
    EXPECT_EQ(Base_InstanceIdMapFind(100010), nullptr);
  }
  g_gameVars.eventType = -1;
}

TEST_F(RoomFile, PersistentInstanceIsCarriedIntoTheNextRoom) {
  ObjectAsset& object = object_;
  object.index = 4;
  object.name = "oHero";
  datawin::RoomRecord first = FullRoom(), second;
  first.persistent = false;
  first.creationCode = -1;
  first.instances[0].creationCode = 1;
  second.name = "rNext";
  ASSERT_TRUE(Load({first, second}, 17, g_routines, 2));
  Instance_ObjectTablePut(&object);  // the load empties the object table
  g_seen = Seen{};
  Room_Start(0, true);
  CInstance* hero = Base_InstanceIdMapFind(100010);
  ASSERT_NE(hero, nullptr);
  // Live room instances are pinned for the collector by the global object container.
  ASSERT_NE(g_globalObjectContainer, nullptr);
  EXPECT_EQ(g_globalObjectContainer->set->Find(hero), hero);
  hero->SetFlag(INSTANCE_PERSISTENT, true);
  hero->x = 77;
  Room_End(false);
  Room_Start(1, false);
  ASSERT_NE(g_currentRoom, nullptr);
  EXPECT_EQ(g_currentRoom->firstActive, hero);
  EXPECT_EQ(g_currentRoom->instanceCount, 1);
  EXPECT_EQ(Base_InstanceIdMapFind(100010), hero);
  EXPECT_EQ(hero->x, 77.0f);
  EXPECT_EQ(g_seen.instanceRuns, 1);  // no second creation
  EXPECT_EQ(Base_RoomFirstActive(), hero);
  EXPECT_EQ(hero->roomNext, nullptr);
  Room_End(true);
  EXPECT_EQ(Base_InstanceIdMapFind(100010), nullptr);
  EXPECT_EQ(g_globalObjectContainer->set->Find(hero), nullptr);  // left to the collector
  EXPECT_EQ(Base_RoomFirstActive(), nullptr);
}

// Going to the running room starts it again from its records; a persistent room left and
// entered again keeps its instances as they were.
TEST_F(RoomFile, RestartRecreatesInstancesAndAPersistentRoomKeepsThem) {
  ObjectAsset& object = object_;
  object.index = 4;
  object.name = "oHero";
  datawin::RoomRecord first = FullRoom(), second;
  first.persistent = false;
  first.creationCode = -1;
  first.instances[0].creationCode = 1;
  second.name = "rNext";
  for (bool persistent : {false, true}) {
    first.persistent = persistent;
    ASSERT_TRUE(Load({first, second}, 17, g_routines, 2));
    Instance_ObjectTablePut(&object);  // the load empties the object table
    g_seen = Seen{};
    Room_Start(0, true);
    CInstance* hero = Base_InstanceIdMapFind(100010);
    ASSERT_NE(hero, nullptr);
    hero->x = 77;
    if (persistent) {
      Room_Switch(1);
      EXPECT_EQ(Base_InstanceIdMapFind(100010), nullptr) << "kept by the room, out of the map";
      Room_Switch(0);
      EXPECT_EQ(Base_InstanceIdMapFind(100010), hero);
      EXPECT_EQ(hero->x, 77.0f);
      EXPECT_EQ(g_seen.instanceRuns, 1);
    } else {
      Room_Goto(g_currentRoomIndex);
      EXPECT_EQ(g_pendingRoomChange, 0) << "the running room is a valid target";
      Room_Switch(0);
      CInstance* again = Base_InstanceIdMapFind(100010);
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(again->x, -12.0f);
      EXPECT_EQ(g_currentRoom->instanceCount, 1);
      EXPECT_EQ(g_seen.instanceRuns, 2);
    }
    Room_End(true);
    Rooms_Free();
  }
}

TEST_F(RoomFile, NextAndPreviousStopAtTheEndsAndGameEndRunsItsScriptsOnce) {
  ASSERT_TRUE(Load({FullRoom(), FullRoom()}, 17, g_routines, 2));
  Room_OrderSet(std::vector<int32_t>{0, 1}.data(), 2);
  const auto error = [](void (*command)()) {
    try {
      command();
    } catch (const VxBWSException& e) {
      return bw::testing_io::ThrownMessage(e.Value());
    }
    return std::string();
  };
  g_currentRoomIndex = 0;
  g_pendingRoomChange = -1;
  EXPECT_EQ(error(&Room_GotoNext), "");
  EXPECT_EQ(g_pendingRoomChange, 1);
  EXPECT_EQ(error(&Room_GotoPrevious), "Moving to previous room before the first room.");
  EXPECT_EQ(g_pendingRoomChange, -400);
  g_currentRoomIndex = 1;
  g_pendingRoomChange = -1;
  EXPECT_EQ(error(&Room_GotoNext), "Moving to next room after the last room.");
  EXPECT_EQ(g_pendingRoomChange, -400);

  // The debugger hears of a restart only from a game built for debugging (header byte 0 clear).
  Base_DebugClearQueuedMessages();
  Game_Restart();
  EXPECT_EQ(g_pendingRoomChange, -200);
  EXPECT_TRUE(Base_DebugQueuedMessages().empty());
  const uint8_t* header = g_GameData.header;
  const uint8_t debugHeader[1] = {0};
  g_GameData.header = debugHeader;
  Game_Restart();
  g_GameData.header = header;
  EXPECT_EQ(Base_DebugQueuedMessages(), std::vector<std::string>{"Game restarted"});

  const uint32_t scripts[] = {1};
  g_GameData.gameEndCodes = scripts;
  g_GameData.gameEndCount = 1;
  g_pendingRoomChange = -1;
  g_seen = Seen{};
  Game_End();
  Game_End();
  EXPECT_EQ(g_seen.instanceRuns, 1) << "the scripts never run twice";
  EXPECT_EQ(g_pendingRoomChange, -100);
  Room_Goto(0);
  EXPECT_EQ(g_pendingRoomChange, -100) << "no room change once the game ends";
  g_pendingRoomChange = -1;
}

// The camera a room view gets when the room starts is the one the view events and the window
// conversions read: moving it moves what they see.
TEST_F(RoomFile, TheStartedRoomsViewCameraIsTheOneEventsAndConversionsSee) {
  ObjectAsset& object = object_;
  object.index = 4;
  object.name = "oWatcher";
  datawin::RoomRecord room = FullRoom();
  room.persistent = false;
  room.creationCode = -1;
  room.instances[0].creationCode = -1;
  room.instances[1].object = 4;
  room.instances[1].x = 100;  // inside the view rectangle 10, 20, 300 x 200
  room.instances[1].y = 100;
  room.instances[1].preCreationCode = -1;
  ASSERT_TRUE(Load({room}));
  Instance_ObjectTablePut(&object);  // the load empties the object table
  Instance_ObjectTableSetSlotCount(5);
  const int32_t assetCamera = Room_Get(0)->views[0].cameraId;
  auto outside = event_test::RecordingEvent(4);
  (&object)->events.Insert(ObjectEventMap::Key(7, 40), outside.get());
  EventLists_Build();
  Room_Start(0, true);
  ASSERT_NE(g_currentRoom, nullptr);
  const int32_t id = g_currentRoom->views[0].cameraId;
  ASSERT_NE(CameraRegistry::GetCamera(id), nullptr);
  EXPECT_NE(id, assetCamera);
  EXPECT_TRUE(CameraRegistry::GetCamera(id)->roomCopy);

  auto outsideIds = [] {
    std::vector<int32_t> ids;
    for (const auto& r : event_test::Records())
      if (r.context.type == 7 && r.context.number == 40) ids.push_back(r.self->id);
    return ids;
  };
  event_test::Records().clear();
  EventPhase_Other();
  EXPECT_EQ(outsideIds(), std::vector<int32_t>{100010});  // the one at (-12, 0)
  ViewPort_ResetAll();
  ViewPort_Register(0, 1, 2, 600, 400, 10, 20, 300, 200, 0, -1, id);
  int32_t x = 0, y = 0;
  // A quarter room pixel past the view's centre is half a port pixel past the port's centre.
  Window_ViewToWindowCoords(0, 160.25f, 120.25f, &x, &y);
  EXPECT_EQ(x, 301);
  EXPECT_EQ(y, 202);

  ViewCamera* camera = CameraRegistry::GetCamera(id);
  camera->viewX = -200;
  camera->viewY = -150;
  camera->dirty = true;
  event_test::Records().clear();
  EventPhase_Other();
  EXPECT_EQ(outsideIds(), std::vector<int32_t>{100011});  // (100, 100) is now below it
  Window_ViewToWindowCoords(0, -49.75f, -49.75f, &x, &y);
  EXPECT_EQ(x, 301);
  EXPECT_EQ(y, 202);
  ViewPort_ResetAll();

  // The clone goes with the room; the asset's camera stays.
  Room_End(false);
  EXPECT_EQ(CameraRegistry::GetCamera(id), nullptr);
  EXPECT_NE(CameraRegistry::GetCamera(assetCamera), nullptr);
  EventLists_Build();
  Instance_ObjectTableSetSlotCount(0);
}

// Waiting rooms' view cameras are taken as runs of ids at load, with nothing written for each:
// entering a room whose cameras nothing asked for, and then asking the other rooms' cameras in
// any order, gives every view the camera of its own record, with the ids the load handed out
// one after another in file order.
TEST_F(RoomFile, ViewCamerasNeverAskedForAnswerFromTheirOwnRecords) {
  std::vector<datawin::RoomRecord> rooms(6);
  for (size_t i = 0; i < rooms.size(); ++i) {
    datawin::RoomRecord& r = rooms[i];
    r.name = "r" + std::to_string(i);
    r.flags = 1;  // views on
    r.views.resize(1 + i % 4);
    for (size_t v = 0; v < r.views.size(); ++v) {
      r.views[v].viewX = static_cast<int32_t>(100 * i + 10 * v);
      r.views[v].viewW = static_cast<int32_t>(200 + v);
      r.views[v].borderH = static_cast<int32_t>(i);
      r.views[v].follow = -1;
    }
  }
  ASSERT_TRUE(Load(rooms));
  for (int i = 0; i < 6; ++i) ASSERT_EQ(Room_GetMade(i), nullptr) << i;
  auto expectViews = [&](int index) {
    SCOPED_TRACE(index);
    const CRoom* room = Room_Get(index);
    ASSERT_NE(room, nullptr);
    for (size_t v = 0; v < 8; ++v) {
      const int32_t id = room->views[v].cameraId;
      if (v >= rooms[index].views.size()) {
        EXPECT_EQ(id, -1) << v;
        continue;
      }
      const ViewCamera* c = CameraRegistry::GetCamera(id);
      ASSERT_NE(c, nullptr) << v;
      EXPECT_EQ(c->id, id);
      EXPECT_EQ(c->viewX, static_cast<float>(rooms[index].views[v].viewX)) << v;
      EXPECT_EQ(c->viewW, static_cast<float>(rooms[index].views[v].viewW)) << v;
      EXPECT_EQ(c->borderX, static_cast<float>(index)) << v;
    }
  };
  // The ids, one after another in file order from the first room's.
  int32_t next = Room_Get(0)->views[0].cameraId;
  for (int i = 0; i < 6; ++i)
    for (size_t v = 0; v < rooms[i].views.size(); ++v) EXPECT_EQ(Room_Get(i)->views[v].cameraId, next++);
  Room_Start(4, true);
  ASSERT_NE(g_currentRoom, nullptr);
  for (size_t v = 0; v < rooms[4].views.size(); ++v) {
    const ViewCamera* copy = CameraRegistry::GetCamera(g_currentRoom->views[v].cameraId);
    ASSERT_NE(copy, nullptr) << v;
    EXPECT_EQ(copy->viewX, static_cast<float>(rooms[4].views[v].viewX)) << v;
    EXPECT_TRUE(copy->roomCopy);
  }
  for (int i : {4, 5, 2, 0, 3, 1}) expectViews(i);
  Room_End(false);
}

TEST_F(RoomFile, StartingARoomThatDoesNotExistLeavesNoRoom) {
  ASSERT_TRUE(Load({FullRoom()}));
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Room_Start(5, true);
  const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_currentRoom, nullptr);
  EXPECT_NE(out.find("there is no room 5"), std::string::npos) << out;
}

}  // namespace bw::room_record_test

namespace bw::room_record_test {

// The `room` variable: it reads the room that started, and assigning it asks for a room change
// that the frame takes at its end, as room_goto does; room_first and room_last follow the order.
TEST_F(RoomFile, TheRoomVariableReadsAndChangesTheRunningRoom) {
  datawin::RoomRecord first, second;
  first.name = "rFirst";
  second.name = "rSecond";
  ASSERT_TRUE(Load({first, second}));
  g_pendingRoomChange = kRoomChangeNone;
  g_gameVars.transitionKind = 3;
  Main_RunnerRegisterVariables();
  const int32_t roomId = BuiltinVariable_Find("room");
  ASSERT_GE(roomId, 0);
  const auto read = [](const char* name) {
    RValue out;
    out.kind = KIND_UNSET;
    EXPECT_TRUE(BuiltinVariable_Get(nullptr, BuiltinVariable_Find(name), ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(uint32_t(uint64_t(out.i64) >> 32), 0x1000003u) << name;
    return int32_t(out.i64 & 0xffffffff);
  };
  const auto assign = [&](double index) {
    RValue v;
    v.real = index;
    v.flags = 0;
    v.kind = KIND_REAL;
    return BuiltinVariableTable[roomId].setter(nullptr, ARRAY_INDEX_NONE, &v);
  };

  Room_Start(1, true);
  EXPECT_EQ(read("room"), 1);
  ASSERT_TRUE(assign(0));
  EXPECT_EQ(g_pendingRoomChange, 0);
  EXPECT_EQ(g_gameVars.transitionKind, 0);
  EXPECT_EQ(read("room"), 1);  // still the running room until the frame's end
  EXPECT_EQ(g_currentRoom, Room_GetLive(1));
  EXPECT_FALSE(Room_ProcessPendingChange());
  EXPECT_EQ(g_currentRoom, Room_GetLive(0));
  EXPECT_EQ(read("room"), 0);
  EXPECT_EQ(g_pendingRoomChange, kRoomChangeNone);

  const int32_t order[] = {1, 0};
  Room_OrderSet(order, 2);
  EXPECT_EQ(read("room_first"), 1);
  EXPECT_EQ(read("room_last"), 0);

  // A room that does not exist is an error that ends the game; then changes are refused.
  std::string error;
  try {
    assign(7);
  } catch (const VxBWSException& e) {
    error = bw::testing_io::ThrownMessage(e.Value());
  }
  EXPECT_EQ(error, "Unexisting room number: 7");
  EXPECT_EQ(g_pendingRoomChange, kRoomChangeEndAfterError);
  ASSERT_TRUE(assign(1));
  EXPECT_EQ(g_pendingRoomChange, kRoomChangeEndAfterError);
  g_pendingRoomChange = kRoomChangeNone;
  Room_End(true);
  BuiltinVariable_ClearTable();
}

// The pre-scan reads the window size the first room of the order asks for from its record, so
// that the window can open at it: the same size the loaded room asks for when it starts.
TEST_F(RoomFile, PreScanReadsTheFirstRoomsWindowSizeAsTheLoadedRoomAsksForIt) {
  struct Case {
    const char* what;
    uint16_t flags;
    std::vector<datawin::RoomView> views;
    int32_t outW, outH;
  };
  datawin::RoomView left, right, hidden;
  left = {true, 0, 0, 320, 200, 10, 20, 600, 400};
  right = {true, 0, 0, 320, 200, 700, 0, 500, 300};
  hidden = {false, 0, 0, 320, 200, 0, 0, 3000, 2000};
  const Case cases[] = {
      {"views on: the ports' right and bottom edges", 1, {left, hidden, right}, 1200, 420},
      {"views on, none visible: the smallest window", 1, {hidden}, 8, 8},
      {"views off: the room's size", 0, {left, right}, 800, 600},
  };
  for (const Case& c : cases) {
    datawin::RoomRecord other;  // room 0, not the first of the order
    other.width = 100;
    other.height = 50;
    datawin::RoomRecord first;
    first.width = 800;
    first.height = 600;
    first.flags = c.flags;
    first.views = c.views;
    order_ = {1, 0};
    ASSERT_TRUE(Load({other, first})) << c.what;
    EXPECT_EQ(g_GameData.firstRoomWindowWidth, c.outW) << c.what;
    EXPECT_EQ(g_GameData.firstRoomWindowHeight, c.outH) << c.what;
    int32_t w = 0, h = 0;
    Room_WindowSizeForViews(Room_Get(1), &w, &h);
    EXPECT_EQ(w, c.outW) << c.what;
    EXPECT_EQ(h, c.outH) << c.what;
    TearDown();
  }
}

// A large game's rooms that wait to be made hold a few words of heap each at load: no table there
// is sized by their views or stored instances (their view cameras wait as runs of ids, their
// stored codes take slots of the code table, which a table this large takes outside the heap).
// Every fresh heap page the load reaches costs it time, most of all a large page the host backs
// afresh.
TEST_F(RoomFile, WaitingRoomsHoldAFewWordsOfHeapEach) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps its own heap";
#endif
  auto roomsOf = [](size_t count) {
    std::vector<datawin::RoomRecord> rooms(count);
    for (size_t i = 0; i < rooms.size(); ++i) {
      rooms[i].name = "room_" + std::to_string(i);
      rooms[i].views.resize(8);
      rooms[i].instances.resize(8);
    }
    return rooms;
  };
  // What the heap holds once a file is loaded, the file's own bytes apart (the allocator may
  // map them or cut them from the heap): the one-room file's load stands for all that does not
  // depend on the number of rooms.
  auto heapAfterLoading = [&](size_t count) {
    EXPECT_TRUE(Load(roomsOf(count)));
    EXPECT_EQ(Room_GetMade(0), nullptr) << "the rooms wait";
    const struct mallinfo2 m = mallinfo2();
    return static_cast<int64_t>(m.uordblks + m.hblkhd) - static_cast<int64_t>(file_.capacity());
  };
  constexpr size_t kRooms = 8000;
  const int64_t one = heapAfterLoading(1);
  const int64_t many = heapAfterLoading(kRooms);
  // The room table, its names and the waiting records (8 + 8 + 24 bytes), a run of view cameras
  // (16) and the room's texts in the string table: under 90 bytes a room, where a camera slot
  // reserved for each of its eight views took it to 150.
  EXPECT_LE(many - one, int64_t{96} * int64_t{kRooms});
}

}  // namespace bw::room_record_test
