// The public binding and verb functions: reading, setting, removing and swapping slots, the slots
// that hold one input, verb values and consumption, verb groups, colours, and their error texts.

#include <gmock/gmock.h>

#include <algorithm>

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_binding_api_test {

// The tests call the input library's functions by script name, as game code would, and check the
// values, names and error texts that come back. The small scripts at the top give the tests
// equality, JSON text, struct fields and array lengths of script values through the same
// CallScript path. The fixture chooses the keyboard and runs one step before each test. Key
// presses and forced values are read after a further Step, while consuming and clearing show at
// once, so the place of each Step is part of what a test checks.
BW_TEST_SCRIPT(TestApi_Same) { Return(Arg(0) == Arg(1)); }
BW_FUNCTION(json_stringify);
BW_TEST_SCRIPT(TestApi_Json) { Return(Call(json_stringify, Arg(0))); }
BW_FUNCTION(variable_struct_get);
BW_TEST_SCRIPT(TestApi_Field) { Return(Call(variable_struct_get, Arg(0), Arg(1))); }
BW_FUNCTION(array_length);
BW_TEST_SCRIPT(TestApi_Length) { Return(Call(array_length, Arg(0))); }

constexpr int vk_control = 17, vk_left = 37, vk_right = 39;

class BindingApi : public test::VerbWorld {
 protected:
  // The base world has to exist before the keyboard is chosen, and the step lets that choice pass
  // through a tick before a test reads a slot.
  void SetUp() override {
    VerbWorld::SetUp();
    UseKeyboard();
    Step();
  }
  static std::string Name(const Value& b) { return CallScript("input_binding_get_name", {b}).Text(); }
  // Reads from player 0 and names no profile. The default player has no such shortcut: without a
  // profile the call reports an error.
  static Value Slot(const char* verb, int alternate) { return CallScript("input_binding_get", {verb, 0, alternate}); }
  static std::string SlotName(const char* verb, int alternate) { return Name(Slot(verb, alternate)); }
  // For structs this asks whether both are the very same record, not whether their members are
  // equal.
  static bool Same(const Value& a, const Value& b) { return CallScript("TestApi_Same", {a, b}).Truthy(); }
  static std::string Json(const Value& v) { return CallScript("TestApi_Json", {v}).Text(); }
};

TEST_F(BindingApi, SlotsHoldTheRecordsThemselvesAndSwapExchangesThem) {
  EXPECT_EQ(SlotName("menu_input", 0), "enter");
  EXPECT_EQ(SlotName("menu_input", 1), "ctrl");
  // Both records are fetched before the swap, so the checks after it show that these two changed
  // places and were not rebuilt.
  const Value up = Slot("up", 0), ctrl = Slot("menu_input", 1);
  CallScript("input_binding_swap", {"up", 0, "menu_input", 1});
  EXPECT_TRUE(Same(Slot("up", 0), ctrl));
  EXPECT_TRUE(Same(Slot("menu_input", 1), up));

  CallScript("input_binding_remove", {"up"});
  EXPECT_EQ(SlotName("up", 0), "empty binding") << "an emptied slot holds an empty binding";

  // Player 0's slot has been swapped and emptied by now, yet the default player still gives the
  // arrow, so the two sets of bindings are separate.
  const Value copy = CallScript("input_binding_get", {"up", "default", 0, "keyboard"});
  EXPECT_EQ(Name(copy), "arrow up");
  // The thresholds go into the copy only. A second fetch still shows both as null, which is how an
  // undefined member is written in JSON.
  CallScript("input_binding_threshold_set", {copy, 0.1, 0.2});
  // A struct's members come out in the order of their name ids, which new names elsewhere move.
  EXPECT_THAT(Json(CallScript("input_binding_threshold_get", {CallScript("input_binding_get", {"up", "default", 0, "keyboard"})})),
              testing::AnyOf(testing::Eq(R"({"mini":null,"maxi":null})"), testing::Eq(R"({"maxi":null,"mini":null})")))
      << "the default player's binding is handed out as a copy";
}

TEST_F(BindingApi, SlotsHoldingOneInputAreFoundByLabel) {
  // The binding is built anew from key 38, the up arrow, so it can match only by what it describes
  // and not by being the stored record.
  const Value found = CallScript("input_binding_get_verbs", {CallScript("input_binding_key", {38})});
  std::vector<std::string> slots;
  for (int i = 0; i < 2; ++i)
    slots.push_back(std::string(CallScript("TestApi_Field", {found[i], "__verb"}).Text()) + " " +
                    std::to_string(CallScript("TestApi_Field", {found[i], "__alternate"}).Int()));
  // Sorted so that the test does not depend on the order in which the slots are listed.
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(slots, (std::vector<std::string>{"menu_up 0", "up 0"}));
  EXPECT_EQ(CallScript("TestApi_Length", {found}).Real(), 2);
  // A key bound to no slot gives an empty array rather than undefined.
  EXPECT_EQ(Json(CallScript("input_binding_get_verbs", {CallScript("input_binding_key", {"Q"})})), "[]");
}

TEST_F(BindingApi, BadArgumentsAreReportedBeforeAnythingChanges) {
  struct Case {
    const char* function;
    std::vector<Value> args;
    const char* text;
  };
  // A valid binding, so the row that sets it for player 1 can fail only on the player index.
  const Value key = CallScript("input_binding_key", {"Q"});
  // With two slots the valid alternates are 0 and 1, so 2 is the first one refused. The row with
  // both an unknown verb and alternate -1 expects the alternate's error, which shows that it is
  // checked before the verb. 16777216 is one more than the largest 24-bit colour. In the last row
  // 0 is a valid colour, so the error is about the player index.
  const Case cases[] = {
      {"input_binding_get", {"up", 0, 2}, "\"alternate\" argument too large (2 must be less than 2)\nIncrease INPUT_MAX_ALTERNATE_BINDINGS for more alternate binding slots"},
      {"input_binding_get", {"nope", 0, -1}, "Invalid \"alternate\" argument (-1)"},
      {"input_binding_get", {"nope"}, "Verb \"nope\" not recognised"},
      {"input_binding_get", {"up", "default"}, "Source must be specified when getting a binding from the default player"},
      {"input_binding_get", {"up", "someone", 0, "keyboard"}, "Player \"someone\" not supported"},
      {"input_binding_get", {"up", 0, 0, "mouse"}, "Profile name \"mouse\" doesn't exist"},
      {"input_binding_set", {"up", 42}, "Value provided is not a binding"},
      {"input_binding_set", {"up", key, 1}, "Player index too large (1 must be less than 1)"},
      {"input_binding_get_verbs", {42}, "Value provided is not a binding"},
      {"input_binding_is_valid", {42}, "Value provided is not a binding"},
      {"input_binding_gamepad_set", {"x", 0}, "Parameter is not a binding (typeof=string)"},
      {"input_value", {"nope"}, "Verb not recognised (nope)"},
      {"input_verb_consume", {Value()}, "Verb not recognised (undefined)"},
      {"input_verb_get_group", {"nope"}, "Verb \"nope\" not recognised"},
      {"input_verb_group_active", {"g", true}, "Verb group \"g\" doesn't exist\nPlease make sure it has been defined in __input_config_verbs()"},
      {"input_verb_group_is_active", {"g"}, "Verb group \"g\" doesn't exist\nPlease make sure it has been defined in __input_config_verb_groups()"},
      {"input_color_set", {16777216}, "Invalid color value 16777216"},
      {"input_color_set", {-1}, "Invalid color value -1"},
      {"input_color_set", {"red"}, "Invalid color value red"},
      {"input_color_set", {0, 1}, "Player index too large (1 must be less than 1)"},
  };
  for (const Case& c : cases) {
    const std::string error = CallReporting(c.function, c.args);
    // The text is looked for inside the report, which may hold more than the message.
    EXPECT_NE(error.find(c.text), std::string::npos) << c.function << ": " << error;
  }
  // The table tried to set this slot twice, once with a value that is no binding and once for a
  // missing player, and it still holds its first binding.
  EXPECT_EQ(SlotName("up", 0), "arrow up");
  // Undefined is simply not valid, while the 42 in the table is reported as an error.
  EXPECT_FALSE(CallScript("input_binding_is_valid", {Value()}).Truthy());
  EXPECT_TRUE(CallScript("input_binding_is_valid", {key}).Truthy());
}

TEST_F(BindingApi, ValuesSumOverArraysAndAConsumedVerbReadsFalse) {
  Press(vk_left);
  Press(vk_right);
  Step();
  // Left and right give 1 each and up gives 0.
  EXPECT_EQ(CallScript("input_value", {Array({"left", "right", "up"})}).Real(), 2);
  CallScript("input_verb_consume", {"right"});
  EXPECT_EQ(CallScript("input_value", {"right"}).Raw()->Kind(), uint32_t(KIND_BOOL)) << "false, not 0";
  // Inside an array the consumed verb counts as 0, so only left is left in the sum.
  EXPECT_EQ(CallScript("input_value", {Array({"left", "right"})}).Real(), 1);
  // -3 is the runner's all, given here for both the verb and the player.
  CallScript("input_verb_consume", {-3, -3});
  EXPECT_FALSE(CallScript("input_check", {"left"}).Truthy());
  // The elements are checked one by one, and the report names the one that is unknown, not the
  // array.
  EXPECT_NE(CallReporting("input_verb_consume", {Array({"left", "right", "nope"})}).find("Verb not recognised (nope)"),
            std::string::npos);
}

TEST_F(BindingApi, AForcedValueAppliesAtTheNextTickOnlyClampedToOne) {
  CallScript("input_verb_set", {"sword", 1.7});
  // No step has run since the value was set, so the verb still reads as up.
  EXPECT_FALSE(CallScript("input_check", {"sword"}).Truthy());
  Step();
  EXPECT_EQ(CallScript("input_value", {"sword"}).Real(), 1);
  Step();
  // A forced value lasts for one tick; with no key behind it the verb falls back to 0.
  EXPECT_EQ(CallScript("input_value", {"sword"}).Real(), 0);
}

TEST_F(BindingApi, WithoutVerbGroupsEveryVerbHasNone) {
  EXPECT_EQ(Json(CallScript("input_verb_groups_get")), "[]");
  // A known verb without a group gives undefined, whereas an unknown verb is an error.
  EXPECT_TRUE(CallScript("input_verb_get_group", {"sword"}).IsUndefined());
}

TEST_F(BindingApi, ColourIsRememberedUntilReset) {
  EXPECT_TRUE(CallScript("input_color_get").IsUndefined());
  // The largest value accepted. After the reset the colour is undefined and not 0, because 0 is
  // itself a colour.
  CallScript("input_color_set", {16777215});
  EXPECT_EQ(CallScript("input_color_get").Real(), 16777215);
  CallScript("input_color_reset");
  EXPECT_TRUE(CallScript("input_color_get").IsUndefined());
}

TEST_F(BindingApi, ClearingWithNoArgumentStoresUndefinedWhichReadsAsNotCleared) {
  // Control is the key behind the sword verb here.
  Press(vk_control);
  Step();
  CallScript("input_clear_momentary", {true});
  EXPECT_FALSE(CallScript("input_check_pressed", {"sword"}).Truthy());
  // No step lies between the two calls, so it is still the tick of the press. The missing argument
  // undoes the clearing instead of asking for it, and the press shows again.
  CallScript("input_clear_momentary");
  EXPECT_TRUE(CallScript("input_check_pressed", {"sword"}).Truthy());
}

}  // namespace bw::game::input_binding_api_test
