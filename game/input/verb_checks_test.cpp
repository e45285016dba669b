// The verb checks as the game uses them: the game's verbs read from the keyboard through the
// default profile, and through a binding the player set; press, hold, release, repeat and
// consumption step by step; buffers, the cleared flag, arrays of verbs and the error texts.

#include "game/input/record_call.h"
#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_verb_checks_test {

BW_VAR(__source_keyboard);
BW_VAR(__players);
BW_VAR(__verb_state_dict);
BW_VAR(__verb_ensure);
BW_FUNCTION(__input_global);
BW_FUNCTION(input_source_set);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_remove);

// The test world's way to give player 0 the keyboard (verb_test_world.h).
BW_TEST_SCRIPT(TestVerbWorld_UseKeyboard) {
  Call(input_source_set, Member(Call(__input_global), __source_keyboard), 0, true);
}

// Argument: a verb. Player 0 gets a new state for it, made as the player makes its states.
BW_TEST_SCRIPT(TestVerbChecks_RenewState) {
  const Value player = Member(Call(__input_global), __players).Get()[0];
  Call(variable_struct_set, Member(player, __verb_state_dict).Get(), Arg(0), Value());
  input_records::CallOn(player, __verb_ensure, "keyboard", Arg(0));
}

// Arguments: a verb, a change. Player 0's state for the verb gets a text in a field the step's
// clear moves (0) or loses a field the clear writes (1).
BW_TEST_SCRIPT(TestVerbChecks_ChangeState) {
  const Value player = Member(Call(__input_global), __players).Get()[0];
  const Value state = Call(variable_struct_get, Member(player, __verb_state_dict).Get(), Arg(0));
  if (Arg(1) == Value(0)) Call(variable_struct_set, state, "__toggle_value", "x");
  if (Arg(1) == Value(1)) Call(variable_struct_remove, state, "__long_release");
}
// Arguments: a verb, a field name. The field of player 0's state for the verb.
BW_TEST_SCRIPT(TestVerbChecks_StateField) {
  const Value player = Member(Call(__input_global), __players).Get()[0];
  Return(Call(variable_struct_get, Call(variable_struct_get, Member(player, __verb_state_dict).Get(), Arg(0)), Arg(1)));
}

constexpr int vk_control = 17, vk_alt = 18, vk_left = 37, vk_right = 39;

class VerbChecks : public test::VerbWorld {
 protected:
  void SetUp() override {
    VerbWorld::SetUp();
    UseKeyboard();
    for (int i = 0; i < 3; ++i) Step();
  }
  static bool Check(const char* check, const char* verb, int buffer = 0) {
    return CallScript(check, {verb, 0, buffer}).Truthy();
  }
  // Steps once per entry of `keys` ('1' key down, '.' key up) and records what `check` answered
  // for `verb` after each step.
  static std::string Drive(int key, const std::string& keys, const char* check, const char* verb) {
    std::string seen;
    for (char k : keys) {
      if (k == '1') Press(key);
      else Lift(key);
      Step();
      seen += Check(check, verb) ? '1' : '.';
    }
    return seen;
  }
};

TEST_F(VerbChecks, StartUpDefinesTheGamesEighteenVerbsAndBothProfiles) {
  const std::string verbs[] = {"up",        "down",        "left",       "right",      "sword",     "action",
                               "item",      "map",         "strafe",     "inventory",  "menu_access", "menu_input",
                               "menu_back", "menu_up",     "menu_down",  "menu_left",  "menu_right",  "hud"};
  for (const std::string& verb : verbs) EXPECT_EQ(CallReporting("input_check", {verb.c_str()}), "") << verb;
  EXPECT_NE(CallReporting("input_check", {"aim_up"}).find("Verb not recognised (aim_up)"), std::string::npos);
  for (const char* profile : {"keyboard", "gamepad"})
    EXPECT_TRUE(CallScript("input_profile_exists", {profile}).Truthy()) << profile;
}

TEST_F(VerbChecks, PressHoldAndReleaseFollowTheKeyStepByStep) {
  struct Case {
    const char* check;
    const char* expected;
  };
  const std::string keys = ".111..1.";
  const Case cases[] = {
      {"input_check_pressed", ".1....1."},
      {"input_check", ".111..1."},
      {"input_check_released", "....1..1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Drive(vk_control, keys, c.check, "sword"), c.expected) << c.check;
}

// The step keeps what it found of each verb's state from one step to the next; a state made anew
// mid-hold is the one that reads the key from then on (a fresh press, as it has never been held).
TEST_F(VerbChecks, AVerbStateMadeAnewMidHoldReadsTheKeyFromTheNextStep) {
  struct Case {
    const char* check;
    bool expected;
  };
  const Case cases[] = {{"input_check", true}, {"input_check_pressed", true}, {"input_check_released", false}};
  Press(vk_control);
  for (int i = 0; i < 3; ++i) Step();
  ASSERT_FALSE(Check("input_check_pressed", "sword"));
  CallScript("TestVerbChecks_RenewState", {"sword"});
  ASSERT_FALSE(Check("input_check", "sword")) << "a new state has read nothing yet";
  Step();
  for (const Case& c : cases) EXPECT_EQ(Check(c.check, "sword"), c.expected) << c.check;
  Step();
  EXPECT_FALSE(Check("input_check_pressed", "sword")) << "held on";
  EXPECT_TRUE(Check("input_check", "sword"));
}

// The step moves a state's plain fields in place; a state holding another kind of value in one of
// them, or lacking one, steps as every state does.
TEST_F(VerbChecks, AVerbStateWithATextOrAMissingFieldStepsAsAnyOther) {
  for (int change : {0, 1}) {
    CallScript("TestVerbChecks_ChangeState", {"sword", change});
    Step();
    if (change == 0) {
      const Value moved = CallScript("TestVerbChecks_StateField", {"sword", "__toggle_prev_value"});
      EXPECT_TRUE(moved.Text() != nullptr && std::string(moved.Text()) == "x") << "a text moves back as it stands";
    }
    EXPECT_EQ(Drive(vk_control, "11..", "input_check", "sword"), "11..") << change;
    EXPECT_EQ(Drive(vk_control, "1.", "input_check_pressed", "sword"), "1.") << change;
    EXPECT_EQ(Drive(vk_control, "1.", "input_check_released", "sword"), ".1") << change;
    EXPECT_FALSE(CallScript("TestVerbChecks_StateField", {"sword", "__long_release"}).Truthy()) << change;
  }
}

TEST_F(VerbChecks, ABindingSetByThePlayerDrivesItsVerbOnceEveryInputWasLetGo) {
  // Rebind "sword" from ctrl to Z while ctrl is held: every verb is consumed, so nothing reads
  // until its input has been let go and pressed again.
  Press(vk_control);
  Step();
  ASSERT_TRUE(Check("input_check", "sword"));
  CallScript("input_binding_set", {"sword", CallScript("input_binding_key", {"Z"})});
  EXPECT_FALSE(Check("input_check", "sword")) << "consumed in the same step";
  EXPECT_FALSE(Check("input_check", "menu_input")) << "every verb is consumed, not only the one set";
  Press('Z');
  Step();
  EXPECT_FALSE(Check("input_check", "sword")) << "held without a break since the set";
  Lift('Z');
  Step();
  EXPECT_EQ(Drive('Z', "11..1", "input_check_pressed", "sword"), "1...1");
  EXPECT_EQ(Drive('Z', "11..", "input_check", "sword"), "11..");
  EXPECT_EQ(Drive('Z', "1.", "input_check_released", "sword"), ".1");
  EXPECT_EQ(Drive(vk_control, "1", "input_check_pressed", "menu_input"), ".") << "ctrl was never let go";
  EXPECT_EQ(Drive(vk_control, ".11", "input_check", "menu_input"), ".11");
  EXPECT_EQ(Drive(vk_control, "1.", "input_check", "sword"), "..") << "ctrl no longer drives sword";
}

TEST_F(VerbChecks, AVerbHeldThroughConsumptionStaysSilentUntilPressedAgain) {
  Press(vk_alt);
  Step();
  CallScript("input_verb_consume", {"action"});
  EXPECT_FALSE(Check("input_check", "action"));
  EXPECT_EQ(Drive(vk_alt, "11.1", "input_check", "action"), "...1");
  EXPECT_TRUE(Check("input_check_pressed", "action"));
}

TEST_F(VerbChecks, RepeatPulsesThirtyStepsAfterThePressThenEveryTen) {
  Press(vk_right);
  std::string pulses;
  for (int step = 0; step <= 50; ++step) {
    Step();
    if (CallScript("input_check_repeat", {"right"}).Truthy()) pulses += std::to_string(step) + " ";
  }
  EXPECT_EQ(pulses, "30 40 50 ");
  EXPECT_TRUE(CallScript("input_check_repeat", {"right", 0, 1, 30}).Truthy()) << "a delay of 1 pulses every step";
}

TEST_F(VerbChecks, BufferedChecksLookBackThatManySteps) {
  Press(vk_control);
  Step();
  Lift(vk_control);
  std::string pressed, held;
  for (int i = 0; i < 5; ++i) {
    Step();
    pressed += Check("input_check_pressed", "sword", 3) ? '1' : '.';
    held += Check("input_check", "sword", 2) ? '1' : '.';
  }
  EXPECT_EQ(pressed, "111..");
  EXPECT_EQ(held, "11...");
  EXPECT_FALSE(Check("input_check_pressed", "item", 100)) << "never pressed";
}

TEST_F(VerbChecks, ClearingMomentaryInputSilencesPressesUntilTheNextStep) {
  Press(vk_control);
  Step();
  CallScript("input_clear_momentary", {true});
  EXPECT_FALSE(Check("input_check_pressed", "sword"));
  EXPECT_TRUE(Check("input_check", "sword")) << "held checks are not affected";
  EXPECT_TRUE(Check("input_check_pressed", "sword", 1)) << "buffered checks are not affected";
  Step();
  EXPECT_TRUE(Check("input_check", "sword"));
  Lift(vk_control);
  Step();
  EXPECT_TRUE(Check("input_check_released", "sword")) << "the flag is lifted by the next step";
}

TEST_F(VerbChecks, ArraysAndEveryBasicVerb) {
  Press(vk_alt);
  Step();
  EXPECT_TRUE(CallScript("input_check_pressed", {-3}).Truthy());
  EXPECT_TRUE(CallScript("input_check", {Array({"sword", Array({"item", "action"})})}).Truthy());
  EXPECT_FALSE(CallScript("input_check", {Array({})}).Truthy());
  EXPECT_NE(CallReporting("input_check", {Array({"nope", "action"})}).find("Verb not recognised (nope)"), std::string::npos);
  EXPECT_EQ(CallReporting("input_check", {Array({"action", "nope"})}), "") << "answered before the unknown verb";
  EXPECT_NE(CallReporting("input_check_double_pressed", {-3}).find("Verb not recognised (-3)"), std::string::npos);
}

TEST_F(VerbChecks, PlayerIndexErrors) {
  struct Case {
    double index;
    const char* text;
  };
  const Case cases[] = {
      {-1, "Invalid player index provided (-1)"},
      {1, "Player index too large (1 must be less than 1)\nIncrease INPUT_MAX_PLAYERS to support more players"},
  };
  for (const char* check : {"input_check", "input_check_pressed", "input_check_long_released", "input_value"})
    for (const Case& c : cases)
      EXPECT_NE(CallReporting(check, {"sword", c.index}).find(c.text), std::string::npos) << check << " " << c.index;
  EXPECT_EQ(CallReporting("input_check", {"sword", 0.5}), "") << "0.5 reads player 0";
}

// The opposing checks as a table over which of left and right are held and which went down last.
TEST_F(VerbChecks, OpposingChecksTurnTwoVerbsIntoOneDirection) {
  EXPECT_EQ(CallScript("input_check_opposing", {"left", "right"}).Real(), 0) << "neither";
  Press(vk_left);
  Step();
  EXPECT_EQ(CallScript("input_check_opposing", {"left", "right"}).Real(), -1);
  EXPECT_EQ(CallScript("input_check_opposing_pressed", {"left", "right"}).Real(), -1);
  Press(vk_right);
  Step();
  EXPECT_EQ(CallScript("input_check_opposing", {"left", "right"}).Real(), 0) << "a stand-off";
  EXPECT_EQ(CallScript("input_check_opposing", {"left", "right", 0, true}).Real(), 1) << "right went down last";
  EXPECT_EQ(CallScript("input_check_opposing_pressed", {"left", "right"}).Real(), 0) << "pressed while left held";
  // The right arrow also drives menu_right; between two verbs pressed in one step the struct's
  // listing order, which the runtime does not fix, decides.
  const std::string recent = CallScript("input_check_press_most_recent", {}).Text();
  EXPECT_TRUE(recent == "right" || recent == "menu_right") << recent;
  Lift(vk_right);
  Step();
  EXPECT_EQ(CallScript("input_check_press_most_recent", {Array({"right", "left"})}).Text(), std::string("left"));
  Lift(vk_left);
  Step();
  EXPECT_TRUE(CallScript("input_check_press_most_recent", {}).IsUndefined()) << "nothing held";
}

TEST_F(VerbChecks, OpposingPressedWithMostRecentCancelsSimultaneousPresses) {
  Press(vk_left);
  Press(vk_right);
  Step();
  EXPECT_EQ(CallScript("input_check_opposing_pressed", {"left", "right", 0, true}).Real(), 0);
  EXPECT_EQ(CallScript("input_check_opposing", {"left", "right", 0, true}).Real(), 1) << "equal times give +1";
}

TEST_F(VerbChecks, OpposingRepeatWaitsUntilTheOtherVerbStayedAwayForTheWindow) {
  Press(vk_left);
  for (int i = 0; i < 5; ++i) Step();
  Lift(vk_left);
  Step();
  Press(vk_right);
  std::string pulses;
  for (int step = 0; step <= 80; ++step) {
    Step();
    const double r = CallScript("input_check_opposing_repeat", {"left", "right"}).Real();
    if (r != 0) pulses += std::to_string(step) + ":" + std::to_string(int(r)) + " ";
  }
  // Left was last held 2 steps before right went down: the pulse 30 steps after the press falls
  // inside the 40-step window after it, the one at 40 just outside.
  EXPECT_EQ(pulses, "40:1 50:1 60:1 70:1 80:1 ");
}

}  // namespace bw::game::input_verb_checks_test
