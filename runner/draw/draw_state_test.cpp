// The draw state and its built-ins: colour and alpha, circle precision, the switches and
// levels, and the registration of the drawing families.

#include "runner/base/draw_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runner/graphics/colour_corners.h"
#include "runner/draw/draw_state_builtins.h"
#include "runner/draw/graphics_builtins_register.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/base/frame_timing.h"
#include "runner/sprite/vector_antialiasing.h"
#include "runner/value/objects/function_registry.h"

namespace bw::draw_state_test {

using testing_io::Call;
using testing_io::Num;

// The top byte of the colour word holds alpha and the low 24 bits hold the colour. The draw state
// outlives a single test, so alpha is set to 1 first to give a known top byte.
TEST(DrawState, ColourKeepsTwentyFourBitsUnderTheAlphaByte) {
  Draw_SetAlpha(1);
  // The 0x7A in the top byte is dropped: 0x123456 is stored and 0xFF comes from the alpha of 1.
  Call(F_draw_set_colour, {Num(static_cast<double>(0x7A123456))});
  EXPECT_EQ(Draw_GetColour(), 0xFF123456u);
  EXPECT_EQ(Call(F_draw_get_colour, {}).real(), 0x123456);
  // Alpha is truncated to a byte: 0.5 * 255 = 127.5 becomes 127, or 0x7F. The getter reads that
  // byte back, so it answers 127/255 (about 0.498) and not 0.5.
  Call(F_draw_set_alpha, {Num(0.5)});
  EXPECT_EQ(Draw_GetColour(), 0x7F123456u) << "the alpha byte replaces the top byte";
  EXPECT_FLOAT_EQ(static_cast<float>(Call(F_draw_get_alpha, {}).real()), 127.0f / 255.0f);
  Call(F_draw_set_colour, {Num(0xFF)});
  EXPECT_EQ(Draw_GetColour(), 0x7F0000FFu) << "a new colour keeps the alpha";
  struct Case {
    double alpha;
    uint32_t byte;
  };
  // Out-of-range alphas clamp to 0 or 255 and NaN counts as 0. 0.999 * 255 = 254.7 shows
  // truncation, since rounding would give 255.
  for (const Case& c : {Case{2, 255}, Case{-0.2, 0}, Case{1, 255}, Case{0.999, 254}, Case{NAN, 0}}) {
    Call(F_draw_set_alpha, {Num(c.alpha)});
    EXPECT_EQ(Base_DrawGetAlphaByte(), c.byte) << c.alpha;
  }
  Draw_SetAlpha(1);
}

TEST(DrawState, DefaultColourIsWhatAGameStartsAndEndsWith) {
  Draw_SetAlpha(0.5f);
  // The default replaces the whole colour word, so its FF shows at once although alpha was set to
  // 0.5. The 0x7F from that alpha is not lost: it is back in the word once the default has been
  // applied below.
  Base_DrawSetDefaultColour(0xFF00FF00u);
  EXPECT_EQ(Draw_GetColour(), 0xFF00FF00u) << "the options set the draw colour as well";
  Draw_SetColour(0x0000FF);
  Base_DrawApplyDefaultColour();
  EXPECT_EQ(Draw_GetColour(), 0x7F00FF00u) << "preparing a game keeps the alpha byte";
  // Resetting differs from applying in that alpha goes back to opaque too, so 0x7F becomes 0xFF.
  Base_DrawResetColourAndAlpha();
  EXPECT_EQ(Draw_GetColour(), 0xFF00FF00u);
  // Later tests share the default colour, so opaque white is put back.
  Base_DrawSetDefaultColour(0xFFFFFFFFu);
}

TEST(DrawState, CirclePrecisionIsAMultipleOfFourWithinFourToSixtyFour) {
  struct Case {
    double asked;
    int32_t precision;
  };
  // Values inside the range round down to a multiple of four, as 30 to 28 and 63 to 60. Those
  // outside take the nearest bound, so 2 and -5 give 4.
  for (const Case& c : {Case{2, 4}, Case{30, 28}, Case{63, 60}, Case{64, 64}, Case{1000, 64}, Case{-5, 4}}) {
    Call(F_draw_set_circle_precision, {Num(c.asked)});
    EXPECT_EQ(Call(F_draw_get_circle_precision, {}).real(), c.precision) << c.asked;
    const int32_t n = c.precision;
    // Index n is read, so the tables need n + 1 entries. As n is a multiple of four, n / 4 lands
    // exactly on the quarter turn: entry 7 for a precision of 28.
    EXPECT_NEAR(Base_DrawCircleCos()[n], 1.0f, 1e-5) << "the last entry closes the circle";
    EXPECT_NEAR(Base_DrawCircleSin()[n], 0.0f, 1e-5);
    EXPECT_NEAR(Base_DrawCircleCos()[n / 4], 0.0f, 1e-5) << "a quarter turn";
    EXPECT_NEAR(Base_DrawCircleSin()[n / 4], 1.0f, 1e-5);
  }
  Draw_InitCircleTables();
  EXPECT_EQ(Draw_GetCirclePrecision(), 24);
}

TEST(DrawState, SwitchesAndLevelsReachTheirRenderers) {
  Call(F_draw_enable_drawevent, {Num(0)});
  EXPECT_FALSE(Base_FrameTiming().drawEventsEnabled);
  Call(F_draw_enable_drawevent, {Num(1)});
  EXPECT_TRUE(Base_FrameTiming().drawEventsEnabled);
  Call(F_draw_enable_svg_aa, {Num(1)});
  Call(F_draw_enable_swf_aa, {Num(0.4)});
  EXPECT_TRUE(Sprite_VectorAntiAliasing().shapeOn);
  EXPECT_FALSE(Sprite_VectorAntiAliasing().timelineOn) << "0.4 is not above 0.5";
  struct Case {
    double asked, stored;
  };
  // Levels clamp to 0 through 1. 0.25 has an exact binary form, so it can be compared for equality
  // after the round trip.
  for (const Case& c : {Case{-3, 0}, Case{7, 1}, Case{0.25, 0.25}}) {
    Call(F_draw_set_svg_aa_level, {Num(c.asked)});
    Call(F_draw_set_swf_aa_level, {Num(c.asked)});
    EXPECT_EQ(Call(F_draw_get_svg_aa_level, {}).real(), c.stored) << c.asked;
    EXPECT_EQ(Call(F_draw_get_swf_aa_level, {}).real(), c.stored) << c.asked;
  }
  Sprite_VectorAntiAliasing() = VectorAntiAliasing{};
  // The setter's result is -1 and not the new state, which has to be read through the getter.
  EXPECT_EQ(Call(F_draw_enable_skeleton_blendmodes, {Num(1)}).real(), -1);
  EXPECT_EQ(Call(F_draw_get_enable_skeleton_blendmodes, {}).real(), 1);
  Call(F_draw_enable_skeleton_blendmodes, {Num(0)});
  EXPECT_EQ(Call(F_draw_get_enable_skeleton_blendmodes, {}).real(), 0);
  Call(F_shader_enable_corner_id, {Num(1)});
  EXPECT_TRUE(Graphics_DrawCornerTags());
  Call(F_shader_enable_corner_id, {Num(0)});
  EXPECT_FALSE(Graphics_DrawCornerTags());
  // The kind is checked as well as the value, because a plain number 0 would satisfy the value
  // check alone.
  const auto keyboard = Call(F_is_keyboard_used_debug_overlay, {Num(3)});
  EXPECT_EQ(keyboard.value.Kind(), KIND_BOOL);
  EXPECT_EQ(keyboard.real(), 0) << "the overlay is not open";
  EXPECT_EQ(Call(F_is_mouse_over_debug_overlay, {}).value.Kind(), KIND_BOOL);
}

TEST(DrawBuiltinRegistration, ColourNamesHaveColorTwinsWithTheSameRoutineAndCount) {
  Draw_GraphicsBuiltinsRegister();
  struct Case {
    const char* colour;
    const char* color;
    int argc;
  };
  // Rows that repeat one name check only the registered argument count, as the routine comparison
  // is then trivially true.
  const Case cases[] = {
      {"draw_set_colour", "draw_set_color", 1},       {"draw_get_colour", "draw_get_color", 0},
      {"make_colour_rgb", "make_color_rgb", 3},       {"merge_colour", "merge_color", 3},
      {"colour_get_value", "color_get_value", 1},     {"draw_rectangle_colour", "draw_rectangle_color", 9},
      {"draw_roundrect_colour_ext", "draw_roundrect_color_ext", 7},
      {"draw_healthbar", "draw_healthbar", 11},       {"draw_vertex_texture_colour", "draw_vertex_texture_color", 6},
      {"draw_roundrect_ext", "draw_roundrect_ext", 5},  // the routine reads 7
      {"draw_clear_ext", "draw_clear_ext", -1},       {"is_mouse_over_debug_overlay", "is_mouse_over_debug_overlay", -1},
  };
  for (const Case& c : cases) {
    int a = -1, b = -1;
    ASSERT_TRUE(Function_Find(c.colour, &a)) << c.colour;
    ASSERT_TRUE(Function_Find(c.color, &b)) << c.color;
    BuiltinRoutine ra = nullptr, rb = nullptr;
    // The counts start at -2, which no row expects, so a count left unfilled fails even in the
    // rows that expect -1.
    int na = -2, nb = -2;
    const char* name = nullptr;
    Function_GetInfo(a, &name, &ra, &na);
    Function_GetInfo(b, &name, &rb, &nb);
    EXPECT_EQ(ra, rb) << c.colour;
    EXPECT_EQ(na, c.argc) << c.colour;
    EXPECT_EQ(nb, c.argc) << c.color;
  }
}

}  // namespace bw::draw_state_test
