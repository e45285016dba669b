// The game's icon table as start-up builds it, and the icon categories' rules: one entry per
// label, the face-button swap, the single-icon categories and the reserved names.

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_icon_categories_test {

BW_VAR(__icons);
BW_VAR(__dictionary);
BW_VAR(__swap_ab);
BW_VAR(add);
BW_FUNCTION(__input_global);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_names_count);

// Arguments: category name, label. The icon, or undefined.
BW_TEST_SCRIPT(TestIcons_Get) {
  // Reads the registry itself, since going through an opener would make a missing category.
  const Value category = Call(variable_struct_get, Member(Call(__input_global), __icons), Arg(0));
  Return(Call(variable_struct_get, Member(category, __dictionary), Arg(1)));
}
BW_TEST_SCRIPT(TestIcons_Count) {
  const Value category = Call(variable_struct_get, Member(Call(__input_global), __icons), Arg(0));
  // Counts distinct labels, so an entry that replaces another does not raise the number.
  Return(Call(variable_struct_names_count, Member(category, __dictionary)));
}
// Arguments: category, swap, label, icon. Adds through the category's own method.
BW_TEST_SCRIPT(TestIcons_Add) {
  // Overrides the swap flag the constructor took from the category's name, so a test can try both
  // behaviours on one category. The flag stays as set for later adds.
  Member(Arg(0), __swap_ab) = Arg(1);
  Return(CallMethod(Member(Arg(0), add), Arg(2), Arg(3)));
}
BW_TEST_SCRIPT(TestIcons_Same) { Return(Arg(0) == Arg(1)); }

class Icons : public test::VerbWorld {
 protected:
  void SetUp() override {
    // The library is initialised before the icon configuration is loaded. A script exception
    // becomes a fatal failure carrying its message, and a fatal failure in SetUp keeps the test
    // body from running.
    Input_Init();
    try {
      ASSERT_TRUE(Load({"__Input", "__input_config_icons"}, nullptr, Constructors()));
    } catch (const VxBWSException& e) {
      FAIL() << "start-up: " << testing_io::ThrownMessage(e.Value());
    }
  }
  static std::string Icon(const char* category, const Value& label) {
    const Value icon = CallScript("TestIcons_Get", {category, label});
    // The dash stands for a label with no entry, which lets a row expect absence, as the gamecube
    // row does for select.
    return icon.IsUndefined() ? "-" : icon.Text();
  }
};

TEST_F(Icons, StartUpFillsEveryGamepadTypeFromTheTable) {
  struct Case {
    const char* type;
    int entries;
    const char* south;
    const char* select;
    const char* leftStickUp;
  };
  // The entry counts are exact, so adding or dropping a label in the game's icon table means
  // changing the number here too.
  const Case cases[] = {
      {"xbox one", 29, "A", "view", "thumbstick l up"},
      {"ps5", 28, "cross", "create", "thumbstick l up"},
      {"switch", 26, "B", "minus", "thumbstick l up"},
      {"switch joycon left", 13, "face south", "capture", "thumbstick up"},
      {"switch joycon right", 13, "face south", "home", "thumbstick up"},
      {"xbox 360", 24, "A", "back", "thumbstick l up"},
      {"ps4", 25, "cross", "share", "thumbstick l up"},
      {"psx", 24, "cross", "select", "thumbstick l up"},
      {"gamecube", 24, "A", "-", "thumbstick l up"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CallScript("TestIcons_Count", {c.type}).Real(), c.entries) << c.type;
    EXPECT_EQ(Icon(c.type, "gamepad face south"), c.south) << c.type;
    EXPECT_EQ(Icon(c.type, "gamepad select"), c.select) << c.type;
    EXPECT_EQ(Icon(c.type, "gamepad thumbstick l up"), c.leftStickUp) << c.type;
  }
  EXPECT_EQ(Icon("switch joycon left", "gamepad dpad left"), "-") << "joy-cons have no d-pad";
  // Single-icon categories hold their entry under the number -3 instead of a binding label, so
  // that is the key to look up.
  EXPECT_EQ(Icon("empty", -3), "");
  EXPECT_EQ(Icon("not a binding", -3), "invalid");
  EXPECT_EQ(Icon("virtual button", -3), "Virtual");
  // The category must be registered by start-up and still hold no entries.
  EXPECT_EQ(CallScript("TestIcons_Count", {"keyboard and mouse"}).Real(), 0);
}

TEST_F(Icons, AddReplacesAnEntrySwapsTheFaceButtonsWhereTheTypeDoesAndChains) {
  const Value category = CallScript("input_icons_gamepad", {"test pad"});
  EXPECT_TRUE(CallScript("TestIcons_Same", {CallScript("TestIcons_Add", {category, false, "gamepad start", "a"}), category})
                  .Truthy());
  CallScript("TestIcons_Add", {category, false, "gamepad start", "b"});
  EXPECT_EQ(Icon("test pad", "gamepad start"), "b");
  // With the swap on, "s" given for south is stored under east, and "e" given for east is stored
  // under south. Adding both shows that each label is exchanged once and not turned back.
  CallScript("TestIcons_Add", {category, true, "gamepad face south", "s"});
  CallScript("TestIcons_Add", {category, true, "gamepad face east", "e"});
  EXPECT_EQ(Icon("test pad", "gamepad face east"), "s");
  EXPECT_EQ(Icon("test pad", "gamepad face south"), "e");
  EXPECT_TRUE(CallScript("TestIcons_Same", {CallScript("input_icons_gamepad", {"test pad"}), category}).Truthy())
      << "opening again gives the same category";
  // Start-up has already filled this category, so the new icon must replace the old one under the
  // same key and leave the count at 1.
  CallScript("input_icon_empty", {"blank"});
  EXPECT_EQ(Icon("empty", -3), "blank");
  EXPECT_EQ(CallScript("TestIcons_Count", {"empty"}).Real(), 1);
}

TEST_F(Icons, ReservedNamesAreRefused) {
  EXPECT_NE(CallReporting("input_icons_gamepad", {"empty"}).find("Please use input_icon_empty() to define empty binding fallback icon"),
            std::string::npos);
  EXPECT_NE(CallReporting("input_icons_gamepad", {"not a binding"}).find("Please use input_icon_not_a_binding()"),
            std::string::npos);
  EXPECT_NE(CallReporting("input_icons_gamepad", {"keyboard"}).find("Please use input_icons_keyboard() to define keyboard icons"),
            std::string::npos);
  // Reserved names are compared whole, so a name that merely begins with "keyboard" opens a
  // category and reports nothing.
  EXPECT_EQ(CallReporting("input_icons_gamepad", {"keyboard and mouse"}), "");
}

}  // namespace bw::game::input_icon_categories_test
