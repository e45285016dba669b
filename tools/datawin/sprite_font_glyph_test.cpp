// Sprite-font frames: which font draws a frame of a given size, the frames neither font can
// draw, and the pixel font's table as drawing reads it.

#include "tools/datawin/sprite_font_glyph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tools/datawin/font_raster.h"
#include "tools/datawin/pixel_font.h"

namespace bw::datawin {
namespace {

// Compares each frame pixel by pixel with what the expected font draws on its own, so a frame of
// the right size from the wrong font still fails.
TEST(SpriteFontGlyph, SmallFramesTakeThePixelFontAndLargerOnesTheFaceAtALegibleSize) {
  std::string error;
  FontRaster* face = GlyphFontRaster(&error);
  ASSERT_NE(face, nullptr) << error;
  struct Case {
    int32_t w, h;
    bool pixelFont;
  };
  for (const Case& k : {Case{4, 6, true}, Case{4, 8, true}, Case{7, 11, false}, Case{8, 12, false}}) {
    if (!k.pixelFont) {
      EXPECT_GE(face->FrameSize(k.w, k.h), kSmallestRasterisedGlyphSize) << k.w << "x" << k.h;
    }
    // The space has no entry in the pixel font's table, yet its small frame has to succeed.
    for (char32_t c : {U'M', U'W', U'x', U'8', U' '}) {
      CBitmap32 got, want;
      ASSERT_TRUE(SpriteFontGlyph(k.w, k.h, c, &got, &error)) << error;
      if (k.pixelFont) {
        ASSERT_TRUE(PixelGlyphFrame(k.w, k.h, c, 0xFFFFFFFFu, &want));
      } else {
        want = face->GlyphFrame(k.w, k.h, c, 0xFFFFFFFFu);
      }
      EXPECT_EQ(got.width, k.w);
      EXPECT_EQ(got.height, k.h);
      EXPECT_EQ(got.pixels, want.pixels) << k.w << "x" << k.h << " " << char(c);
    }
  }
}

TEST(SpriteFontGlyph, FramesNeitherFontCanDrawAreErrors) {
  struct Case {
    int32_t w, h;
    char32_t c;
    const char* says;
  };
  // The first two miss the 4x6 minimum by one column and by one row. At 1x1 even a space is
  // refused for its size, while 4x6 has the room and fails on the character, which gives the other
  // message.
  for (const Case& k : {Case{3, 6, U'A', "too small"}, Case{4, 5, U'A', "too small"}, Case{1, 1, U' ', "too small"},
                        Case{4, 6, U'\u00E9', "no glyph for U+00E9"}}) {
    CBitmap32 out;
    std::string error;
    EXPECT_FALSE(SpriteFontGlyph(k.w, k.h, k.c, &out, &error)) << k.w << "x" << k.h;
    EXPECT_NE(error.find(k.says), std::string::npos) << error;
  }
}

TEST(PixelFont, EveryPrintableCharacterHasAGlyphOfItsOwnInsideTheCell) {
  std::map<std::vector<std::string>, char> owner;
  for (char c = 33; c < 127; ++c) {
    const PixelGlyph* g = PixelFontGlyph(char32_t(c));
    ASSERT_NE(g, nullptr) << c;
    EXPECT_EQ(g->c, c);
    // The first row sets the width the others are held to; a glyph may be narrower than the cell,
    // down to three columns.
    const size_t width = std::strlen(g->rows[0]);
    EXPECT_GE(width, 3u) << c;
    EXPECT_LE(width, size_t(kPixelGlyphColumns)) << c;
    std::vector<std::string> rows;
    for (const char* row : g->rows) {
      EXPECT_EQ(std::strlen(row), width) << c << ": every row is the glyph's width";
      EXPECT_EQ(std::strspn(row, ".#"), std::strlen(row)) << c;
      rows.emplace_back(row);
    }
    // The rows are the key: for two characters drawn alike emplace keeps the first, and the
    // message can name it.
    const auto [other, fresh] = owner.emplace(rows, c);
    EXPECT_TRUE(fresh) << c << " looks like " << other->second;
  }
  EXPECT_EQ(PixelFontGlyph(U' '), nullptr);
  EXPECT_EQ(PixelFontGlyph(U'\u00E9'), nullptr);
}

}  // namespace
}  // namespace bw::datawin
