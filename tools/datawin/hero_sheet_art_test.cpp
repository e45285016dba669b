// The hero sheet: his head, body and whole figure in the cells his sprites are cut from, the
// facing of the sprite that takes each, and nothing elsewhere.

#include <gtest/gtest.h>

#include "tools/datawin/art_canvas.h"
#include "tools/datawin/art_recipes.h"
#include "tools/datawin/hero_sheet_art.h"

namespace bw::datawin::art {
namespace {

int Count(const CBitmap32& p, int x0, int y0, int w, int h, uint32_t colour, bool opaque = false) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += opaque ? (At(p, x, y) >> 24) != 0 : At(p, x, y) == colour;
  return n;
}

TEST(HeroSheetArt, TheCellsHoldTheFacingPiecesOfHisFigure) {
  const PersonLook look = ArtRecipes::HeroLook(0);
  const CBitmap32 sheet = HeroSheetArt(128, 448, look);
  ASSERT_EQ(sheet.width, 128);
  ASSERT_EQ(sheet.height, 448);
  EXPECT_GT(HeroSheetCellCount(), 100u);
  // Heads: facing down (cell 16,0) two eyes, up (32,0) none but hair, right (0,0) one eye.
  auto eyes = [&](int l, int t) {
    int n = 0;
    for (int y = t + 5; y < t + 11; ++y)
      for (int x = l + 4; x < l + 12; ++x) n += At(sheet, x, y) == kInk && (At(sheet, x, y - 1) >> 24) && (At(sheet, x - 1, y) >> 24) && (At(sheet, x + 1, y) >> 24);
    return n;
  };
  EXPECT_EQ(eyes(16, 0), 2);
  EXPECT_EQ(eyes(32, 0), 0);
  EXPECT_EQ(eyes(0, 0), 1);
  EXPECT_GT(Count(sheet, 32, 0, 16, 14, look.hair), 30) << "the back of his head";
  // Bodies wear his tunic; a cell no sprite takes (the bottom-right corner) stays clear.
  EXPECT_GT(Count(sheet, 48, 16, 16, 16, look.tunic), 10);
  EXPECT_EQ(Count(sheet, 112, 432, 16, 16, 0, true), 0);
  // Another character's sheet is another look in the same cells.
  const CBitmap32 other = HeroSheetArt(128, 448, ArtRecipes::HeroLook(3));
  EXPECT_NE(other.pixels, sheet.pixels);
  EXPECT_GT(Count(other, 48, 16, 16, 16, 0, true), 10);
}

}  // namespace
}  // namespace bw::datawin::art
