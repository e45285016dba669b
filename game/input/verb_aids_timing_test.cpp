// The accessibility aids' switches and verb sets, a player's axis thresholds, and the verb timing
// and analogue queries, over the game's verbs and keys.

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_verb_aids_timing_test {

// Drives the accessibility, threshold, held-time and analogue scripts by name through CallScript
// and compares what they return or report. The key tests keep one order: Press or Lift changes the
// key, Step lets the game read it, and only then is a script asked. Two small scripts supply what
// the tests can't get from the game's own calls: a raised cleared flag and a struct with a chosen
// __destroyed field.
BW_VAR(__mini);
BW_VAR(__maxi);
BW_VAR(__cleared);
BW_VAR(__destroyed);
BW_FUNCTION(__input_global);
BW_FUNCTION(input_chord_create);

BW_TEST_SCRIPT(TestAids_Clear) { Member(Call(__input_global), __cleared) = true; }
BW_TEST_SCRIPT(TestAids_Struct) {
  const Value s = NewStruct();
  Member(s, __destroyed) = Arg(0);
  Return(s);
}

constexpr int vk_control = 17;
constexpr int gp_axislh = 32785, gp_shoulderlb = 32775;

class VerbAids : public test::VerbWorld {
 protected:
  void SetUp() override {
    VerbWorld::SetUp();
    UseKeyboard();
    Step();
  }
};

TEST_F(VerbAids, TheAidsKeepASwitchAndASetOfBasicVerbsEach) {
  EXPECT_FALSE(CallScript("input_accessibility_global_cooldown_get").Truthy());
  CallScript("input_accessibility_global_toggle_set", {"on"});
  EXPECT_EQ(CallScript("input_accessibility_global_toggle_get"), Value("on")) << "stored as given";
  CallScript("input_accessibility_verb_cooldown_set", {Array({"sword", "item"}), true});
  EXPECT_TRUE(CallScript("input_accessibility_verb_cooldown_get", {"item"}).Truthy());
  CallScript("input_accessibility_verb_cooldown_set", {"sword"});
  EXPECT_FALSE(CallScript("input_accessibility_verb_cooldown_get", {"sword"}).Truthy()) << "no state removes it";
  EXPECT_FALSE(CallScript("input_accessibility_verb_toggle_get", {"item"}).Truthy()) << "the sets are apart";
  // The chord is a known verb from here on, yet the query reports it instead of answering false,
  // because the toggle set takes basic verbs only.
  CallScript("input_chord_create", {"slash", Value(), "sword", "action"});
  EXPECT_NE(CallReporting("input_accessibility_verb_toggle_get", {"slash"}).find("\"slash\" is a chord verb"), std::string::npos);
  EXPECT_NE(CallReporting("input_accessibility_verb_toggle_set", {Array({"map", "jump"}), true}).find("Verb \"jump\" not recognised"),
            std::string::npos);
  EXPECT_TRUE(CallScript("input_accessibility_verb_toggle_get", {"map"}).Truthy()) << "the earlier element was applied";
}

TEST_F(VerbAids, AnAxisThresholdIsMadeWithItsDefaultsOnceAndSetInPlace) {
  const Value stick = CallScript("input_axis_threshold_get", {gp_axislh});
  EXPECT_EQ(RoutineFrame::Member(stick, __mini).Get(), Value(0.3));
  EXPECT_EQ(RoutineFrame::Member(stick, __maxi).Get(), Value(0.95));
  const Value trigger = CallScript("input_axis_threshold_get", {gp_shoulderlb});
  EXPECT_EQ(RoutineFrame::Member(trigger, __mini).Get(), Value(0.02));
  // stick was fetched before this call and the next check reads 0.9 through it, so whoever holds
  // the record sees later changes.
  EXPECT_EQ(CallScript("input_axis_threshold_set", {gp_axislh, 0.9, 0.5}), stick) << "the same record";
  EXPECT_EQ(RoutineFrame::Member(stick, __mini).Get(), Value(0.9));
  EXPECT_NE(CallReporting("input_axis_threshold_get", {gp_axislh, -1}).find("Invalid player index provided (-1)"),
            std::string::npos);
}

TEST_F(VerbAids, HeldTimesCountStepsFromThePress) {
  // Each character is one step. The press step counts as 0, so four held steps read 0 1 2 3. The
  // step that finds the key up answers 3, the count the hold ended on, and the one after it -1
  // again. A hold of a single step ends on 0, so 0 is a real answer and only -1 means none.
  std::string held, released;
  for (char k : std::string("1111..1.")) {
    if (k == '1') Press(vk_control);
    else Lift(vk_control);
    Step();
    held += std::to_string(CallScript("input_held_time", {"sword"}).Int()) + " ";
    released += std::to_string(CallScript("input_held_time_released", {"sword"}).Int()) + " ";
  }
  EXPECT_EQ(held, "0 1 2 3 -1 -1 0 -1 ");
  EXPECT_EQ(released, "-1 -1 -1 -1 3 -1 -1 0 ");
  Press(vk_control);
  Step();
  Lift(vk_control);
  Step();
  // The step just before read the release, so without the flag this one-step hold would answer 0.
  CallScript("TestAids_Clear");
  EXPECT_EQ(CallScript("input_held_time_released", {"sword"}), Value(-1)) << "a cleared step has no release";
}

TEST_F(VerbAids, AnalogueAndLargestValueQueriesTakeOneVerbOrAnArray) {
  Press(vk_control);
  Step();
  EXPECT_FALSE(CallScript("input_is_analogue", {"sword"}).Truthy());
  EXPECT_FALSE(CallScript("input_is_analogue", {Array({})}).Truthy());
  EXPECT_EQ(CallScript("input_max_value", {"sword"}), Value(1));
  // Ctrl drives both sword and menu_input, and map is up, so the sum is 1 + 1 + 0 = 2.
  EXPECT_EQ(CallScript("input_max_value", {Array({"sword", "menu_input", "map"})}), Value(2)) << "a sum";
  EXPECT_EQ(CallScript("input_max_value", {Array({})}), Value(0));
  EXPECT_NE(CallReporting("input_max_value", {Array({"sword", "jump"})}).find("Verb not recognised (jump)"), std::string::npos);
  EXPECT_NE(CallReporting("input_held_time", {"sword", 1}).find("Player index too large"), std::string::npos);
  Lift(vk_control);
  Step();
  // __destroyed must be false for a struct to count as virtual; the number 5 fails for not being a
  // struct.
  EXPECT_FALSE(CallScript("input_is_virtual", {CallScript("TestAids_Struct", {true})}).Truthy());
  EXPECT_TRUE(CallScript("input_is_virtual", {CallScript("TestAids_Struct", {false})}).Truthy());
  EXPECT_FALSE(CallScript("input_is_virtual", {5}).Truthy());
}

}  // namespace bw::game::input_verb_aids_timing_test
