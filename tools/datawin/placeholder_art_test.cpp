// The numbered-cell pictures: every pixel opaque and telling where it lies and which picture it
// is, cell frames and numbers marked, and the listed pieces laid over the grid as cells of their
// own.

#include <gtest/gtest.h>

#include "tools/datawin/placeholder_art.h"

namespace bw::datawin {
namespace {

TEST(CellSheet, EveryPixelTellsWhereItLiesAndWhetherItIsInk) {
  // Grid cells 0-8 (the right and bottom ones cut off), then the piece as cell 9.
  const CBitmap32 p = CellSheet(40, 272, 16, {{4, 20, 8, 8}}, 13);
  ASSERT_EQ(p.width, 40);
  ASSERT_EQ(p.height, 272);
  struct Probe {
    int x, y;
    bool ink;
  } probes[] = {
      {0, 0, true},    {7, 7, false},    {16, 16, true},  {17, 17, false},  // frames of cells
      {18, 18, true},  {19, 18, false},  {20, 18, true},                    // cell 4's "4"
      {4, 20, true},   {11, 27, true},   {5, 21, false},                    // the piece's frame
      {39, 5, false},  {7, 265, false},  {3, 260, true},   {0, 271, true},
  };
  for (const Probe& c : probes) {
    const uint32_t w = p.pixels[size_t(c.y) * p.width + c.x];
    const uint32_t r = w & 0xFF, g = (w >> 8) & 0xFF, b = (w >> 16) & 0xFF;
    EXPECT_EQ(w >> 24, 255u) << c.x << "," << c.y;
    EXPECT_EQ(int(r & 0x7F), c.x) << c.x << "," << c.y;
    EXPECT_EQ(int(g | ((b & 1) << 8)), c.y) << c.x << "," << c.y;
    EXPECT_EQ((b >> 1) & 7, 13u & 7) << c.x << "," << c.y;
    EXPECT_EQ((r & 0x80) != 0, c.ink) << c.x << "," << c.y;
  }
  // Neighbouring cells are shaded apart; another seed is another picture.
  EXPECT_NE(p.pixels[size_t(8) * 40 + 8] >> 20, p.pixels[size_t(8) * 40 + 24] >> 20);
  EXPECT_NE(CellSheet(40, 272, 16, {}, 14).pixels[size_t(8) * 40 + 8], CellSheet(40, 272, 16, {}, 13).pixels[size_t(8) * 40 + 8]);
}

}  // namespace
}  // namespace bw::datawin
