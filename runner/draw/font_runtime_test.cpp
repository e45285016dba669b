/*
 * Loads a real font at run time and follows its glyphs from bare measurements into the cache
 * texture. GetGlyph with true renders a glyph and fills in its position; without it the record is
 * only read, and -1 marks a glyph that is not cached. The tests look at the texture's CPU copy,
 * the cache's cells and slots, and the count of batch flushes. Page size and antialiasing are
 * globals that a test sets before it adds its font, and TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runner/draw/font_freetype.h"
#include "runner/draw/fonts.h"
#include "runner/draw/glyph_cache.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/textured_quads.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw::font_runtime_test {

namespace dts = device_test_support;

// Filled by the console hook, which is a plain function pointer and so can only reach a global.
std::string g_console;

// Run-time fonts from the DejaVu Sans file of the system fonts, found by its plain name.
class RuntimeFont : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(dts::OpenDevice(64, 64));
    Font_Init();
    g_console.clear();
    savedConsole_ = Value_RuntimeHooks().mainConsoleWrite;
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { g_console += text; };
    // Some tests shrink the page to 16 or 128 pixels; the old size is kept for TearDown.
    savedPageSize_ = g_gameVars.fontTexturePageSize;
  }
  // Runs even when a test stops at a failed ASSERT, so the changed globals never leak into the
  // next test. The fonts are cleared while the device is still open.
  void TearDown() override {
    Draw_FontsClear();
    Font_AntiAliasDefault = true;
    g_gameVars.fontTexturePageSize = savedPageSize_;
    Value_RuntimeHooks().mainConsoleWrite = savedConsole_;
    dts::CloseDevice();
  }
  // A failed load is recorded here but null is still returned, so a test has to assert the pointer
  // before using it.
  CFontBw* Add(float size, int32_t last = 127) {
    CFontBw* f = Font_Get(Font_Add("DejaVuSans", size, false, false, 32, last));
    EXPECT_NE(f, nullptr) << g_console;
    return f;
  }
  // The alpha of the cache texture's CPU copy at (x, y).
  static int Alpha(const CFontBw* f, int32_t x, int32_t y) {
    const GPUTexture* t = GR_Texture_GetEntry(f->textureIndex)->texture;
    // Four bytes a pixel with alpha last: on a texture 256 wide, (10, 2) is byte (2 * 256 + 10) *
    // 4 + 3 = 2091.
    return t->pixelBlock[(static_cast<size_t>(y) * t->width + x) * 4 + 3];
  }
  // Alpha counts over a glyph's cell: how many pixels are fully covered, partly covered, empty.
  struct Cover {
    int full = 0, partial = 0, empty = 0;
  };
  // The glyph must be cached. At position -1 the loops would start reading before the pixel block.
  static Cover CellCover(const CFontBw* f, const FontGlyph* g) {
    Cover c;
    for (int32_t y = g->y; y < g->y + g->height; ++y) {
      for (int32_t x = g->x; x < g->x + g->width; ++x) {
        const int a = Alpha(f, x, y);
        (a == 255 ? c.full : a == 0 ? c.empty : c.partial)++;
      }
    }
    return c;
  }

  void (*savedConsole_)(const char*) = nullptr;
  int32_t savedPageSize_ = 1024;
};

TEST_F(RuntimeFont, LoadsAGlyphTableWithoutRenderingAnything) {
  CFontBw* f = Add(24);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->HasGlyphCache());
  EXPECT_STREQ(f->GetFaceName(), "DejaVuSans");
  EXPECT_EQ(f->quadPad, 0.0f);
  EXPECT_GT(f->lineHeight, 24);
  // The range 32 to 127 passed to Font_Add does not limit which characters get glyphs, only which
  // get kerning.
  EXPECT_GT(f->glyphs.size(), 1000u) << "every mapped character below U+10000";
  EXPECT_GE(f->GetTexture(), 0);
  for (const FontGlyph& g : f->glyphs) {
    ASSERT_EQ(g.x, -1);
    ASSERT_EQ(g.y, -1);
  }
  const FontGlyph* m = f->GetGlyph('M');
  EXPECT_GT(m->width, 10);
  // In whole pixels this means the advance is at least the width.
  EXPECT_GT(m->shift, m->width - 1);
  // A character without a glyph falls back to U+25AF, so the lookup still returns a record.
  EXPECT_EQ(f->GetGlyph(0x4E00)->character, 0x25AF) << "a CJK character the face lacks";
  EXPECT_EQ(Font_Add("no-such-font-file", 12, false, false, 32, 127), -1);
  EXPECT_NE(g_console.find("FreeType :: unable to find font file no-such-font-file"),
            std::string::npos);
}

// Pairs are stored with the second glyph and searched by the character before it, so A before V is
// looked up on V's record.
TEST_F(RuntimeFont, KerningIsKeptOnlyInsideTheCharacterRange) {
  CFontBw* wide = Add(32, 127);
  CFontBw* narrow = Add(32, 64);  // 'V' (86) lies outside 32..64
  ASSERT_TRUE(wide != nullptr && narrow != nullptr);
  const FontKerningPair* av = wide->FindKerning('A', wide->GetGlyph('V'));
  ASSERT_NE(av, nullptr) << "the face kerns A before V";
  EXPECT_LT(av->amount, 0);
  // V has pairs, but none with x, which separates a missing pair from a glyph without kerning.
  EXPECT_EQ(wide->FindKerning('x', wide->GetGlyph('V')), nullptr);
  EXPECT_EQ(narrow->FindKerning('A', narrow->GetGlyph('V')), nullptr);
  // A last character past 255 is lowered to it: wider characters still get glyphs, never pairs.
  CFontBw* all = Add(32, 1000);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->GetLast(), 255);
  // 0x0174 is 372, well past the lowered limit, and still has its own glyph instead of the
  // fallback.
  EXPECT_EQ(all->GetGlyph(0x0174)->character, 0x0174);  // W with circumflex
  for (const FontGlyph& g : all->glyphs) {
    if (g.character > 255) {
      ASSERT_EQ(g.kerningCount, 0) << g.character;
    }
  }
  EXPECT_NE(all->FindKerning('A', all->GetGlyph('V')), nullptr);
}

TEST_F(RuntimeFont, DrawingAGlyphRendersItIntoItsCacheCell) {
  CFontBw* f = Add(24);
  ASSERT_NE(f, nullptr);
  FontGlyph* measured = f->GetGlyph(0x2588, false);  // FULL BLOCK
  ASSERT_EQ(measured->x, -1) << "measuring never renders";
  FontGlyph* block = f->GetGlyph(0x2588, true);
  // Rendering fills in the position of the same record, so pointers taken while measuring stay
  // good and show the new place.
  ASSERT_EQ(block, measured);
  // The least recently filled cell is the last of the grid, inside its padding.
  const GlyphCache& cache = *f->glyphCache;
  EXPECT_GE(block->x, 2);
  EXPECT_GE(block->y, 2);
  // The cell and the 2 pixels of padding after it must both fit on the texture.
  EXPECT_LE(block->x + cache.CellWidth() + 2, cache.TextureWidth());
  EXPECT_LE(block->y + cache.CellHeight() + 2, cache.TextureHeight());
  // A row takes the cell height plus 4 for the padding on both sides. Less than one row can be
  // left over at the bottom, so the last row begins within two rows of the edge.
  EXPECT_GT(block->y, cache.TextureHeight() - 2 * (cache.CellHeight() + 4));
  const Cover c = CellCover(f, block);
  // Asks for more than half of the cell, less 8 rows, to be fully covered, which leaves room for
  // empty rows above and below the block.
  EXPECT_GT(c.full, block->width * (block->height - 8) / 2) << "a solid block";
  EXPECT_EQ(Alpha(f, block->x - 1, block->y - 1), 0) << "padding stays clear";
  // The same glyph asked again stays where it is; another takes the cell before it.
  const int32_t blockX = block->x, blockY = block->y;
  EXPECT_EQ(f->GetGlyph(0x2588, true)->x, blockX);
  const FontGlyph* o = f->GetGlyph('o', true);
  // Cells are handed out from the end of the grid, so the next glyph lies further left in the same
  // row or in a row above.
  EXPECT_TRUE(o->y < blockY || (o->y == blockY && o->x < blockX));
  const Cover oc = CellCover(f, o);
  EXPECT_GT(oc.partial, 0) << "antialiased edges";
  EXPECT_GT(oc.empty, 0) << "the counter of the o";

  // The device texture holds the cell: drawn to the back buffer, the block's middle is white.
  ASSERT_NO_FATAL_FAILURE(dts::BeginBlackFrame(64));
  // The drawn part starts 2 pixels left of and above the glyph, so the glyph's corner lands at (2,
  // 2) on the frame. Pixel (0, 0) then shows padding and must stay black.
  ASSERT_TRUE(GR_Texture_DrawPart(f->textureIndex, float(blockX - 2), float(blockY - 2), 48, 48, 0,
                                       0, 1, 1, 0, 0xFFFFFF, 1));
  const int32_t cx = 2 + block->width / 2;
  // Taken 4 pixels above the lower edge, because the block need not fill the top of its cell.
  const int32_t cy = 2 + block->height - 4;
  EXPECT_EQ(dts::BackBufferPixel(cx, cy), 0xFFFFFFFFu);
  EXPECT_EQ(dts::BackBufferPixel(0, 0), 0xFF000000u);
}

// A cached glyph's slot records the box of its inked pixels: nothing outside it is inked and
// each of its edges touches ink. Drawing narrows glyph quads to this box.
TEST_F(RuntimeFont, ACachedGlyphsInkBoxBoundsItsInkedPixels) {
  // Both renderings are checked, as antialiased and one-bit glyphs can have different edges.
  for (const bool antialiased : {true, false}) {
    Font_AntiAliasDefault = antialiased;
    CFontBw* f = Add(24);
    ASSERT_NE(f, nullptr);
    for (const uint32_t ch : {uint32_t('a'), uint32_t('g'), uint32_t('^'), uint32_t('_'),
                              uint32_t('|'), uint32_t(0x2588)}) {
      FontGlyph* g = f->GetGlyph(ch, true);
      ASSERT_GE(g->x, 0) << ch;
      // Slots are found by the glyph's index in the font's list, which is the distance from the
      // start of that list.
      const GlyphCacheSlot* slot = f->glyphCache->SlotOf(static_cast<size_t>(g - f->glyphs.data()));
      ASSERT_NE(slot, nullptr) << ch;
      ASSERT_LT(slot->inkLeft, slot->inkRight) << ch;
      ASSERT_LT(slot->inkTop, slot->inkBottom) << ch;
      EXPECT_GE(slot->inkLeft, 0) << ch;
      EXPECT_GE(slot->inkTop, 0) << ch;
      EXPECT_LE(slot->inkRight, g->width) << ch;
      EXPECT_LE(slot->inkBottom, g->height) << ch;
      // Starts as an inside-out box, so the first inked pixel sets all four sides. Right and
      // bottom are one past the ink: a single pixel at x 3 gives left 3 and right 4.
      int32_t left = g->width, top = g->height, right = 0, bottom = 0;
      for (int32_t y = 0; y < g->height; ++y) {
        for (int32_t x = 0; x < g->width; ++x) {
          if (Alpha(f, g->x + x, g->y + y) == 0) continue;
          left = std::min(left, x);
          top = std::min(top, y);
          right = std::max(right, x + 1);
          bottom = std::max(bottom, y + 1);
        }
      }
      EXPECT_EQ(slot->inkLeft, left) << ch;
      EXPECT_EQ(slot->inkTop, top) << ch;
      EXPECT_EQ(slot->inkRight, right) << ch;
      EXPECT_EQ(slot->inkBottom, bottom) << ch;
    }
    // The image of a lower-case letter runs from the top of the line; its ink starts well below.
    const FontGlyph* a = f->GetGlyph('a', true);
    EXPECT_GT(f->glyphCache->SlotOf(static_cast<size_t>(a - f->glyphs.data()))->inkTop, 5);
    // The second pass starts with an empty font table; f and its glyph pointers are dead from here
    // on.
    Draw_FontsClear();
  }
}

TEST_F(RuntimeFont, MonoFontsRenderOneBitCoverage) {
  // Must come before Add, because the font takes its antialias setting when it is created.
  Font_AntiAliasDefault = false;
  CFontBw* f = Add(24);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->antialias, 0);
  const FontGlyph* o = f->GetGlyph('o', true);
  const Cover c = CellCover(f, o);
  EXPECT_EQ(c.partial, 0);
  EXPECT_GT(c.full, 0);
}

// W fixes the cell width, then g needs more height. The cells keep the larger of each measure, and
// since the grid changes, what was cached is thrown out.
TEST_F(RuntimeFont, ALargerGlyphGrowsTheCellsAndEmptiesTheCache) {
  CFontBw* f = Add(20);
  ASSERT_NE(f, nullptr);
  const FontGlyph* w = f->GetGlyph('W', true);
  const int32_t cellWidth = f->glyphCache->CellWidth();
  const int32_t cellHeight = f->glyphCache->CellHeight();
  ASSERT_GE(w->x, 2);
  ASSERT_EQ(cellWidth, w->width);
  const FontGlyph* g = f->GetGlyph('g', true);  // narrower, but reaching below the baseline
  EXPECT_EQ(f->glyphCache->CellWidth(), cellWidth);
  EXPECT_GT(f->glyphCache->CellHeight(), cellHeight);
  EXPECT_EQ(w->x, -1) << "W was evicted by the rebuild";
  const int32_t gx = g->x, gy = g->y;
  EXPECT_GE(gx, 2);
  // Taken after the rebuild, to show that a glyph fitting both measures changes neither the grid
  // nor g's place.
  const int32_t slots = f->glyphCache->SlotCount();
  f->GetGlyph('a', true);
  EXPECT_EQ(f->glyphCache->SlotCount(), slots) << "a smaller glyph fits the cells";
  EXPECT_EQ(g->x, gx);
  EXPECT_EQ(g->y, gy);
}

TEST_F(RuntimeFont, ATooSmallCacheReportsAndKeepsTheGlyphOut) {
  // Set before the font is added, so its cache is only 16x16, too small for a W at size 48.
  g_gameVars.fontTexturePageSize = 16;
  CFontBw* f = Add(48);
  ASSERT_NE(f, nullptr);
  const FontGlyph* w = f->GetGlyph('W', true);
  ASSERT_NE(w, nullptr);
  // The glyph stays out of the cache but its record survives, so text can still be measured and
  // spaced.
  EXPECT_EQ(w->x, -1);
  EXPECT_GT(w->shift, 0) << "its advance still applies";
  EXPECT_NE(g_console.find("ERROR: Font cache too small for font glyph - cache size is 16x16"),
            std::string::npos)
      << g_console;
}

TEST_F(RuntimeFont, ReusingASlotOfTheSameFrameFlushesTheBatch) {
  // A small page leaves few cells, so the cache can be filled within one frame.
  g_gameVars.fontTexturePageSize = 128;
  CFontBw* f = Add(20);
  ASSERT_NE(f, nullptr);
  // Cells as wide as W and as tall as g: every digit and these capitals fit them.
  const char* fitting = "0123456789ACEFHLTZ";
  f->GetGlyph('W', true);
  const FontGlyph* g = f->GetGlyph('g', true);
  const int32_t slots = f->glyphCache->SlotCount();
  ASSERT_GT(slots, 2);
  // The string above has 18 characters and the test uses one for each slot, so there must be fewer
  // slots than that.
  ASSERT_LT(slots, 18);
  const int32_t flushes = Graphics_VertexBatchFlushCount();
  // g already holds one slot, W having been evicted when g enlarged the cells. With 10 slots, the
  // first nine characters fill the free ones and the tenth has to take g's.
  for (int32_t i = 0; i + 1 < slots; ++i) f->GetGlyph(static_cast<uint8_t>(fitting[i]), true);
  EXPECT_EQ(Graphics_VertexBatchFlushCount(), flushes) << "free slots need no flush";
  const int32_t gx = g->x, gy = g->y;
  ASSERT_GE(gx, 2);
  const FontGlyph* reused = f->GetGlyph(static_cast<uint8_t>(fitting[slots - 1]), true);
  // Quads waiting in the batch may still refer to g's pixels, so they have to be drawn before the
  // cell is overwritten.
  EXPECT_EQ(Graphics_VertexBatchFlushCount(), flushes + 1) << "g's slot was stamped this frame";
  EXPECT_EQ(g->x, -1) << "the least recently filled glyph made room";
  EXPECT_EQ(reused->x, gx);
  EXPECT_EQ(reused->y, gy);
}

TEST_F(RuntimeFont, DistanceFieldGlyphsHoldAFieldAroundTheOutline) {
  CFontBw* f = Add(32);
  ASSERT_NE(f, nullptr);
  const FontGlyph* plain = f->GetGlyph('I', true);
  // Copied now because plain and field turn out to be the same record, whose width changes with
  // the rendering.
  const int32_t plainWidth = plain->width;
  const Cover coverage = CellCover(f, plain);
  f->SetSDFEnabled(true);
  EXPECT_TRUE(f->IsSDFEnabled());
  EXPECT_EQ(plain->x, -1) << "switching the rendering empties the cache";
  const FontGlyph* field = f->GetGlyph('I', true);
  // The field adds the spread on both sides: a spread of 8 makes the glyph 16 pixels wider.
  EXPECT_EQ(field->width, plainWidth + 2 * f->GetSDFSpread()) << "the field reaches past the stem";
  const Cover c = CellCover(f, field);
  EXPECT_GT(c.partial, coverage.partial * 4) << "distances fall off gradually";
  // Across the middle row: rising to the stem's centre, falling after it.
  const int32_t row = field->y + field->height / 2;
  const int32_t centre = field->x + field->width / 2;
  // The outline lies near the middle of the alpha range: above 128 is inside the stem, below it
  // outside.
  EXPECT_GT(Alpha(f, centre, row), 128);
  EXPECT_LT(Alpha(f, field->x, row), Alpha(f, field->x + 4, row));
  EXPECT_LT(Alpha(f, field->x, row), 128);
  // A new spread empties the cache again and widens the field.
  f->SetSDFSpread(16);
  EXPECT_EQ(field->x, -1);
  Draw_FontSetCurrentSDFSpread(16);
  // Twice the new spread of 16 gives the 32 extra pixels.
  EXPECT_EQ(f->GetGlyph('I', true)->width, plainWidth + 32);
  // The current spread is set without naming a font, so it is put back to 8 for the tests that
  // follow.
  Draw_FontSetCurrentSDFSpread(8);
}

}  // namespace bw::font_runtime_test
