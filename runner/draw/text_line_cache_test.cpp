// Lines of run-time glyphs drawn again from their pictures on the line atlas, read back as
// pixels against the same lines drawn glyph by glyph (the cache switched off).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "runner/base/draw_state.h"
#include "runner/base/frame_timing.h"
#include "runner/draw/fonts.h"
#include "runner/draw/text_draw.h"
#include "runner/draw/text_line_cache.h"
#include "runner/draw/text_state.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "tests/fixtures/runner/sprite/sprite_draw_test_support.h"

namespace bw::text_line_cache_test {

using sprite_draw_test::kScreen;

class TextLineCache : public sprite_draw_test::SpriteDrawTest {
 protected:
  void SetUp() override {
    SpriteDrawTest::SetUp();
    Draw_FontsClear();
    Text_ResetState();
    Draw_TextLineCacheClear();
    font_ = Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127);
    ASSERT_GE(font_, 0);
    Text_SetFont(font_);
    Draw_SetColour(0xFFFFFFu);
    Draw_SetAlpha(1.0f);
  }
  void TearDown() override {
    Draw_TextLineCacheAllowed() = true;
    Text_ResetState();
    Draw_FontsClear();
    SpriteDrawTest::TearDown();
  }
  // The whole screen as 0xAABBGGRR words once the batch is drawn, and then the screen cleared to
  // `background` for what comes next.
  static std::vector<uint32_t> Take(uint32_t background) {
    Graphics::FlushBatch();
    uint32_t* block = nullptr;
    int32_t format = 0;
    std::vector<uint32_t> out;
    if (Graphics_DeviceReadBackBuffer(0, 0, kScreen, kScreen, &block, &format))
      out.assign(block, block + size_t(kScreen) * kScreen);
    std::free(block);
    Graphics::Clear(background, 1.0f, 0, 7);
    Graphics::FlushBatch();
    return out;
  }
  static int32_t PendingQuads() {
    int32_t vertices = 0;
    Graphics_VertexBatchPending(&vertices);
    return vertices / 6;
  }
  // The pixels the two pictures differ in (every channel, alpha too).
  static int32_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return 1 << 20;
    int32_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
  }
  static int32_t Lit(const std::vector<uint32_t>& s, uint32_t background) {
    int32_t n = 0;
    for (uint32_t p : s) n += (p & 0xffffff) != (background & 0xffffff) ? 1 : 0;
    return n;
  }
  // Draws the text glyph by glyph, then twice through the cache (the first still glyph by glyph,
  // the second from the picture made then): both draw the reference's pixels. The quads the
  // second draw leaves in the batch are returned.
  int32_t DrawThrice(const std::function<void()>& draw, uint32_t background) {
    Take(background);
    Draw_TextLineCacheAllowed() = false;
    draw();
    const std::vector<uint32_t> reference = Take(background);
    Draw_TextLineCacheAllowed() = true;
    EXPECT_GT(Lit(reference, background), 20);
    draw();
    EXPECT_EQ(Differing(Take(background), reference), 0) << "drawn once";
    draw();
    const int32_t quads = PendingQuads();
    EXPECT_EQ(Differing(Take(background), reference), 0) << "drawn from the picture";
    return quads;
  }
  static void NextFrame() { ++Base_FrameTiming().frameNumber; }

  int32_t font_ = -1;
};

// A line drawn again is its picture's quads with the pixels of the glyph quads, whatever the
// colour, alpha, alignment and blend: one quad, and one more for each glyph whose ink meets ink
// laid before it ("/" on "\\", "_" on "_"), which keeps the order each pixel takes
// the glyphs' texels in.
TEST_F(TextLineCache, ALineDrawnAgainIsItsPicturesQuadsWithTheGlyphsPixels) {
  struct Case {
    const char* name;
    const char* text;
    uint32_t colour;
    float alpha;
    int32_t halign, valign;
    bool additive;
    uint32_t background;
    int32_t quads;  // on the second draw through the cache
  };
  const Case cases[] = {
      {"white on black", "Wq&Wq%g@", 0xFFFFFF, 1, 0, 0, false, 0xff000000u, 1},
      {"coloured on grey", "Wq&Wq%g@", 0x40C0FF, 1, 0, 0, false, 0xff606060u, 1},
      {"half alpha", "Wq&Wq%g@", 0x40C0FF, 0.5f, 0, 0, false, 0xff606060u, 1},
      {"additive", "Wq&Wq%g@", 0x40C0FF, 0.75f, 0, 0, true, 0xff303030u, 1},
      {"three lines centred both ways", "ab\nWq&\n%g@", 0xFFFFFF, 1, 1, 1, false, 0xff000000u, 3},
      {"right and bottom aligned", "ab\nWq&", 0x40C0FF, 1, 2, 2, false, 0xff606060u, 2},
      {"ink on ink", "//\\\\//", 0x40C0FF, 1, 0, 0, false, 0xff606060u, 3},
      {"ink on ink at half alpha", "//\\\\//", 0x40C0FF, 0.5f, 0, 0, false, 0xff606060u, 3},
      {"ink on ink, additive", "//\\\\//", 0xFFFFFF, 0.75f, 0, 0, true, 0xff000000u, 3},
      {"each glyph on the one before", "_____", 0x40C0FF, 0.5f, 0, 0, false, 0xff606060u, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Draw_SetColour(c.colour);
    Draw_SetAlpha(c.alpha);
    Text_SetHAlign(c.halign);
    Text_SetVAlign(c.valign);
    if (c.additive) GR_SetBlendMode(1);
    const float x = c.halign == 0 ? 2.0f : c.halign == 1 ? 32.0f : 62.0f;
    const float y = c.valign == 0 ? 4.0f : c.valign == 1 ? 32.0f : 60.0f;
    EXPECT_EQ(DrawThrice([&] { Text_Draw(x, y, c.text, -1, -1); }, c.background), c.quads);
    GR_SetBlendMode(0);
    Draw_TextLineCacheClear();
  }
}

// Off the pixel grid (or scaled) a line keeps its glyph quads; the same line on the grid is
// pictured as before.
TEST_F(TextLineCache, LinesOffThePixelGridOrScaledKeepTheirGlyphs) {
  EXPECT_EQ(DrawThrice([] { Text_Draw(2.5f, 4.25f, "Wq&Wq%g@", -1, -1); }, 0xff000000u), 8);
  EXPECT_EQ(DrawThrice([] { Text_DrawTransformed(2, 4, "Wq&Wq%g@", -1, -1, 2, 1, 0); }, 0xff000000u), 8);
  EXPECT_EQ(Draw_TextLineCacheStats().pictures, 0);
  EXPECT_EQ(DrawThrice([] { Text_Draw(2, 4, "Wq&Wq%g@", -1, -1); }, 0xff000000u), 1);
}

// A line that changes is drawn by its glyphs the first time and pictured the second; the old
// picture stays for when it comes back.
TEST_F(TextLineCache, AChangedLineIsDrawnByItsGlyphsAndThenPictured) {
  EXPECT_EQ(DrawThrice([] { Text_Draw(2, 4, "Score 10", -1, -1); }, 0xff000000u), 1);
  NextFrame();
  EXPECT_EQ(DrawThrice([] { Text_Draw(2, 4, "Score 11", -1, -1); }, 0xff000000u), 1);
  EXPECT_EQ(Draw_TextLineCacheStats().pictures, 2);
  Text_Draw(2, 4, "Score 10", -1, -1);
  EXPECT_EQ(PendingQuads(), 1);
  Take(0xff000000u);
}

// Lines that never fill the atlas' largest size: past it, the pictures drawn least recently
// before this frame make room, and the atlas and the count of pictures stay bounded however many
// lines come. A line whose picture went is drawn by its glyphs again, pictured again on its
// next draw, with the same pixels each time.
TEST_F(TextLineCache, AFullAtlasMakesRoomFromTheLeastRecentlyDrawnAndStaysBounded) {
  Draw_TextLineCacheAllowed() = false;
  const std::string first = "The first of many lines, long enough to fill a shelf of the atlas quickly: 0";
  Text_Draw(1, 2, first.c_str(), -1, -1);
  const std::vector<uint32_t> reference = Take(0xff000000u);
  Draw_TextLineCacheAllowed() = true;
  const int64_t evictions = Draw_TextLineCacheStats().evictions;
  int32_t most = 0;
  for (int32_t i = 0; i < 600; ++i) {
    NextFrame();
    const std::string line = "The " + std::to_string(i) + " of many lines, long enough to fill a shelf of the atlas quickly";
    Text_Draw(1, 2, (i == 0 ? first : line).c_str(), -1, -1);
    Text_Draw(1, 2, (i == 0 ? first : line).c_str(), -1, -1);
    Take(0xff000000u);
    const TextLineCacheStats s = Draw_TextLineCacheStats();
    most = std::max(most, s.pictures);
    ASSERT_LE(s.atlasHeight, s.atlasMaxHeight);
  }
  const TextLineCacheStats s = Draw_TextLineCacheStats();
  EXPECT_EQ(s.atlasHeight, s.atlasMaxHeight);
  EXPECT_GT(s.evictions - evictions, 300);
  // Each line is several hundred pixels wide: a few to a shelf of some fifteen rows.
  EXPECT_LT(most, 4 * s.atlasMaxHeight / 12);
  EXPECT_LT(s.pending, 10);
  NextFrame();
  Text_Draw(1, 2, first.c_str(), -1, -1);
  EXPECT_GT(PendingQuads(), 20);
  EXPECT_EQ(Take(0xff000000u), reference);
  Text_Draw(1, 2, first.c_str(), -1, -1);
  EXPECT_EQ(PendingQuads(), 1);
  EXPECT_EQ(Take(0xff000000u), reference);
}

// Pictures drawn in this frame may still wait in the batch: they are never taken to make room,
// and a line that finds none is drawn by its glyphs.
TEST_F(TextLineCache, PicturesOfThisFrameAreNeverTakenForRoom) {
  const int64_t evictions = Draw_TextLineCacheStats().evictions;
  int32_t byGlyphs = 0;
  for (int32_t i = 0; i < 400; ++i) {
    const std::string line = "Line " + std::to_string(i) + " of a single frame, wide enough to take a shelf";
    Text_Draw(1, 2, line.c_str(), -1, -1);
    Graphics::FlushBatch();
    Text_Draw(1, 2, line.c_str(), -1, -1);
    byGlyphs += PendingQuads() > 1 ? 1 : 0;
    Take(0xff000000u);
  }
  EXPECT_EQ(Draw_TextLineCacheStats().evictions, evictions);
  EXPECT_GT(byGlyphs, 0);
}

// A font's pictures go with it: a font made in its place draws its own glyphs.
TEST_F(TextLineCache, AFontsPicturesGoWhenItIsDeleted) {
  EXPECT_EQ(DrawThrice([] { Text_Draw(2, 4, "Wq&Wq%g@", -1, -1); }, 0xff000000u), 1);
  EXPECT_EQ(Draw_TextLineCacheStats().pictures, 1);
  Text_SetFont(-1);
  Font_Delete(font_);
  EXPECT_EQ(Draw_TextLineCacheStats().pictures, 0);
  font_ = Font_Add("DejaVuSans.ttf", 16, true, false, 32, 127);
  ASSERT_GE(font_, 0);
  Text_SetFont(font_);
  EXPECT_EQ(DrawThrice([] { Text_Draw(2, 4, "Wq&Wq%g@", -1, -1); }, 0xff000000u), 1);
}

// A device made again (its textures let go, as when the context is lost or the window remade)
// finds the atlas' pixels where it left them: the next draw uploads them again.
TEST_F(TextLineCache, AnAtlasTheDeviceLetGoOfIsMadeAgainFromItsPixels) {
  Draw_TextLineCacheAllowed() = false;
  Text_Draw(2, 4, "Wq&Wq%g@", -1, -1);
  const std::vector<uint32_t> reference = Take(0xff000000u);
  Draw_TextLineCacheAllowed() = true;
  Text_Draw(2, 4, "Wq&Wq%g@", -1, -1);
  Text_Draw(2, 4, "Wq&Wq%g@", -1, -1);
  Take(0xff000000u);
  GR_Texture_FlushAll(true);
  ASSERT_NE(Draw_TextLineCacheAtlas(), nullptr);
  EXPECT_EQ(Draw_TextLineCacheAtlas()->resources, nullptr);
  // The glyph texture was let go too: until a draw has made it again its sampling is not known,
  // so the first draw may be the glyphs'.
  Text_Draw(2, 4, "Wq&Wq%g@", -1, -1);
  EXPECT_EQ(Differing(Take(0xff000000u), reference), 0);
  Text_Draw(2, 4, "Wq&Wq%g@", -1, -1);
  EXPECT_EQ(PendingQuads(), 1);
  EXPECT_EQ(Differing(Take(0xff000000u), reference), 0);
  EXPECT_NE(Draw_TextLineCacheAtlas()->resources, nullptr);
}

// A line wider than the atlas is drawn by its glyphs every time, and is not laid out again for a
// picture the atlas cannot take.
TEST_F(TextLineCache, ALineWiderThanTheAtlasKeepsItsGlyphs) {
  std::string wide;
  for (int32_t i = 0; i < 40; ++i) wide += "WWWWWWW ";
  const int32_t glyphs = 40 * 7;
  for (int32_t draw = 0; draw < 6; ++draw) {
    Text_Draw(2, 4, wide.c_str(), -1, -1);
    EXPECT_EQ(PendingQuads(), glyphs) << "draw " << draw;
    Take(0xff000000u);
    // Remembered as refused from the second draw on (the first makes the glyph texture, so may
    // not be counted), rather than seen afresh every other draw.
    if (draw >= 2) {
      EXPECT_EQ(Draw_TextLineCacheStats().pending, 1) << "draw " << draw;
    }
  }
  EXPECT_EQ(Draw_TextLineCacheStats().pictures, 0);
}

}  // namespace bw::text_line_cache_test

