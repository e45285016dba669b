// Glyphs from the system font through FreeType: every character of a declared range has ink in
// its frame, a space none, and bytes that are no font are refused with a reason.

#include <gtest/gtest.h>

#include <string>

#include "tools/datawin/font_raster.h"

namespace bw::datawin {
namespace {

int Ink(const CBitmap32& p) {
  int n = 0;
  for (uint32_t c : p.pixels) n += (c >> 24) != 0;
  return n;
}

TEST(FontRaster, EveryPrintableCharacterHasAGlyphWithInkAtTheSpriteFontSizes) {
  std::string error;
  FontRaster* font = GlyphFontRaster(&error);
  ASSERT_NE(font, nullptr) << error;
  // (The 4 x 6 frames of the small fonts are drawn from the pixel font, sprite_font_glyph.h.)
  for (const auto& [w, h] : {std::pair{7, 11}, std::pair{8, 12}}) {
    for (char32_t c = 33; c < 127; ++c) {
      EXPECT_TRUE(font->HasGlyph(c)) << char(c);
      const CBitmap32 g = font->GlyphFrame(w, h, c, 0xFFFFFFFFu);
      ASSERT_EQ(g.width, w);
      ASSERT_EQ(g.height, h);
      EXPECT_GT(Ink(g), 0) << char(c) << " at " << w << "x" << h;
    }
    EXPECT_EQ(Ink(font->GlyphFrame(w, h, U' ', 0xFFFFFFFFu)), 0);
  }
  // Different letters are different pictures.
  EXPECT_NE(font->GlyphFrame(7, 11, U'A', ~0u).pixels, font->GlyphFrame(7, 11, U'B', ~0u).pixels);
}

TEST(FontRaster, PanelTextIsWrittenAndMeasured) {
  std::string error;
  FontRaster* font = PanelFontRaster(&error);
  ASSERT_NE(font, nullptr) << error;
  CBitmap32 p(80, 16);
  const int width = font->DrawText(p, 2, 2, "GAME OVER", 10, 0xFFFFFFFFu);
  EXPECT_EQ(width, font->TextWidth("GAME OVER", 10));
  EXPECT_GT(width, 30);
  EXPECT_GT(Ink(p), 40);
}

TEST(FontRaster, BytesThatAreNoFontAreRefused) {
  for (const std::string& bytes : {std::string(), std::string("not a font at all"), std::string(64, '\0')}) {
    FontRaster font;
    std::string error;
    EXPECT_FALSE(font.Load(std::vector<uint8_t>(bytes.begin(), bytes.end()), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(font.HasGlyph(U'A'));
    EXPECT_EQ(Ink(font.GlyphFrame(4, 6, U'A', ~0u)), 0);
  }
}

}  // namespace
}  // namespace bw::datawin
