// Players and profiles after the library's start-up: the player-index reports, profile and player
// data written out and read back, imports of bad data that change nothing, bindings refused by a
// device profile, resets from the defaults, and the player's step reading its keyboard.

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/input/record_call.h"
#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_player_profiles_test {

using ::testing::HasSubstr;
using input_records::CallOn;

// Each test works on a library freshly started by the fixture, calls its script functions by name
// and judges the outcome by error text, captured traces and exported JSON. The TestPlayer_ scripts
// reach into the global record for what those functions do not hand out, and also write to it, so
// a test can spoil a live binding or feed a verb directly. "Nothing changed" is mostly shown by
// exporting before and after a call and comparing the two texts. Traces pile up through a test, so
// a check that some text is absent has to come before the calls that write it.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_class_player);
BW_FUNCTION(input_binding_key);
BW_FUNCTION(input_binding_gamepad_button);
BW_FUNCTION(input_binding_set);
BW_FUNCTION(input_binding_get);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_remove);
BW_FUNCTION(json_parse);
BW_FUNCTION(array_length);
BW_VAR(__players);
BW_VAR(__default_player);
BW_VAR(__profiles_dict);
BW_VAR(__profile_name);
BW_VAR(__source_keyboard);
BW_VAR(__verb_state_dict);
BW_VAR(__value);
BW_VAR(__last_input_time);
BW_VAR(__connected);
BW_VAR(__post_disconnection_tick);
BW_VAR(__cursor_inverted);
BW_VAR(__vibration_strength);
BW_VAR(__profiles);
BW_VAR(__verb_set);
BW_VAR(__source_add);

// Player 0, its profile's bindings, and a verb state's value, as scripts reach them.
BW_TEST_SCRIPT(TestPlayer_Field) {
  const Value player = Member(Call(__input_global), __players).Get()[0];
  Return(Call(variable_struct_get, player, Arg(0)));
}
// Arguments are profile name, verb name and alternate index, as in "keyboard", "up", 0. The result
// is the profile's live binding record: the threshold test writes to it and expects the next
// export to show the change.
BW_TEST_SCRIPT(TestPlayer_Binding) {
  const Value player = Member(Call(__input_global), __players).Get()[0];
  const Value profile = Call(variable_struct_get, Member(player, __profiles_dict), Arg(0));
  Return(Call(variable_struct_get, profile, Arg(1))[Arg(2).Int()]);
}
// The same walk as TestPlayer_Binding, but starting from the record under __default_player, which
// is kept apart from the __players array. Comparing the results of the two scripts shows whether a
// player shares records with the defaults.
BW_TEST_SCRIPT(TestPlayer_DefaultBinding) {
  const Value player = Member(Call(__input_global), __default_player);
  const Value profile = Call(variable_struct_get, Member(player, __profiles_dict), Arg(0));
  Return(Call(variable_struct_get, profile, Arg(1))[Arg(2).Int()]);
}
BW_TEST_SCRIPT(TestPlayer_VerbValue) {
  const Value player = Member(Call(__input_global), __players).Get()[0];
  Return(Member(Call(variable_struct_get, Member(player, __verb_state_dict), Arg(0)), __value));
}
// A fresh player record, never stored in the library.
BW_TEST_SCRIPT(TestPlayer_New) { Return(New(__input_class_player)); }
// Goes through the record's own __verb_set with verb, value and flag, so the value waits in the
// player until a step takes it. TestPlayer_VerbValue therefore shows the new value after Step(),
// not straight after this call.
BW_TEST_SCRIPT(TestPlayer_Force) {
  const Value player = Member(Call(__input_global), __players).Get()[0];
  CallOn(player, __verb_set, Arg(0), Arg(1), Arg(2));
}
// Hands the keyboard to player 0 through the record's __source_add, bypassing input_source_add and
// whatever that function checks.
BW_TEST_SCRIPT(TestPlayer_GiveKeyboard) {
  const Value player = Member(Call(__input_global), __players).Get()[0];
  CallOn(player, __source_add, Member(Call(__input_global), __source_keyboard).Get());
}
// Member names arrive as text at run time, so tests can reach arbitrary fields without a BW_VAR
// for each one. The writing and removing scripts below act on the struct they are given, which is
// how parsed JSON is spoilt in place.
BW_TEST_SCRIPT(TestPlayer_Member) { Return(Call(variable_struct_get, Arg(0), Arg(1))); }
BW_TEST_SCRIPT(TestPlayer_SetMember) { Call(variable_struct_set, Arg(0), Arg(1), Arg(2)); }
BW_TEST_SCRIPT(TestPlayer_RemoveMember) { Call(variable_struct_remove, Arg(0), Arg(1)); }
BW_TEST_SCRIPT(TestPlayer_Length) { Return(Call(array_length, Arg(0))); }

class Players : public test::VerbWorld {
 protected:
  // The library's traces go to the main console.
  // The verb world's start-up, with the JSON writer's parser among the constructors and the
  // library's traces (written to the main console) captured.
  void SetUp() override {
    // The captured text must start empty, or a warning left by an earlier test could satisfy a
    // HasSubstr check in this one.
    Traces().clear();
    // The hook goes in before Load because start-up itself writes warnings; the first test looks
    // for the one about the missing mouse profile.
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { Traces() += text; };
    std::vector<std::string> constructors = Constructors();
    constructors.push_back("__input_snap_to_json_parser");
    // A script exception during loading would otherwise leave SetUp as a bare C++ exception.
    // Caught here, it becomes a test failure that carries the script's own message.
    try {
      ASSERT_TRUE(Load({"__Input"}, nullptr, constructors));
    } catch (const VxBWSException& e) {
      FAIL() << "start-up: " << testing_io::ThrownMessage(e.Value());
    }
  }
  void TearDown() override {
    // Unhooked before the base class takes the world down, so nothing written during that teardown
    // is added to the captured text.
    Value_RuntimeHooks().mainConsoleWrite = nullptr;
    VerbWorld::TearDown();
  }
  // Building a std::string from a null pointer is undefined, so a value without text becomes a
  // marker. Two such values compare equal, so a test that compares exports should first make sure
  // it holds real JSON, as the round-trip test does with its ASSERT on "up".
  static std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : "<not text>"; }
  // The yardstick for player 0's keyboard bindings: a changed, lost or added binding shows up as
  // different text.
  static std::string KeyboardText() { return Text(CallScript("input_profile_export", {"keyboard"})); }
  static std::string PlayerText() { return Text(CallScript("input_player_export", {})); }
  static Value Field(const char* name) { return CallScript("TestPlayer_Field", {name}); }
};

TEST_F(Players, StartUpGivesEveryPlayerTheDefaultProfilesAndANewPlayerItsDefaults) {
  const Value names = CallScript("input_profile_get_array");
  EXPECT_EQ(CallScript("TestPlayer_Length", {names}).Int(), 2);
  EXPECT_TRUE(CallScript("input_profile_exists", {"keyboard"}).Truthy());
  // The second argument asks the default player instead of player 0, so this also shows that the
  // gamepad profile exists among the defaults.
  EXPECT_TRUE(CallScript("input_profile_exists", {"gamepad", "default"}).Truthy());
  EXPECT_FALSE(CallScript("input_profile_exists", {"mixed"}).Truthy());

  // The player's bindings are copies of the defaults, never the default player's records.
  const Value own = CallScript("TestPlayer_Binding", {"keyboard", "up", 0});
  const Value fallback = CallScript("TestPlayer_DefaultBinding", {"keyboard", "up", 0});
  // Compares object addresses, not contents. Equal contents are expected here; a shared object
  // would let a rebind by the player alter the defaults that a later reset copies from.
  EXPECT_NE(own.Raw()->obj, fallback.Raw()->obj);
  EXPECT_EQ(CallScript("TestPlayer_Member", {own, "__value"}).Int(), 38);

  const Value fresh = CallScript("TestPlayer_New");
  EXPECT_TRUE(CallScript("TestPlayer_Member", {fresh, "__profile_name"}).IsUndefined());
  // Minus infinity is earlier than any time a step can record, so a player that has had no input
  // compares as older than one that has.
  EXPECT_EQ(CallScript("TestPlayer_Member", {fresh, "__last_input_time"}).Real(), -std::numeric_limits<double>::infinity());
  EXPECT_FALSE(CallScript("TestPlayer_Member", {fresh, "__connected"}).Truthy());
  // The kind is checked rather than the number because a real 1.0 would compare equal to an
  // integer 1. The constructor stores this field as int64_t.
  EXPECT_EQ(CallScript("TestPlayer_Member", {fresh, "__gyro_axis_x"}).Kind(), KIND_INT64);
  EXPECT_THAT(Traces(), HasSubstr("Input: Warning! Default profile for mouse \"mouse\" has not been defined in __input_config_verbs()"));
}

TEST_F(Players, PlayerIndexChecksReportTheLibrarysTexts) {
  // The tail that follows the index in the library's message. With index 1 the whole text reads
  // "Player index too large (1 must be less than 1)" and then the hint, so the library runs here
  // with room for one player and 1 is the first index refused.
  const std::string tooLarge = " must be less than 1)\nIncrease INPUT_MAX_PLAYERS to support more players";
  struct Case {
    const char* function;
    std::vector<Value> args;
    std::string expected;
  };
  // Functions taking two players must name the one at fault: the swap of 0 and 1 fails on B, the
  // swap of -1 and 0 on A, and the copies say source or destination.
  const Case cases[] = {
      {"input_profile_get", {-1}, "Invalid player index provided (-1)"},
      {"input_profile_get", {1}, "Player index too large (1" + tooLarge},
      {"input_profile_set", {"keyboard", 2}, "Player index too large (2" + tooLarge},
      {"input_profile_export", {"keyboard", -2}, "Invalid player index provided (-2)"},
      {"input_player_verify", {"{}", 1}, "Player index too large (1" + tooLarge},
      {"input_player_swap", {0, 1}, "Player index B too large (1" + tooLarge},
      {"input_player_swap", {-1, 0}, "Invalid player index A provided (-1)"},
      {"input_profile_copy", {1, "keyboard", 0, "backup"}, "Source player index too large (1" + tooLarge},
      {"input_player_copy", {0, -5}, "Invalid destination player index provided (-5)"},
      {"input_source_clear", {-1}, "Invalid player index provided (-1)"},
      {"input_player_active_get", {1}, "Player index too large (1" + tooLarge},
  };
  for (const Case& c : cases) EXPECT_THAT(CallReporting(c.function, c.args), HasSubstr(c.expected)) << c.function;
  EXPECT_FALSE(CallScript("input_profile_exists", {"backup"}).Truthy()) << "a failed copy copies nothing";
  // CallReporting returns empty text when the call raises no error. 0.5 passes both limits, being
  // neither negative nor as large as 1.
  EXPECT_EQ(CallReporting("input_player_active_get", {0.5}), "") << "a fractional index reads player 0";
  // -3 is accepted here although -1 is refused for the same function in the table above, so the
  // check for negative indices has to let this one value through.
  EXPECT_EQ(CallReporting("input_source_clear", {-3}), "") << "all players";
}

TEST_F(Players, ProfileExportedThenImportedUnderAnotherNameIsEqual) {
  const std::string keyboard = KeyboardText();
  // Stops the test if the export is not real binding data; the comparisons below would mean little
  // if both sides were the same useless text.
  ASSERT_THAT(keyboard, HasSubstr("\"up\":[{"));
  // Makes gamepad the current profile, so the check after the loop can tell whether importing into
  // "copy" switched profiles.
  CallScript("input_profile_set", {"gamepad"});
  // The same profile as a struct, as pretty text and as plain text. The three are built before the
  // first import runs, and from the second one on the import writes over a "copy" that already
  // exists.
  for (const Value& form : {CallScript("input_profile_export", {"keyboard", 0, false}),
                            CallScript("input_profile_export", {"keyboard", 0, true, true}), Value(keyboard.c_str())}) {
    CallScript("input_profile_import", {form, "copy"});
    EXPECT_EQ(Text(CallScript("input_profile_export", {"copy"})), keyboard);
  }
  EXPECT_STREQ(Text(CallScript("input_profile_get")).c_str(), "gamepad") << "importing keeps the current profile";

  // The exported struct shares nothing with the profile.
  const Value exported = CallScript("input_profile_export", {"keyboard", 0, false});
  // Spoils the exported struct by replacing its "up" array with a number. If the struct were the
  // profile's own, the next keyboard export would differ.
  CallScript("TestPlayer_SetMember", {exported, "up", 5});
  EXPECT_EQ(KeyboardText(), keyboard);
  // The same data passes for "copy" and fails for "gamepad": the refusal of foreign devices
  // depends on the profile named, not on the data alone.
  EXPECT_TRUE(CallScript("input_profile_verify", {keyboard.c_str(), "copy"}).Truthy());
  EXPECT_FALSE(CallScript("input_profile_verify", {keyboard.c_str(), "gamepad"}).Truthy()) << "keys are no gamepad input";
  EXPECT_EQ(CallScript("TestPlayer_Member", {CallScript("TestPlayer_Binding", {"gamepad", "sword", 0}), "__value"}).Int(),
            32769) << "verify puts the profile back";
}

TEST_F(Players, ThresholdsBeyondTheRealsSurviveThePrettyRoundTrip) {
  // An axis binding whose thresholds are infinite and not a number, as a hand-edited file may hold.
  const Value binding = CallScript("TestPlayer_Binding", {"gamepad", "up", 0});
  // Writing to the live record puts the values straight into the profile, past any check that a
  // binding function might make.
  CallScript("TestPlayer_SetMember", {binding, "__threshold_min", -std::numeric_limits<double>::infinity()});
  CallScript("TestPlayer_SetMember", {binding, "__threshold_max", std::numeric_limits<double>::quiet_NaN()});
  // JSON has no literal for infinity or NaN, so the writer has to spell them in a way the import
  // turns back into the same reals. Both ends are exercised by exporting here and importing the
  // text under another name.
  const std::string pretty = Text(CallScript("input_profile_export", {"gamepad", 0, true, true}));
  CallScript("input_profile_import", {pretty.c_str(), "copy"});
  const Value copied = CallScript("TestPlayer_Binding", {"copy", "up", 0});
  EXPECT_EQ(CallScript("TestPlayer_Member", {copied, "__threshold_min"}).Real(), -std::numeric_limits<double>::infinity());
  // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct result.
  EXPECT_TRUE(std::isnan(CallScript("TestPlayer_Member", {copied, "__threshold_max"}).Real()));
  EXPECT_EQ(Text(CallScript("input_profile_export", {"copy", 0, true, true})), pretty);
}

TEST_F(Players, AFailedProfileImportLeavesThePlayerAsItWas) {
  const std::string keyboard = KeyboardText();
  // The keyboard's own data with one verb spoilt.
  auto withVerb = [&](const char* verb, const char* replacement) {
    // Parses the text afresh on each call, so spoiling one case cannot leak into another. A null
    // replacement removes the verb; other replacements are parsed as JSON first, so "[{}]" becomes
    // an array holding one empty struct.
    const Value data = CallScript("json_parse", {keyboard.c_str()});
    if (replacement == nullptr) {
      CallScript("TestPlayer_RemoveMember", {data, verb});
    } else {
      CallScript("TestPlayer_SetMember", {data, verb, CallScript("json_parse", {replacement})});
    }
    return data;
  };
  struct Case {
    const char* what;
    Value data;
    const char* expected;
  };
  // "42" is well-formed JSON but holds no struct, so it is refused like the bare number, with the
  // type of the argument as passed. The key case spells its member "type" and still gets as far as
  // the missing value, which shows that names without underscores are read too. A verb needs
  // exactly two alternates: one is refused as well as three.
  const Case cases[] = {
      {"a number", Value(42), "Input must be valid JSON (typeof=number)"},
      {"JSON of a number", Value("42"), "Input must be valid JSON (typeof=string)"},
      {"a missing verb", withVerb("hud", nullptr), "Player 0 data is missing verb \"hud\""},
      {"a verb that is no array", withVerb("hud", "{\"a\":1}"), "Player 0 data is missing verb \"hud\""},
      {"three alternates", withVerb("hud", "[{},{},{}]"),
       "JSON malformed, player 0 verb \"hud\" should have 2 alternate bindings, but it had 3"},
      {"one alternate", withVerb("hud", "[{}]"),
       "JSON malformed, player 0 verb \"hud\" should have 2 alternate bindings, but it had 1"},
      {"a binding without type", withVerb("hud", "[{\"__value\":5},{}]"), "Binding \"type\" not found; binding is corrupted"},
      {"a key without value", withVerb("hud", "[{\"type\":\"key\"},{}]"), "Binding \"value\" not found; binding is corrupted"},
      {"an axis without direction", withVerb("hud", "[{\"__type\":\"gamepad axis\",\"__value\":32785},{}]"),
       "Binding \"axis_negative\" not found; binding is corrupted"},
      {"an unknown binding type", withVerb("hud", "[{\"__type\":\"steering wheel\",\"__value\":1},{}]"),
       "Binding type \"steering wheel\" not recognised"},
  };
  for (const Case& c : cases) {
    // Each case runs against an existing profile and a new one. The first must keep its text, the
    // second must not come into being, and the two errors must match, so the data has to be judged
    // before the player is touched.
    const std::string error = CallReporting("input_profile_import", {c.data, "keyboard"});
    EXPECT_THAT(error, HasSubstr(c.expected)) << c.what;
    EXPECT_EQ(KeyboardText(), keyboard) << c.what;
    EXPECT_EQ(CallReporting("input_profile_import", {c.data, "fresh"}), error) << c.what;
    EXPECT_FALSE(CallScript("input_profile_exists", {"fresh"}).Truthy()) << c.what << ": no profile is left half made";
    EXPECT_FALSE(CallScript("input_profile_verify", {c.data, "keyboard"}).Truthy()) << c.what;
  }
  // Verify does not raise the error to its caller: it returns false and leaves the reason in the
  // traces.
  EXPECT_THAT(Traces(), HasSubstr("Input: input_profile_verify() failed with the following error: "));
  EXPECT_THAT(CallReporting("input_profile_import", {keyboard.c_str(), ""}), HasSubstr("Profile name cannot be an empty string"));

  // A device the profile's players never read the binding from is refused too, in a device
  // profile only.
  const Value padInKeyboard = withVerb("hud", "[{\"__type\":\"gamepad button\",\"__value\":32769},{}]");
  EXPECT_THAT(CallReporting("input_profile_import", {padInKeyboard, "keyboard"}),
              HasSubstr("Gamepad binding \"gamepad face south\" not supported for profile \"keyboard\""));
  EXPECT_EQ(KeyboardText(), keyboard);
  // The same data is accepted under a name that is no device profile. This creates "fresh", so it
  // has to stay after the loop, which expects that profile not to exist.
  EXPECT_EQ(CallReporting("input_profile_import", {padInKeyboard, "fresh"}), "");

  // Entries that are not bindings only clear their slots, with a warning each.
  const Value numbers = withVerb("hud", "[1,2]");
  EXPECT_TRUE(CallScript("input_profile_verify", {numbers, "keyboard"}).Truthy());
  EXPECT_THAT(Traces(), HasSubstr("Warning! Could not import binding, clearing this binding (typeof=number)"));
  EXPECT_EQ(KeyboardText(), keyboard);
}

TEST_F(Players, PlayerDataRoundTripsAndAFailedImportChangesNothing) {
  const std::string before = PlayerText();
  CallScript("input_player_import", {before.c_str()});
  EXPECT_EQ(PlayerText(), before);
  // Has to come before the imports below, which trace exactly such defaults. A complete export
  // must bring back each setting without falling back on one.
  EXPECT_THAT(Traces(), ::testing::Not(HasSubstr("not found, defaulting")));

  struct Case {
    const char* what;
    const char* member;
    const char* json;
    const char* expected;
  };
  // Each value is well-formed JSON of the wrong kind for its member, such as the number 1 for a
  // switch or the text "1" for a strength. The last expected text stops before the verb's name, so
  // the test does not depend on which missing verb is met first.
  const Case cases[] = {
      {"cursor inversion", "__cursor_inverted", "1", "Player 0 cursor inversion is corrupted"},
      {"vibration strength", "__vibration_strength", "\"1\"", "Player 0 vibration strength is corrupted"},
      {"trigger strength", "trigger_effect_strength", "[]", "Player 0 trigger effect strength is corrupted"},
      {"type override", "__gamepad_type_override", "3", "Player 0 gamepad type override is corrupted"},
      {"gyro", "gyro", "5", "Player 0 gyro parameters are corrupted"},
      {"an axis entry", "__axis_thresholds", "{\"32785\":4}", "Player 0 gamepad axis thresholds are corrupted"},
      {"profiles", "__profiles", "7", "Player 0 profiles are corrupted"},
      {"a profile", "__profiles", "{\"keyboard\":{\"up\":[{},{}]}}", "Player 0 data is missing verb \""},
  };
  for (const Case& c : cases) {
    // A valid export with a new profile and changed settings, then one bad member.
    const Value data = CallScript("json_parse", {before.c_str()});
    const Value profiles = CallScript("TestPlayer_Member", {data, "__profiles"});
    // The extra profile and the strength of 0.25 are acceptable changes placed beside the bad
    // member. An import that applied things as it read them would leave one of them behind, and
    // the export or the profile check below would show it.
    CallScript("TestPlayer_SetMember", {profiles, "extra", CallScript("TestPlayer_Member", {profiles, "keyboard"})});
    CallScript("TestPlayer_SetMember", {data, "__vibration_strength", 0.25});
    // Set last, so it wins where it meets the changes above: the strength case replaces 0.25 with
    // text, and the two profiles cases replace the struct that held "extra".
    CallScript("TestPlayer_SetMember", {data, c.member, CallScript("json_parse", {c.json})});
    EXPECT_THAT(CallReporting("input_player_import", {data}), HasSubstr(c.expected)) << c.what;
    EXPECT_EQ(PlayerText(), before) << c.what;
    EXPECT_FALSE(CallScript("input_profile_exists", {"extra"}).Truthy()) << c.what;
    EXPECT_FALSE(CallScript("input_player_verify", {data}).Truthy()) << c.what;
    EXPECT_EQ(PlayerText(), before) << c.what;
  }
  EXPECT_THAT(Traces(), HasSubstr("Input: input_player_verify() failed with the following error: "));

  // Plain member names and missing settings: defaults with their warnings.
  const Value plain = CallScript("json_parse", {"{\"profiles\":{},\"axis_thresholds\":{\"32785\":{\"mini\":0.5,\"maxi\":0.75}}}"});
  CallScript("input_player_import", {plain});
  EXPECT_THAT(Traces(), HasSubstr("Input: Warning! Player 0 gyro parameters not found, using defaults"));
  EXPECT_THAT(Traces(), HasSubstr("Input: Warning! Player 0 cursor inversion not found, defaulting to <false>"));
  EXPECT_THAT(Traces(), HasSubstr("Input: Warning! Player 0 vibration strength not found, defaulting to 1"));
  // A struct's members come out in the order of their name ids, which new names elsewhere move.
  EXPECT_THAT(PlayerText(), testing::AnyOf(HasSubstr("\"32785\":{\"__mini\":0.5,\"__maxi\":0.75}"),
                                           HasSubstr("\"32785\":{\"__maxi\":0.75,\"__mini\":0.5}")));
}

TEST_F(Players, DeviceProfilesRefuseForeignBindingsAndResetsRestoreTheDefaults) {
  const Value pad = CallScript("input_binding_gamepad_button", {32769});
  // Setting a foreign binding only traces a warning and keeps the old one, whereas importing the
  // same kind of binding reports an error. The check on 17 shows that the slot was left alone.
  CallScript("input_binding_set", {"sword", pad, 0, 0, "keyboard"});
  EXPECT_THAT(Traces(), HasSubstr("Input: Warning! Gamepad binding \"gamepad face south\" not supported for profile \"keyboard\""));
  EXPECT_EQ(CallScript("TestPlayer_Member", {CallScript("TestPlayer_Binding", {"keyboard", "sword", 0}), "__value"}).Int(), 17);

  const std::string keyboard = KeyboardText();
  CallScript("input_binding_set", {"sword", CallScript("input_binding_key", {'X'}), 0, 0, "keyboard"});
  EXPECT_THAT(Traces(), HasSubstr("Binding for profile \"keyboard\" verb \"sword\" alternate 0 set to \""));
  // Proves that the rebind took effect; without this, the reset below could do nothing and still
  // pass.
  EXPECT_NE(KeyboardText(), keyboard);
  CallScript("input_profile_reset_bindings", {"keyboard"});
  EXPECT_EQ(KeyboardText(), keyboard);

  // "mine" has no counterpart among the defaults, so there is nothing to reset it from, and it is
  // the current profile when the whole player is reset. That reset drops it, while a default
  // profile such as gamepad cannot be removed.
  CallScript("input_profile_create", {"mine"});
  CallScript("input_profile_set", {"mine"});
  EXPECT_THAT(CallReporting("input_profile_reset_bindings", {"mine"}), HasSubstr("Profile \"mine\" doesn't exist as a default profile"));
  EXPECT_THAT(CallReporting("input_profile_destroy", {"gamepad"}), HasSubstr("Cannot remove profile \"gamepad\" as it is a default profile"));
  EXPECT_THAT(CallReporting("input_profile_create", {"mine"}), HasSubstr("Profile \"mine\" already exists for player 0"));
  CallScript("input_player_reset");
  EXPECT_FALSE(CallScript("input_profile_exists", {"mine"}).Truthy());
}

TEST_F(Players, AForcedValueLastsOneStepAndAPlayerWithoutSourcesStopsAfterOneMoreStep) {
  CallScript("input_source_mode_set", {0});
  CallScript("TestPlayer_GiveKeyboard");
  // 0.25 is exact in binary, so the comparison needs no tolerance, and it differs from the 0 that
  // the verb falls back to when the next step finds no forced value.
  CallScript("TestPlayer_Force", {"up", 0.25, true});
  Step();
  EXPECT_EQ(CallScript("TestPlayer_VerbValue", {"up"}).Real(), 0.25);
  EXPECT_EQ(CallScript("TestPlayer_VerbValue", {"down"}).Real(), 0);
  Step();
  EXPECT_EQ(CallScript("TestPlayer_VerbValue", {"up"}).Real(), 0) << "the forced value is taken once";

  // Without sources one more full step reads the verbs; then the player is left alone.
  CallScript("input_source_clear", {});
  // Traced through the steps: 1 is set and read by the one step still allowed, 0.5 is set but the
  // next step leaves the verb at 1, and once the keyboard is back the following step reads the
  // waiting 0.5.
  CallScript("TestPlayer_Force", {"up", 1, false});
  Step();
  EXPECT_EQ(CallScript("TestPlayer_VerbValue", {"up"}).Real(), 1);
  EXPECT_TRUE(Field("__post_disconnection_tick").Truthy());
  EXPECT_FALSE(CallScript("input_player_connected").Truthy());
  CallScript("TestPlayer_Force", {"up", 0.5, false});
  Step();
  EXPECT_EQ(CallScript("TestPlayer_VerbValue", {"up"}).Real(), 1) << "verbs are not read again";
  CallScript("TestPlayer_GiveKeyboard");
  Step();
  EXPECT_EQ(CallScript("TestPlayer_VerbValue", {"up"}).Real(), 0.5) << "the pending value waits for the source";
}

TEST_F(Players, SourceFunctionsCheckWhatTheyAreGiven) {
  const Value g = CallScript("__input_global");
  // This is the collection of gamepads, not one source out of it, which is why the message asks
  // for an indexed entry.
  const Value gamepads = CallScript("TestPlayer_Member", {g, "__source_gamepad"});
  EXPECT_THAT(CallReporting("input_source_add", {gamepads}),
              HasSubstr("Cannot use INPUT_GAMEPAD for a source\nPlease use a specific gamepad e.g. INPUT_GAMEPAD[1]"));
  // -3 means all players to input_source_clear but has no meaning as a source.
  EXPECT_THAT(CallReporting("input_source_add", {-3}), HasSubstr("Invalid source provided (-3)"));
  CallScript("input_source_mode_set", {1});
  EXPECT_THAT(Traces(), HasSubstr("Input: Storing previous source mode (2)"));
  EXPECT_EQ(CallScript("input_source_mode_get").Real(), 1);
  CallScript("input_source_mode_set", {0});
  CallScript("TestPlayer_GiveKeyboard");
  EXPECT_TRUE(CallScript("input_player_using_keyboard").Truthy());
  EXPECT_TRUE(CallScript("input_player_using_touch").Truthy()) << "touch stands for the mouse, which is the keyboard";
  // The keyboard already belongs to player 0, so it is not free to be claimed. This has to be
  // asked before the player becomes a ghost, since that releases it.
  EXPECT_FALSE(CallScript("input_source_is_available", {CallScript("TestPlayer_Member", {g, "__source_keyboard"})}).Truthy());
  CallScript("input_player_ghost_set", {true});
  EXPECT_FALSE(CallScript("input_player_using_keyboard").Truthy()) << "a ghost gives up its sources";
}

}  // namespace bw::game::input_player_profiles_test
