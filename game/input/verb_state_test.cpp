// A verb state driven step by step with chosen source values: press, hold and release edges,
// double and long presses, the quick press of an analogue input, consumption and inactivity.

#include "game/input/record_call.h"
#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_verb_state_test {

using input_records::CallOn;

BW_VAR(__frame);
BW_VAR(__player);
BW_VAR(__name);
BW_VAR(__type);
BW_VAR(__clear);
BW_VAR(__tick);
BW_VAR(__value);
BW_VAR(__raw);
BW_VAR(__raw_analogue);
BW_VAR(__min_threshold);
BW_VAR(__max_threshold);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_class_verb_state);
BW_FUNCTION(variable_struct_get);

// A verb state of its own, with an owner that records its last input time.
BW_TEST_SCRIPT(TestVerb_New) {
  const Value state = New(__input_class_verb_state);
  // An empty struct is enough of an owner: the tick writes __last_input_time into it whenever a
  // held value rises above the previous one.
  Member(state, __player) = NewStruct();
  Member(state, __name) = "v";
  // Type 0 is what lets the tick consider toggle and cooldown at all; with another type both are
  // passed over.
  Member(state, __type) = int64_t{0};
  Return(state);
}

// Arguments: state, value, analogue flag, player active. One library step for this state alone.
BW_TEST_SCRIPT(TestVerb_Step) {
  const Value state = Arg(0);
  // The tick takes its time from this counter, so it moves before the tick. It belongs to the
  // global struct, not to the state, so a newly made state starts with the clock already advanced.
  Member(Call(__input_global), __frame) += 1;
  // Must come before the writes below: the clear moves __value and __raw_analogue into their
  // previous fields, then zeroes the value. Run later, it would wipe the step's input.
  CallOn(state, __clear);
  Member(state, __value) = Arg(1);
  Member(state, __raw) = Arg(1);
  Member(state, __raw_analogue) = Arg(2, false);
  // A digital step leaves the thresholds alone, so they keep the values of an earlier analogue
  // step.
  if (Arg(2, false).Truthy()) {
    Member(state, __min_threshold) = 0.3;
    Member(state, __max_threshold) = 0.9;
  }
  // The tick reads only its second argument, the active flag; the empty struct just fills the
  // first place.
  CallOn(state, __tick, NewStruct(), Arg(3, true));
}

BW_TEST_SCRIPT(TestVerb_Field) { Return(Call(variable_struct_get, Arg(0), Arg(1))); }

class VerbState : public test::VerbWorld {
 protected:
  void SetUp() override {
    VerbWorld::SetUp();
    state_ = CallScript("TestVerb_New");
  }
  // Runs one step per value and gives, for each step, whether `field` was true after it.
  std::string Run(const std::vector<double>& values, const char* field, bool analogue = false) {
    std::string seen;
    for (double v : values) {
      CallScript("TestVerb_Step", {state_, v, analogue});
      // One-step flags last only until the next clear, so each is sampled right after its own
      // step.
      seen += F(field).Truthy() ? '1' : '.';
    }
    return seen;
  }
  Value F(const char* field) { return CallScript("TestVerb_Field", {state_, field}); }
  Value state_;
};

class VerbStateAccessibility : public VerbState {};

TEST_F(VerbState, EdgesAndGesturesFollowTheValues) {
  struct Case {
    const char* what;
    std::vector<double> values;
    const char* field;
    const char* expected;
  };
  // The press falls at index 1 and the release at index 14. The long press needs more than
  // INPUT_LONG_DELAY steps since the press, which first holds at index 12.
  const std::vector<double> hold14 = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
  const Case cases[] = {
      {"press on the first held step only", {0, 1, 1, 0, 1}, "__press", ".1..1"},
      {"held while the value is above 0", {0, 0.5, 1, 0, 1}, "__held", ".11.1"},
      {"release on the first step after", {0, 1, 1, 0, 0}, "__release", "...1."},
      {"long press 11 steps after the press", hold14, "__long_press", "............1..."},
      {"long held until the release", hold14, "__long_held", "............11.."},
      {"long release on the release step", hold14, "__long_release", "..............1."},
  };
  for (const Case& c : cases) {
    // A new state per case keeps held flags and press times of one case out of the next.
    state_ = CallScript("TestVerb_New");
    // Far from the clock's start, so the first press is no double press.
    for (int i = 0; i < 20; ++i) CallScript("TestVerb_Step", {state_, 0});
    EXPECT_EQ(Run(c.values, c.field), c.expected) << c.what;
  }
}

TEST_F(VerbState, TwoPressesElevenStepsApartAreADoublePressTwelveAreNot) {
  for (int i = 0; i < 20; ++i) CallScript("TestVerb_Step", {state_, 0});
  // Presses at indexes 0 and 11. The closing 0 is the release step, so __double_release is still
  // set when it is read below.
  std::vector<double> eleven = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
  EXPECT_EQ(Run(eleven, "__double_press"), "...........1..");
  EXPECT_EQ(F("__double_release").Truthy(), true) << "released a double-held verb";
  // Moves the last press far enough back that the first press of the next run does not pair with
  // it.
  for (int i = 0; i < 20; ++i) CallScript("TestVerb_Step", {state_, 0});
  std::vector<double> twelve = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(Run(twelve, "__double_press"), ".............");
}

TEST_F(VerbState, MaxValueFollowsTheHoldAndDropsOnRelease) {
  for (int i = 0; i < 20; ++i) CallScript("TestVerb_Step", {state_, 0});
  std::string maxima;
  // 0.4 is still a hold, so the maximum stays at 0.7; only the 0 ends the hold and resets it.
  for (double v : {0.2, 0.7, 0.4, 0.0}) {
    CallScript("TestVerb_Step", {state_, v});
    maxima += std::to_string(int(F("__max_value").Real() * 10)) + " ";
  }
  EXPECT_EQ(maxima, "2 7 7 0 ");
}

TEST_F(VerbState, QuickPressNeedsAnAnalogueCrossingFromTheLowerThreshold) {
  for (int i = 0; i < 20; ++i) CallScript("TestVerb_Step", {state_, 0, true});
  // At the third step the value passes 0.9 and the raw history reads 0.95, 0.5, 0.1; the 0.1 two
  // steps back is within the lower threshold of 0.3. The fourth step starts above 0.9, so nothing
  // is crossed.
  EXPECT_EQ(Run({0.1, 0.5, 0.95, 0.95}, "__quick_press", true), "..1.") << "out from the centre in two steps";
  for (int i = 0; i < 5; ++i) CallScript("TestVerb_Step", {state_, 0, true});
  EXPECT_EQ(Run({0.5, 0.6, 0.7, 0.8, 0.95}, "__quick_press", true), ".....") << "too slow: rest is 4 steps back";
  for (int i = 0; i < 5; ++i) CallScript("TestVerb_Step", {state_, 0});
  // These values would cross the thresholds left from the analogue steps, but without the analogue
  // flag the tick never reaches the quick press check.
  EXPECT_EQ(Run({1, 0, 1}, "__quick_press"), "...") << "a digital input never quick-presses";
}

TEST_F(VerbState, ConsumedVerbStaysInactiveUntilItsNextPress) {
  for (int i = 0; i < 20; ++i) CallScript("TestVerb_Step", {state_, 0});
  CallScript("TestVerb_Step", {state_, 1});
  // What consuming writes.
  CallScript("TestVerb_Consume", {state_});
  EXPECT_EQ(Run({1, 1}, "__press"), "..") << "still held: no new press";
  EXPECT_TRUE(F("__inactive").Truthy());
  // The 0 gives the release edge; the following 1 is then a press, which clears __consumed before
  // the tick works out inactivity.
  EXPECT_EQ(Run({0, 1}, "__press"), ".1") << "released and pressed again";
  EXPECT_FALSE(F("__inactive").Truthy());
  EXPECT_FALSE(F("__consumed").Truthy());
}

TEST_F(VerbState, AnInactivePlayerTicksItsVerbsButEveryVerbReadsInactive) {
  for (int i = 0; i < 20; ++i) CallScript("TestVerb_Step", {state_, 0});
  CallScript("TestVerb_Step", {state_, 1, false, false});
  // The active flag enters the tick only after the edges are settled, so it changes __inactive and
  // not __press.
  EXPECT_TRUE(F("__press").Truthy()) << "edges stay current";
  EXPECT_TRUE(F("__inactive").Truthy());
  CallScript("TestVerb_Step", {state_, 1});
  EXPECT_FALSE(F("__inactive").Truthy());
}

BW_VAR(__toggle_momentary_state);
BW_VAR(__toggle_momentary_dict);
BW_VAR(__cooldown_state);
BW_VAR(__cooldown_dict);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(game_get_speed);

// Arguments: "toggle" or "cooldown". Turns that behaviour on for the verb "v".
BW_TEST_SCRIPT(TestVerb_Accessibility) {
  const Value g = Call(__input_global);
  if (Arg(0) == Value("toggle")) {
    Member(g, __toggle_momentary_state) = true;
    // The tick only asks whether the verb's name is a key here, so "v" must match the __name given
    // in TestVerb_New.
    Call(variable_struct_set, Member(g, __toggle_momentary_dict), "v", true);
  } else {
    Member(g, __cooldown_state) = true;
    Call(variable_struct_set, Member(g, __cooldown_dict), "v", true);
  }
  Return(Call(game_get_speed, 0));
}

BW_VAR(__consumed);
BW_VAR(__previous_held);
BW_VAR(__inactive);

BW_VAR(__toggle_state);

BW_TEST_SCRIPT(TestVerb_Consume) {
  const Value state = Arg(0);
  Member(state, __consumed) = true;
  // Marked as held, the verb shows no press edge while its value stays above 0; a step at 0 has to
  // come first.
  Member(state, __previous_held) = true;
  Member(state, __inactive) = true;
  // Drops a toggled verb to off, so that its next rising edge turns it on.
  Member(state, __toggle_state) = false;
}

TEST_F(VerbStateAccessibility, AToggledVerbFlipsOnEachRisingEdgeAndHoldsBetween) {
  CallScript("TestVerb_Accessibility", {"toggle"});
  // The rising edge at index 1 turns the state on and the one at index 6 turns it off; falling
  // edges change nothing.
  EXPECT_EQ(Run({0, 1, 1, 1, 0, 0, 1, 0, 0}, "__held"), ".11111...");
}

TEST_F(VerbStateAccessibility, AVerbWithACooldownCannotBeHeldForHalfASecondAfterARelease) {
  const int speed = CallScript("TestVerb_Accessibility", {"cooldown"}).Int();
  // Past the first half second: before any release the clock itself is measured from step -1.
  for (int i = 0; i < 2 * speed; ++i) CallScript("TestVerb_Step", {state_, 0});
  EXPECT_EQ(Run({1, 0}, "__held"), "1.");
  std::string seen;
  for (int i = 1; i <= speed; ++i) {
    CallScript("TestVerb_Step", {state_, 1});
    seen += F("__held").Truthy() ? '1' : '.';
  }
  // Step i comes i steps after the release and is blocked while i is below half the speed. At a
  // speed of 60, steps 1 to 29 are blocked and step 30 holds, at index 29. Blocked steps make no
  // release edge, so constant input does not extend the wait.
  EXPECT_EQ(seen.find('1'), size_t(speed / 2 - 1)) << "held again once half a second of steps has passed: " << seen;
}

}  // namespace bw::game::input_verb_state_test
