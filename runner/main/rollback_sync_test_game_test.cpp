// A small game run as a local sync test: every frame is simulated twice and the two states
// compared. A deterministic game runs hundreds of frames with rollbacks and no mismatch; an
// object that keeps state outside the game is caught and the difference reported field by field.

#include "runner/main/frame_steps.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runner/base/instance.h"
#include "runner/instance/instance_builtins.h"
#include "runner/io/random_gen.h"
#include "runner/base/consoles.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/base/frame_context.h"
#include "runner/base/frame_hooks.h"
#include "runner/main/event_phases.h"
#include "runner/main/main_loop.h"
#include "runner/rollback/rollback_builtins.h"
#include "runner/rollback/rollback_frame.h"
#include "runner/rollback/rollback_input.h"
#include "runner/rollback/rollback_listener.h"
#include "runner/rollback/rollback_session.h"
#include "runner/base/layers.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/layers/layer_records.h"
#include "runner/room/rooms.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/vx_object.h"

namespace bw::rollback_sync_test_game_test {

std::string& Console() {
  static std::string text;
  return text;
}

// Counts outside the game state: an object that moves by it is not deterministic.
int g_outsideCounter = 0;

class SyncTestGame : public event_test::EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    savedHooks_ = Base_FrameHooks();
    Base_FrameHooks() = FrameHooks();
    // The game's frames run the room's motion and the step events; the rest of the frame (the
    // draw, the window's input, the other event phases) stays out of the way.
    Main_FrameSetStandIn([](FrameStep step) {
      switch (step) {
        case FrameStep::kPreStep:
        case FrameStep::kScrollElements:
        case FrameStep::kStep:
        case FrameStep::kMotion:
        case FrameStep::kSafePoint:
        case FrameStep::kPurgeDestroyed:
        case FrameStep::kRoomSwitch:
        case FrameStep::kFirstRoomStart:
        case FrameStep::kLastRoomEnd:
        case FrameStep::kTimelinesRunning:
        case FrameStep::kPausedWhileInactive: return false;
        default: return true;
      }
    });
    Console().clear();
    Base_ConsoleSetHostCallback([](const char* text) { Console() += text; });
    g_outsideCounter = 0;
    Random_SetSeed(1);
    Rollback_StateReset();
    Rollback_ResetInputDefinition();
    Rollback_State().randomInput = false;
    // The layer player objects are made on.
    RoomLayers_CreateLayer(room_.get(), 0, "Instances");
  }
  void TearDown() override {
    Rollback_StateReset();
    Rollback_SetManagedMode(false);
    Rollback_InSimulation = false;
    Rollback_ResetInputDefinition();
    Base_ConsoleSetHostCallback(nullptr);
    event_test::OnEvent() = nullptr;
    Instance_RoomRemoveAllActiveInstances(room_.get());
    Instance_RoomRemoveAllDeactivatedInstances(room_.get());
    Main_FrameSetStandIn(nullptr);
    Base_FrameHooks() = savedHooks_;
    EventWorld::TearDown();
  }

  // A managed object whose step event runs `step` on each of its instances.
  ObjectAsset* ManagedObject(int32_t index, const char* name) {
    ObjectAsset* o = AddObject(index);
    o->name = name;
    o->flags |= OBJECT_MANAGED;
    AddEvent(o, 3, 0);
    return o;
  }

  void CreateSyncTest(int32_t players) {
    RValue result;
    result.kind = KIND_UNDEFINED;
    RValue args[1];
    args[0].real = players;
    args[0].flags = 0;
    args[0].kind = KIND_REAL;
    F_rollback_create_game(result, nullptr, nullptr, 1, args);
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) MainLoop_UpdateAndDraw();
  }

  FrameHooks savedHooks_;
};

// A game of balls that move by their speed and by random draws, keep a step count and share a
// struct between them.
TEST_F(SyncTestGame, DeterministicGameRunsHundredsOfFramesWithRollbacksAndNoMismatch) {
  ObjectAsset* ball = ManagedObject(0, "oBall");
  BuildLists();
  event_test::OnEvent() = [](CInstance* self, CInstance*) {
    self->x += self->hspeed + static_cast<float>(Random_IntBelow(3));
    RValue* steps = VxObjectBase::GetSlotByName(self, "steps");
    const double n = steps->Kind() == KIND_REAL ? steps->real : 0;
    self->SetReal("steps", n + 1, 0);
    if (static_cast<int>(n) % 50 == 49) self->alarms[0] = static_cast<int32_t>(n);
  };
  for (int i = 0; i < 3; ++i) {
    CInstance* inst = Instance_RoomCreateInstance(room_.get(), 10.0f * i, 5, ball->index);
    inst->hspeed = 1.0f + i;
  }
  CreateSyncTest(2);
  ASSERT_NE(Base_MainLoopGetFrameCallback(), nullptr);
  testing::internal::CaptureStderr();
  RunFrames(300);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("does not match"), std::string::npos) << errors;
  EXPECT_EQ(Console().find("Diff"), std::string::npos) << Console().substr(0, 2000);
  EXPECT_TRUE(Rollback_State().running);
  EXPECT_GE(Rollback_State().currentFrame, 290);
  // Every frame after the first ran twice: once, then again after loading the frame before.
  EXPECT_GE(event_test::CountEvents(3, 0), 3 * (2 * 290));
  for (CInstance* inst = room_->firstActive; inst != nullptr; inst = inst->roomNext)
    EXPECT_EQ(RValue_ToReal(VxObjectBase::GetSlotByName(inst, "steps")), Rollback_State().currentFrame);
}

TEST_F(SyncTestGame, NonDeterministicObjectIsCaughtAndItsFieldReported) {
  ObjectAsset* fair = ManagedObject(0, "oFair");
  ObjectAsset* cheat = ManagedObject(1, "oCheat");
  BuildLists();
  event_test::OnEvent() = [cheat](CInstance* self, CInstance*) {
    if (self->objectIndex == cheat->index)
      self->x = static_cast<float>(++g_outsideCounter);
    else
      self->x += 1;
  };
  Instance_RoomCreateInstance(room_.get(), 0, 0, fair->index);
  Instance_RoomCreateInstance(room_.get(), 0, 0, cheat->index);
  CreateSyncTest(1);
  testing::internal::CaptureStderr();
  RunFrames(5);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Checksum for frame 2 does not match saved ("), std::string::npos) << errors;
  EXPECT_NE(Console().find("============= Diff =============\n"), std::string::npos);
  EXPECT_NE(Console().find("Instance 1 (oCheat) diff in i_x: "), std::string::npos) << Console();
  EXPECT_EQ(Console().find("Instance 0 (oFair) diff"), std::string::npos) << Console();
  EXPECT_NE(Console().find("=========== End Diff ===========\n"), std::string::npos);
  EXPECT_NE(Console().find("** state summary **\n"), std::string::npos);
}

// A managed instance destroyed during the simulation only leaves once its frame is confirmed,
// and the re-simulated frame destroys it again the same way.
TEST_F(SyncTestGame, DestroyedManagedInstancesLeaveOnceTheirFrameIsConfirmed) {
  ObjectAsset* ball = ManagedObject(0, "oBall");
  BuildLists();
  event_test::OnEvent() = [](CInstance* self, CInstance*) {
    self->x += 1;
    if (self->x >= 4) Instance_DestroyTarget(self, self, -1, true, false);
  };
  Instance_RoomCreateInstance(room_.get(), 0, 0, ball->index);
  CInstance* stays = Instance_RoomCreateInstance(room_.get(), -100, 0, ball->index);
  CreateSyncTest(1);
  testing::internal::CaptureStderr();
  RunFrames(12);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("does not match"), std::string::npos) << errors;
  int live = 0;
  for (CInstance* inst = room_->firstActive; inst != nullptr; inst = inst->roomNext) ++live;
  EXPECT_EQ(live, 1);
  EXPECT_EQ(room_->firstActive, stays);
}

// Frame numbers of an earlier game never reach the next one: a destruction waiting at the end of
// a game is final, and the next game's deferred destructions wait for their own frames.
TEST_F(SyncTestGame, DeferredDestructionsDoNotCarryAcrossGames) {
  ObjectAsset* ball = ManagedObject(0, "oBall");
  BuildLists();
  CInstance* waiting = Instance_RoomCreateInstance(room_.get(), 0, 0, ball->index);
  CreateSyncTest(1);
  RunFrames(3);
  Instance_DestroyTarget(nullptr, nullptr, waiting->id, true, false);
  ASSERT_TRUE(waiting->HasFlag(INSTANCE_DESTROY_DEFERRED));
  RValue result;
  result.kind = KIND_UNDEFINED;
  F_rollback_leave_game(result, nullptr, nullptr, 0, nullptr);
  RunFrames(2);
  EXPECT_EQ(room_->firstActive, nullptr) << "purged once the game was over";

  CInstance* next = Instance_RoomCreateInstance(room_.get(), 0, 0, ball->index);
  Rollback_State().created = false;
  CreateSyncTest(1);
  EXPECT_EQ(Base_RollbackGetConfirmedFrame(), 0);
  EXPECT_EQ(Rollback_GetFrame(), 0);
  Instance_DestroyTarget(nullptr, nullptr, next->id, true, false);
  Instance_RoomPurgeDestroyedInstances(room_.get(), false);
  EXPECT_EQ(room_->firstActive, next) << "its frame is not confirmed yet";
}

TEST_F(SyncTestGame, LeavingTheGameResetsOnTheNextFrame) {
  ManagedObject(0, "oBall");
  BuildLists();
  CreateSyncTest(2);
  RunFrames(3);
  EXPECT_TRUE(Rollback_State().running);
  RValue result;
  result.kind = KIND_UNDEFINED;
  F_rollback_leave_game(result, nullptr, nullptr, 0, nullptr);
  RunFrames(1);
  EXPECT_NE(Console().find("Resetting the game state\n"), std::string::npos);
  EXPECT_EQ(Base_MainLoopGetFrameCallback(), nullptr);
  EXPECT_EQ(Rollback_State().gameKind, kRollbackNone);
  EXPECT_FALSE(Rollback_State().session);
  EXPECT_FALSE(RollbackGameRunning);
}

// A saved state read back puts the managed instances and the random generator where they were;
// a damaged one is refused whole and ends the session with the game-ended event.
TEST_F(SyncTestGame, SavedStatesLoadBackAndDamagedOnesEndTheSession) {
  ObjectAsset* ball = ManagedObject(0, "oBall");
  BuildLists();
  CInstance* a = Instance_RoomCreateInstance(room_.get(), 3, 4, ball->index);
  a->SetReal("hp", 9, 0);
  CreateSyncTest(1);
  RunFrames(2);
  bw::rollback::BwSessionListener& listener = bw::rollback::SessionListenerInstance();
  uint8_t* bytes = nullptr;
  int32_t* ids = nullptr;
  int32_t length = 0, idLength = 0;
  ASSERT_TRUE(listener.SaveState(&bytes, &length, &ids, &idLength));
  const uint32_t draw = Random_Next();
  a->x = 77;
  a->SetReal("hp", 1, 0);
  CInstance* extra = Instance_RoomCreateInstance(room_.get(), 0, 0, ball->index);
  ASSERT_TRUE(listener.LoadState(bytes, length, ids, idLength));
  EXPECT_EQ(a->x, 3);
  EXPECT_EQ(RValue_ToReal(VxObjectBase::GetSlotByName(a, "hp")), 9);
  EXPECT_TRUE(extra->HasFlag(INSTANCE_DESTROYED)) << "made after the saved frame";
  EXPECT_EQ(Random_Next(), draw) << "the random state came back";

  struct Damage {
    const char* what;
    int32_t at;
    uint8_t value;
    int32_t keep;
  };
  const Damage cases[] = {
      {"cut inside the instance record", 0, 0, 40},
      {"instance count larger than the bytes", 12, 0x7f, -1},
      {"variable count larger than the bytes", 12 + 4 + 190, 0x7f, -1},
  };
  for (const Damage& d : cases) {
    Rollback_StateReset();
    CreateSyncTest(1);
    RunFrames(1);
    std::vector<uint8_t> bad(bytes, bytes + length);
    if (d.keep >= 0) bad.resize(static_cast<size_t>(d.keep));
    if (d.keep < 0) bad[static_cast<size_t>(d.at) + 3] = d.value;
    Console().clear();
    EXPECT_FALSE(listener.LoadState(bad.data(), static_cast<int32_t>(bad.size()), ids, idLength)) << d.what;
    EXPECT_NE(Console().find("The game has ended. Error: "), std::string::npos) << d.what;
    EXPECT_TRUE(Rollback_State().resetRequested) << d.what;
    EXPECT_FALSE(Rollback_State().running) << d.what;
  }
  std::free(bytes);
  std::free(ids);
}

// The listener's events: their console lines, the state they change, and the rollback event
// (other event 78) every instance receives.
TEST_F(SyncTestGame, ListenerEventsPrintChangeStateAndReachTheInstances) {
  ObjectAsset* ball = ManagedObject(0, "oBall");
  AddEvent(ball, 7, 78);
  BuildLists();
  Instance_RoomCreateInstance(room_.get(), 0, 0, ball->index);
  Rollback_State().playerCount = 2;
  Rollback_AddPlayerInfo(1, true);
  struct Case {
    RollbackEvent event;
    const char* console;
  };
  auto make = [](int32_t id, int32_t first, int32_t second, int32_t third, const char* text) {
    RollbackEvent e;
    e.id = id;
    e.first = first;
    e.second = second;
    e.third = third;
    std::snprintf(e.text, sizeof e.text, "%s", text);
    return e;
  };
  const Case cases[] = {
      {make(1001, 1, 1, 4, ""), "Synchronizing with player 1, progress: 25%\n"},
      {make(1001, 1, 2, 4, ""), ""},
      {make(1013, 0, -1, 0, "hi"), "Received chat message from player 0 to everyone: \"hi\".\n"},
      {make(1013, 0, 1, 0, "yo"), "Received chat message from player 0 to 1: \"yo\".\n"},
      {make(1006, 1, 300, 0, ""), "Connection to player 1 interrupted, timeout: 300\n"},
      {make(1009, 1, 2, -1, ""), "Server says you are player 1 of total 2 players.\n"},
  };
  bw::rollback::BwSessionListener& listener = bw::rollback::SessionListenerInstance();
  for (const Case& c : cases) {
    Console().clear();
    const int before = event_test::CountEvents(7, 78);
    listener.OnEvent(c.event);
    EXPECT_EQ(Console(), c.console) << c.event.id;
    EXPECT_EQ(event_test::CountEvents(7, 78), before + 1) << c.event.id;
    EXPECT_EQ(Rollback_State().eventId, c.event.id);
  }
  EXPECT_EQ(Rollback_State().players[1].status, "INTERRUPTED");
  EXPECT_FALSE(Rollback_State().lateJoin) << "start frame -1";
  EXPECT_EQ(Rollback_State().currentFrame, 0);
  listener.OnEvent(make(1009, 1, 2, 120, ""));
  EXPECT_TRUE(Rollback_State().lateJoin);
  EXPECT_EQ(Rollback_State().currentFrame, 120);
  // Time sync posts no event.
  const int before = event_test::CountEvents(7, 78);
  listener.OnEvent(make(1005, 2, 0, 0, ""));
  EXPECT_EQ(event_test::CountEvents(7, 78), before);
  EXPECT_GT(Rollback_State().timeSyncWait, 0);
}

}  // namespace bw::rollback_sync_test_game_test
