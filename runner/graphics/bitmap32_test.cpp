#include "runner/graphics/bitmap32.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw::bitmap32_test {

TEST(Bitmap32, FilledSubRectsAndResize) {
  const CBitmap32 one = CBitmap32::CreateFilled(0, -3, 0x0000FF);
  EXPECT_EQ(one.width, 1);
  EXPECT_EQ(one.pixels, std::vector<uint32_t>{0xFFFF0000u});

  CBitmap32 b(4, 4);
  for (size_t i = 0; i < 16; ++i) b.pixels[i] = static_cast<uint32_t>(i);
  EXPECT_TRUE(CBitmap32::CreateSubRect(b, 1, 0, 4, 2).Empty()) << "one past the right edge";
  EXPECT_EQ(CBitmap32::CreateSubRect(b, 1, 2, 2, 2).pixels, (std::vector<uint32_t>{9, 10, 13, 14}));
  b.Resize(2, 2);
  EXPECT_EQ(b.pixels, (std::vector<uint32_t>{0, 2, 8, 10}));
}

TEST(Bitmap32, OpaqueBoundsAndAlphaFromBrightness) {
  float rect[4] = {9, 9, 9, 9};
  CBitmap32 b(4, 4);
  CBitmap32::GetOpaqueBounds(b, rect);
  EXPECT_EQ(std::vector<float>(rect, rect + 4), std::vector<float>(4, 0.0f));
  CBitmap32::GetOpaqueBounds(CBitmap32(1, 4), rect);
  EXPECT_EQ(std::vector<float>(rect, rect + 4), std::vector<float>(4, 0.0f));
  b.Row(1)[2] = 0xFF000000u;
  CBitmap32::GetOpaqueBounds(b, rect);
  EXPECT_EQ(std::vector<float>(rect, rect + 4), (std::vector<float>{2, 1, 2, 1}));

  CBitmap32 a(2, 1, 0xC0123456u);
  const CBitmap32 white(2, 1, 0xFFFFFFFFu), black(1, 1, 0xFF000000u);
  a.SetAlphaFromBitmap(&white);
  EXPECT_EQ(a.pixels[0], 0xC0123456u);
  a.SetAlphaFromBitmap(&black);
  EXPECT_EQ(a.pixels, (std::vector<uint32_t>{0x00123456u, 0xC0123456u})) << "only the overlap";
}

TEST(Bitmap32, BackgroundRemovalFillsAndSmooths) {
  const uint32_t magenta = 0xFFFF00FFu, red = 0xFF0000FFu, blue = 0xFFFF0000u;
  CBitmap32 b(3, 2);
  b.pixels = {red, magenta, blue, magenta, red, red};
  b.RemoveBackground(false);
  EXPECT_EQ(b.pixels, (std::vector<uint32_t>{red, red & 0xFFFFFF, blue, red & 0xFFFFFF, red, red}))
      << "keyed pixels take the left neighbour's colour, else the right's";

  // An opaque pixel between two transparent ones of its row fades twice.
  CBitmap32 row(3, 4, red);
  row.Row(3)[0] = blue;  // the key: the bottom-left pixel, out of the middle pixel's reach
  row.Row(1)[0] = row.Row(1)[2] = blue;
  row.RemoveBackground(true);
  EXPECT_EQ(row.Row(1)[1] >> 24, 255u - 64u);
  CBitmap32 plain(2, 1, red);
  plain.RemoveBackground(false);
  EXPECT_EQ(plain.pixels, std::vector<uint32_t>(2, red & 0xFFFFFF)) << "every pixel is the key";
}

}  // namespace bw::bitmap32_test
