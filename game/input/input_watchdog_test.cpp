// The watchdog that keeps the input library's controller object: it makes the object once
// silently, then brings back a destroyed or deactivated one and puts back its persistence and
// depth, saying what it repaired.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "runner/base/instance_id_map.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw::game::input_watchdog_test {

constexpr int kController = 362;

BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(persistent);

class InputWatchdog : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    Traces().clear();
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { Traces() += text; };
    ASSERT_NO_FATAL_FAILURE(LoadGame({"__Input"}));
    // Persistent, as the game's data file makes it.
    AddObject(kController, "input_controller_object")->flags |= 4;
    AddLayer("Instances");
    Traces().clear();
  }
  void TearDown() override {
    Value_RuntimeHooks().mainConsoleWrite = nullptr;
    ControllerWorld::TearDown();
  }
  static std::string& Traces() {
    static std::string text;
    return text;
  }
  // One run of the watchdog; the traces it wrote.
  static std::string Watch() {
    Traces().clear();
    EXPECT_EQ(CallReporting("__input_controller_watchdog"), "");
    return Traces();
  }
  static int Count() { return CallScriptAs(nullptr, "instance_number", {kController}).Int(); }
  static CInstance* Controller() {
    const int id = CallScriptAs(nullptr, "instance_find", {kController, 0}).Int();
    return Instance_FindById(id);
  }
};

TEST_F(InputWatchdog, MakesTheControllerOnceAndRepairsIt) {
  EXPECT_EQ(Watch(), "") << "the first creation is silent";
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Var(Controller(), depth).Real(), 16001);
  EXPECT_TRUE(Var(Controller(), persistent).Truthy());
  EXPECT_EQ(Watch(), "") << "nothing to repair";
  EXPECT_EQ(Count(), 1);

  Var(Controller(), depth) = 5;
  EXPECT_EQ(Watch(),
            "Input: Warning! input_controller_object depth has been changed (expected 16001, got 5)\n"
            "Please ensure that input_controller_object is never manually created and depth is not manually set\n");
  EXPECT_EQ(Var(Controller(), depth).Real(), 16001);

  Var(Controller(), persistent) = false;
  EXPECT_EQ(Watch(),
            "Input: Warning! input_controller_object has been set as non-persistent. Please ensure that "
            "input_controller_object is always persistent\n");
  EXPECT_TRUE(Var(Controller(), persistent).Truthy());

  CallScriptAs(nullptr, "instance_deactivate_object", {kController});
  EXPECT_EQ(Watch(),
            "Input: Warning! input_controller_object has been deactivated. Please ensure that input_controller_object "
            "is never deactivated. You may need to use instance_activate_object(input_controller_object)\n");
  EXPECT_EQ(Count(), 1);

  CallScriptAs(Controller(), "instance_destroy");
  EXPECT_EQ(Watch(),
            "Input: Warning! input_controller_object has been destroyed. Please ensure that input_controller_object is "
            "never destroyed\n");
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Var(Controller(), depth).Real(), 16001);

  // Gone in the step of a library restart: the game was restarted.
  CallReporting("__input_restart");
  CallScriptAs(Controller(), "instance_destroy");
  EXPECT_EQ(Watch(),
            "Input: Warning! Please consider an alternative method to reset game state: avoid using "
            "\"game_restart()\"\n");
  EXPECT_EQ(Count(), 1);
}

}  // namespace bw::game::input_watchdog_test
