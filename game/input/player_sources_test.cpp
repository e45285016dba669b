// A player's sources, its binding scan's ends and failure codes, the fallback of binding reads,
// and the join step's check of its leave verb, through the player's own methods.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_player_sources_test {

using ::testing::HasSubstr;

BW_FUNCTION(__input_global);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(array_length);
BW_VAR(__players);
BW_VAR(__rebind_state);
BW_VAR(__rebind_start_time);
BW_VAR(__rebind_failure_callback);
BW_VAR(__rebind_success_callback);
BW_VAR(__rebind_source_filter);
BW_VAR(__current_time);

static Value Player0(RoutineFrame& f) { return f.Member(f.Call(__input_global), __players).Get()[0]; }

// Arguments: method name, then its arguments. Calls player 0's method.
BW_TEST_SCRIPT(TestSources_Call) {
  // Looking the method up by name lets one script reach whichever player method a test names; its
  // own arguments start at Arg(1).
  const Value method = Call(variable_struct_get, Player0(*this), Arg(0));
  Value args[8];
  const int n = ArgCount() - 1;
  for (int i = 0; i < n && i < 8; ++i) args[i] = Arg(i + 1);
  Return(CallMethodWith(method, n, args));
}
BW_TEST_SCRIPT(TestSources_Global) { Return(Call(variable_struct_get, Call(__input_global), Arg(0))); }
BW_TEST_SCRIPT(TestSources_Field) { Return(Call(variable_struct_get, Player0(*this), Arg(0))); }
BW_TEST_SCRIPT(TestSources_SetField) { Call(variable_struct_set, Player0(*this), Arg(0), Arg(1)); }
BW_TEST_SCRIPT(TestSources_Count) { Return(Call(array_length, Call(variable_struct_get, Player0(*this), "__source_array"))); }

// A failure callback that keeps the codes it is given, as the game's controls screen would.
BW_FUNCTION(TestSources_RecordCode);
BW_TEST_SCRIPT(TestSources_RecordCode) {
  // The codes live in this script's statics, so they last from one failure to the next and
  // TestSources_Codes can read them from outside.
  const Value statics = StaticsOf(TestSources_RecordCode);
  Value codes = Call(variable_struct_get, statics, "_codes");
  if (codes.IsUndefined()) codes = Array({});
  // Writing at the index equal to the length appends. The store after it is what makes the first
  // call's new array last.
  codes.Set(Call(array_length, codes).Int(), Arg(0));
  Call(variable_struct_set, statics, "_codes", codes);
}
BW_TEST_SCRIPT(TestSources_Codes) {
  Return(Call(variable_struct_get, StaticsOf(TestSources_RecordCode), "_codes"));
}
// Starts a scan on player 0 as the scan functions do: state 1, the start time now, a callback
// that records each failure code.
BW_TEST_SCRIPT(TestSources_StartScan) {
  const Value player = Player0(*this);
  // A state above 0 counts as running to __tick, __source_add and __sources_clear; the tests
  // expect 0 again once a scan has failed.
  Member(player, __rebind_state) = 1;
  Member(player, __rebind_start_time) = Member(Call(__input_global), __current_time).Get();
  Member(player, __rebind_failure_callback) = FunctionValue(TestSources_RecordCode);
}

class PlayerSources : public test::VerbWorld {
 protected:
  void SetUp() override {
    // Hooked before the base set-up so that what the set-up writes is collected as well; TearDown
    // unhooks before the base tear-down in turn.
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { Traces() += text; };
    VerbWorld::SetUp();
    CallScript("input_source_mode_set", {0});  // sources change only when asked
  }
  void TearDown() override {
    Value_RuntimeHooks().mainConsoleWrite = nullptr;
    VerbWorld::TearDown();
  }
  static Value Method(const char* name, std::vector<Value> args = {}) {
    args.insert(args.begin(), Value(name));
    return CallScript("TestSources_Call", std::move(args));
  }
  static Value Global(const char* name) { return CallScript("TestSources_Global", {name}); }
  static std::string Codes() {
    const Value codes = CallScript("TestSources_Codes");
    std::string out;
    // Before the first recorded failure there is no array, and the result is empty text. Otherwise
    // each code is followed by a space, as in "-10 -11 ".
    if (codes.Kind() != KIND_ARRAY) return out;
    for (int i = 0; i < CallScript("array_length", {codes}).Int(); ++i) out += std::to_string(codes[i].Int()) + " ";
    return out;
  }
};

TEST_F(PlayerSources, SourcesAreKeptOnceAndTouchStandsForTheMouseWhichIsTheKeyboard) {
  const Value keyboard = Global("__source_keyboard");
  const Value touch = Global("__source_touch");
  const Value gamepads = Global("__source_gamepad");
  Method("__source_add", {keyboard});
  Method("__source_add", {keyboard});
  EXPECT_EQ(CallScript("TestSources_Count").Int(), 1);
  // Touch is swapped for the mouse, whose record is the keyboard's, and that is listed. With false
  // as the second argument no swap is made and touch itself is not found.
  EXPECT_TRUE(Method("__source_contains", {touch}).Truthy());
  EXPECT_FALSE(Method("__source_contains", {touch, false}).Truthy());
  EXPECT_FALSE(Method("__source_contains", {gamepads}).Truthy());
  EXPECT_EQ(Method("__source_get_gamepad").Real(), -1);
  EXPECT_STREQ(Method("__profile_get_auto").Text(), "keyboard");

  // One gamepad source beside the keyboard is enough for the question about the whole list, and
  // the automatic profile changes from "keyboard" to "mixed", which this world does not define.
  Method("__source_add", {gamepads[3]});
  EXPECT_TRUE(Method("__source_contains", {gamepads}).Truthy());
  EXPECT_STREQ(Method("__profile_get_auto").Text(), "mixed");
  EXPECT_THAT(CallReporting("input_profile_auto"), HasSubstr("Profile \"mixed\" doesn't exist for player 0"));

  // The swap turns touch into the keyboard's record, so that one goes and the gamepad stays.
  Method("__source_remove", {touch});
  EXPECT_EQ(CallScript("TestSources_Count").Int(), 1) << "removing touch removes the keyboard and mouse";
  EXPECT_STREQ(Method("__profile_get_auto").Text(), "gamepad");
}

TEST_F(PlayerSources, ScansEndWithTheirFailureCodesAndTraces) {
  const Value keyboard = Global("__source_keyboard");
  // No source at all.
  CallScript("TestSources_StartScan");
  Step();
  EXPECT_THAT(Traces(), HasSubstr("Input: Binding scan failed: Source array for player 0 is empty (the player has no source assigned)"));
  EXPECT_THAT(Traces(), HasSubstr("Input: Binding scan for player 0 failed (error=-10)"));
  EXPECT_EQ(CallScript("TestSources_Field", {"__rebind_state"}).Real(), 0);

  // Sources given while a scan runs end it; an empty filter permits nothing.
  CallScript("TestSources_StartScan");
  Method("__source_add", {keyboard});
  CallScript("TestSources_StartScan");
  // The list holds the keyboard from the add above, so this clear ends the scan with -11 and
  // leaves the list empty.
  Method("__sources_clear");
  CallScript("TestSources_StartScan");
  // An empty list fails no scan: the add that follows does.
  Method("__sources_clear");
  Method("__source_add", {keyboard});
  CallScript("TestSources_StartScan");
  CallScript("TestSources_SetField", {"__rebind_source_filter", RoutineFrame::Array({})});
  Step();
  // The filter is lifted so that the scan below can end by its timeout alone.
  CallScript("TestSources_SetField", {"__rebind_source_filter", Value()});

  // A scan times out ten seconds after its start.
  CallScript("TestSources_StartScan");
  // Moving the start 20000 ms before zero makes the scan older than ten seconds at once, with no
  // waiting.
  CallScript("TestSources_SetField", {"__rebind_start_time", -20000});
  Step();
  EXPECT_THAT(Traces(), HasSubstr("Input: Binding scan failed: Timed out"));
  // In order: -10 for no source; -11 three times, for the add, the clear of a filled list and the
  // add after the clear of an empty one; -15 for the empty filter; -20 for the timeout.
  EXPECT_EQ(Codes(), "-10 -11 -11 -11 -15 -20 ");

  // A callback the scan cannot call is reported after the scan has ended.
  CallScript("TestSources_StartScan");
  CallScript("TestSources_SetField", {"__rebind_failure_callback", "not a function"});
  EXPECT_THAT(CallReporting("TestSources_Call", {"__binding_scan_failure", -30}),
              HasSubstr("Binding scan failure callback set to an illegal value (typeof=string)"));
  EXPECT_EQ(CallScript("TestSources_Field", {"__rebind_state"}).Real(), 0);
}

TEST_F(PlayerSources, BindingReadsWithoutAProfileFallBackOnlyWhenAsked) {
  const Value empty = Method("__binding_get", {Value(), "up", 0});
  // Another verb and another alternate give the very same record, compared by address; a write
  // into it would show in every such read.
  EXPECT_TRUE(CallScript("TestSources_Call", {"__binding_get", Value(), "down", 1}).Raw()->obj == empty.Raw()->obj)
      << "one shared empty binding";
  // The fourth argument asks for the fallback; without it an undefined profile gives the empty
  // binding.
  const Value fallback = Method("__binding_get", {Value(), "up", 0, true});
  EXPECT_EQ(CallScript("variable_struct_get", {fallback, "__value"}).Int(), 38) << "the keyboard profile";
  // An undefined profile only draws a warning here, while the read below with a name that does not
  // exist is an error.
  Method("__binding_set", {Value(), "up", 0, fallback});
  EXPECT_THAT(Traces(), HasSubstr("Input: Warning! Cannot set binding, profile was <undefined>"));
  EXPECT_THAT(CallReporting("TestSources_Call", {"__binding_get", "nope", "up", 0}),
              HasSubstr("Profile \"nope\" doesn't exist for player 0"));

  // Thresholds: asking stores the default of the axis' kind.
  const Value stick = Method("__axis_threshold_get", {32785});
  EXPECT_DOUBLE_EQ(CallScript("variable_struct_get", {stick, "__mini"}).Real(), 0.3);
  EXPECT_DOUBLE_EQ(CallScript("variable_struct_get", {Method("__axis_threshold_get", {32775}), "__maxi"}).Real(), 1.0);
  Method("__axis_threshold_set", {32785, 0.1, 0.5});
  EXPECT_DOUBLE_EQ(CallScript("variable_struct_get", {stick, "__maxi"}).Real(), 0.5) << "the same record changes";
}

// Group g1 holds "up" and g2 holds "down", as a game with verb groups would configure them.
BW_TEST_SCRIPT(TestSources_MakeGroups) {
  const Value g = Call(__input_global);
  const Value groups = NewStruct();
  Call(variable_struct_set, groups, "g1", Array({"up"}));
  Call(variable_struct_set, groups, "g2", Array({"down"}));
  Call(variable_struct_set, g, "__group_to_verbs_dict", groups);
  Call(variable_struct_set, g, "__verb_group_array", Array({"g1", "g2"}));
}
BW_TEST_SCRIPT(TestSources_Verb) {
  const Value states = Call(variable_struct_get, Player0(*this), "__verb_state_dict");
  Return(Call(variable_struct_get, Call(variable_struct_get, states, Arg(0)), Arg(1)));
}

TEST_F(PlayerSources, VerbGroupsSwitchTheirVerbsAndVirtualValuesKeepTheGreatest) {
  CallScript("TestSources_MakeGroups");
  // A group has no state until it is ensured, so the answer is undefined and not false.
  EXPECT_TRUE(Method("__verb_group_is_active", {"g1"}).IsUndefined()) << "never ensured";
  Method("__verb_group_ensure", {"g1"});
  Method("__verb_group_ensure", {"g2"});
  // The second argument is the new state, the third whether the other groups are switched off.
  // Here g1 goes off alone, so "up" is inactive and "down" is untouched.
  Method("__verb_group_active", {"g1", false, false});
  EXPECT_TRUE(CallScript("TestSources_Verb", {"up", "__inactive"}).Truthy());
  EXPECT_TRUE(CallScript("TestSources_Verb", {"up", "__group_inactive"}).Truthy());
  EXPECT_FALSE(CallScript("TestSources_Verb", {"down", "__group_inactive"}).Truthy());
  Method("__verb_group_active", {"g2", true, true});  // already on, yet the others go off
  EXPECT_FALSE(Method("__verb_group_is_active", {"g1"}).Truthy());
  EXPECT_TRUE(Method("__verb_group_is_active", {"g2"}).Truthy());
  Method("__verb_group_active", {"g1", true, true});
  EXPECT_FALSE(CallScript("TestSources_Verb", {"up", "__group_inactive"}).Truthy());
  EXPECT_TRUE(CallScript("TestSources_Verb", {"down", "__group_inactive"}).Truthy());

  // The arguments are the verb, raw value, value and analogue flag. 0.8 beats 0.5, so the second
  // call replaces the first, flag included; the third only equals 0.8, and its raw 0.1 and true
  // flag are dropped. The state ends at 0.8, 0.7 and false.
  Method("__verb_set_from_virtual", {"up", 0.4, 0.5, true});
  Method("__verb_set_from_virtual", {"up", 0.7, 0.8, false});
  Method("__verb_set_from_virtual", {"up", 0.1, 0.8, true});
  Method("__verb_set_from_virtual", {5, 1, 1, true});  // not a verb name: nothing
  EXPECT_DOUBLE_EQ(CallScript("TestSources_Verb", {"up", "__virtual_value"}).Real(), 0.8);
  EXPECT_DOUBLE_EQ(CallScript("TestSources_Verb", {"up", "__virtual_raw_value"}).Real(), 0.7);
  EXPECT_FALSE(CallScript("TestSources_Verb", {"up", "__virtual_analogue"}).Truthy());
  // An unknown verb is passed over without an error, unlike the calls below.
  Method("__verb_set", {"no such verb", 1, false});
  EXPECT_THAT(CallReporting("TestSources_Call", {"__add_complex_verb", "up", 1}),
              HasSubstr("Verb \"up\" has already been added to player 0"));
  EXPECT_THAT(CallReporting("TestSources_Call", {"__verb_ensure", "keyboard", ""}), HasSubstr("Verb name cannot be an empty string"));
  EXPECT_THAT(CallReporting("TestSources_Call", {"__verb_ensure", "nope", "up"}),
              HasSubstr("Profile \"nope\" does not exist for player 0"));
}

TEST_F(PlayerSources, GamepadQueriesAndTheTypeOverrideAnswerForAKeyboardPlayer) {
  Method("__source_add", {Global("__source_keyboard")});
  EXPECT_EQ(CallScript("input_player_get_gamepad").Real(), -1);
  EXPECT_STREQ(CallScript("input_player_get_gamepad_type").Text(), "unknown");
  EXPECT_EQ(CallScript("input_player_get_gamepad", {0, 42}).Real(), -1) << "a binding counts only in the multidevice mode";
  CallScript("input_player_gamepad_type_override_set", {"ps5"});
  EXPECT_STREQ(CallScript("input_player_gamepad_type_override_get").Text(), "ps5");
  // A type must match exactly, case included; "unknown" is an answer but no valid override, and a
  // number is refused too. The check after the loop shows that a refused value leaves "ps5" in
  // place.
  for (const Value& bad : {Value("PS5"), Value("unknown"), Value(3)})
    EXPECT_THAT(CallReporting("input_player_gamepad_type_override_set", {bad}), HasSubstr("\" not supported"));
  EXPECT_STREQ(CallScript("input_player_gamepad_type_override_get").Text(), "ps5");
  // Undefined is accepted and takes the override away.
  CallScript("input_player_gamepad_type_override_set", {Value()});
  EXPECT_TRUE(CallScript("input_player_gamepad_type_override_get").IsUndefined());

  // The keyboard source maps no gamepad control: every slot of the profile is listed.
  const Value invalid = CallScript("input_player_get_invalid_gamepad_bindings", {0, "gamepad"});
  EXPECT_EQ(CallScript("array_length", {invalid}).Int(), 36);
  EXPECT_THAT(CallReporting("input_player_get_invalid_gamepad_bindings", {0, "nope"}), HasSubstr("Profile name \"nope\" doesn't exist"));

  // Nothing is detected while the game hears nothing.
  CallScript("variable_struct_set", {CallScript("__input_global"), "__game_input_allowed", false});
  EXPECT_FALSE(CallScript("input_source_detect_input", {-3}).Truthy());
  EXPECT_TRUE(CallScript("input_source_detect_new").IsUndefined());
}

TEST_F(PlayerSources, TheJoinStepRefusesALeaveVerbTheGameDoesNotHave) {
  // SetUp chose mode 0; mode 1 is set here for the assignment step, which checks the leave verb.
  // No join parameters are given, and this world has no verb called "cancel".
  CallScript("input_source_mode_set", {1});
  EXPECT_THAT(CallReporting("__input_multiplayer_assignment_tick"),
              HasSubstr("Multiplayer leave verb \"cancel\" doesn't exist\n(You should call input_join_params_set() to set the leave verb)"));
}

}  // namespace bw::game::input_player_sources_test
