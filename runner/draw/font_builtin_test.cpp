/*
 * Holds the built-in default font to its record's values, to the pixels its texture puts on the
 * back buffer, and to a normal process end while the font still exists. The fixture opens a device
 * for each test, and the font with its texture is made by the first Draw_FontGetBuiltin after
 * that. The exit check stays outside the fixture and opens its own device in a child process.
 */
#include "runner/draw/font_builtin.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "runner/draw/fonts.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/textured_quads.h"

namespace bw::font_builtin_test {

namespace dts = device_test_support;

class BuiltinFont : public ::testing::Test {
 protected:
  // A fatal failure inside OpenDevice returns only from that helper; the wrapper ends SetUp as
  // well, and GoogleTest then skips the test body.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(dts::OpenDevice(32, 32)); }
  void TearDown() override {
    // The font goes before the device because it holds a texture made on it. Without the release,
    // the process-wide holder would hand the same font to the next test after its device was
    // closed.
    Draw_FontReleaseBuiltin();
    dts::CloseDevice();
  }
};

TEST_F(BuiltinFont, TheCompiledInRecordMakesAPageFontOfItsOwn) {
  const CFontBw* f = Draw_FontGetBuiltin();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Draw_FontGetBuiltin(), f) << "one instance";
  EXPECT_STREQ(f->GetFaceName(), "Roboto Mono");
  EXPECT_EQ(f->GetSize(), 11.0f);
  EXPECT_TRUE(f->GetBold());
  EXPECT_EQ(f->GetFirst(), 32);
  EXPECT_EQ(f->GetLast(), 127);
  EXPECT_EQ(f->charset, 1);
  // The record keeps this level plus one in the top byte of rangeWord, so a stored 3 reads back as
  // 2.
  EXPECT_EQ(f->antialias, 2);
  EXPECT_EQ(f->lineHeight, 21);
  EXPECT_EQ(f->quadPad, 0.5f);
  ASSERT_NE(f->pageEntry, nullptr);
  EXPECT_EQ(f->pageWidth, 256);
  EXPECT_EQ(f->pageHeight, 128);
  EXPECT_EQ(f->GetTexture(), f->pageEntry->textureIndex);
  // One glyph for each character from 32 to 127: 127 - 32 + 1 = 96.
  ASSERT_EQ(f->glyphs.size(), 96u);
  for (const FontGlyph& g : f->glyphs) EXPECT_EQ(g.shift, 9) << g.character;
  struct Row {
    uint16_t character;
    int16_t x, y, width, height, offset;
  };
  for (const Row& r : {Row{' ', 2, 2, 9, 20, 0}, Row{'A', 76, 2, 9, 17, 0}, Row{'g', 35, 2, 8, 20, 1}}) {
    const FontGlyph* g = f->GetGlyph(r.character);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->x, r.x) << r.character;
    EXPECT_EQ(g->y, r.y) << r.character;
    EXPECT_EQ(g->width, r.width) << r.character;
    EXPECT_EQ(g->height, r.height) << r.character;
    EXPECT_EQ(g->offset, r.offset) << r.character;
    // The record has no such field, so the glyph keeps its default.
    EXPECT_EQ(g->yOffset, 0);
  }
}

TEST_F(BuiltinFont, GlyphImagesAreOnTheTexture) {
  const CFontBw* f = Draw_FontGetBuiltin();
  // The images of H and the space drawn side by side, white on black.
  ASSERT_NO_FATAL_FAILURE(dts::BeginBlackFrame(32));
  const FontGlyph* h = f->GetGlyph('H');
  const FontGlyph* space = f->GetGlyph(' ');
  ASSERT_TRUE(GR_Texture_DrawPart(f->GetTexture(), h->x, h->y, h->width, h->height, 0, 0, 1, 1, 0,
                                       0xFFFFFF, 1));
  ASSERT_TRUE(GR_Texture_DrawPart(f->GetTexture(), space->x, space->y, space->width,
                                       space->height, 12, 0, 1, 1, 0, 0xFFFFFF, 1));
  // The two counts differ on purpose: lit takes only full white, while spaceLit takes whatever is
  // not opaque black, so even a faint edge pixel in the space's cell would fail the test.
  int lit = 0, spaceLit = 0;
  for (int32_t y = 0; y < 21; ++y) {
    for (int32_t x = 0; x < 10; ++x) lit += dts::BackBufferPixel(x, y) == 0xFFFFFFFFu;
    for (int32_t x = 12; x < 22; ++x) spaceLit += dts::BackBufferPixel(x, y) != 0xFF000000u;
  }
  EXPECT_GT(lit, 20) << "the two stems and the bar of H";
  EXPECT_EQ(spaceLit, 0);
}

// A process whose first texture is the built-in font's, made after the font's holder was first
// touched (a data load releases the font before anything is drawn), still ends cleanly: the font
// frees its page at exit whatever order the statics go in.
void FontMadeBeforeAnyOtherTextureThenExit() {
  // Touches the holder before a texture exists, which fixes the order in which the statics are
  // first used.
  Draw_FontReleaseBuiltin();
  dts::OpenDevice(32, 32);
  // _Exit runs no static destructors, so 2 and 3 tell a failed set-up apart from trouble during
  // exit.
  if (::testing::Test::HasFatalFailure()) std::_Exit(2);
  if (Draw_FontGetBuiltin() == nullptr) std::_Exit(3);
  // Unlike _Exit, this runs the exit handlers and static destructors, which is the part being
  // tested.
  std::exit(0);
}

TEST(BuiltinFontAtExit, AProcessEndsCleanlyWhenTheFontMadeItsFirstTexture) {
  // The threadsafe style starts the test binary anew for the child, so textures made by earlier
  // tests are not there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FontMadeBeforeAnyOtherTextureThenExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace bw::font_builtin_test
