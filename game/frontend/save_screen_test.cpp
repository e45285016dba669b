// The save screen: it saves and holds the game as it opens, reads no input while its window
// fades in, moves its highlight round the two ways out, and hands the last choice to the quit
// object 15 steps after it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "runner/value/objects/function_registry.h"

namespace bw::game::save_screen_test {

// Runs the events of a single oSave instance one at a time through RunEvent, with the scripts and
// the sound built-in swapped for recorders. What the events do shows in the shared g_calls log and
// in the instance's variables, and input comes from g_pressed, which Step replaces on each call.
// No game loop turns here, so an alarm keeps its value until an event or a test writes it, and the
// Alarm event happens only when it is run by name.
constexpr int oCamera = 43, oTavin = 218, oQuit = 262, oSave = 275;

BW_BUILTIN_VAR(alarm);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(FrameX);
BW_VAR(FrameY);
BW_VAR(FrameCentre);
BW_VAR(Alpha);
BW_VAR(Open);
BW_VAR(SelectorPos);
BW_VAR(QuitTo);
BW_VAR(Paused);

// The replacements are plain functions with no fixture to reach, so the log and the pressed verbs
// are globals; SetUp clears both because they outlive a test.
std::vector<std::string> g_calls;
std::set<std::string> g_pressed;
RValue& RecordSave(CInstance*, CInstance*, RValue& result, int, RValue**) {
  g_calls.push_back("save");
  return result;
}
RValue& RecordState(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  g_calls.push_back("state " + std::to_string(Value(*args[0]).Int()));
  return result;
}
RValue& AnswerPressed(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  RValue_InitBool(&result, g_pressed.count(Value(*args[0]).Text()) > 0);
  return result;
}
// A built-in gets its arguments as a flat array, while the script replacements above get an array
// of pointers, hence no dereference here.
void RecordSound(RValue&, CInstance*, CInstance*, int, RValue* args) {
  g_calls.push_back("sound " + std::to_string(Value(args[0]).Int()));
}

class SaveScreen : public test::ControllerWorld {
 protected:
  void SetUp() override {
    test::TestReplacements() = {{"bws_Script_User_SaveGame", &RecordSave, nullptr},
                                {"bws_Script_UpdateState", &RecordState, nullptr},
                                {"bws_Script_input_check_pressed", &AnswerPressed, nullptr}};
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    int id = -1;
    ASSERT_TRUE(Function_Find("audio_play_sound", &id));
    const char* name = nullptr;
    int argc = 0;
    // Keeps the real routine in sound_, so that TearDown can put it back under the same name.
    Function_GetInfo(id, &name, &sound_, &argc);
    Function_Replace("audio_play_sound", RecordSound);
    for (auto [index, name] : {std::pair{oCamera, "oCamera"}, {oTavin, "oTavin"}, {oQuit, "oQuit"}, {oSave, "oSave"}})
      AddObject(index, name);
    AddLayer("System");
    // The Create event reads the camera's position and visits each oTavin, so both must exist
    // before it runs; without an oTavin no state call would be logged.
    CInstance* camera = Spawn(oCamera);
    Var(camera, X) = 100;
    Var(camera, Y) = 200;
    Spawn(oTavin);
    g_calls.clear();
    g_pressed.clear();
    Glob(Paused) = false;
    save_ = Spawn(oSave);
    ASSERT_EQ(RunEvent("bws_Object_oSave_Create_0", save_), "");
  }
  void TearDown() override {
    Function_Replace("audio_play_sound", sound_);
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  // One step with these verbs pressed.
  void Step(std::set<std::string> pressed = {}) {
    g_pressed = std::move(pressed);
    ASSERT_EQ(RunEvent("bws_Object_oSave_Step_0", save_), "");
  }
  static int Count(int object) {
    int n = 0;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext) n += i->objectIndex == object;
    return n;
  }
  CInstance* save_ = nullptr;
  BuiltinRoutine sound_ = nullptr;
};

TEST_F(SaveScreen, OpeningSavesThenHoldsTheHeroAndPausesTheGame) {
  EXPECT_EQ(g_calls, (std::vector<std::string>{"sound 53", "save", "state 27"}));
  EXPECT_TRUE(Value(Glob(Paused)).Truthy());
  // The window stands 48 in from the camera: 100 + 48 = 148 and 200 + 48 = 248. Its centre is 148
  // + 104 / 2 = 200.
  EXPECT_EQ(Value(Var(save_, FrameX)).Real(), 148);
  EXPECT_EQ(Value(Var(save_, FrameY)).Real(), 248);
  EXPECT_EQ(Value(Var(save_, FrameCentre)).Real(), 200);
}

TEST_F(SaveScreen, NoInputIsReadWhileTheWindowFadesIn) {
  // Alpha gains 0.18 a step: 0.9 after five, 1.08 after six, which is cut to 1 and clears Open.
  // The sixth step still returns ahead of the input checks.
  for (int step = 1; step <= 6; ++step) Step({"down", "menu_input"});
  EXPECT_EQ(Value(Var(save_, Alpha)).Real(), 1);
  EXPECT_FALSE(Value(Var(save_, Open)).Truthy());
  EXPECT_EQ(Value(Var(save_, SelectorPos)).Int(), 0);
  EXPECT_EQ(Value(Var(save_, QuitTo)).Int(), 0);
  Step({"down"});
  EXPECT_EQ(Value(Var(save_, SelectorPos)).Int(), 1) << "the seventh step reads input";
}

TEST_F(SaveScreen, TheHighlightWrapsAndTheLastChoiceIsHandedOver) {
  for (int step = 1; step <= 6; ++step) Step();
  // Up from 0 gives -1 and wraps to 1; down from 1 gives 2 and wraps to 0. With both pressed, up
  // is handled first: 0 to 1, then back to 0.
  struct Case {
    std::set<std::string> pressed;
    int position;
  } moves[] = {{{"up"}, 1}, {{"down"}, 0}, {{"up", "down"}, 0}, {{"down"}, 1}, {{"down"}, 0}};
  for (const Case& m : moves) {
    Step(m.pressed);
    EXPECT_EQ(Value(Var(save_, SelectorPos)).Int(), m.position);
  }
  g_calls.clear();
  Step({"menu_input"});
  EXPECT_EQ(Value(Var(save_, QuitTo)).Int(), 1) << "Quit to Title";
  EXPECT_EQ(Value(Var(save_, alarm)[0]).Int(), 15);
  // Puts the countdown 11 steps on, so the 15 expected below can come only from the second choice.
  Var(save_, alarm)[0] = 4;
  // Down is handled before the choice within the step, so position 1 is what gets chosen.
  Step({"down", "menu_input"});
  EXPECT_EQ(Value(Var(save_, QuitTo)).Int(), 2) << "Quit to Desktop, chosen again before the quit";
  EXPECT_EQ(Value(Var(save_, alarm)[0]).Int(), 15) << "the 15 steps start again";
  EXPECT_EQ(g_calls, (std::vector<std::string>{"sound 170", "sound 169", "sound 170"}));
  ASSERT_EQ(RunEvent("bws_Object_oSave_Alarm_0", save_), "");
  ASSERT_EQ(Count(oQuit), 1);
  for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
    if (i->objectIndex == oQuit) { EXPECT_EQ(Value(Var(i, QuitTo)).Int(), 2); }
}

}  // namespace bw::game::save_screen_test
