// A player's vibration through the public functions: events are added (or refused while paused
// unless forced), stopped all together, paused and strengthened; and each step the player mixes
// its events' outputs, times its strength, into its gamepad's two motors.

#include "game/input/record_call.h"
#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_vibration_api_test {

using input_records::CallOn;

// Hand-made events and a recording pad stand at the two ends of the player's mixer, so the tests
// can compare the motor values it sends with sums worked out by hand. The helper scripts install
// the pad in slot 0, push events through the player's own __vibration_add_event and run one mixing
// step at a time. What the pad hears collects in one static string that outlives a test, so it is
// cleared just before the steps to be measured. The other tests use the public functions and look
// at the event count, the traces and the error texts.
BW_VAR(__players);
BW_VAR(__gamepads);
BW_VAR(__gamepad_connections_internal);
BW_VAR(__source_gamepad);
BW_VAR(__source_array);
BW_VAR(__connected);
BW_VAR(__vibration_event_array);
BW_VAR(__vibration_add_event);
BW_VAR(__tick_vibration);
BW_VAR(__vibration_set);
BW_VAR(__force);
BW_VAR(__output_left);
BW_VAR(__output_right);
BW_VAR(__tick);
BW_VAR(__steps_left);
BW_FUNCTION(__input_global);
BW_FUNCTION(array_push);
BW_FUNCTION(array_length);
BW_FUNCTION(TestVibe_Motors);
BW_FUNCTION(TestVibe_EventTick);

std::string& Motors() {
  static std::string text;
  return text;
}
// The gamepad's motor setter: records "left right; ".
BW_TEST_SCRIPT(TestVibe_Motors) {
  char line[64];
  // %g prints at most six significant digits and drops trailing zeros, so tiny binary rounding in
  // the sums does not upset the text comparison.
  std::snprintf(line, sizeof line, "%g %g; ", Arg(0).Real(), Arg(1).Real());
  Motors() += line;
}
// An event's step: it goes on while it has steps left.
BW_TEST_SCRIPT(TestVibe_EventTick) {
  // The count drops before it is tested: an event with 2 steps answers true, then false. One with
  // 1 step answers false on its first tick.
  Self(__steps_left) -= 1;
  Return(Self(__steps_left).Get() > Value(0));
}
Value Player(RoutineFrame& f) { return RoutineFrame::Member(f.Call(__input_global), __players).Get()[0]; }

// Gives player 0 gamepad 0, a connected fake pad whose motor setter records.
BW_TEST_SCRIPT(TestVibe_GivePad) {
  // No real pad is present, so its entry in the gamepad list, its connection flag, the player's
  // source and the player's connected mark are all set by hand.
  const Value g = Call(__input_global);
  const Value pad = NewStruct();
  Member(pad, __vibration_set) = FunctionValue(TestVibe_Motors);
  Member(g, __gamepads).Get().Set(0, pad);
  Member(g, __gamepad_connections_internal).Get().Set(0, true);
  const Value player = Player(*this);
  Call(array_push, Member(player, __source_array).Get(), Member(g, __source_gamepad).Get()[0]);
  Member(player, __connected) = true;
}
// Arguments: left and right output, steps, force.
BW_TEST_SCRIPT(TestVibe_Add) {
  // The outputs stay constant for the event's whole life, which keeps the expected sums simple.
  // Pause rules still apply, because the event enters through the player's method.
  const Value event = NewStruct();
  Member(event, __output_left) = Arg(0);
  Member(event, __output_right) = Arg(1);
  Member(event, __steps_left) = Arg(2);
  Member(event, __force) = Arg(3, false);
  Member(event, __tick) = FunctionValue(TestVibe_EventTick);
  CallOn(Player(*this), __vibration_add_event, event);
}
BW_TEST_SCRIPT(TestVibe_Mix) {
  Call(__input_global);
  CallOn(Player(*this), __tick_vibration);
}
BW_TEST_SCRIPT(TestVibe_Count) { Return(Call(array_length, Member(Player(*this), __vibration_event_array).Get())); }

class VibrationApi : public test::VerbWorld {
 protected:
  // Counts events that are frozen by a pause as well as those playing.
  static int Count() { return CallScript("TestVibe_Count").Int(); }
};

TEST_F(VibrationApi, EventsAreAddedRefusedWhilePausedUnlessForcedAndStoppedAllTogether) {
  // Several arguments in these three calls are out of range (strength 2, pan -3, repeats -2,
  // attack -5). They are brought into range, not refused, so three events result.
  CallScript("input_vibrate_constant", {2, -3, 30});
  CallScript("input_vibrate_pulse", {0.5, 0, -2, 60});
  CallScript("input_vibrate_adsr", {1, 1.5, 0, -5, 10, 20, 10});
  EXPECT_EQ(Count(), 3);
  // Here -3 pauses every player; the getter below then reads player 0 by default.
  CallScript("input_vibrate_set_pause", {true, -3});
  EXPECT_TRUE(CallScript("input_vibrate_get_pause").Truthy());
  CallScript("input_vibrate_constant", {1, 0, 30});
  EXPECT_EQ(Count(), 3);
  EXPECT_NE(Traces().find("Warning! New vibration event ignored, player 0 vibration is paused"), std::string::npos);
  CallScript("input_vibrate_constant", {1, 0, 30, 0, true});
  EXPECT_EQ(Count(), 4) << "a forced event plays while paused";
  CallScript("input_vibrate_stop");
  EXPECT_EQ(Count(), 0) << "forced events go too";
  CallScript("input_vibrate_set_strength", {1.7});
  EXPECT_EQ(CallScript("input_vibrate_get_strength"), Value(1));
  CallScript("input_vibrate_set_strength", {-1});
  EXPECT_EQ(CallScript("input_vibrate_get_strength"), Value(0));
}

TEST_F(VibrationApi, ThePlayerMixesItsEventsTimesItsStrengthIntoThePadsMotors) {
  CallScript("TestVibe_GivePad");
  CallScript("input_vibrate_set_strength", {0.5});
  CallScript("TestVibe_Add", {0.2, 0.4, 2});
  CallScript("TestVibe_Add", {0.6, 0.1, 1, true});
  Motors().clear();
  CallScript("TestVibe_Mix");
  CallScript("TestVibe_Mix");
  CallScript("TestVibe_Mix");
  // Step one: (0.2 + 0.6) * 0.5 = 0.4 and (0.4 + 0.1) * 0.5 = 0.25. The one-step event is still
  // heard in the step that ends it. Step two has only the first event, 0.1 and 0.2, and step three
  // has none.
  EXPECT_EQ(Motors(), "0.4 0.25; 0.1 0.2; 0 0; ") << "the sum of the step's outputs; an ended event leaves";
  EXPECT_EQ(Count(), 0);
  // Paused: the unforced event is frozen (kept, not heard); the forced one plays.
  CallScript("TestVibe_Add", {0.2, 0.4, 5});
  CallScript("TestVibe_Add", {0.6, 0.1, 5, true});
  // The pause must follow both additions, since a paused player would refuse the unforced event.
  // At strength 0.5 the forced one alone gives 0.3 and 0.05.
  CallScript("input_vibrate_set_pause", {true});
  Motors().clear();
  CallScript("TestVibe_Mix");
  EXPECT_EQ(Motors(), "0.3 0.05; ");
  EXPECT_EQ(Count(), 2);
}

TEST_F(VibrationApi, BadPlayerIndexesAndCurvesStop) {
  struct Case {
    const char* function;
    std::vector<Value> args;
    const char* error;
  };
  // The constant and the pause getter both reject -3, unlike input_vibrate_set_pause. The curve
  // row leaves the index at its default of 0, so the call gets as far as the curve check.
  const Case cases[] = {
      {"input_vibrate_constant", {1, 0, 30, 1}, "Player index too large (1 must be less than 1)"},
      {"input_vibrate_constant", {1, 0, 30, -3}, "Invalid player index provided (-3)"},
      {"input_vibrate_get_pause", {-3}, "Invalid player index provided (-3)"},
      {"input_vibrate_curve", {1, 99, 0, 30}, "Animation curve doesn't exist (99)"},
  };
  for (const Case& c : cases) EXPECT_NE(CallReporting(c.function, c.args).find(c.error), std::string::npos) << c.error;
}

}  // namespace bw::game::input_vibration_api_test
