// The quit object: its Begin Step keeps the run's statistics, tears the run down in order and
// leaves for the target its creator chose.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "runner/value/objects/function_registry.h"

namespace bw::game::quit_to_title_test {

constexpr int oQuit = 262;

BW_VAR(QuitTo);
BW_VAR(SaveLevel);

// Everything the quit asks of the runner and of the other subsystems, in order.
std::vector<std::string> g_calls;
// The routine's signature has no place for a name, so each name makes its own instance of the
// template, with its own address.
template <const char* kName>
RValue& RecordScript(CInstance*, CInstance*, RValue& result, int, RValue**) {
  g_calls.push_back(kName);
  return result;
}
template <const char* kName>
void RecordBuiltin(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  // The first argument joins the name, so room_goto with 3 is logged as "room_goto 3" and the
  // target room is checked too.
  g_calls.push_back(std::string(kName) + (argc > 0 ? " " + std::to_string(Value(args[0]).Int()) : ""));
}
// These are named arrays because a string literal cannot be a template argument.
constexpr char kSaveStats[] = "User_SaveStats", kClearAll[] = "Inventory_ClearAll", kClear[] = "Dungeon_Clear",
               kDestroyLevel[] = "Dungeon_DestroyLevel", kLimits[] = "TreasureLimiter_Reset",
               kStopAll[] = "audio_stop_all", kGoto[] = "room_goto", kEnd[] = "game_end", kGc[] = "gc_collect";

class QuitToTitle : public test::ControllerWorld {
 protected:
  void SetUp() override {
    test::TestReplacements() = {{"bws_Script_User_SaveStats", &RecordScript<kSaveStats>, nullptr},
                                {"bws_Script_Inventory_ClearAll", &RecordScript<kClearAll>, nullptr},
                                {"bws_Script_Dungeon_Clear", &RecordScript<kClear>, nullptr},
                                {"bws_Script_Dungeon_DestroyLevel", &RecordScript<kDestroyLevel>, nullptr},
                                {"bws_Script_TreasureLimiter_Reset", &RecordScript<kLimits>, nullptr}};
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    for (auto [name, routine] : {std::pair{"audio_stop_all", &RecordBuiltin<kStopAll>}, {"room_goto", &RecordBuiltin<kGoto>},
                                 {"game_end", &RecordBuiltin<kEnd>}, {"gc_collect", &RecordBuiltin<kGc>}}) {
      int id = -1;
      ASSERT_TRUE(Function_Find(name, &id)) << name;
      const char* found = nullptr;
      BuiltinRoutine original = nullptr;
      int argc = 0;
      Function_GetInfo(id, &found, &original, &argc);
      // The original routine is kept before it is replaced, so that TearDown can restore it for
      // later tests.
      saved_.emplace_back(name, original);
      Function_Replace(name, routine);
    }
    AddObject(oQuit, "oQuit");
    g_calls.clear();
  }
  void TearDown() override {
    for (auto& [name, routine] : saved_) Function_Replace(name, routine);
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  std::vector<std::pair<const char*, BuiltinRoutine>> saved_;
};

TEST_F(QuitToTitle, EachTargetIsReachedAfterTheRunIsSavedAndTornDown) {
  // The value 5 matches no target: the run is still torn down, but no call to leave follows.
  struct Case {
    Value to;
    const char* leaves;  // the last call, "" for none
  } cases[] = {{Value(0), "room_goto 3"}, {Value(1), "room_goto 1"}, {Value(2), "game_end"}, {Value(5), ""}};
  for (const Case& c : cases) {
    g_calls.clear();
    CInstance* quit = Spawn(oQuit);
    Var(quit, QuitTo) = c.to;
    // Starts as true so that the check for false shows the event cleared it.
    Glob(SaveLevel) = true;
    ASSERT_EQ(RunEvent("bws_Object_oQuit_Step_1", quit), "");
    // instance_destroy is not recorded, so it is absent here although the event calls it just
    // before gc_collect.
    std::vector<std::string> expected = {"audio_stop_all", "User_SaveStats", "Inventory_ClearAll", "Dungeon_Clear",
                                         "Dungeon_DestroyLevel", "TreasureLimiter_Reset", "gc_collect"};
    if (*c.leaves) expected.push_back(c.leaves);
    EXPECT_EQ(g_calls, expected) << c.to.Int();
    EXPECT_FALSE(Value(Glob(SaveLevel)).Truthy());
  }
}

}  // namespace bw::game::quit_to_title_test
