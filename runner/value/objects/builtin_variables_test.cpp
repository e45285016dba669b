/*
 * Exercises the built-in variable table through its public calls: registration, lookup by name,
 * reading through a getter, and clearing. The fixture empties the table around each test, so the
 * first entry added has index 0 and exact positions can be checked. The early tests register stub
 * accessors to look at the table's bookkeeping alone. The last two register whole variable
 * families through the test support and check their order and settable flags.
 */
#include "runner/value/heap/builtin_variables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runner/value/memory/name_map.h"
#include "tests/fixtures/runner/value/objects/registries_test_support.h"
#include "runner/value/memory/runtime_hooks.h"

namespace {

// Echoes the array index it receives, so a test can tell that the getter ran and with which index:
// asking for 7 gives the real 7.
bool TableTestGetter(CInstance*, int32_t index, RValue* out) {
  out->real = index;
  out->kind = KIND_REAL;
  return true;
}
bool TableTestSetter(CInstance*, int32_t, RValue*) { return true; }

// The table is global, so it is cleared on both sides of a test: earlier entries cannot shift the
// indices expected here, and entries made here do not reach later tests.
class BuiltinVariableRegistry : public ::testing::Test {
 protected:
  void SetUp() override { bw::BuiltinVariable_ClearTable(); }
  void TearDown() override { bw::BuiltinVariable_ClearTable(); }
};

TEST_F(BuiltinVariableRegistry, The501stVariableShowsTheInternalErrorAndIsNotAdded) {
  static std::vector<std::string> names;
  names.clear();
  for (int i = 0; i < 501; ++i) names.push_back("v" + std::to_string(i));
  // Fills indices 0 to 499, so the single add made under the replaced hook below is the first one
  // past the limit.
  for (int i = 0; i < 500; ++i) bw::Variable_Add(names[i].c_str(), TableTestGetter, nullptr);
  // The dialogs' message box, as the value runtime reaches it.
  static std::vector<std::string> shown;
  shown.clear();
  auto savedShow = bw::Value_RuntimeHooks().showMessage;
  // A lambda can use a static without capturing it, so this one still converts to a plain function
  // pointer.
  bw::Value_RuntimeHooks().showMessage = [](const char* text) { shown.push_back(text); };
  bw::Variable_Add(names[500].c_str(), TableTestGetter, nullptr);
  // The hook is shared by the whole process; left in place, it would send later messages into this
  // list.
  bw::Value_RuntimeHooks().showMessage = savedShow;
  EXPECT_EQ(BuiltinVariableCount, 500);
  EXPECT_EQ(shown, std::vector<std::string>{"INTERNAL ERROR: Adding too many variables"});
  EXPECT_EQ(bw::BuiltinVariable_Find("v500"), -1);
  EXPECT_EQ(bw::BuiltinVariable_Find("v499"), 499);
}

TEST_F(BuiltinVariableRegistry, SettableExactlyWhenASetterIsGivenWhateverTheHint) {
  // Each hint contradicts the setter argument on purpose, so the checks pass only if the flag
  // follows the setter.
  bw::Variable_Add("with_setter_hint_0", TableTestGetter, TableTestSetter, false);
  bw::Variable_Add("no_setter_hint_1", TableTestGetter, nullptr, true);
  EXPECT_TRUE(BuiltinVariableTable[0].settable);
  EXPECT_FALSE(BuiltinVariableTable[1].settable);
}

TEST_F(BuiltinVariableRegistry, NamesAreCopiedAndUnknownIndicesHaveTheFallbackName) {
  char name[] = "copied_name";
  bw::Variable_Add(name, TableTestGetter, nullptr);
  EXPECT_NE(BuiltinVariableTable[0].name, name);
  EXPECT_STREQ(bw::BuiltinVariable_GetName(0), "copied_name");
  // With one entry registered, 1 is the first index past the end; -1 and 9999 cover the negative
  // and the far side.
  for (int32_t bad : {-1, 1, 9999})
    EXPECT_STREQ(bw::BuiltinVariable_GetName(bad), "<unknown built-in variable>");
}

TEST_F(BuiltinVariableRegistry, GetUnsetsTheOutValueAndFailsOutsideTheTable) {
  bw::Variable_Add("first", TableTestGetter, nullptr);
  RValue out = bw::registries_test::Real(5);
  // The 0 picks the variable, while the 7 is the array index handed on to the getter.
  EXPECT_TRUE(bw::BuiltinVariable_Get(nullptr, 0, 7, &out));
  EXPECT_EQ(out.real, 7);
  for (int32_t bad : {1, -1, 100000}) {
    // Refilled on each pass, since the unset value left by one failure would hide a later call
    // that wrote nothing.
    out = bw::registries_test::Real(5);
    EXPECT_FALSE(bw::BuiltinVariable_Get(nullptr, bad, 0, &out));
    EXPECT_EQ(out.Kind(), KIND_UNSET);
  }
}

TEST_F(BuiltinVariableRegistry, ASecondRegistrationOfANameWinsTheLookup) {
  bw::Variable_Add("twice", TableTestGetter, nullptr);
  bw::Variable_Add("twice", TableTestGetter, TableTestSetter);
  EXPECT_EQ(BuiltinVariableCount, 2);
  EXPECT_EQ(bw::BuiltinVariable_Find("twice"), 1);
}

TEST_F(BuiltinVariableRegistry, InitRegistersInstanceThenGlobalVariablesUniquelyAndClearEmpties) {
  bw::test::RegisterVariableFamilies();
  EXPECT_EQ(bw::BuiltinVariable_Find("x"), 0);
  EXPECT_EQ(bw::BuiltinVariable_Find("y"), 1);
  // The instance count is also the boundary between the families: the first global variable sits
  // at that index and the last instance variable one below it.
  EXPECT_EQ(InstanceBuiltinCount, bw::BuiltinVariable_Find("argument_relative"));
  EXPECT_EQ(bw::BuiltinVariable_Find("drawn_by_sequence"), InstanceBuiltinCount - 1);
  EXPECT_LT(bw::BuiltinVariable_Find("phy_col_normal_y"), bw::BuiltinVariable_Find("display_aa"));
  EXPECT_EQ(bw::BuiltinVariable_Find("wallpaper_subscription_data"), BuiltinVariableCount - 1);
  std::set<std::string> seen;
  for (int32_t i = 0; i < BuiltinVariableCount; ++i) {
    EXPECT_TRUE(seen.insert(BuiltinVariableTable[i].name).second) << BuiltinVariableTable[i].name;
    // A later duplicate wins the lookup, so a repeated name would also fail here, at its earlier
    // index.
    EXPECT_EQ(bw::BuiltinVariable_Find(BuiltinVariableTable[i].name), i);
    EXPECT_EQ(BuiltinVariableTable[i].settable, BuiltinVariableTable[i].setter != nullptr);
  }
  bw::BuiltinVariable_ClearTable();
  EXPECT_EQ(BuiltinVariableCount, 0);
  EXPECT_EQ(bw::BuiltinVariable_Find("x"), -1);
  EXPECT_EQ(GlobalVariableFlags.length, 0);
}

TEST_F(BuiltinVariableRegistry, RegisteredVariablesHaveTheirSettableFlags) {
  bw::test::RegisterVariableFamilies();
  const char* settable[] = {"x", "alarm", "depth", "sprite_index", "path_speed", "layer",
                            "drawn_by_sequence", "phy_rotation", "phy_active", "argument",
                            "argument15", "room", "transition_steps", "room_width", "view_camera",
                            "keyboard_string", "error_last", "font_texture_page_size"};
  const char* readOnly[] = {"in_collision_tree", "object_index", "id", "managed", "bbox_left",
                            "image_number", "path_index", "async_load", "phy_mass",
                            "phy_collision_x", "webgl_enabled", "argument_count", "NaN",
                            "room_first", "instance_id", "view_current", "mouse_x", "fps_real",
                            "event_object", "application_surface", "audio_bus_main", "os_type",
                            "rollback_api_server", "wallpaper_config"};
  for (const char* n : settable) EXPECT_TRUE(BuiltinVariableTable[bw::BuiltinVariable_Find(n)].settable) << n;
  for (const char* n : readOnly) {
    const int32_t i = bw::BuiltinVariable_Find(n);
    // Stops the test before the -1 of a name that was not found is used as a table index.
    ASSERT_GE(i, 0) << n;
    EXPECT_FALSE(BuiltinVariableTable[i].settable) << n;
  }
}

}  // namespace
