// Chords and combos defined through the public functions and performed with the game's keys
// through the player's step: a chord's window in frames, a combo's phases in frames with its
// timeout, the progress readers, the directional parameters, the resets and the errors.

#include "game/input/record_call.h"
#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_chord_combo_api_test {

using input_records::CallOn;

BW_VAR(press);
BW_VAR(ignore);
BW_VAR(__forward_verb);
BW_VAR(__clockwise_verb);
BW_VAR(__counterclockwise_verb);
BW_VAR(__reset);
BW_FUNCTION(input_combo_create);
BW_FUNCTION(input_combo_params_get);

// Arguments: name, phase timeout, then the verbs pressed in turn. Every other verb may be held
// meanwhile (the arrows also drive the menu verbs).
BW_TEST_SCRIPT(TestComboApi_Presses) {
  Value combo = CallOn(Call(input_combo_create, Arg(0), Arg(1)), ignore, -3);
  for (int i = 2; i < ArgCount(); ++i) combo = CallOn(combo, press, Arg(i));
}

constexpr int vk_control = 17, vk_alt = 18, vk_left = 37, vk_up = 38, vk_right = 39;

class ComboApi : public test::VerbWorld {
 protected:
  void SetUp() override {
    VerbWorld::SetUp();
    UseKeyboard();
    Step();
  }
  // Steps once per character ('1' key down, '.' key up) and records what `check` says of `verb`.
  static std::string Drive(int key, const std::string& keys, const char* check, const char* verb) {
    std::string seen;
    for (char k : keys) {
      if (k == '1') Press(key);
      else Lift(key);
      Step();
      seen += CallScript(check, {verb}).Truthy() ? '1' : '.';
    }
    return seen;
  }
};

TEST_F(ComboApi, AChordNeedsItsVerbsDownWithinItsWindowOfFrames) {
  CallScript("input_chord_create", {"slash", Value(), "sword", "action"});  // the default window, 4 frames
  struct Case {
    int gap;  // frames between ctrl and alt going down
    bool active;
  };
  for (const Case& c : {Case{0, true}, Case{3, true}, Case{6, false}}) {
    Press(vk_control);
    Step();
    for (int i = 0; i < c.gap; ++i) Step();
    Press(vk_alt);
    Step();
    Step();
    EXPECT_EQ(CallScript("input_check", {"slash"}).Truthy(), c.active) << "gap " << c.gap;
    Lift(vk_control);
    Lift(vk_alt);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_FALSE(CallScript("input_check", {"slash"}).Truthy());
  }
}

TEST_F(ComboApi, AComboFiresOnTheFrameItsLastPhasePassesAndTimesOutInFrames) {
  CallScript("TestComboApi_Presses", {"dash", 5, "right", "right"});
  EXPECT_EQ(CallScript("input_combo_get_phase_count", {"dash"}), Value(2));
  EXPECT_EQ(CallScript("input_combo_get_phase", {"dash"}), Value(0));
  EXPECT_FALSE(CallScript("input_combo_get_new_phase", {"dash"}).Truthy());
  EXPECT_TRUE(CallScript("input_combo_get_direction", {"dash"}).IsUndefined()) << "no parameters: no direction";
  EXPECT_EQ(CallScript("input_combo_get_charge", {"dash"}), Value(0));
  // Pressed twice within the timeout: on the second press; too slowly: never.
  EXPECT_EQ(Drive(vk_right, "1..1...", "input_check_pressed", "dash"), "...1...");
  EXPECT_EQ(Drive(vk_right, "1.......1...", "input_check_pressed", "dash"), "............");
  for (int i = 0; i < 8; ++i) Step();  // the second press above is out of time too
  Press(vk_right);
  Step();
  EXPECT_EQ(CallScript("input_combo_get_phase", {"dash"}), Value(1));
  EXPECT_TRUE(CallScript("input_combo_get_new_phase", {"dash"}).Truthy());
  CallScript("input_combo_reset", {-3});
  EXPECT_EQ(CallScript("input_combo_get_phase", {"dash"}), Value(0));
  Lift(vk_right);
  Step();
}

TEST_F(ComboApi, TopDownParametersTurnADirectionalComboAndReportItsDirection) {
  CallScript("input_combo_params_set_top_down", {"up", "left", "down", "right", 90});
  CallScript("TestComboApi_Presses", {"lunge", 20, "up"});
  struct Case {
    int key;
    double direction;
  };
  for (const Case& c : {Case{vk_left, 180}, Case{vk_up, 90}}) {
    Press(c.key);
    Step();
    EXPECT_TRUE(CallScript("input_check_pressed", {"lunge"}).Truthy()) << c.key;
    EXPECT_EQ(CallScript("input_combo_get_direction", {"lunge"}), Value(c.direction)) << c.key;
    Lift(c.key);
    Step();
    Step();
  }
  const Value params = CallScript("input_combo_params_get");
  CallScript("input_combo_params_set_side_on", {"right", "left", 0});
  EXPECT_EQ(RoutineFrame::Member(params, __forward_verb).Get(), Value("up")) << "a snapshot changes only when asked again";
  EXPECT_EQ(CallScript("input_combo_params_get"), params) << "the same struct";
  EXPECT_TRUE(RoutineFrame::Member(params, __clockwise_verb).Get().IsUndefined());
  EXPECT_TRUE(RoutineFrame::Member(params, __counterclockwise_verb).Get().IsUndefined());
  CallScript("input_combo_params_reset");
  EXPECT_TRUE(RoutineFrame::Member(CallScript("input_combo_params_get"), __reset).Truthy());
}

TEST_F(ComboApi, NamesAndPlayerIndexesAreChecked) {
  CallScript("input_combo_create", {"dash"});
  struct Case {
    const char* function;
    std::vector<Value> args;
    const char* error;
  };
  const Case cases[] = {
      {"input_chord_create", {"dash"}, "A combo named \"dash\" already exists"},
      {"input_combo_create", {"sword"}, "A basic verb named \"sword\" already exists"},
      {"input_combo_get_phase", {"dash", -1}, "Invalid player index provided (-1)"},
      {"input_combo_reset", {-3, 1}, "Player index too large (1 must be less than 1)"},
      {"input_combo_get_phase_count", {"roll"}, "Combo with name \"roll\" doesn't exist"},
      {"input_combo_get_charge", {"roll"}, "Combo with name \"roll\" doesn't exist"},
  };
  for (const Case& c : cases) EXPECT_NE(CallReporting(c.function, c.args).find(c.error), std::string::npos) << c.error;
}

}  // namespace bw::game::input_chord_combo_api_test
