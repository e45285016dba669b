/*
 * Registers the resource group into an emptied function table, then reads the table back by index
 * to pin names, argument counts and order. A local helper turns each table slot into a small
 * record, which the test compares with a list of expected landmarks. A second pass over all 192
 * slots looks for repeated names and for names belonging to another group, so entries between the
 * landmarks are covered too. The last part looks up the two spellings of one setter by name. The
 * table is global, so it is cleared at both ends of the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "runner/main/resource_builtins_register.h"
#include "runner/value/objects/function_registry.h"

namespace bw::resource_builtins_register_test {

struct Entry {
  std::string name;
  BuiltinRoutine routine = nullptr;
  // No expected count is -99, so a lookup that left this field unwritten could not pass as a
  // match.
  int argc = -99;
};
// Takes the zero-based table index, not the one-based position used in the expectations. A null
// name becomes an empty string, so comparing it fails cleanly.
Entry At(int index) {
  const char* name = nullptr;
  Entry e;
  Function_GetInfo(index, &name, &e.routine, &e.argc);
  e.name = name != nullptr ? name : "";
  return e;
}

// The group's names fix their built-in indexes, which scripts see; each run of one family is
// checked at both ends (positions are 1-based within the group).
TEST(ResourceBuiltinsRegister, NamesTheirOrderAndTheirCounts) {
  // The checks treat the table index as the position within the group, which holds only if the
  // group starts at index 0.
  Function_Clear();
  ResourceBuiltins_Register();
  ASSERT_EQ(g_builtinFunctions.count, 192);

  struct Expect {
    int position;
    const char* name;
    int argc;
  };
  const Expect expected[] = {
      {1, "sprite_exists", 1},          {13, "sprite_collision_mask", 9},
      {15, "sprite_set_cache_size_ext", 3}, {16, "font_set_cache_size", 2},
      {17, "sprite_get_tpe", 2},        {42, "sprite_nineslice_create", 0},
      {43, "texture_is_ready", 1},      {51, "texturegroup_load", -1},
      {54, "texturegroup_set_mode", -1}, {55, "texture_debug_messages", 1},
      {56, "font_exists", 1},           {71, "font_delete", 1},
      {72, "script_exists", 1},         {74, "script_execute", -1},
      {75, "script_execute_ext", -1},   {76, "path_exists", 1},
      {107, "path_shift", 3},           {108, "timeline_exists", 1},
      {114, "timeline_moment_add_script", 3}, {116, "timeline_max_moment", 1},
      {117, "object_exists", 1},        {126, "object_is_ancestor", 2},
      {131, "object_set_mask", 2},      {132, "room_exists", 1},
      {134, "room_get_info", 1},        {149, "room_set_camera", 3},
      {150, "asset_get_index", 1},      {152, "asset_get_ids", 1},
      {153, "animcurve_get", 1},        {156, "animcurve_channel_evaluate", 2},
      {157, "sequence_create", 0},      {160, "sequence_exists", 1},
      {161, "animcurve_create", 0},     {165, "animcurve_point_new", 0},
      {166, "sequence_keyframe_new", 1}, {170, "sequence_instance_override_object", 3},
      {171, "fx_create", 1},            {177, "fx_set_parameter", -1},
      {184, "layer_fx_is_enabled", 1},  {185, "tag_get_asset_ids", 2},
      {186, "tag_get_assets", 1},       {187, "asset_get_tags", 1},
      {192, "asset_clear_tags", 1},
  };
  for (const Expect& x : expected) {
    const Entry e = At(x.position - 1);
    EXPECT_EQ(e.name, x.name) << "position " << x.position;
    EXPECT_EQ(e.argc, x.argc) << x.name;
    EXPECT_NE(e.routine, nullptr) << x.name;
  }

  std::set<std::string> names;
  for (int i = 0; i < 192; ++i) {
    const Entry e = At(i);
    EXPECT_TRUE(names.insert(e.name).second) << "duplicate " << e.name;
    // rfind with a start of 0 can match only at the front, so a result of 0 means the name begins
    // with the prefix.
    EXPECT_NE(e.name.rfind("tileset_", 0), 0u) << "the layer group registers " << e.name;
  }

  int color = -1, colour = -1;
  ASSERT_TRUE(Function_Find("room_set_background_color", &color));
  ASSERT_TRUE(Function_Find("room_set_background_colour", &colour));
  EXPECT_EQ(colour, color + 1);
  EXPECT_EQ(At(color).routine, At(colour).routine);
  EXPECT_EQ(At(color).argc, 3);
  EXPECT_EQ(At(colour).argc, 3);
  Function_Clear();
}

}  // namespace bw::resource_builtins_register_test
