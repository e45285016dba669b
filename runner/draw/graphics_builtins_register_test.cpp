// The drawing family registrar: names and argument counts in the table's order, the "color" twin
// of every "colour" name, and a routine registered with fewer arguments than it reads.

#include "runner/draw/graphics_builtins_register.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runner/base/draw_state.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/function_registry.h"

namespace bw::code_test {
namespace graphics_register_cases {

// Registers the drawing family on top of the base fixture and reads the registry back in two ways:
// Find goes from a name to its entry, and All walks the ids upwards from 0. The tests compare
// those entries with tables written out by hand, and the last one calls a routine through its id.
class GraphicsRegistration : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    Draw_GraphicsBuiltinsRegister();
  }
  struct Entry {
    std::string name;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
  };
  static bool Find(const char* name, Entry* out) {
    int id = -1;
    // On an unknown name out is left untouched, so callers assert on the result before they read
    // the entry.
    if (!Function_Find(name, &id)) return false;
    const char* n = nullptr;
    Function_GetInfo(id, &n, &out->routine, &out->argc);
    // The name is copied into a string, so the entry does not depend on the registry's pointer.
    out->name = n;
    return true;
  }
  static std::vector<Entry> All() {
    // The walk has no count to go by and ends at the first id without a name, so it relies on ids
    // having no gaps. An entry's index in the result is therefore its id, which the family order
    // test uses.
    std::vector<Entry> out;
    for (int i = 0;; ++i) {
      Entry e;
      // Reset for each id, so a call that writes no name ends the loop instead of repeating the
      // previous one.
      const char* n = nullptr;
      Function_GetInfo(i, &n, &e.routine, &e.argc);
      if (n == nullptr) break;
      e.name = n;
      out.push_back(e);
    }
    return out;
  }
};

// Each family's run of names, consecutive and in order, with its counts.
TEST_F(GraphicsRegistration, SpriteAndTextureFamiliesInTheirOrder) {
  // Within a run the names must have consecutive ids in this order. Between runs only the order
  // counts, and other names may lie there.
  const std::vector<std::vector<std::pair<const char*, int>>> runs = {
      {{"draw_self", 0}, {"draw_sprite", 4}, {"draw_sprite_tiled", 4},
       {"draw_sprite_stretched", 6}, {"draw_sprite_stretched_ext", 8}, {"draw_sprite_part", 8},
       {"draw_sprite_tiled_ext", 8}, {"draw_sprite_ext", 9}, {"draw_sprite_pos", 11},
       {"draw_sprite_part_ext", 12}, {"draw_sprite_general", 16}},
      {{"sprite_get_info", 1}, {"sprite_get_uvs", 2}, {"sprite_get_texture", 2}},
      {{"texture_get_width", 1}, {"texture_get_height", 1}, {"texture_preload", 1},
       {"texture_global_scale", 1}, {"texture_get_uvs", 1}, {"texture_set_priority", 2}},
  };
  const std::vector<Entry> all = All();
  // Starting at -1 lets the first family begin at id 0.
  int previousEnd = -1;
  for (const auto& run : runs) {
    int first = -1;
    // This has to be an assertion that stops the test, because first is used as an index below.
    ASSERT_TRUE(Function_Find(run[0].first, &first)) << run[0].first;
    EXPECT_GT(first, previousEnd) << "families keep the registrar's order";
    for (size_t k = 0; k < run.size(); ++k) {
      // A run that reaches past the end of the registry makes at() throw instead of reading beyond
      // the vector.
      const Entry& e = all.at(size_t(first) + k);
      EXPECT_EQ(e.name, run[k].first);
      EXPECT_EQ(e.argc, run[k].second) << e.name;
      EXPECT_NE(e.routine, nullptr);
    }
    // The id of the run's last name: the 11 sprite names starting at id 100 would end at 110, so
    // the next family has to start at 111 or later.
    previousEnd = first + int(run.size()) - 1;
  }
}

// Every name of the drawing family is registered once with its table count (the display group
// registers display_set_windows_alternate_sync).
TEST_F(GraphicsRegistration, EveryNameWithItsCount) {
  // Keyed by argument count, with both spellings of a colour name listed. Only listed names are
  // checked, so a new built-in needs its place in the matching row.
  const std::vector<std::pair<int, std::vector<const char*>>> byCount = {
      {-1,
       {"draw_clear_ext", "surface_create", "surface_set_target", "is_mouse_over_debug_overlay",
        "is_keyboard_used_debug_overlay"}},
      {0,
       {"draw_get_color", "draw_get_colour", "draw_get_alpha", "draw_get_circle_precision",
        "draw_primitive_end", "draw_get_font", "draw_get_halign", "draw_get_valign",
        "draw_self", "surface_get_target", "surface_get_target_depth", "surface_reset_target",
        "surface_get_depth_disable", "draw_get_enable_skeleton_blendmodes",
        "draw_get_swf_aa_level", "draw_get_svg_aa_level"}},
      {1,
       {"draw_enable_drawevent", "screen_save", "draw_set_color", "draw_set_colour",
        "draw_set_alpha", "color_get_red", "colour_get_red", "color_get_green",
        "colour_get_green", "color_get_blue", "colour_get_blue", "color_get_hue",
        "colour_get_hue", "color_get_saturation", "colour_get_saturation", "color_get_value",
        "colour_get_value", "draw_clear", "draw_clear_depth", "draw_clear_stencil",
        "draw_set_circle_precision", "draw_primitive_begin", "font_get_info", "sprite_get_info",
        "font_get_texture", "font_get_sdf_enabled", "font_get_sdf_spread", "texture_get_width",
        "texture_get_height", "texture_preload", "texture_global_scale", "texture_get_uvs",
        "draw_set_font", "draw_set_halign", "draw_set_valign", "string_width", "string_height",
        "shader_enable_corner_id", "surface_format_is_supported", "surface_get_format",
        "surface_free", "surface_exists", "surface_get_width", "surface_get_height",
        "surface_get_texture", "surface_get_texture_depth", "surface_get_target_ext",
        "surface_depth_disable", "surface_has_depth", "draw_enable_skeleton_blendmodes",
        "draw_enable_swf_aa", "draw_set_swf_aa_level", "draw_enable_svg_aa",
        "draw_set_svg_aa_level"}},
      {2,
       {"draw_getpixel", "draw_getpixel_ext", "draw_clear_alpha", "draw_point",
        "draw_primitive_begin_texture", "draw_vertex", "sprite_get_uvs", "font_get_uvs",
        "font_cache_glyph", "sprite_get_texture", "font_enable_sdf", "font_sdf_spread",
        "font_enable_effects", "texture_set_priority", "surface_set_target_ext", "surface_save"}},
      {3,
       {"make_color_rgb", "make_colour_rgb", "make_color_hsv", "make_colour_hsv", "merge_color",
        "merge_colour", "draw_point_color", "draw_point_colour", "string_width_ext",
        "string_height_ext", "draw_text", "surface_create_ext", "surface_resize",
        "draw_surface", "draw_surface_tiled", "surface_getpixel", "surface_getpixel_ext"}},
      {4,
       {"draw_line", "draw_circle", "draw_path", "draw_vertex_color", "draw_vertex_colour",
        "draw_vertex_texture", "draw_sprite", "draw_sprite_tiled", "surface_copy"}},
      {5,
       {"screen_save_part", "draw_line_width", "draw_rectangle", "draw_roundrect",
        "draw_roundrect_ext", "draw_ellipse", "draw_arrow", "draw_button", "draw_text_ext",
        "draw_surface_stretched"}},
      {6,
       {"draw_line_color", "draw_line_colour", "draw_circle_color", "draw_circle_colour",
        "draw_vertex_texture_color", "draw_vertex_texture_colour", "draw_text_transformed",
        "draw_sprite_stretched", "surface_save_part"}},
      {7,
       {"draw_triangle", "draw_line_width_color", "draw_line_width_colour",
        "draw_roundrect_color", "draw_roundrect_colour", "draw_roundrect_color_ext",
        "draw_roundrect_colour_ext", "draw_ellipse_color", "draw_ellipse_colour",
        "draw_surface_stretched_ext", "draw_surface_part", "draw_surface_tiled_ext"}},
      {8,
       {"draw_text_ext_transformed", "draw_text_color", "draw_text_colour",
        "draw_sprite_stretched_ext", "draw_sprite_part", "draw_sprite_tiled_ext",
        "draw_surface_ext", "surface_copy_part"}},
      {9,
       {"draw_rectangle_color", "draw_rectangle_colour", "draw_sprite_ext"}},
      {10,
       {"draw_triangle_color", "draw_triangle_colour", "draw_text_ext_color",
        "draw_text_ext_colour"}},
      {11,
       {"draw_healthbar", "draw_text_transformed_color", "draw_text_transformed_colour",
        "draw_sprite_pos", "draw_surface_part_ext"}},
      {12,
       {"draw_sprite_part_ext"}},
      {13,
       {"draw_text_ext_transformed_color", "draw_text_ext_transformed_colour"}},
      {15,
       {"draw_surface_general"}},
      {16,
       {"draw_sprite_general"}},
  };
  for (const auto& [count, names] : byCount) {
    for (const char* name : names) {
      Entry e;
      // A missing name ends the test here, while a wrong count below is reported and the loop goes
      // on.
      ASSERT_TRUE(Find(name, &e)) << name;
      EXPECT_EQ(e.argc, count) << name;
    }
  }
}

// Every "colour" name has its "color" twin bound to the same routine with the same count, and
// no "color" name stands alone.
TEST_F(GraphicsRegistration, ColourNamesHaveTheirColorTwins) {
  // Counted so that the test cannot pass merely because the registry holds no such names.
  int colourNames = 0;
  // Both spellings are visited, so each pair is checked from either side and a lone "color" name
  // fails too.
  for (const Entry& e : All()) {
    std::string other = e.name;
    size_t at = other.find("colour");
    if (at != std::string::npos) {
      // Only the first occurrence is replaced, six letters by five: draw_line_width_colour becomes
      // draw_line_width_color.
      other.replace(at, 6, "color");
      ++colourNames;
    } else if ((at = other.find("color")) != std::string::npos) {
      other.replace(at, 5, "colour");
    } else {
      // Names with neither spelling need no twin.
      continue;
    }
    Entry twin;
    ASSERT_TRUE(Find(other.c_str(), &twin)) << e.name << " has no " << other;
    // Equal routine pointers mean that the two names share one implementation, not just the same
    // behaviour.
    EXPECT_EQ(twin.routine, e.routine) << e.name;
    EXPECT_EQ(twin.argc, e.argc) << e.name;
  }
  EXPECT_GT(colourNames, 0);
}

// draw_roundrect_ext is registered with 5 arguments but reads 7: the outline flag in the
// seventh makes the shape hollow.
TEST_F(GraphicsRegistration, SmallerCountsStillReadEveryArgument) {
  Entry e;
  ASSERT_TRUE(Find("draw_roundrect_ext", &e));
  // Pins the registered count, so that the call below, with 7 arguments, really goes beyond it.
  EXPECT_EQ(e.argc, 5);
  // A fatal failure inside a helper only returns from that helper; this wrapper stops the test as
  // well, before it draws without a device.
  ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(64, 64));
  ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(64));
  // The draw colour is black until a game is prepared: white shows on the black frame.
  Draw_SetAlpha(1);
  // White has all colour bits set, so any lit pixel differs from the black frame whatever the
  // channel order.
  Draw_SetColour(0xFFFFFF);
  RValue args[7];
  RValue* pointers[7];
  // The shape spans (10, 10) to (50, 50), which puts its centre at (30, 30). The final 1 is the
  // outline flag, at index 6 and so beyond the registered five.
  const double values[7] = {10, 10, 50, 50, 4, 4, 1};
  for (int i = 0; i < 7; ++i) {
    args[i].flags = 0;
    RValue_InitReal(&args[i], values[i]);
    // The call takes an array of pointers, so args has to outlive it.
    pointers[i] = &args[i];
  }
  int id = -1;
  ASSERT_TRUE(Function_Find("draw_roundrect_ext", &id));
  RValue result;
  result.flags = 0;
  Value_InitUndefined(&result);
  // The routine is called by id and is told of all 7 arguments, not the registered 5.
  Builtin_Call(nullptr, nullptr, result, 7, id, pointers);
  // A filled shape would be white at its centre. The mask drops the top byte, so only the colour
  // is compared.
  EXPECT_EQ(device_test_support::BackBufferPixel(30, 30) & 0xffffffu, 0u) << "drawn hollow";
  // The top edge runs along the boundary between rows 10 and 11; the rasteriser lights one.
  EXPECT_NE((device_test_support::BackBufferPixel(30, 10) | device_test_support::BackBufferPixel(30, 11)) & 0xffffffu, 0u)
      << "its outline";
  // Whatever is still batched is submitted and the frame is ended while the device is open.
  Graphics::FlushBatch();
  GR_EndFrame(false);
  device_test_support::CloseDevice();
}

}  // namespace graphics_register_cases
}  // namespace bw::code_test
