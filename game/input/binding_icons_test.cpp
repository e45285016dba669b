// The icon of a binding as the controls screen asks for it, with the game's icon table: the
// special icons, keyboard labels standing for themselves, each gamepad type's icons (and the
// player's type override), the "xbox one" icons for labels a type lacks, and the errors.

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_binding_icons_test {

BW_VAR(__players);
BW_VAR(__gamepad_type_override);
BW_VAR(__label);
BW_VAR(__type);
BW_FUNCTION(__input_global);
BW_FUNCTION(input_binding_gamepad_button);
BW_FUNCTION(input_binding_empty);
BW_FUNCTION(input_binding_virtual_button);
BW_FUNCTION(input_binding_key);
BW_FUNCTION(input_binding_get_icon);

// Arguments: what to make ("number", "empty", "virtual", "key", "pad" with its constant, "odd
// label", "odd type"), the player's gamepad type override. The icon of that binding for player 0.
BW_TEST_SCRIPT(TestIcons_Of) {
  const std::string what = Arg(0).Text();
  Member(Member(Call(__input_global), __players).Get()[0], __gamepad_type_override) = Arg(2);
  Value binding = 5;
  if (what == "empty") binding = Call(input_binding_empty);
  if (what == "virtual") binding = Call(input_binding_virtual_button);
  if (what == "key") binding = Call(input_binding_key, "X");
  if (what == "pad" || what == "odd label" || what == "odd type") binding = Call(input_binding_gamepad_button, Arg(1));
  if (what == "odd label") Member(binding, __label) = "gamepad nothing";
  if (what == "odd type") Member(binding, __type) = "pedal";
  Return(Call(input_binding_get_icon, binding));
}

constexpr int gp_face1 = 32769, gp_shoulderl = 32773;

class BindingIcons : public test::VerbWorld {
 protected:
  void SetUp() override {
    Input_Init();
    ASSERT_TRUE(Load({"__Input", "__input_config_icons"}, nullptr, Constructors()));
    Traces().clear();
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { Traces() += text; };
  }
  static std::string Icon(const char* what, int constant = 0, const Value& type = Value()) {
    const Value icon = CallScript("TestIcons_Of", {what, constant, type});
    return icon.Text() != nullptr ? icon.Text() : "(not text)";
  }
};

TEST_F(BindingIcons, EachBindingShowsItsCategorysIconOrAFallback) {
  struct Case {
    const char* what;
    int constant;
    Value type;
    const char* icon;
  };
  const Case cases[] = {
      {"number", 0, Value(), "invalid"},
      {"empty", 0, Value(), ""},
      {"virtual", 0, Value(), "Virtual"},
      {"key", 0, Value(), "X"},                       // no keyboard icons: the label itself
      {"pad", gp_face1, Value(), "A"},                // no gamepad: "unknown", so the xbox one icons
      {"pad", gp_face1, Value("ps5"), "cross"},       // the player's override wins
      {"pad", gp_face1, Value("switch"), "B"},
      {"pad", gp_shoulderl, Value("gamecube"), "LB"},  // gamecube has none: the xbox one icon
  };
  for (const Case& c : cases) EXPECT_EQ(Icon(c.what, c.constant, c.type), c.icon) << c.what << " " << c.constant;
  EXPECT_EQ(Traces().find("Could not find valid icon"), std::string::npos) << Traces();
  EXPECT_EQ(Icon("odd label", gp_face1, "ps5"), "gamepad nothing");
  EXPECT_NE(Traces().find("Warning! Could not find valid icon for \"gamepad nothing\" using \"xbox one\""),
            std::string::npos)
      << Traces();
}

TEST_F(BindingIcons, AnUnknownTypeAndBadPlayerIndexesStop) {
  EXPECT_NE(CallReporting("TestIcons_Of", {"odd type", gp_face1}).find("\"pedal\" unsupported"), std::string::npos);
  EXPECT_NE(CallReporting("input_binding_get_icon", {5, -1}).find("Invalid player index provided (-1)"), std::string::npos);
  EXPECT_NE(CallReporting("input_binding_get_icon", {5, 1}).find("Player index too large (1 must be less than 1)"),
            std::string::npos);
}

// Without any icon configured the special cases read as their own names.
class BindingIconsUnconfigured : public test::VerbWorld {};

TEST_F(BindingIconsUnconfigured, TheSpecialCasesReadAsTheirNamesAndTheMissingFallbackIsTraced) {
  EXPECT_EQ(CallScript("input_binding_get_icon", {5}), Value("not a binding"));
  EXPECT_NE(Traces().find("Warning! \"xbox one\" icon data not found"), std::string::npos) << Traces();
  EXPECT_EQ(CallScript("input_binding_get_icon", {CallScript("input_binding_empty")}), Value("empty"));
  EXPECT_EQ(CallScript("input_binding_get_icon", {CallScript("input_binding_virtual_button")}), Value("virtual button"));
}

}  // namespace bw::game::input_binding_icons_test
