// Chords and combos evaluated step by step over verb states set by hand: the chord's time window
// and its wait for release, unique verb names, and a combo's phases, timeouts, allowed and
// required holds, charges and orientation.

#include "game/input/record_call.h"
#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_chord_combo_test {

using input_records::CallOn;

BW_VAR(__frame);
BW_VAR(__all_verb_array);
BW_VAR(__combo_params);
BW_VAR(__reset);
BW_VAR(__forward_verb);
BW_VAR(__counterclockwise_verb);
BW_VAR(__backward_verb);
BW_VAR(__clockwise_verb);
BW_VAR(__reference_direction);
BW_VAR(__held);
BW_VAR(__press);
BW_VAR(__release);
BW_VAR(__inactive);
BW_VAR(__evaluate);
BW_VAR(press);
BW_VAR(release);
BW_VAR(hold);
BW_VAR(charge);
BW_VAR(ignore);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_class_chord_definition);
BW_FUNCTION(__input_class_chord_state);
BW_FUNCTION(__input_class_combo_definition);
BW_FUNCTION(__input_class_combo_state);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(array_length);
BW_FUNCTION(json_stringify);

// Every verb of the library, none held.
BW_TEST_SCRIPT(TestCombo_States) {
  const Value states = NewStruct();
  const Value verbs = Member(Call(__input_global), __all_verb_array);
  for (int i = 0; i < Call(array_length, verbs).Int(); ++i) {
    // A separate struct per verb keeps the flags independent. One struct shared by the whole table
    // would make holding "sword" hold every other verb too.
    const Value s = NewStruct();
    Member(s, __held) = false;
    Member(s, __press) = false;
    Member(s, __release) = false;
    Member(s, __inactive) = false;
    // The table is keyed by verb name because the chord evaluator looks up each of its verbs by
    // name in the struct it is passed.
    Call(variable_struct_set, states, verbs[i], s);
  }
  Return(states);
}
// Arguments: states, verb, held. Press and release follow from the change.
BW_TEST_SCRIPT(TestCombo_Hold) {
  const Value s = Call(variable_struct_get, Arg(0), Arg(1));
  // The old value has to be read before the next line overwrites it, since both edges come from
  // comparing old with new. Holding a verb that is already held gives no press: was and now are
  // both true, so both edges are false.
  const bool was = Member(s, __held).Truthy(), now = Arg(2).Truthy();
  Member(s, __held) = now;
  Member(s, __press) = now && !was;
  Member(s, __release) = was && !now;
}
// Arguments: states. A step passes with no change of what is held.
BW_TEST_SCRIPT(TestCombo_Settle) {
  // Clears the edges but leaves the held flags, so a verb that stays down counts as pressed for
  // one evaluation and as merely held afterwards.
  const Value verbs = Member(Call(__input_global), __all_verb_array);
  for (int i = 0; i < Call(array_length, verbs).Int(); ++i) {
    const Value s = Call(variable_struct_get, Arg(0), verbs[i]);
    Member(s, __press) = false;
    Member(s, __release) = false;
  }
}
// The clock is set, not advanced, so a test can jump from step 100 to 120 without evaluating the
// steps between, or evaluate twice at the same step.
BW_TEST_SCRIPT(TestCombo_SetTime) { Member(Call(__input_global), __frame) = Arg(0); }
BW_TEST_SCRIPT(TestCombo_Evaluate) { Return(CallOn(Arg(0), __evaluate, Arg(1))); }
// Arguments: chord name, maximum time, verbs.
BW_TEST_SCRIPT(TestCombo_Chord) {
  // Definition and state are built directly and not entered in the library's tables. That lets
  // several cases reuse the name "both" without meeting the unique name check.
  Return(New(__input_class_chord_state, Arg(0), New(__input_class_chord_definition, Arg(0), Arg(1), Arg(2))));
}
// Arguments: phase list as [kind, verb, kind, verb, ...], ignored verbs, phase timeout,
// directional. A combo state following a new definition.
BW_TEST_SCRIPT(TestCombo_Combo) {
  const Value definition = New(__input_class_combo_definition, "combo", Arg(2, 20), Arg(3, false));
  // Ignoring comes before the phases, and adding a phase takes its verb out of the ignored set
  // again. A verb given in both places therefore ends up as used, not ignored.
  if (!Arg(1).IsUndefined()) CallOn(definition, ignore, Arg(1));
  const Value phases = Arg(0);
  // Entries are read in pairs. A last kind without a verb is dropped, and a kind matching none of
  // the four names adds no phase.
  for (int i = 0; i + 1 < Call(array_length, phases).Int(); i += 2) {
    const Value kind = phases[i], verb = phases[i + 1];
    if (kind == Value("press")) CallOn(definition, press, verb);
    if (kind == Value("release")) CallOn(definition, release, verb);
    if (kind == Value("hold")) CallOn(definition, hold, verb);
    // No time is passed, so the definition's default of 60 steps applies.
    if (kind == Value("charge")) CallOn(definition, charge, verb);
  }
  Return(New(__input_class_combo_state, "combo", definition));
}
// Top-down orientation: up forward, left counter-clockwise, down backward, right clockwise.
BW_TEST_SCRIPT(TestCombo_TopDown) {
  // These parameters are library-wide, not part of a combo, so a directional test has to set them
  // before its first evaluation.
  const Value params = Member(Call(__input_global), __combo_params);
  Member(params, __reset) = false;
  Member(params, __forward_verb) = "up";
  Member(params, __counterclockwise_verb) = "left";
  Member(params, __backward_verb) = "down";
  Member(params, __clockwise_verb) = "right";
  Member(params, __reference_direction) = 90;
}
BW_TEST_SCRIPT(TestCombo_Json) { Return(Call(json_stringify, Arg(0))); }

class ChordsAndCombos : public test::VerbWorld {
 protected:
  void SetUp() override {
    VerbWorld::SetUp();
    states_ = CallScript("TestCombo_States");
  }
  void Hold(const char* verb, bool held) { CallScript("TestCombo_Hold", {states_, verb, held}); }
  // Sets the clock and evaluates.
  bool At(int time, const Value& state) {
    // The order matters: the clock first, so the evaluation sees the new time, and the settling
    // last, so that edges made by Hold reach exactly one evaluation.
    CallScript("TestCombo_SetTime", {time});
    const bool on = CallScript("TestCombo_Evaluate", {state, states_}).Truthy();
    CallScript("TestCombo_Settle", {states_});
    return on;
  }
  static Value F(const Value& s, const char* field) { return CallScript("TestCombo_Field", {s, field}); }
  Value states_;
};

BW_TEST_SCRIPT(TestCombo_Field) { Return(Call(variable_struct_get, Arg(0), Arg(1))); }

TEST_F(ChordsAndCombos, AChordIsOnWhileAllItsVerbsAreHeldAfterPressesWithinItsTime) {
  struct Case {
    const char* what;
    int secondAt;  // step at which "action" comes down; "sword" comes down at step 10
    const char* expected;  // chord on at steps 10..17, "sword" let go at 16
  };
  const Case cases[] = {
      {"same step", 10, "111111.."},
      {"four steps later", 14, "....11.."},
      {"five steps later: too late, and off until both are let go", 15, "........"},
  };
  for (const Case& c : cases) {
    // A new table for each case, because the previous one ends with "action" still held.
    states_ = CallScript("TestCombo_States");
    const Value chord = CallScript("TestCombo_Chord", {"both", 4, Array({"sword", "action"})});
    std::string seen;
    for (int step = 10; step <= 17; ++step) {
      if (step == 10) Hold("sword", true);
      if (step == c.secondAt) Hold("action", true);
      if (step == 16) Hold("sword", false);
      // With "action" at step 14 the wait is 14 - 10 = 4, which does not exceed the maximum of 4,
      // so the chord is on at 14 and 15. At step 15 the wait is 5, and the chord then waits for a
      // release that does not come, as "action" stays down to the end.
      seen += At(step, chord) ? '1' : '.';
    }
    EXPECT_EQ(seen, c.expected) << c.what;
  }
}

TEST_F(ChordsAndCombos, AChordThatBrokeUpWaitsForEveryVerbToBeLetGo) {
  const Value chord = CallScript("TestCombo_Chord", {"both", 4, Array({"sword", "action"})});
  Hold("sword", true);
  Hold("action", true);
  // One evaluation is enough: an idle chord that finds a verb held starts gathering and evaluates
  // itself again at once.
  EXPECT_TRUE(At(1, chord));
  Hold("sword", false);
  EXPECT_FALSE(At(2, chord));
  Hold("sword", true);
  EXPECT_FALSE(At(3, chord)) << "action was never let go";
  Hold("sword", false);
  Hold("action", false);
  // This step is needed although it returns false: finding no verb held is what takes the chord
  // back to idle, ready for step 5.
  EXPECT_FALSE(At(4, chord));
  Hold("sword", true);
  Hold("action", true);
  EXPECT_TRUE(At(5, chord));
  // With no verbs nothing counts as held, so the chord never leaves idle and does not reach the
  // test that all verbs are held, which an empty list would pass.
  EXPECT_FALSE(At(6, CallScript("TestCombo_Chord", {"none", 4, Array({})}))) << "no verbs: never on";
}

TEST_F(ChordsAndCombos, NewVerbNamesMustBeUnique) {
  EXPECT_NE(CallReporting("__input_ensure_unique_verb_name", {"sword"}).find("A basic verb named \"sword\" already exists"),
            std::string::npos);
  EXPECT_EQ(CallReporting("__input_ensure_unique_verb_name", {"new"}), "");
}

TEST_F(ChordsAndCombos, PhasesPassInOrderOneAStepWithinTheTimeout) {
  const Value combo = CallScript("TestCombo_Combo", {Array({"press", "sword", "press", "action"})});
  EXPECT_FALSE(At(100, combo)) << "phase 0 may wait any time";
  Hold("sword", true);
  EXPECT_FALSE(At(100, combo));
  EXPECT_EQ(F(combo, "__phase").Real(), 1);
  Hold("action", true);
  // The first phase passed at step 100 and the timeout is 20, so 120 - 100 = 20 is the last step
  // in time.
  EXPECT_TRUE(At(120, combo)) << "20 steps after the previous phase is still in time";
  EXPECT_EQ(F(combo, "__phase").Real(), 2);
  Hold("sword", false);
  Hold("action", false);
  EXPECT_FALSE(At(121, combo)) << "the step after success starts over";
  EXPECT_TRUE(F(combo, "__new_phase").Truthy());
  EXPECT_EQ(F(combo, "__phase").Real(), 0);

  At(130, combo);
  Hold("sword", true);
  At(131, combo);
  Hold("action", true);
  // Emptied here so that the search below can match only what the evaluation at step 152 writes,
  // which is 152 - 131 = 21 steps after the first phase passed.
  Traces().clear();
  EXPECT_FALSE(At(152, combo)) << "21 steps: timed out before the phase is tested";
  EXPECT_NE(Traces().find("Combo \"combo\" timeout failed (phase=1)"), std::string::npos) << Traces();
}

TEST_F(ChordsAndCombos, HoldingAVerbNoPhaseAllowsBreaksTheAttempt) {
  const Value combo = CallScript("TestCombo_Combo", {Array({"press", "sword", "press", "action"}), Array({"up"})});
  Hold("sword", true);
  Hold("action", true);
  Traces().clear();
  EXPECT_FALSE(At(1, combo));
  // Both verbs came down in one step. "sword" passes phase 0, and "action" is then an unexpected
  // verb for that step, although the next phase asks for it; hence phase=1 in the message.
  EXPECT_NE(Traces().find("Combo \"combo\" failed, verb \"action\" pressed erroneously (phase=1)"), std::string::npos);
  EXPECT_EQ(F(combo, "__phase").Real(), 0);
  Hold("sword", false);
  Hold("action", false);
  Hold("up", true);
  At(2, combo);
  Hold("sword", true);
  At(3, combo);
  EXPECT_EQ(F(combo, "__phase").Real(), 1) << "an ignored verb may be held";
}

TEST_F(ChordsAndCombos, AChargePassesAfterItsTimeAndALetGoHoldFails) {
  const Value combo = CallScript("TestCombo_Combo", {Array({"charge", "sword", "release", "sword"})});
  Hold("sword", true);
  std::string phases;
  for (int t = 10; t <= 72; ++t) {
    At(t, combo);
    // Samples the phase at the first step, at 70 - 10 = 60 steps, where the charge has not yet
    // passed, and at 71 - 10 = 61 steps, where it has.
    if (t == 10 || t == 70 || t == 71) phases += std::to_string(F(combo, "__phase").Int());
  }
  EXPECT_EQ(phases, "001") << "passes 61 steps after the charge began";
  Hold("sword", false);
  EXPECT_TRUE(At(73, combo));

  const Value held = CallScript("TestCombo_Combo", {Array({"hold", "sword", "press", "action"})});
  Hold("sword", true);
  At(80, held);
  // The hold phase has already passed, yet its verb must stay down while the combo waits for
  // "action". Letting it go fails the attempt without any timeout.
  Hold("sword", false);
  Traces().clear();
  EXPECT_FALSE(At(81, held));
  EXPECT_NE(Traces().find("Combo \"combo\" failed, verb \"sword\" not held (phase=1)"), std::string::npos);
}

TEST_F(ChordsAndCombos, ADirectionalComboTurnsWithTheDirectionThePlayerHolds) {
  CallScript("TestCombo_TopDown");
  // The undefined second argument leaves out the ignored verbs, and the timeout is spelled out
  // only to reach the directional flag after it.
  const Value combo = CallScript("TestCombo_Combo", {Array({"press", "up", "press", "right"}), Value(), 20, true});
  Hold("left", true);
  At(1, combo);
  // Forward is 90 and "left" is the counter-clockwise verb, a quarter turn further: 90 + 90 = 180.
  EXPECT_EQ(F(combo, "__direction").Real(), 180);
  std::string mapping;
  for (const char* verb : {"up", "left", "down", "right"})
    mapping += std::string(verb) + "->" + F(F(combo, "__direction_mapping"), verb).Text() + " ";
  // Each verb of the definition is replaced by its neighbour one quarter turn counter-clockwise,
  // which is why "right" is now performed with "up".
  EXPECT_EQ(mapping, "up->left left->down down->right right->up ");
  EXPECT_EQ(F(combo, "__phase").Real(), 1) << "pressing left passes \"press up\"";
  // "left" is still down from the first phase, and the combo succeeds all the same.
  Hold("up", true);
  EXPECT_TRUE(At(2, combo)) << "\"press right\" is passed by up";
}

}  // namespace bw::game::input_chord_combo_test
