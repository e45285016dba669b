/*
 * Checks CBitmap32 on bitmaps of a few pixels whose expected words are written out by hand, then
 * the way between CBitmap32, TBitmap and BitmapLoader. A pixel is one uint32_t with alpha in the
 * top byte and red in the lowest. The tests share no state: each builds its own bitmaps. Pixels
 * are mostly compared as whole vectors, so a wrong pixel count fails as well as a wrong colour.
 * The last test goes from raw words to a loader, from its frame back to words, and out to a
 * TBitmap again.
 */
#include "runner/graphics/bitmap32.h"

#include <gtest/gtest.h>

#include <vector>

#include "runner/graphics/general_bitmap.h"

namespace bw::bitmap32_test {

TEST(Bitmap32, FilledSubRectsAndResize) {
  // Sizes below 1 are raised to 1, so 0 by -3 still gives one pixel, and the colour gains an alpha
  // of 255.
  const CBitmap32 one = CBitmap32::CreateFilled(0, -3, 0x0000FF);
  EXPECT_EQ(one.width, 1);
  EXPECT_EQ(one.pixels, std::vector<uint32_t>{0xFF0000FFu}) << "red stays in the low byte";
  const CBitmap32 orange = CBitmap32::CreateFilled(1, 1, 0x30C0FF);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(orange.pixels.data());
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0xFF, 0xC0, 0x30, 0xFF}))
      << "bytes in memory run R, G, B, A";

  CBitmap32 b(4, 4);
  for (size_t i = 0; i < 16; ++i) b.pixels[i] = static_cast<uint32_t>(i);
  // Columns 1 to 4 are asked of a bitmap whose last column is 3; the result is empty, not cut to
  // fit.
  EXPECT_TRUE(CBitmap32::CreateSubRect(b, 1, 0, 4, 2).Empty()) << "one past the right edge";
  // A pixel's value is y * 4 + x, so rows 2 and 3 from column 1 begin with 9 and 13.
  EXPECT_EQ(CBitmap32::CreateSubRect(b, 1, 2, 2, 2).pixels, (std::vector<uint32_t>{9, 10, 13, 14}));
  b.Resize(2, 2);
  // Halving keeps every second column and row as it is; nothing is averaged.
  EXPECT_EQ(b.pixels, (std::vector<uint32_t>{0, 2, 8, 10}));
}

TEST(Bitmap32, CopiesOwnTheirPixels) {
  CBitmap32 source(3, 2, 0xFF00FF00u);
  CBitmap32 copy = CBitmap32::CreateCopy(source);
  source.pixels[0] = 0;
  EXPECT_EQ(copy.GetWidth(), 3);
  EXPECT_EQ(copy.GetHeight(), 2);
  EXPECT_EQ(copy.pixels, std::vector<uint32_t>(6, 0xFF00FF00u)) << "the copy keeps its own pixels";
  CBitmap32 rowless(5, 0);  // sizes without pixels: nothing to copy
  const CBitmap32 empty = CBitmap32::CreateCopy(rowless);
  EXPECT_TRUE(empty.Empty());
  EXPECT_EQ(empty.GetWidth(), 0);
}

TEST(Bitmap32, OpaqueBoundsAndAlphaFromBrightness) {
  float rect[4] = {9, 9, 9, 9};
  CBitmap32 b(4, 4);
  // With no opaque pixel the four 9s must be overwritten with zeros, not left standing.
  CBitmap32::GetOpaqueBounds(b, rect);
  EXPECT_EQ(std::vector<float>(rect, rect + 4), std::vector<float>(4, 0.0f));
  CBitmap32::GetOpaqueBounds(CBitmap32(1, 4), rect);
  EXPECT_EQ(std::vector<float>(rect, rect + 4), std::vector<float>(4, 0.0f));
  b.Row(1)[2] = 0xFF000000u;
  CBitmap32::GetOpaqueBounds(b, rect);
  // The right and bottom edges are inclusive: a single pixel at x 2, y 1 gives 2, 1 twice.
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
  // Both blue pixels of row 1 match the key, which leaves the red one between them with a
  // transparent neighbour on each side.
  row.Row(1)[0] = row.Row(1)[2] = blue;
  row.RemoveBackground(true);
  EXPECT_EQ(row.Row(1)[1] >> 24, 255u - 64u);
  CBitmap32 plain(2, 1, red);
  plain.RemoveBackground(false);
  EXPECT_EQ(plain.pixels, std::vector<uint32_t>(2, red & 0xFFFFFF)) << "every pixel is the key";
}

}  // namespace bw::bitmap32_test

namespace bw::bitmap32_test {

TEST(GeneralBitmap, LockStrideCopiesAndLoaders) {
  TBitmap b;
  b.SetFormat(6);
  b.SetWidth(10);
  b.SetHeight(2);
  uint8_t* row = nullptr;
  int32_t stride = 0;
  ASSERT_NE(b.Lock(1, &row, &stride), nullptr);
  // Three bytes per pixel and no padding: 10 * 3 is 30, where rounding up to four bytes would give
  // 32.
  EXPECT_EQ(stride, 30);
  EXPECT_EQ(b.BlockSize(), 30u * 2 + 52);
  row[0] = 7;
  TBitmap copy;
  copy.CopyFrom(&b);  // a block made by Lock has no header: size and format come along
  EXPECT_EQ(copy.GetWidth(), 10);
  EXPECT_EQ(copy.GetFormat(), 6);
  uint8_t* copied = nullptr;
  copy.Lock(1, &copied, nullptr);
  EXPECT_EQ(copied[0], 7);

  const uint32_t pixels[2] = {0x80112233u, 0xFF445566u};
  BitmapLoader* loader = BitmapLoader_CreateFromPixels(pixels, 2, 1);
  EXPECT_EQ(loader->GetFrame(1), nullptr);
  TBitmap* frame = loader->GetFrame(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(CBitmap32::CreateFrom32BitBitmap(frame, false, false).pixels,
            (std::vector<uint32_t>{0x80112233u, 0xFF445566u}));
  // The same frame read the other way loses its alpha: 0x80 becomes 0xFF.
  EXPECT_EQ(CBitmap32::CreateFromBitmap(frame, false, false).pixels,
            (std::vector<uint32_t>{0xFF112233u, 0xFF445566u})) << "opaque";
  TBitmap* back = CBitmap32(CBitmap32::CreateFrom32BitBitmap(frame, false, false)).ToTBitmap();
  EXPECT_EQ(CBitmap32::CreateFrom32BitBitmap(back, false, false).pixels[0], 0x80112233u);
  EXPECT_EQ(CBitmap32().ToTBitmap(), nullptr);
  // The frame and the converted bitmap belong to the caller, so each is deleted here beside the
  // loader.
  delete back;
  delete frame;
  delete loader;
}

}  // namespace bw::bitmap32_test
