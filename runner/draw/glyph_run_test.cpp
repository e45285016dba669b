/*
 * Checks the glyph ordering and the run widths on small fonts built in memory. Fill sorts each
 * table with the comparator under test, so the lookups that bisect it depend on that order as
 * well.
 */
#include "runner/draw/glyph_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "runner/draw/font_glyph_lookup.h"
#include "runner/draw/fonts.h"

namespace bw::glyph_run_test {

// A font record with the given (character, advance) glyphs, in the order given.
void Fill(CFontBw* font, const std::vector<std::pair<uint16_t, int16_t>>& glyphs) {
  for (const auto& [character, shift] : glyphs) {
    FontGlyph g;
    g.character = character;
    g.shift = shift;
    font->glyphs.push_back(g);
  }
  // qsort moves records as raw bytes, so FontGlyph has to stay trivially copyable.
  std::qsort(font->glyphs.data(), font->glyphs.size(), sizeof(FontGlyph), CFontGM::CompareGlyphCodes);
}

TEST(GlyphRun, GlyphTablesSortByCharacterCode) {
  CFontBw font;
  // 0xFFFF must come last: compared as a signed 16-bit value it would be -1 and sort first.
  Fill(&font, {{0x25AF, 9}, {'b', 6}, {'a', 5}, {' ', 3}, {0xFFFF, 1}});
  std::vector<uint16_t> order;
  for (const FontGlyph& g : font.glyphs) order.push_back(g.character);
  EXPECT_EQ(order, (std::vector<uint16_t>{' ', 'a', 'b', 0x25AF, 0xFFFF}));
  // Comparing addresses shows that the lookup returns the table's own record.
  for (const FontGlyph& g : font.glyphs) EXPECT_EQ(Draw_FontFindGlyph(&font, g.character), &g);
  EXPECT_EQ(Draw_FontFindGlyph(&font, 'c'), nullptr);
  EXPECT_EQ(Draw_FontFindGlyph(&font, 0x10000 + ' '), nullptr) << "codes past 16 bits are in no table";
}

TEST(GlyphRun, RunsAddAdvancesScaleAndSpacingBetweenCodes) {
  CFontBw withBox;
  Fill(&withBox, {{'a', 5}, {'b', 6}, {0x25AF, 9}});
  CFontBw noBox;
  Fill(&noBox, {{'a', 5}, {'b', 6}});
  CFontBw wide;
  Fill(&wide, {{'a', 5}, {'b', 6}});
  wide.scaleX = 2.0f;
  const uint32_t ab[] = {'a', 'b'};
  // None of the fonts has 'x'. Without U+25AF it adds no width but keeps the spacing on both
  // sides: 5 + 1 + 0 + 1 + 6 = 13.
  const uint32_t axb[] = {'a', 'x', 'b'};
  const uint32_t stop[] = {'a', 0, 'b'};
  const uint32_t box[] = {0x25AF};
  struct Case {
    const char* what;
    const CFontBw* font;
    const uint32_t* codes;
    int32_t count;
    float spacing;
    float width;
  } cases[] = {
      {"spacing between, not after the last", &withBox, ab, 2, 2.0f, 5 + 2 + 6},
      {"a count of one ends before b", &withBox, ab, 1, 2.0f, 5},
      {"a missing code measures as U+25AF", &withBox, axb, 3, 0.0f, 5 + 9 + 6},
      {"without U+25AF a missing code is 0", &noBox, axb, 3, 1.0f, 5 + 1 + 0 + 1 + 6},
      {"U+25AF itself when the font has it", &withBox, box, 1, 4.0f, 9},
      {"a zero code ends the run", &withBox, stop, 3, 2.0f, 5},
      {"advances take the horizontal scale", &wide, ab, 2, 1.0f, 10 + 1 + 12},
      {"no codes", &withBox, nullptr, 2, 1.0f, 0},
      {"a count of 0", &withBox, ab, 0, 1.0f, 0},
      {"a negative count", &withBox, ab, -3, 1.0f, 0},
  };
  for (const Case& c : cases) {
    // The case's text is printed on failure, since the loop shares one line among all cases.
    EXPECT_FLOAT_EQ(CFontGM::MeasureGlyphRun(c.font, c.codes, c.count, c.spacing), c.width) << c.what;
  }
}

}  // namespace bw::glyph_run_test
