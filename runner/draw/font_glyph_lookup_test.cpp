#include <gtest/gtest.h>

#include <vector>

#include "runner/draw/fonts.h"
#include "runner/draw/font_glyph_lookup.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::font_glyph_lookup_test {

// A font with glyphs for the given characters (already in order), each advancing by its code
// modulo 16, and the given kerning pairs on the glyph of 'V'.
void Fill(CFontBw* font, const std::vector<uint16_t>& characters,
          const std::vector<FontKerningPair>& kerningOfV) {
  for (uint16_t c : characters) {
    FontGlyph g;
    g.character = c;
    g.shift = static_cast<int16_t>(c % 16);
    if (c == 'V') {
      g.kerningFirst = static_cast<uint32_t>(font->kerning.size());
      g.kerningCount = static_cast<int16_t>(kerningOfV.size());
      font->kerning.insert(font->kerning.end(), kerningOfV.begin(), kerningOfV.end());
    }
    font->glyphs.push_back(g);
  }
}

TEST(FontGlyphLookup, MissingCharactersFallBackToTheBoxGlyph) {
  CFontBw withBox;
  Fill(&withBox, {' ', 'A', 'V', 0x25AF}, {});
  CFontBw noBox;
  Fill(&noBox, {' ', 'A', 'V'}, {});
  struct Case {
    CFontBw* font;
    uint32_t character;
    int expected;  // the character of the glyph found, -1 for none
  };
  const Case cases[] = {
      {&withBox, 'A', 'A'},       {&withBox, 'z', 0x25AF},  {&withBox, 0x25AF, 0x25AF},
      {&withBox, 0x1F600, 0x25AF}, {&noBox, 'A', 'A'},       {&noBox, 'z', -1},
      {&noBox, 0x25AF, -1},
  };
  for (const Case& c : cases) {
    const FontGlyph* drawn = c.font->GetGlyph(c.character, true);
    const FontGlyph* measured = static_cast<const CFontBw*>(c.font)->GetGlyph(c.character);
    EXPECT_EQ(drawn, measured) << c.character;
    EXPECT_EQ(drawn == nullptr ? -1 : drawn->character, c.expected) << c.character;
  }
}

// Characters below 256 are found again where they were last found, but only after checking the
// record there: a table changed since (glyphs added before, removed, replaced) still gives the
// glyph bisection would.
TEST(FontGlyphLookup, ATableChangedAfterALookupStillGivesTheRightGlyph) {
  CFontBw font;
  Fill(&font, {'A', 'B', 'C', 0x25AF}, {});
  ASSERT_EQ(Draw_FontFindGlyph(&font, 'B'), &font.glyphs[1]);
  struct Step {
    const char* change;
    std::vector<uint16_t> table;
    uint32_t character;
    int expected;  // the index of the record found, -1 for none
  };
  const Step steps[] = {
      {"glyphs added before", {'0', '1', 'A', 'B', 'C'}, 'B', 3},
      {"the glyph removed", {'0', '1', 'A', 'C'}, 'B', -1},
      {"a table that moved every glyph", {'B', 'C'}, 'B', 0},
      {"another character where the glyph was", {'C', 'D'}, 'B', -1},
      {"the table emptied", {}, 'B', -1},
      {"above the hinted characters", {'A', 0x100, 0x25AF}, 0x100, 1},
  };
  for (const Step& step : steps) {
    font.glyphs.clear();
    Fill(&font, step.table, {});
    const FontGlyph* found = Draw_FontFindGlyph(&font, step.character);
    EXPECT_EQ(found == nullptr ? -1 : static_cast<int>(found - font.glyphs.data()), step.expected) << step.change;
    EXPECT_EQ(Draw_FontFindGlyph(&font, step.character), found) << step.change << ", found again";
  }
}

TEST(FontGlyphLookup, KerningPairsAreFoundByThePrecedingCharacter) {
  CFontBw font;
  Fill(&font, {'A', 'T', 'V', 'W'}, {{'A', -3}, {'L', -2}, {'T', 1}, {0x2019, 4}});
  const FontGlyph* v = font.GetGlyph('V');
  ASSERT_NE(v, nullptr);
  struct Case {
    uint32_t preceding;
    int expected;  // amount, or 99 for no pair
  };
  for (const Case& c : {Case{'A', -3}, Case{'L', -2}, Case{'T', 1}, Case{0x2019, 4},
                        Case{'B', 99}, Case{' ', 99}, Case{0xFFFF, 99}, Case{0x10041, 99}}) {
    const FontKerningPair* pair = font.FindKerning(c.preceding, v);
    EXPECT_EQ(pair == nullptr ? 99 : pair->amount, c.expected) << c.preceding;
  }
  EXPECT_EQ(font.FindKerning('A', font.GetGlyph('W')), nullptr) << "a glyph without pairs";
  EXPECT_EQ(font.FindKerning('A', nullptr), nullptr);
}

TEST(FontGlyphLookup, SpriteFontGlyphsAreFoundByCharacter) {
  Draw_FontsClear();
  Sprite_TableClear();
  CSprite digits;
  digits.frameCount = 3;
  digits.width = 10;
  digits.height = 14;
  Sprite_TablePut(2, &digits);
  CFontBw* font = Font_Get(Font_AddSprite(2, '0', false, 1));
  ASSERT_NE(font, nullptr);
  struct Case {
    uint32_t character;
    int frame;  // the frame the glyph draws, -1 for no glyph
  };
  for (const Case& c : {Case{'0', 0}, Case{'2', 2}, Case{' ', 3}, Case{'3', -1}, Case{'A', -1}}) {
    const FontGlyph* g = font->GetGlyph(c.character, true);
    EXPECT_EQ(g == nullptr ? -1 : g->width, c.frame) << c.character;
    if (g != nullptr) {
      EXPECT_EQ(font->FindKerning('0', g), nullptr);
    }
  }
  Draw_FontsClear();
  Sprite_TableClear();
}

}  // namespace bw::font_glyph_lookup_test
