// The hotswap and join parameters with their checks, whether joining is finished, a gamepad's
// light pattern (a shared "unknown" pattern without one) and the old window-focus query.

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_join_hotswap_led_test {

BW_VAR(__callback);
BW_VAR(__min_players);
BW_VAR(__max_players);
BW_VAR(__leave_verb);
BW_VAR(__drop_down);
BW_VAR(__value);
BW_VAR(__layout);

class JoinHotswapLed : public test::VerbWorld {};

TEST_F(JoinHotswapLed, JoinParametersAreCheckedBeforeAnythingIsStored) {
  const Value params = CallScript("input_join_params_get");
  // These are the defaults, read before the first set call: a minimum of one player, "cancel" as
  // the leave verb and drop-down on.
  EXPECT_EQ(RoutineFrame::Member(params, __min_players).Get(), Value(1));
  EXPECT_EQ(RoutineFrame::Member(params, __leave_verb).Get(), Value("cancel"));
  EXPECT_TRUE(RoutineFrame::Member(params, __drop_down).Truthy());
  struct Case {
    std::vector<Value> args;
    const char* error;
  };
  // Apart from the first row, which is one argument short, each row passes four arguments and
  // breaks a single rule, so the expected message belongs to that rule. In {1, 2} the minimum is
  // fine and only the maximum of 2 exceeds the limit of 1.
  const Case cases[] = {
      {{1, 1, "cancel"}, "input_join_params_set() must be given at least 4 arguments"},
      {{1, 0, "cancel", Value()}, "Invalid maximum player count provided (0)"},
      {{1, 2, "cancel", Value()}, "Maximum player count too large (2 must not be greater than 1)"},
      {{0, 1, "cancel", Value()}, "Invalid minimum player count provided (0)"},
      {{1, 1, 5, Value()}, "Multiplayer leave verb must be a string or <undefined>"},
      {{1, 1, "cancel", "later"}, "Multiplayer abort callback must be a function, a script, or <undefined>"},
  };
  for (const Case& c : cases) EXPECT_NE(CallReporting("input_join_params_set", c.args).find(c.error), std::string::npos) << c.error;
  // Undefined is accepted for both the leave verb and the abort callback; the fifth argument turns
  // drop-down off.
  CallScript("input_join_params_set", {1, 1, Value(), Value(), false});
  // `params` was fetched before the set call, so the reads through it below see the new values
  // without fetching again.
  EXPECT_EQ(CallScript("input_join_params_get"), params) << "one shared struct";
  EXPECT_TRUE(RoutineFrame::Member(params, __leave_verb).Get().IsUndefined());
  EXPECT_FALSE(RoutineFrame::Member(params, __drop_down).Truthy());
  EXPECT_FALSE(CallScript("input_join_is_finished").Truthy()) << "no player is connected yet";
  // The minimum is still 1, so a single player on the keyboard is enough to finish joining after
  // one step.
  UseKeyboard();
  Step();
  EXPECT_TRUE(CallScript("input_join_is_finished").Truthy());
}

TEST_F(JoinHotswapLed, TheHotswapCallbackMustBeCallable) {
  EXPECT_NE(CallReporting("input_hotswap_params_set", {"later"}).find("Hotswap callback must be a function, a script, or <undefined>"),
            std::string::npos);
  // The rejected text was not stored: the callback still reads as undefined.
  EXPECT_TRUE(RoutineFrame::Member(CallScript("input_hotswap_params_get"), __callback).Get().IsUndefined());
}

TEST_F(JoinHotswapLed, AGamepadWithoutALightPatternGivesTheSharedUnknownPattern) {
  const Value unknown = CallScript("input_led_pattern_get");
  EXPECT_EQ(RoutineFrame::Member(unknown, __value).Get(), Value(0));
  EXPECT_EQ(RoutineFrame::Member(unknown, __layout).Get(), Value("unknown"));
  // Negative, in-range, high and undefined indices must all give the value returned for no
  // argument.
  for (const Value& index : {Value(-1), Value(0), Value(12), Value()})
    EXPECT_EQ(CallScript("input_led_pattern_get", {index}), unknown);
  // Index 1 is already too large, in line with the one-player maximum checked above.
  EXPECT_NE(CallReporting("input_motion_data_get", {1}).find("Player index too large"), std::string::npos);
  CallScript("input_window_has_focus");
  CallScript("input_window_has_focus");
  const std::string warning = "input_window_has_focus() has been deprecated";
  // The outer search starts one character past the first hit, so a warning repeated by the second
  // call would be found.
  EXPECT_EQ(Traces().find(warning, Traces().find(warning) + 1), std::string::npos) << "warned once";
}

}  // namespace bw::game::input_join_hotswap_led_test
