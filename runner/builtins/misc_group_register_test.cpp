/*
 * Checks the miscellaneous group against a written-out list of names, argument counts and
 * positions, then checks that alias names lead to the same routine. Each test empties the shared
 * built-in table, registers the group and reads the result back through Function_GetInfo or
 * Function_Find. The switch and header flags that decide on native calls are global too, so the
 * fixture saves them before a test and puts them back afterwards.
 */
#include "runner/builtins/misc_group_register.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/base/command_line.h"
#include "runner/base/game_data_state.h"
#include "runner/value/objects/function_registry.h"

namespace bw::misc_group_register_test {

// The group's names in registration order with their registered argument counts.
struct Entry {
  const char* name;
  // The count handed to Function_Add, with -1 for a built-in that takes a varying number of
  // arguments.
  int argc;
};
// Holds the full group, native calls included; the test drops those rows for the restricted cases.
// The comparison goes element by element, so a built-in added to the group needs its row at the
// same position here, with the same count.
const Entry kGroup[] = {
    {"flexpanel_create_node", -1}, {"flexpanel_delete_node", -1}, {"flexpanel_node_insert_child", 3},
    {"flexpanel_node_remove_child", 2}, {"flexpanel_node_remove_all_children", 1},
    {"flexpanel_node_get_num_children", 1}, {"flexpanel_node_get_child", 2},
    {"flexpanel_node_get_child_hash", 2}, {"flexpanel_node_get_parent", 1}, {"flexpanel_node_get_name", 1},
    {"flexpanel_node_set_name", 2}, {"flexpanel_node_get_data", 1}, {"flexpanel_node_set_data", 2},
    {"flexpanel_node_get_struct", 1}, {"flexpanel_calculate_layout", 4},
    {"flexpanel_node_layout_get_position", -1}, {"flexpanel_node_style_get_align_content", 1},
    {"flexpanel_node_style_get_align_items", 1}, {"flexpanel_node_style_get_align_self", 1},
    {"flexpanel_node_style_get_direction", 1}, {"flexpanel_node_style_get_display", 1},
    {"flexpanel_node_style_get_flex_direction", 1}, {"flexpanel_node_style_get_flex_wrap", 1},
    {"flexpanel_node_style_get_justify_content", 1}, {"flexpanel_node_style_get_position_type", 1},
    {"flexpanel_node_style_get_aspect_ratio", 1}, {"flexpanel_node_style_get_flex", 1},
    {"flexpanel_node_style_get_flex_grow", 1}, {"flexpanel_node_style_get_flex_shrink", 1},
    {"flexpanel_node_style_get_border", 2}, {"flexpanel_node_style_get_gap", 2},
    {"flexpanel_node_style_get_flex_basis", 1}, {"flexpanel_node_style_get_width", 1},
    {"flexpanel_node_style_get_height", 1}, {"flexpanel_node_style_get_min_width", 1},
    {"flexpanel_node_style_get_max_width", 1}, {"flexpanel_node_style_get_min_height", 1},
    {"flexpanel_node_style_get_max_height", 1}, {"flexpanel_node_style_get_margin", 2},
    {"flexpanel_node_style_get_padding", 2}, {"flexpanel_node_style_get_position", 2},
    {"flexpanel_node_style_set_align_content", 2}, {"flexpanel_node_style_set_align_items", 2},
    {"flexpanel_node_style_set_align_self", 2}, {"flexpanel_node_style_set_direction", 2},
    {"flexpanel_node_style_set_display", 2}, {"flexpanel_node_style_set_flex_direction", 2},
    {"flexpanel_node_style_set_flex_wrap", 2}, {"flexpanel_node_style_set_justify_content", 2},
    {"flexpanel_node_style_set_position_type", 2}, {"flexpanel_node_style_set_aspect_ratio", 2},
    {"flexpanel_node_style_set_flex", 2}, {"flexpanel_node_style_set_flex_grow", 2},
    {"flexpanel_node_style_set_flex_shrink", 2}, {"flexpanel_node_style_set_border", 3},
    {"flexpanel_node_style_set_gap", 3}, {"flexpanel_node_style_set_margin", 3},
    {"flexpanel_node_style_set_padding", 3}, {"flexpanel_node_style_set_position", 4},
    {"flexpanel_node_style_set_flex_basis", 3}, {"flexpanel_node_style_set_width", 3},
    {"flexpanel_node_style_set_height", 3}, {"flexpanel_node_style_set_min_width", 3},
    {"flexpanel_node_style_set_max_width", 3}, {"flexpanel_node_style_set_min_height", 3},
    {"flexpanel_node_style_set_max_height", 3},
    {"event_inherited", 0}, {"event_perform", 2}, {"event_perform_async", 2}, {"event_user", 1},
    {"event_perform_object", 3}, {"external_define", -1}, {"external_call", -1}, {"external_free", 1},
    {"window_handle", 0}, {"window_device", 0}, {"show_debug_message", -1},
    {"show_debug_message_ext", 2}, {"show_debug_overlay", -1}, {"is_debug_overlay_open", 0},
    {"show_debug_log", 1}, {"debug_event", -1}, {"debug_get_callstack", 0}, {"gif_add_surface", 3},
    {"gif_save", 2}, {"gif_save_buffer", 1}, {"gif_open", -1}, {"alarm_set", 2}, {"alarm_get", 1},
    {"variable_global_exists", 1}, {"variable_global_get", 1}, {"variable_global_set", 2},
    {"variable_instance_exists", 2}, {"variable_instance_get", 2}, {"variable_instance_set", 3},
    {"variable_instance_get_names", 1}, {"variable_instance_names_count", 1},
    {"variable_struct_exists", 2}, {"variable_struct_get", 2}, {"variable_struct_set", 3},
    {"variable_struct_set_pre", 3}, {"variable_struct_set_post", 3}, {"variable_struct_get_names", 1},
    {"variable_struct_names_count", 1}, {"variable_struct_remove", 2}, {"variable_clone", -1},
    {"variable_get_hash", 1}, {"struct_exists", 2}, {"struct_exists_from_hash", 2}, {"struct_get", 2},
    {"struct_get_from_hash", 2}, {"struct_set", 3}, {"struct_set_from_hash", 3},
    {"struct_get_names", 1}, {"struct_names_count", 1}, {"struct_remove", 2},
    {"struct_remove_from_hash", 2}, {"struct_foreach", 2}, {"static_get", 1}, {"static_set", 2},
    {"gc_collect", 0}, {"gc_enable", 1}, {"gc_is_enabled", 0}, {"gc_get_stats", 0},
    {"gc_target_frame_time", 1}, {"gc_get_target_frame_time", 1}, {"clipboard_has_text", 0},
    {"clipboard_set_text", 1}, {"clipboard_get_text", 0}, {"date_current_datetime", 0},
    {"date_create_datetime", 6}, {"date_valid_datetime", 6}, {"date_inc_year", 2},
    {"date_inc_month", 2}, {"date_inc_week", 2}, {"date_inc_day", 2}, {"date_inc_hour", 2},
    {"date_inc_minute", 2}, {"date_inc_second", 2}, {"date_get_year", 1}, {"date_get_month", 1},
    {"date_get_week", 1}, {"date_get_day", 1}, {"date_get_hour", 1}, {"date_get_minute", 1},
    {"date_get_second", 1}, {"date_get_weekday", 1}, {"date_get_day_of_year", 1},
    {"date_get_hour_of_year", 1}, {"date_get_minute_of_year", 1}, {"date_get_second_of_year", 1},
    {"date_year_span", 2}, {"date_month_span", 2}, {"date_week_span", 2}, {"date_day_span", 2},
    {"date_hour_span", 2}, {"date_minute_span", 2}, {"date_second_span", 2},
    {"date_compare_datetime", 2}, {"date_compare_date", 2}, {"date_compare_time", 2},
    {"date_date_of", 1}, {"date_time_of", 1}, {"date_datetime_string", 1}, {"date_date_string", 1},
    {"date_time_string", 1}, {"date_days_in_month", 1}, {"date_days_in_year", 1},
    {"date_leap_year", 1}, {"date_is_today", 1}, {"date_set_timezone", 1}, {"date_get_timezone", 0},
    {"game_set_speed", 2}, {"game_get_speed", 2}, {"extension_exists", 1},
    {"extension_get_version", 1}, {"extension_get_options", 1}, {"extension_get_option_count", 1},
    {"extension_get_option_names", 1}, {"extension_get_option_value", 2},
};

// The flex panel built-ins open the group.
constexpr int kFlexPanelCount = 66;

// Owns its name as a std::string, so that comparing two entries compares the text. With the const
// char* of Entry, the defaulted comparison would compare addresses.
struct Registered {
  std::string name;
  int argc;
  bool operator==(const Registered&) const = default;
};

// Reads the whole table back in index order, so position i of the result is the built-in with id
// i.
std::vector<Registered> Table() {
  std::vector<Registered> out;
  for (int i = 0; i < g_builtinFunctions.count; ++i) {
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
    // Fills all three outputs, but the routine is dropped here: this comparison covers names and
    // counts, and the twin test looks at routines.
    Function_GetInfo(i, &name, &routine, &argc);
    out.push_back({name, argc});
  }
  return out;
}

// Guards the process-wide state these tests change. Both saved values are taken before the test
// body runs, so they are restored even when an ASSERT ends the body early.
class MiscGroup : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSteam_ = Base_Switches().steam;
    savedFlags_ = g_GameData.windowFlags;
  }
  void TearDown() override {
    Base_Switches().steam = savedSteam_;
    g_GameData.windowFlags = savedFlags_;
    // Leaves no group entries behind for whichever test runs next in the same process.
    Function_Clear();
  }
  bool savedSteam_ = false;
  uint32_t savedFlags_ = 0;
};

// The group comes out in its fixed order and counts; while native calls are restricted, either
// by the header or by "-steam", the three native-call entries are left out and the rest move up.
TEST_F(MiscGroup, RegistersTheTableInOrderWithAndWithoutNativeCalls) {
  // One way of starting the registration and whether the native calls should appear. The last row
  // sets a neighbouring bit, 0x2000, to show that only 0x1000 restricts them.
  struct Case {
    bool steam;
    uint32_t headerFlags;
    bool nativeCalls;
  } cases[] = {{false, 0, true}, {true, 0, false}, {false, 0x1000, false}, {false, 0x2000, true}};
  for (const Case& c : cases) {
    // The switch and the flags have to be in place before the registration below, which reads them
    // while it runs.
    Base_Switches().steam = c.steam;
    g_GameData.windowFlags = c.headerFlags;
    // Without this the entries of the previous case would stay in front, and every index checked
    // below would be off by their number.
    Function_Clear();
    MiscFunctions_Register();
    std::vector<Registered> expected;
    for (const Entry& e : kGroup) {
      const std::string name = e.name;
      // rfind with position 0 can match only at the start of the name, so this is a prefix test.
      // It drops external_define, external_call and external_free, while the extension_ names
      // stay.
      if (!c.nativeCalls && name.rfind("external_", 0) == 0) continue;
      expected.push_back({name, e.argc});
    }
    // Vector equality also compares the sizes, so an extra or a lacking entry at the end fails as
    // well.
    EXPECT_EQ(Table(), expected) << c.steam << " " << c.headerFlags;
    int id = 0;
    EXPECT_EQ(Function_Find("external_define", &id), c.nativeCalls);
    // An ASSERT, because the next check uses the id that this lookup writes.
    ASSERT_TRUE(Function_Find("window_handle", &id));
    // Five event built-ins follow the 66 flex panel ones, then three native calls when allowed: 66
    // + 8 = 74 with them, 66 + 5 = 71 without.
    EXPECT_EQ(id, kFlexPanelCount + (c.nativeCalls ? 8 : 5));
  }
}

// Names registered by one routine share it.
TEST_F(MiscGroup, TwinNamesShareOneRoutine) {
  Function_Clear();
  MiscFunctions_Register();
  // Each row lists names that have to resolve to one routine. Their ids differ, since every name
  // has its own table entry.
  const std::vector<std::vector<const char*>> twins = {
      {"variable_instance_exists", "variable_struct_exists", "struct_exists"},
      {"variable_instance_get", "variable_struct_get", "struct_get"},
      {"variable_instance_set", "variable_struct_set", "struct_set"},
      {"variable_instance_get_names", "variable_struct_get_names", "struct_get_names"},
      {"variable_instance_names_count", "variable_struct_names_count", "struct_names_count"},
      {"variable_struct_remove", "struct_remove"},
  };
  for (const auto& group : twins) {
    BuiltinRoutine first = nullptr;
    for (const char* name : group) {
      int id = -1;
      ASSERT_TRUE(Function_Find(name, &id)) << name;
      const char* n = nullptr;
      BuiltinRoutine routine = nullptr;
      int argc = 0;
      Function_GetInfo(id, &n, &routine, &argc);
      // The first name of a row sets the routine that the others are held to, so its own
      // comparison holds trivially and the real checks begin with the second name.
      if (first == nullptr) first = routine;
      EXPECT_EQ(routine, first) << name;
    }
  }
}

}  // namespace bw::misc_group_register_test
