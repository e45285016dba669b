#include "runner/graphics/texture_decode_ahead.h"

#include <gtest/gtest.h>

#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"

namespace bw::texture_decode_ahead_test {

// A PNG of varied pixels, or of one colour (quick to make at large sizes).
std::vector<uint8_t> Png(int32_t w, int32_t h, uint32_t seed, bool varied = true) {
  CBitmap32 image(w, h, seed);
  if (varied)
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint32_t(i) * 2654435761u ^ seed;
  std::vector<uint8_t> png;
  EXPECT_TRUE(Graphics_ImageEncodePng(image, &png));
  return png;
}

// A page decoded ahead gives what decoding it at once gives, once, and only to the same bytes:
// a page whose bytes differ (same length), data that is not PNG, a damaged body (which fails
// either way) and pages dropped before they were taken.
TEST(TextureDecodeAhead, APageIsTakenOnceByItsOwnBytesWithTheSamePixels) {
  const std::vector<uint8_t> page = Png(37, 21, 1), other = Png(37, 21, 2);
  std::vector<uint8_t> copy = page, altered = page;
  altered[altered.size() / 2] ^= 0x5a;  // inside the compressed body
  ASSERT_EQ(altered.size(), page.size());
  Graphics_TextureDecodeAheadStart(page.data(), uint32_t(page.size()));
  Graphics_TextureDecodeAheadStart(altered.data(), uint32_t(altered.size()));
  CBitmap32 out, direct;
  bool ok = false;
  EXPECT_FALSE(Graphics_TextureDecodeAheadTake(other.data(), uint32_t(other.size()), &out, &ok));
  ASSERT_TRUE(Graphics_TextureDecodeAheadTake(copy.data(), uint32_t(copy.size()), &out, &ok));
  ASSERT_TRUE(ok);
  ASSERT_TRUE(Graphics_ImageDecode(page.data(), page.size(), &direct));
  EXPECT_EQ(out.width, direct.width);
  EXPECT_EQ(out.height, direct.height);
  EXPECT_EQ(out.pixels, direct.pixels);
  EXPECT_FALSE(Graphics_TextureDecodeAheadTake(page.data(), uint32_t(page.size()), &out, &ok));  // taken already

  CBitmap32 damaged(1, 1, 7), untouched(1, 1, 7);
  const bool decodes = Graphics_ImageDecode(altered.data(), altered.size(), &untouched);
  ASSERT_TRUE(Graphics_TextureDecodeAheadTake(altered.data(), uint32_t(altered.size()), &damaged, &ok));
  EXPECT_EQ(ok, decodes);
  EXPECT_EQ(damaged.pixels, untouched.pixels);

  const uint8_t raw[16] = {'R', 'A', 'W', ' ', 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  Graphics_TextureDecodeAheadStart(raw, sizeof raw);
  EXPECT_FALSE(Graphics_TextureDecodeAheadTake(raw, sizeof raw, &out, &ok));

  Graphics_TextureDecodeAheadStart(other.data(), uint32_t(other.size()));
  Graphics_TextureDecodeAheadDropAll();
  EXPECT_FALSE(Graphics_TextureDecodeAheadTake(other.data(), uint32_t(other.size()), &out, &ok));
}

// Pages past the budget of bytes or of pages held ahead are left to their first draw; taking
// one frees its share for the next.
TEST(TextureDecodeAhead, PagesBeyondTheBudgetAreLeftToTheirFirstDraw) {
  std::vector<std::vector<uint8_t>> pages;
  for (uint32_t i = 0; i < 17; ++i) pages.push_back(Png(2, 2, i));
  for (const auto& page : pages) Graphics_TextureDecodeAheadStart(page.data(), uint32_t(page.size()));
  CBitmap32 tiny;
  bool tinyOk = false;
  EXPECT_FALSE(Graphics_TextureDecodeAheadTake(pages[16].data(), uint32_t(pages[16].size()), &tiny, &tinyOk));
  EXPECT_TRUE(Graphics_TextureDecodeAheadTake(pages[0].data(), uint32_t(pages[0].size()), &tiny, &tinyOk));
  Graphics_TextureDecodeAheadStart(pages[16].data(), uint32_t(pages[16].size()));
  EXPECT_TRUE(Graphics_TextureDecodeAheadTake(pages[16].data(), uint32_t(pages[16].size()), &tiny, &tinyOk));
  Graphics_TextureDecodeAheadDropAll();

  const std::vector<uint8_t> big = Png(4096, 4096, 3, false), big2 = Png(2048, 4097, 4, false),
                             small = Png(8, 8, 5);
  Graphics_TextureDecodeAheadStart(big.data(), uint32_t(big.size()));    // 64 MiB
  Graphics_TextureDecodeAheadStart(big2.data(), uint32_t(big2.size()));  // past 96 MiB
  Graphics_TextureDecodeAheadStart(small.data(), uint32_t(small.size()));
  CBitmap32 out;
  bool ok = false;
  EXPECT_FALSE(Graphics_TextureDecodeAheadTake(big2.data(), uint32_t(big2.size()), &out, &ok));
  EXPECT_TRUE(Graphics_TextureDecodeAheadTake(small.data(), uint32_t(small.size()), &out, &ok));
  EXPECT_TRUE(Graphics_TextureDecodeAheadTake(big.data(), uint32_t(big.size()), &out, &ok));
  EXPECT_EQ(out.width, 4096);
  Graphics_TextureDecodeAheadStart(big2.data(), uint32_t(big2.size()));
  EXPECT_TRUE(Graphics_TextureDecodeAheadTake(big2.data(), uint32_t(big2.size()), &out, &ok));
  EXPECT_TRUE(ok);
  Graphics_TextureDecodeAheadDropAll();
}

}  // namespace bw::texture_decode_ahead_test
