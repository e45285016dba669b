/*
 * Builds fonts from a small hand-made sprite and from default-constructed records, then checks the
 * glyph metrics and the font table's lookups. The fixture puts one three-frame sprite into the
 * sprite table at index 1, and the metrics test names that index when it adds its fonts. The font
 * and sprite tables are global, so they are emptied both before and after each test.
 */
#include "runner/draw/fonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runner/graphics/texture_table.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::fonts_test {

class SpriteFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    Draw_FontsClear();
    Sprite_TableClear();
    // Three frames of a 20 x 16 sprite, each image cropped to its own part of the frame.
    entries_[0] = {0, 0, 6, 16, 2, 0, 20, 16, 20, 16, 0};
    // The third number is the cropped width and the fifth the crop's left edge. The 12 and 5 here
    // become a shift of 12 + 1 = 13 and an offset of -5 for 'b'.
    entries_[1] = {8, 0, 12, 16, 5, 0, 20, 16, 20, 16, 0};
    entries_[2] = {24, 0, 3, 16, 0, 0, 20, 16, 20, 16, 0};
    for (int i = 0; i < 3; ++i) frames_[i] = &entries_[i];
    sprite_.frameCount = 3;
    sprite_.width = 20;
    sprite_.height = 16;
    sprite_.frames = frames_;
    sprite_.name = "sprGlyphs";
    Sprite_TablePut(1, &sprite_);
  }
  void TearDown() override {
    // The frames are the fixture's own array and the name is a string literal, so both are
    // detached before the tables are cleared and the sprite is destroyed.
    sprite_.frames = nullptr;
    sprite_.name = nullptr;
    Draw_FontsClear();
    Sprite_TableClear();
  }
  TexturePageEntry entries_[3];
  const TexturePageEntry* frames_[3];
  CSprite sprite_;
};

TEST_F(SpriteFonts, ProportionalGlyphsSpanTheirFramesImage) {
  const CFontBw* f = Font_Get(Font_AddSpriteExt(1, "abc", true, 1));
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->GetFaceName(), "sprGlyphs");
  EXPECT_EQ(f->spriteIndex, 1);
  EXPECT_EQ(f->lineHeight, 16);
  EXPECT_EQ(f->quadPad, 0.5f);
  struct Case {
    uint32_t character;
    int frame, shift, offset;
  };
  // Shift = cropped width + separation, offset = minus the crop's left; the appended space
  // advances as far as the widest glyph.
  for (const Case& c : {Case{'a', 0, 7, -2}, Case{'b', 1, 13, -5}, Case{'c', 2, 4, 0},
                        Case{' ', 3, 13, 0}}) {
    // The appended space has no image: its frame number 3 is one past the sprite's last frame, 2.
    const FontGlyph* g = f->GetGlyph(c.character);
    ASSERT_NE(g, nullptr) << c.character;
    EXPECT_EQ(g->width, c.frame) << c.character;
    EXPECT_EQ(g->shift, c.shift) << c.character;
    EXPECT_EQ(g->offset, c.offset) << c.character;
    EXPECT_EQ(g->height, 16);
  }
  // Without proportional spacing the crop is ignored: each glyph, the space included, advances by
  // the full sprite width plus separation, 20 + 1 = 21.
  const CFontBw* fixed = Font_Get(Font_AddSpriteExt(1, "abc", false, 1));
  for (const FontGlyph& g : fixed->glyphs) {
    EXPECT_EQ(g.shift, 21);
    EXPECT_EQ(g.offset, 0);
  }
}

TEST_F(SpriteFonts, FindTakesTheLowestIndexOfAName) {
  std::vector<std::unique_ptr<CFontBw>> fonts;
  for (int i = 0; i < 4; ++i) fonts.push_back(i == 0 ? nullptr : std::make_unique<CFontBw>());
  Draw_FontTableReplace(std::move(fonts), {"fntA", "fntA", "fntB", "fntA"});
  EXPECT_EQ(Font_Find("fntA"), 1) << "the empty slot's name is not found";
  EXPECT_EQ(Font_Find("fntB"), 2);
  EXPECT_EQ(Font_CountLoaded(), 3);
  // Deleting empties the slot without moving the later ones, so the next "fntA" is still at 3 and
  // the slot count stays 4.
  EXPECT_TRUE(Font_Delete(1));
  EXPECT_EQ(Font_Find("fntA"), 3);
  EXPECT_EQ(Font_Count(), 4);
}

}  // namespace bw::fonts_test
