// Text drawn with sprite fonts, read back as pixels: glyph frames 7 by 8 pixels, each glyph
// advancing 7, lines 8 high.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "runner/graphics/colour_corners.h"
#include "runner/draw/fonts.h"
#include "runner/base/draw_state.h"
#include "runner/draw/string_list.h"
#include "runner/draw/text_block.h"
#include "runner/draw/text_builtins.h"
#include "runner/draw/text_draw.h"
#include "runner/draw/text_layout_element.h"
#include "runner/draw/text_line_cache.h"
#include "runner/draw/text_state.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/sprite/sprite_draw_test_support.h"
#include "runner/value/objects/function_registry.h"

namespace bw::text_draw_test {

using sprite_draw_test::kBlue;
using sprite_draw_test::kGreen;
using sprite_draw_test::kRed;
using sprite_draw_test::kWhite;
using testing_io::Num;
using testing_io::Str;

constexpr uint32_t kBlack = 0;
constexpr uint32_t R = 0x0000ffu, G = 0x00ff00u, B = 0xff0000u, W = 0xffffffu;

class TextDraw : public sprite_draw_test::SpriteDrawTest {
 protected:
  void SetUp() override {
    SpriteDrawTest::SetUp();
    Draw_FontsClear();
    Text_ResetState();
    // A red, B green, C blue, U+25AF white.
    const CSprite* colours = StripSprite(7, 8, 0, 0, {kRed, kGreen, kBlue, kWhite});
    boxed_ = Font_AddSpriteExt(colours->index, "ABC\xE2\x96\xAF", false, 0);
    plain_ = Font_AddSpriteExt(colours->index, "ABC", false, 0);
    const CSprite* white = StripSprite(7, 8, 0, 0, {kWhite, kWhite});
    white_ = Font_AddSpriteExt(white->index, "AB", false, 0);
    Text_SetFont(boxed_);
    Draw_TextBuiltinsRegister();
  }
  void TearDown() override {
    Text_ResetState();
    Draw_FontsClear();
    SpriteDrawTest::TearDown();
  }
  static void Call(const char* name, std::vector<RValue> args) {
    int id = -1;
    ASSERT_TRUE(Function_Find(name, &id)) << name;
    const char* n = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
    Function_GetInfo(id, &n, &routine, &argc);
    testing_io::Invoke(routine, std::move(args));
  }
  // Channels of a pixel, 0xBBGGRR.
  static int Red(uint32_t p) { return int(p & 0xff); }
  static int Blue(uint32_t p) { return int((p >> 16) & 0xff); }

  int32_t boxed_ = -1, plain_ = -1, white_ = -1;
};

TEST_F(TextDraw, MissingCharactersDrawTheBoxOrNothingAndSpacesOnlyAdvance) {
  Call("draw_text", {Num(10), Num(10), Str("A\xE2\x98\x83" "B C")});
  EXPECT_EQ(Pixel(13, 13), R);
  EXPECT_EQ(Pixel(20, 13), W);  // the snowman drawn as the box
  EXPECT_EQ(Pixel(27, 13), G);
  EXPECT_EQ(Pixel(34, 13), kBlack);  // the space
  EXPECT_EQ(Pixel(41, 13), B);
  EXPECT_EQ(Pixel(13, 9), kBlack);
  EXPECT_EQ(Pixel(13, 18), kBlack);
  Discard();
  // Without a box glyph the character is skipped: no frame and no advance.
  Text_SetFont(plain_);
  Call("draw_text", {Num(10), Num(30), Str("A\xE2\x98\x83" "B")});
  EXPECT_EQ(Pixel(13, 33), R);
  EXPECT_EQ(Pixel(20, 33), G);
  EXPECT_EQ(Pixel(27, 33), kBlack);
}

TEST_F(TextDraw, EmptyTextsDrawNothing) {
  Call("draw_text", {Num(10), Num(10), Str("")});
  Call("draw_text", {Num(10), Num(10), Str("\n\n")});
  Call("draw_text_ext_colour",
       {Num(10), Num(10), Str(" "), Num(-1), Num(-1), Num(R), Num(R), Num(R), Num(R), Num(1)});
  EXPECT_TRUE(Pending().empty());
}

TEST_F(TextDraw, LinesBreakAtNewlinesAndTheWidthLimit) {
  // "AB" fits 20 pixels, the space crosses the limit: "CA" goes on a line 12 lower.
  Call("draw_text_ext", {Num(10), Num(10), Str("AB CA"), Num(12), Num(20)});
  EXPECT_EQ(Pixel(13, 13), R);
  EXPECT_EQ(Pixel(20, 13), G);
  EXPECT_EQ(Pixel(27, 13), kBlack);
  EXPECT_EQ(Pixel(13, 25), B);
  EXPECT_EQ(Pixel(20, 25), R);
  // An explicit line break steps by the line height.
  Call("draw_text", {Num(40), Num(40), Str("A\r\nB")});
  EXPECT_EQ(Pixel(43, 43), R);
  EXPECT_EQ(Pixel(43, 51), G);
  EXPECT_EQ(Pixel(43, 56), kBlack);
}

TEST_F(TextDraw, AlignmentsPlaceLinesAroundTheAnchor) {
  // A centred line 7 wide starts 3 pixels left of x.
  Call("draw_set_halign", {Num(1)});
  Call("draw_text", {Num(32), Num(2), Str("A")});
  EXPECT_EQ(Pixel(28, 4), kBlack);
  EXPECT_EQ(Pixel(29, 4), R);
  EXPECT_EQ(Pixel(35, 4), R);
  EXPECT_EQ(Pixel(36, 4), kBlack);
  Call("draw_set_halign", {Num(2)});
  Call("draw_text", {Num(50), Num(12), Str("AB")});
  EXPECT_EQ(Pixel(35, 14), kBlack);
  EXPECT_EQ(Pixel(36, 14), R);
  EXPECT_EQ(Pixel(49, 14), G);
  EXPECT_EQ(Pixel(50, 14), kBlack);
  Discard();
  Call("draw_set_halign", {Num(0)});
  // Bottom: up by the line height and one separation for the second line.
  Call("draw_set_valign", {Num(2)});
  Call("draw_text", {Num(10), Num(40), Str("A\nB")});
  EXPECT_EQ(Pixel(12, 23), kBlack);
  EXPECT_EQ(Pixel(12, 24), R);
  EXPECT_EQ(Pixel(12, 39), G);
  EXPECT_EQ(Pixel(12, 40), kBlack);
  // Middle: up by half the line height (one line).
  Call("draw_set_valign", {Num(1)});
  Call("draw_text", {Num(30), Num(40), Str("C")});
  EXPECT_EQ(Pixel(32, 35), kBlack);
  EXPECT_EQ(Pixel(32, 36), B);
  EXPECT_EQ(Pixel(32, 43), B);
  EXPECT_EQ(Pixel(32, 44), kBlack);
}

TEST_F(TextDraw, MiddleAlignmentOfTheTwoFormsCountsLinesDifferently) {
  // Three lines with separation 20: the plain form moves up by L/2 + 20 = 24, the gradient
  // form by 3 × 20 / 2 = 30.
  Call("draw_set_valign", {Num(1)});
  Call("draw_text_ext", {Num(10), Num(40), Str("A\nB\nC"), Num(20), Num(-1)});
  EXPECT_EQ(Pixel(12, 15), kBlack);
  EXPECT_EQ(Pixel(12, 16), R);
  Discard();
  Call("draw_text_ext_colour", {Num(10), Num(40), Str("A\nB\nC"), Num(20), Num(-1), Num(W),
                                Num(W), Num(W), Num(W), Num(1)});
  EXPECT_EQ(Pixel(12, 9), kBlack);
  EXPECT_EQ(Pixel(12, 10), R);
  EXPECT_EQ(Pixel(12, 30), G);
}

TEST_F(TextDraw, ScaledAndRotatedText) {
  Call("draw_text_transformed", {Num(10), Num(2), Str("AB"), Num(2), Num(1), Num(0)});
  EXPECT_EQ(Pixel(23, 4), R);
  EXPECT_EQ(Pixel(24, 4), G);
  EXPECT_EQ(Pixel(37, 4), G);
  EXPECT_EQ(Pixel(38, 4), kBlack);
  Discard();
  // At 90 degrees the text runs up the screen and the next line is to the right.
  Call("draw_text_transformed", {Num(10), Num(60), Str("AB\nC"), Num(1), Num(1), Num(90)});
  EXPECT_EQ(Pixel(13, 56), R);
  EXPECT_EQ(Pixel(13, 49), G);
  EXPECT_EQ(Pixel(13, 44), kBlack);
  EXPECT_EQ(Pixel(21, 56), B);
  Discard();
  // Right-aligned, the line starts its width below the anchor and ends at it.
  Call("draw_set_halign", {Num(2)});
  Call("draw_text_transformed", {Num(10), Num(40), Str("AB"), Num(1), Num(1), Num(90)});
  EXPECT_EQ(Pixel(13, 56), kBlack);
  EXPECT_EQ(Pixel(13, 50), R);
  EXPECT_EQ(Pixel(13, 43), G);
  EXPECT_EQ(Pixel(13, 38), kBlack);
}

// The bounding box of the lit pixels (red above half) of the screen: left, top, right, bottom;
// all -1 when none is lit.
std::vector<int32_t> LitBox() {
  Graphics::FlushBatch();
  uint32_t* block = nullptr;
  int32_t format = 0;
  std::vector<int32_t> box{-1, -1, -1, -1};
  if (!Graphics_DeviceReadBackBuffer(0, 0, sprite_draw_test::kScreen, sprite_draw_test::kScreen, &block,
                             &format))
    return box;
  for (int32_t y = 0; y < sprite_draw_test::kScreen; ++y) {
    for (int32_t x = 0; x < sprite_draw_test::kScreen; ++x) {
      if ((block[y * sprite_draw_test::kScreen + x] & 0xff) <= 128) continue;
      if (box[0] < 0 || x < box[0]) box[0] = x;
      if (box[1] < 0 || y < box[1]) box[1] = y;
      box[2] = std::max(box[2], x);
      box[3] = std::max(box[3], y);
    }
  }
  std::free(block);
  return box;
}

TEST_F(TextDraw, RunTimeFontGlyphsAreQuadsFromTheGlyphCache) {
  const int32_t font = Font_Add("DejaVuSans.ttf", 16, false, false, 32, 127);
  ASSERT_GE(font, 0);
  Text_SetFont(font);
  CFontBw* f = Font_Get(font);
  const int32_t advance = f->GetCharAdvance('I');
  ASSERT_GT(advance, 0);
  Call("draw_text", {Num(10), Num(10), Str("I")});
  const std::vector<int32_t> one = LitBox();
  ASSERT_GE(one[0], 10);
  EXPECT_LT(one[2], 10 + advance);
  EXPECT_GE(one[1], 10);
  EXPECT_LT(one[3], 10 + f->lineHeight);
  EXPECT_GT(one[3] - one[1], 6);  // a tall bar, not a dot
  Discard();
  // The second glyph sits one advance further on, on the same rows.
  Call("draw_text", {Num(10), Num(10), Str("II")});
  const std::vector<int32_t> two = LitBox();
  EXPECT_EQ(two[0], one[0]);
  EXPECT_EQ(two[2], one[2] + advance);
  EXPECT_EQ(two[1], one[1]);
  EXPECT_EQ(two[3], one[3]);
  Discard();
  // Centred, the line starts half its width to the left; spaces draw nothing.
  Call("draw_set_halign", {Num(1)});
  Call("draw_text", {Num(30), Num(10), Str("  ")});
  EXPECT_EQ(LitBox()[0], -1);
  Call("draw_text", {Num(30), Num(10), Str("I")});
  EXPECT_EQ(LitBox()[0], one[0] + 20 - advance / 2);
}

// With the corner-tag switch on, each glyph quad's corners carry their tags like any textured
// quad's.
TEST_F(TextDraw, GlyphQuadCornersCarryTheirTagsWhenSwitchedOn) {
  const int32_t font = Font_Add("DejaVuSans.ttf", 16, false, false, 32, 127);
  ASSERT_GE(font, 0);
  Text_SetFont(font);
  Draw_SetColour(0xFFFFFFFFu);
  Graphics_DrawSetCornerTags(true);
  Call("draw_text", {Num(10), Num(10), Str("I")});
  Graphics_DrawSetCornerTags(false);
  const auto v = device_test_support::PendingVertices<Graphics::TexturedVertex>();
  ASSERT_EQ(v.size(), 6u);
  const uint32_t tags[6] = {0xFFFEFFFEu, 0xFFFEFFFFu, 0xFFFFFFFEu, 0xFFFFFFFEu, 0xFFFFFFFFu,
                            0xFFFEFFFEu};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(v[i].colour, tags[i]) << i;
  Discard();
}

TEST_F(TextDraw, RunTimeFontLinesAreKerned) {
  const int32_t font = Font_Add("DejaVuSans.ttf", 16, false, false, 32, 127);
  ASSERT_GE(font, 0);
  Text_SetFont(font);
  CFontBw* f = Font_Get(font);
  const FontKerningPair* pair = f->FindKerning('A', f->GetGlyph('V', true));
  ASSERT_NE(pair, nullptr) << "DejaVu Sans kerns A before V";
  ASSERT_NE(pair->amount, 0);
  const int32_t vAt = 2 + f->GetCharAdvance('A') + pair->amount;
  Call("draw_text", {Num(vAt), Num(10), Str("V")});
  const std::vector<int32_t> alone = LitBox();
  Discard();
  Call("draw_text", {Num(2), Num(10), Str("AV")});
  EXPECT_EQ(LitBox()[2], alone[2]);
}

TEST_F(TextDraw, RunTimeFontGlyphsInEveryForm) {
  const int32_t font = Font_Add("DejaVuSans.ttf", 16, false, false, 32, 127);
  ASSERT_GE(font, 0);
  Text_SetFont(font);
  const int32_t advance = Font_Get(font)->GetCharAdvance('I');
  Call("draw_text", {Num(10), Num(10), Str("I")});
  const std::vector<int32_t> plain = LitBox();
  ASSERT_GE(plain[0], 10);
  const int32_t barW = plain[2] - plain[0] + 1, barH = plain[3] - plain[1] + 1;
  Discard();
  // Twice as wide, same rows.
  Call("draw_text_transformed", {Num(10), Num(10), Str("I"), Num(2), Num(1), Num(0)});
  const std::vector<int32_t> wide = LitBox();
  EXPECT_NEAR(wide[2] - wide[0] + 1, 2 * barW, 2);
  EXPECT_EQ(wide[1], plain[1]);
  EXPECT_EQ(wide[3], plain[3]);
  Discard();
  // Turned a quarter, the bar lies along x, above the anchor's row.
  Call("draw_text_transformed", {Num(10), Num(50), Str("I"), Num(1), Num(1), Num(90)});
  const std::vector<int32_t> turned = LitBox();
  EXPECT_NEAR(turned[2] - turned[0] + 1, barH, 2);
  EXPECT_NEAR(turned[3] - turned[1] + 1, barW, 2);
  EXPECT_LE(turned[3], 50);
  Discard();
  // The gradient forms draw the same glyph in place, here red and then under rotation.
  Call("draw_text_colour", {Num(10), Num(10), Str("I"), Num(R), Num(R), Num(R), Num(R), Num(1)});
  EXPECT_EQ(LitBox(), plain);
  Discard();
  Call("draw_text_transformed_colour", {Num(10), Num(50), Str("I"), Num(1), Num(1), Num(90),
                                        Num(R), Num(R), Num(R), Num(R), Num(1)});
  const std::vector<int32_t> turnedColour = LitBox();
  EXPECT_NEAR(turnedColour[0], turned[0], 1);
  EXPECT_NEAR(turnedColour[3], turned[3], 1);
  Discard();
  // A laid-out element: the character spacing moves the second glyph on.
  TStringList list;
  float widest = 0, total = 0;
  Text_LayoutElement("II", &list, 100, 100, 0, false, 5, 0, 0, &widest, &total);
  Text_DrawLayout(10, 10, &list, 5, nullptr, false);
  const std::vector<int32_t> spaced = LitBox();
  EXPECT_EQ(spaced[0], plain[0]);
  EXPECT_EQ(spaced[2], plain[2] + advance + 5);
}

// The whole screen as 0xAABBGGRR words, row by row, once the batch is drawn.
std::vector<uint32_t> Screen() {
  Graphics::FlushBatch();
  uint32_t* block = nullptr;
  int32_t format = 0;
  const size_t n = size_t(sprite_draw_test::kScreen) * sprite_draw_test::kScreen;
  if (!Graphics_DeviceReadBackBuffer(0, 0, sprite_draw_test::kScreen, sprite_draw_test::kScreen, &block,
                             &format))
    return {};
  std::vector<uint32_t> out(block, block + n);
  std::free(block);
  return out;
}

// Draws under a world matrix that scales by `scale` and then moves by (dx, dy).
void UnderWorld(float dx, float dy, float scale, const std::function<void()>& draw) {
  Matrix4 m;
  Graphics_MatrixIdentity(&m);
  m.m[0] = m.m[5] = scale;
  m.m[12] = dx, m.m[13] = dy;
  Graphics::SetMatrix(kMatrixWorld, &m);
  draw();
  Graphics_MatrixIdentity(&m);
  Graphics::SetMatrix(kMatrixWorld, &m);
}

// Run-time glyph quads cover only each glyph's ink (widened by a pixel) where the transparent
// rest of the image could not show. Unscaled on whole pixels, only the ink itself is covered. The pixels must be those of the whole image's quad: a
// stencil test that always passes keeps whole quads and changes no colour, so it is the
// reference.
TEST_F(TextDraw, RunTimeGlyphQuadsNarrowedToTheirInkDrawTheSamePixels) {
  const int32_t font = Font_Add("DejaVuSans.ttf", 16, false, false, 32, 127);
  ASSERT_GE(font, 0);
  Text_SetFont(font);
  TStringList list;
  float widest = 0, total = 0;
  Text_LayoutElement("gT,^_", &list, 100, 100, 0, false, 3, 0, 0, &widest, &total);
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const std::vector<Case> cases = {
      {"draw_text", [] { Call("draw_text", {Num(1), Num(2), Str("Ag%j_\nQy^'|")}); }},
      {"draw_text off the pixel grid",
       [] { Call("draw_text", {Num(3.3), Num(1.6), Str("W@g{}\n~&k,")}); }},
      {"draw_text on pixel edges", [] { Call("draw_text", {Num(0.5), Num(2.5), Str("Hxg|\n$)")}); }},
      {"draw_text_transformed", [] {
         Call("draw_text_transformed",
              {Num(0.5), Num(1), Str("bq;\nM%"), Num(2), Num(0.5), Num(0)});
       }},
      // Other scales keep whole quads.
      {"draw_text_transformed, scale 1.5", [] {
         Call("draw_text_transformed",
              {Num(0.5), Num(1), Str("bq;\nM%"), Num(1.5), Num(1.5), Num(0)});
       }},
      {"laid out", [&list] { Text_DrawLayout(2, 40, &list, 3, nullptr, false); }},
      // Whole drawing coordinates that are not whole pixels keep the pixel around the ink.
      {"draw_text under a world moved half a pixel",
       [] { UnderWorld(0.5f, 0.5f, 1, [] { Call("draw_text", {Num(1), Num(2), Str("Ag%j_\nQy^'|")}); }); }},
      {"draw_text under a world scaled 2",
       [] { UnderWorld(0, 0, 2, [] { Call("draw_text", {Num(1), Num(2), Str("Ag%j")}); }); }},
  };
  for (const bool linear : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (linear ? ", bilinear" : ", nearest"));
      GR_SetTextureInterpolation(linear);
      Draw_SetColour(0xFF40C0FFu);
      Graphics_RenderStates().SetRenderState(kRsStencilEnable, 1);
      c.draw();
      const std::vector<uint32_t> whole = Screen();
      Discard();
      Graphics_RenderStates().SetRenderState(kRsStencilEnable, 0);
      c.draw();
      const std::vector<uint32_t> inked = Screen();
      Discard();
      ASSERT_EQ(whole.size(), size_t(sprite_draw_test::kScreen) * sprite_draw_test::kScreen);
      EXPECT_GT(std::count_if(whole.begin(), whole.end(), [](uint32_t p) { return (p & 0xffffff) != 0; }),
                50);
      for (size_t i = 0; i < whole.size(); ++i) {
        ASSERT_EQ(inked[i], whole[i]) << "pixel " << i % sprite_draw_test::kScreen << ", "
                                      << i / sprite_draw_test::kScreen;
      }
    }
  }
  // On whole pixels the quad is the box of the pixels the glyph colours.
  Graphics_RenderStates().SetRenderState(kRsStencilEnable, 0);
  Call("draw_text", {Num(10), Num(10), Str("&")});
  const std::vector<Graphics::TexturedVertex> quad = Pending();
  const std::vector<uint32_t> inked = Screen();
  ASSERT_EQ(quad.size(), 6u);
  int32_t left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  for (size_t i = 0; i < inked.size(); ++i) {
    if ((inked[i] & 0xffffff) == 0) continue;
    const int32_t x = int32_t(i % sprite_draw_test::kScreen), y = int32_t(i / sprite_draw_test::kScreen);
    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  }
  EXPECT_EQ(quad[0].x, float(left));
  EXPECT_EQ(quad[0].y, float(top));
  EXPECT_EQ(quad[2].x, float(right + 1));
  EXPECT_EQ(quad[2].y, float(bottom + 1));
  Discard();
  // The narrowed quad does start below the line's top: "a" has no ink in its upper rows.
  Call("draw_text", {Num(10), Num(10), Str("a")});
  const std::vector<Graphics::TexturedVertex> v = Pending();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_GT(v[0].y, 10.0f + 4.0f);
  Discard();
}

// Run-time glyphs drawn unscaled on whole pixels sample their texels directly while the
// interpolating filter is on, with the pixels that filter gives; anywhere else (off the pixel
// grid, scaled) the filter in use samples them. Every printable character is drawn each way.
TEST_F(TextDraw, RunTimeGlyphsOnWholePixelsSampleTheirTexelsDirectlyWithTheSamePixels) {
  const int32_t font = Font_Add("DejaVuSans.ttf", 16, false, false, 32, 127);
  ASSERT_GE(font, 0);
  Text_SetFont(font);
  struct Case {
    const char* name;
    float x, y, worldDx, worldScale, fontScale;
    bool direct;
  };
  const Case cases[] = {
      {"whole pixels", 1, 2, 0, 1, 1, true},
      {"whole pixels under a world moved a ten-thousandth", 1, 2, 0.0001f, 1, 1, true},
      {"off the pixel grid", 3.3f, 1.6f, 0, 1, 1, false},
      {"on pixel edges", 0.5f, 2.5f, 0, 1, 1, false},
      {"under a world moved half a pixel", 1, 2, 0.5f, 1, 1, false},
      {"under a world scaled 2", 1, 2, 0, 2, 1, false},
      {"font scale 2", 1, 2, 0, 1, 2, false},
  };
  GR_SetTextureInterpolation(true);
  Draw_SetColour(0xFF40C0FFu);
  for (const Case& c : cases) {
    for (int32_t first = 33; first < 127; first += 12) {
      std::string text;
      for (int32_t k = first; k < std::min(first + 12, 127); ++k) {
        if (k > first && (k - first) % 4 == 0) text += '\n';
        text += char(k);
      }
      SCOPED_TRACE(std::string(c.name) + ": " + text);
      Font_Get(font)->scaleX = Font_Get(font)->scaleY = c.fontScale;
      // The world stays until the pixels are read: setting it sends the batch.
      auto world = [](float dx, float scale) {
        Matrix4 m;
        Graphics_MatrixIdentity(&m);
        m.m[0] = m.m[5] = scale;
        m.m[12] = m.m[13] = dx;
        Graphics::SetMatrix(kMatrixWorld, &m);
      };
      Draw_FontDirectTexelSampling() = false;
      world(c.worldDx, c.worldScale);
      Call("draw_text", {Num(c.x), Num(c.y), Str(text.c_str())});
      const std::vector<uint32_t> filtered = Screen();
      Discard();
      Draw_FontDirectTexelSampling() = true;
      Graphics::FlushBatch();
      Call("draw_text", {Num(c.x), Num(c.y), Str(text.c_str())});
      // The glyphs wait in the batch under the filters the stage had when they were added.
      EXPECT_EQ(Graphics_RenderStates().GetAppliedSamplerState(0, kSsMagFilter), c.direct ? 0 : 1);
      EXPECT_TRUE(GR_IsTextureInterpolating());
      const std::vector<uint32_t> got = Screen();
      Discard();
      world(0, 1);
      EXPECT_GT(std::count_if(got.begin(), got.end(), [](uint32_t p) { return (p & 0xffffff) != 0; }), 30);
      for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i], filtered[i]) << "pixel " << i % sprite_draw_test::kScreen << ", "
                                       << i / sprite_draw_test::kScreen;
      }
    }
  }
  Font_Get(font)->scaleX = Font_Get(font)->scaleY = 1;
}

// Where transparent pixels do reach the target (blending off), the whole image is drawn: the
// rows above a lower-case letter take the text colour.
TEST_F(TextDraw, RunTimeGlyphsDrawTheirWholeImageWhenBlendingIsOff) {
  const int32_t font = Font_Add("DejaVuSans.ttf", 16, false, false, 32, 127);
  ASSERT_GE(font, 0);
  Text_SetFont(font);
  Graphics_RenderStates().SetRenderState(kRsBlendEnable, 0);
  Call("draw_text", {Num(10), Num(10), Str("a")});
  const std::vector<Graphics::TexturedVertex> v = Pending();
  ASSERT_EQ(v.size(), 6u);
  const int32_t column = int32_t((v[0].x + v[1].x) / 2);
  EXPECT_EQ(Pixel(column, 10), W);
  Graphics_RenderStates().SetRenderState(kRsBlendEnable, 1);
}

TEST_F(TextDraw, TheFontsScaleWidensGlyphsAndAdvancesFromTheSameStart) {
  Font_Get(boxed_)->scaleX = 2.0f;
  Call("draw_text", {Num(10), Num(10), Str("AB")});
  EXPECT_EQ(Pixel(9, 12), kBlack);
  EXPECT_EQ(Pixel(10, 12), R);
  EXPECT_EQ(Pixel(23, 12), R);
  EXPECT_EQ(Pixel(24, 12), G);
  EXPECT_EQ(Pixel(37, 12), G);
  EXPECT_EQ(Pixel(38, 12), kBlack);
  EXPECT_EQ(Pixel(12, 18), kBlack);  // height unscaled
}

TEST_F(TextDraw, GradientsRunAcrossTheWholeLineAndDownEachLine) {
  Text_SetFont(white_);
  // Red on the left to blue on the right, over the 14 pixels of "AB".
  Call("draw_text_colour", {Num(10), Num(2), Str("AB"), Num(R), Num(B), Num(B), Num(R), Num(1)});
  const uint32_t left = Pixel(10, 5), middle = Pixel(17, 5), right = Pixel(23, 5);
  EXPECT_GT(Red(left), 220);
  EXPECT_LT(Blue(left), 35);
  EXPECT_NEAR(Red(middle), 128, 24);
  EXPECT_NEAR(Blue(middle), 128, 24);
  EXPECT_LT(Red(right), 35);
  EXPECT_GT(Blue(right), 220);
  // Red at the top to green at the bottom of each line, here scaled and through the
  // transformed form.
  Call("draw_text_transformed_colour", {Num(10), Num(20), Str("A"), Num(1), Num(2), Num(0),
                                        Num(R), Num(R), Num(G), Num(G), Num(1)});
  EXPECT_GT(Red(Pixel(12, 20)), 220);
  EXPECT_GT(int((Pixel(12, 35) >> 8) & 0xff), 220);
  EXPECT_EQ(Pixel(12, 36), kBlack);
}

TEST_F(TextDraw, PlainTextTakesTheDrawColour) {
  Text_SetFont(white_);
  Draw_SetColour(0xFF00FF00u);
  Call("draw_text", {Num(10), Num(10), Str("A")});
  EXPECT_EQ(Pixel(12, 12), G);
}

TEST_F(TextDraw, LaidOutElementsDrawWithCharacterSpacing) {
  TStringList list;
  float widest = 0, total = 0;
  Text_LayoutElement("AB C", &list, 100, 100, 0, true, 2, 0, 0, &widest, &total);
  Text_DrawLayout(10, 10, &list, 2, nullptr, false);
  EXPECT_EQ(Pixel(12, 12), R);
  EXPECT_EQ(Pixel(17, 12), kBlack);  // the 2-pixel gap after A
  EXPECT_EQ(Pixel(21, 12), G);
  EXPECT_EQ(Pixel(39, 12), B);
  Discard();
  // Text tracks place their lines on the baseline: one line height lower for a sprite font.
  Text_DrawLayout(10, 30, &list, 2, nullptr, true);
  EXPECT_EQ(Pixel(12, 37), kBlack);
  EXPECT_EQ(Pixel(12, 38), R);
  EXPECT_EQ(Pixel(12, 45), R);
}

// Every form that draws run-time glyph quads: a line's quads are written into room the line takes
// from the vertex batch, and a glyph first rendered into the cache part-way through the line
// (which may draw what the batch holds) must find the room given back. A fresh font renders each
// glyph as the line reaches it; the same line drawn again, every glyph cached, is the reference.
struct RunTimeForm {
  const char* name;
  std::function<void(const char* text)> draw;
};
std::vector<RunTimeForm> RunTimeForms() {
  return {
      {"draw_text", [](const char* t) { Text_Draw(2, 4, t, -1, -1); }},
      {"draw_text_transformed upright", [](const char* t) { Text_DrawTransformed(2, 4, t, -1, -1, 1, 1, 0); }},
      {"draw_text_transformed turned",
       [](const char* t) { Text_DrawTransformed(4, 60, t, -1, -1, 1, 1, 30); }},
      {"laid-out element",
       [](const char* t) {
         TStringList list;
         float widest = 0, total = 0;
         Text_LayoutElement(t, &list, 1000, 1000, 0, false, 1, 0, 0, &widest, &total);
         Text_DrawLayout(2, 4, &list, 1, nullptr, false);
       }},
  };
}

TEST_F(TextDraw, RunTimeGlyphsRenderedPartWayThroughALineDrawAsOnceCached) {
  for (const RunTimeForm& form : RunTimeForms()) {
    SCOPED_TRACE(form.name);
    const int32_t font = Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127);
    ASSERT_GE(font, 0);
    Text_SetFont(font);
    Discard();
    form.draw("Wq&Wq%g@");
    const std::vector<uint32_t> first = Screen();
    ASSERT_FALSE(first.empty());
    Discard();
    form.draw("Wq&Wq%g@");
    const std::vector<uint32_t> cached = Screen();
    EXPECT_EQ(first, cached);
    EXPECT_GT(std::count_if(cached.begin(), cached.end(), [](uint32_t p) { return (p & 0xffu) > 0x80u; }), 0);
    Discard();
    Text_SetFont(-1);
    Font_Delete(font);
  }
}

// The room a line takes is given back at its end: the batch holds one quad per glyph with ink,
// none for spaces, for lines longer than any one request of room too (a line drawn again would
// otherwise be its picture's one quad).
TEST_F(TextDraw, ALineLeavesOneQuadPerInkedGlyphInTheBatch) {
  Draw_TextLineCacheAllowed() = false;
  const int32_t font = Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127);
  ASSERT_GE(font, 0);
  Text_SetFont(font);
  for (const RunTimeForm& form : RunTimeForms()) {
    for (const int32_t pairs : {1, 3, 400}) {
      SCOPED_TRACE(std::string(form.name) + ", " + std::to_string(pairs) + " pairs");
      std::string line;
      for (int32_t i = 0; i < pairs; ++i) line += "I ";
      form.draw(line.c_str());  // every glyph is in the cache from here on
      Graphics::FlushBatch();
      form.draw(line.c_str());
      int32_t pending = 0;
      Graphics_VertexBatchPending(&pending);
      EXPECT_EQ(pending, 6 * pairs);
      Discard();
    }
  }
  Text_SetFont(-1);
  Font_Delete(font);
  Draw_TextLineCacheAllowed() = true;
}

// A wrapped block more than 2 pixels taller than its frame is clipped to the frame plus one
// pixel; 2 pixels taller is drawn whole. The clip is gone afterwards.
TEST_F(TextDraw, WrappedBlocksOverflowingTheirFrameAreClipped) {
  struct Case {
    int32_t frameHeight;
    uint32_t lastRows;
  };
  for (const Case& c : {Case{14, W}, Case{13, kBlack}}) {
    SCOPED_TRACE(c.frameHeight);
    Discard();
    Text_DrawBlock("A\nA", white_, 0xFFFFFF, 1, 7, c.frameHeight, 0, true, 0, 0, 0, nullptr,
                       false);
    EXPECT_EQ(Pixel(3, 12), W);
    EXPECT_EQ(Pixel(3, 15), c.lastRows);
    EXPECT_EQ(Draw_TextClipDepth(), 0);
    EXPECT_EQ(Text_GetFont(), boxed_);  // the font in use is put back
    Text_Draw(20, 8, "A", -1, -1);  // later drawing is not clipped
    EXPECT_EQ(Pixel(23, 15), R);
  }
}

}  // namespace bw::text_draw_test
