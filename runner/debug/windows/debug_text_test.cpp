// The debug-text font and its drawing: the glyph table against the image, the vertices a line
// gives, and a line drawn onto the frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runner/debug/overlay/debug_text.h"
#include "runner/graphics/debug_text_font.h"
#include "runner/debug/overlay/overlay_backend.h"
#include "tests/fixtures/runner/debug/windows/overlay_test_support.h"

namespace bw::debug_text_test {

using Graphics::TexturedVertex;

class DebugText : public overlay_test_support::OverlayDevice {
 protected:
  // The vertices the call adds to the batch.
  template <class F>
  static std::vector<TexturedVertex> Added(F draw) {
    Graphics::FlushBatch();
    draw();
    return device_test_support::PendingVertices<TexturedVertex>();
  }
};

// Every printable glyph has ink in its cell of the image and nothing outside its rows; the
// line height is the at sign's height + 2.
TEST(DebugTextFont, GlyphTableAgreesWithTheImage) {
  const DebugTextFont& font = Graphics_DebugTextFontGet();
  EXPECT_EQ(Debug_TextLineHeight(), 15);
  for (int code = 33; code < 127; ++code) {
    const DebugTextGlyph& g = font.glyphs[code];
    ASSERT_LE(g.x + g.width, kDebugTextImageWidth) << code;
    ASSERT_LE(g.y + g.height, kDebugTextImageHeight) << code;
    int ink = 0;
    for (int y = g.y; y < g.y + g.height; ++y)
      for (int x = g.x; x < g.x + g.width; ++x) ink += (font.pixels[y * kDebugTextImageWidth + x] >> 24) != 0;
    EXPECT_GT(ink, 0) << char(code);
  }
  const DebugTextGlyph& space = font.glyphs[' '];
  for (int y = space.y; y < space.y + space.height; ++y)
    for (int x = space.x; x < space.x + space.width; ++x) EXPECT_EQ(font.pixels[y * kDebugTextImageWidth + x] >> 24, 0u);
}

TEST(DebugTextFont, WidthSumsGlyphsUpToTheCount) {
  EXPECT_EQ(DebugText_Width("abc", 100), 21);
  EXPECT_EQ(DebugText_Width("abc", 2), 14);
  EXPECT_EQ(DebugText_Width("", 5), 0);
  EXPECT_EQ(DebugText_Width(nullptr, 5), 0);
}

// A tab after one character from x = 10 puts the next at 64; a code of 200 advances without
// drawing; spaces draw nothing either.
TEST_F(DebugText, TabsSpacesAndUndrawnCodes) {
  ASSERT_TRUE(Debug_BeginFrame());
  int32_t width = 0;
  std::vector<TexturedVertex> v = Added([&] { width = DebugText_Draw(10, 20, 1, 1, 0xffffffffu, "a\tb", 100); });
  ASSERT_EQ(v.size(), 12u);
  EXPECT_EQ(v[0].x, 10);
  EXPECT_EQ(v[0].y, 20);
  EXPECT_EQ(v[2].y, 20 + 13);
  EXPECT_EQ(v[6].x, 64);
  EXPECT_EQ(width, 64 + 7 - 10);
  const DebugTextGlyph& b = Graphics_DebugTextFontGet().glyphs['b'];
  EXPECT_FLOAT_EQ(v[6].u, b.x / 256.0f);
  EXPECT_FLOAT_EQ(v[8].v, (b.y + b.height) / 128.0f);
  EXPECT_FLOAT_EQ(v[6].z, 0.7f);

  v = Added([&] { width = DebugText_Draw(0, 0, 2, 1, 0xffffffffu, "\xC8 x", 100); });
  EXPECT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0].x, 2 * (Graphics_DebugTextFontGet().glyphs[200].width + Graphics_DebugTextFontGet().glyphs[' '].width));
  EXPECT_EQ(width, 2 * 21);
  Debug_EndFrame(false);
}

// The outlined text is cut to 2047 characters; a null format draws nothing.
TEST_F(DebugText, OutlinedTextIsCutToItsBuffer) {
  ASSERT_TRUE(Debug_BeginFrame());
  const std::string text(3000, 'x');
  EXPECT_EQ(DebugText_DrawOutlined(0, 0, 0xff000000u, 0xffffffffu, "%s", text.c_str()), 2047 * 7 + 2);
  EXPECT_TRUE(Added([] { EXPECT_EQ(DebugText_DrawOutlined(0, 0, 0, 0, nullptr), 0); }).empty());
  Debug_EndFrame(false);
}

// Text drawn in the 2-D pass lands on the frame where it was put, in its colour.
TEST_F(DebugText, DrawnTextReachesTheFrame) {
  ASSERT_TRUE(Debug_BeginFrame());
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  DebugOverlay_Begin2D();
  DebugText_Draw(40, 30, 4, 4, 0xff00ff00u, "#", 1);
  DebugOverlay_End2D();
  Graphics::FlushBatch();
  uint32_t* block = nullptr;
  int32_t format = 0;
  ASSERT_TRUE(Graphics_DeviceReadBackBuffer(40, 30, 7 * 4 + 4, 13 * 4, &block, &format));
  int inked = 0, beside = 0;
  for (int y = 0; y < 13 * 4; ++y)
    for (int x = 0; x < 7 * 4 + 4; ++x) {
      const uint32_t p = block[y * (7 * 4 + 4) + x];
      if (x < 7 * 4) inked += p == 0xff00ff00u;
      else beside += p != 0xff000000u;
    }
  std::free(block);
  Debug_EndFrame(false);
  EXPECT_GT(inked, 20);
  EXPECT_EQ(beside, 0);
}

}  // namespace bw::debug_text_test
