// The room and game control built-ins: room order neighbours, room changes as requests, the game
// end with its exit code, the scheduler resolution, and their place in the game group.

#include "runner/main/room_game_builtins.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/runner/instance/game_family_test_support.h"
#include "runner/main/launch_stages.h"
#include "runner/base/room_change.h"
#include "runner/room/room_commands.h"
#include "runner/base/room.h"
#include "runner/room/rooms.h"
#include "runner/value/memory/handle_type.h"

namespace bw::room_game_builtins_test {

// The family joins the game group in its place when the group is registered for a test.
const bool kRoomGameFamilyNamed = (testing_game::HigherFamily = &Main_RoomGameBuiltinsRegister, true);

using testing_game::Call;
using testing_game::Real;
using testing_io::Num;

// Three rooms in the order 2, 0, 1, with room 0 running in the middle, so it has a neighbour on
// both sides: room 2 before it and room 1 after it. Order and index disagree on purpose: room 1 is
// the last one although index 2 exists.
class RoomGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Emptying the table first makes the three added rooms take the indices 0 to 2 that the order
    // names.
    Rooms_Free();
    for (int i = 0; i < 3; ++i) Rooms_Add();
    const int32_t order[] = {2, 0, 1};
    Room_OrderSet(order, 3);
    g_currentRoomIndex = 0;
    // A leftover request to end the game would make Room_Goto refuse every room change in the next
    // test.
    g_pendingRoomChange = kRoomChangeNone;
  }
  void TearDown() override {
    Rooms_Free();
    g_pendingRoomChange = kRoomChangeNone;
  }
  // The console output of a call.
  static std::string Output(const char* name, std::vector<RValue> args) {
    // Both streams are captured and joined, stdout first, so callers can search the text for a
    // line but not rely on how the two interleaved.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Call(name, std::move(args));
    std::string out = testing::internal::GetCapturedStdout();
    return out + testing::internal::GetCapturedStderr();
  }
};

TEST_F(RoomGame, NeighboursInTheRoomOrder) {
  const auto next = Call("room_next", {Num(0)});
  // The kind is checked before the bits are unpacked, because a failed lookup would give a real
  // here and not a reference.
  EXPECT_EQ(next.value.Kind(), KIND_REF);
  EXPECT_EQ(Value_RefTypeCode(next.value.i64), kHandleRoom);
  EXPECT_EQ(Value_RefIndex(next.value.i64), 1);
  const auto previous = Call("room_previous", {Num(0)});
  EXPECT_EQ(Value_RefIndex(previous.value.i64), 2);
  // Past either end: the real -1, not a reference.
  const auto last = Call("room_next", {Num(1)});
  EXPECT_EQ(last.value.Kind(), KIND_REAL);
  EXPECT_EQ(last.real(), -1);
  EXPECT_EQ(Real("room_previous", {Num(2)}), -1);
  // With three rooms the valid indices are 0 to 2, so the argument reader raises the error before
  // the neighbour is looked up.
  EXPECT_NE(Call("room_next", {Num(3)}).error.find("invalid reference to (room)"), std::string::npos);
}

TEST_F(RoomGame, RoomChangesAreRequestsForTheFrameEnd) {
  // No frame runs here, so the running room stays 0 and each call only overwrites the request.
  // That is why room_goto_next below asks for 1, the room after 0, and not for 0, the room after
  // the requested 2.
  Call("room_goto", {Num(2)});
  EXPECT_EQ(g_pendingRoomChange, 2);
  Call("room_restart", {});
  EXPECT_EQ(g_pendingRoomChange, 0) << "the current room";
  Call("room_goto_next", {});
  EXPECT_EQ(g_pendingRoomChange, 1);
  Call("room_goto_previous", {});
  EXPECT_EQ(g_pendingRoomChange, 2);
  Call("game_restart", {});
  EXPECT_EQ(g_pendingRoomChange, kRoomChangeRestartGame);
  // Room 1 ends the order, so there is no next room: the call raises an error and leaves a request
  // to end the game.
  g_currentRoomIndex = 1;
  g_pendingRoomChange = kRoomChangeNone;
  EXPECT_EQ(Call("room_goto_next", {}).error, "Moving to next room after the last room.");
  EXPECT_EQ(g_pendingRoomChange, kRoomChangeEndAfterError);
  g_currentRoomIndex = 0;
  g_pendingRoomChange = kRoomChangeNone;
  Direct_room_goto_next();
  EXPECT_EQ(g_pendingRoomChange, 1);
}

TEST_F(RoomGame, GameEndPrintsTheStoredExitCode) {
  // Expects the stored code to be 0 still, which the last call of this test restores.
  EXPECT_NE(Output("game_end", {}).find("###game_end###0\n"), std::string::npos);
  EXPECT_EQ(g_pendingRoomChange, kRoomChangeEndGame);
  EXPECT_NE(Output("game_end", {Num(3)}).find("###game_end###3\n"), std::string::npos);
  EXPECT_NE(Output("game_end", {}).find("###game_end###3\n"), std::string::npos) << "kept from before";
  // The direct entry takes an array of pointers to values, where the registered built-in takes the
  // values themselves in a row.
  RValue seven = Num(7);
  RValue* args[] = {&seven};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Direct_game_end(1, args);
  const std::string direct = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(direct.find("###game_end###7\n"), std::string::npos);
  // From inside the game's end code a game_end does nothing (beyond storing its code).
  g_gameEndScriptsRunning = true;
  // The earlier calls left an end request, which would hide whether this one made its own.
  g_pendingRoomChange = kRoomChangeNone;
  EXPECT_EQ(Output("game_end", {Num(4)}).find("###game_end###"), std::string::npos);
  EXPECT_EQ(g_pendingRoomChange, kRoomChangeNone);
  g_gameEndScriptsRunning = false;
  // GameEnd stores the code before it looks at the flag, so 4 is kept although nothing was printed
  // or requested.
  EXPECT_EQ(Main_GameEndExitCode(), 4);
  // The stored code outlives the fixture, so it is put back to 0 for a repeated run in the same
  // process.
  Call("game_end", {Num(0)});
}

TEST_F(RoomGame, SchedulerResolutionIsMinusOneUntilSet) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Real("scheduler_resolution_get", {}), -1);
  Call("scheduler_resolution_set", {Num(5)});
  EXPECT_EQ(Real("scheduler_resolution_get", {}), 5);
  // Setting 0 removes the resolution, so the getter answers -1 again and later tests find it
  // unset.
  Call("scheduler_resolution_set", {Num(0)});
  EXPECT_EQ(Real("scheduler_resolution_get", {}), -1);
  const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Setting scheduler resolution to 5\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Unsetting previous scheduler resolution of 5\n"), std::string::npos) << out;
}

// The game group's families register in their fixed order; the saved-state built-ins take their
// places among the room and game controls.
TEST_F(RoomGame, RegisteredInTheGameGroupInOrder) {
  // Starts from an empty registry, so the ids compared below come from this one registration.
  Function_Clear();
  Builtins_RegisterAll();
  const char* order[] = {"motion_set", "path_start", "path_end", "mp_grid_create", "mp_grid_to_ds_grid",
                         "mp_linear_step", "mp_potential_settings", "room_goto", "game_restart", "game_save",
                         "game_load_buffer", "game_change", "sleep", "instance_deactivate_all",
                         "instance_activate_region", "point_in_rectangle", "distance_to_object", "file_exists"};
  // Starts below the first possible id, 0. Ids must strictly rise along this sample of names, but
  // gaps between them are allowed.
  int previous = -1;
  for (const char* name : order) {
    int id = -1;
    ASSERT_TRUE(Function_Find(name, &id)) << name;
    EXPECT_GT(id, previous) << name;
    previous = id;
  }
  int gameRestart = -1, gameSave = -1, argc = 0;
  Function_Find("game_restart", &gameRestart);
  Function_Find("game_save", &gameSave);
  // The saved-state registrar runs directly after game_restart is added, so game_save takes the
  // very next id. Two failed lookups could not pass, since both would stay -1.
  EXPECT_EQ(gameSave, gameRestart + 1);
  testing_game::Routine("game_end", &argc);
  // A count of -1 goes with the optional exit code: the built-in looks at argc itself.
  EXPECT_EQ(argc, -1);
  testing_game::Routine("mp_grid_path", &argc);
  EXPECT_EQ(argc, 7);
  testing_game::Routine("rectangle_in_triangle", &argc);
  EXPECT_EQ(argc, 10);
}

}  // namespace bw::room_game_builtins_test
