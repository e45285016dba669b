#include "runner/graphics/image_decode.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstring>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_test_support.h"

namespace bw::image_decode_test {

using image_test_support::FlatJpeg;
using image_test_support::SmallGif;

TEST(ImageDecode, EachFormatDecodesIntoColourWords) {
  CBitmap32 image(2, 2);
  image.pixels = {0xFF0000FF, 0x8000FF00, 0x00000000, 0xFFFFFFFF};
  std::vector<uint8_t> png;
  ASSERT_TRUE(Image_EncodePng(image, &png));
  EXPECT_EQ(Image_DetectFormat(png.data(), png.size()), ImageFormat::Png);
  CBitmap32 back;
  ASSERT_TRUE(Image_Decode(png.data(), png.size(), &back));
  EXPECT_EQ(back.width, 2);
  EXPECT_EQ(back.pixels, image.pixels);

  const std::vector<uint8_t> jpeg = FlatJpeg(200, 100, 50);
  CBitmap32 photo;
  ASSERT_TRUE(Image_Decode(jpeg.data(), jpeg.size(), &photo));
  EXPECT_EQ(photo.width, 4);
  EXPECT_EQ(photo.height, 2);
  const uint32_t p = photo.Row(1)[3];
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 200, 3);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 100, 3);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 50, 3);

  const std::vector<uint8_t> gif = SmallGif();
  CBitmap32 frame;
  ASSERT_TRUE(Image_Decode(gif.data(), gif.size(), &frame));
  EXPECT_EQ(frame.pixels, (std::vector<uint32_t>{0xFF0000FF, 0x00000000, 0xFFFF0000}));
}

TEST(ImageDecode, DamagedOrUnknownDataIsRefusedAndLeavesTheBitmapAlone) {
  CBitmap32 image(1, 1, 0x12345678);
  std::vector<uint8_t> png;
  ASSERT_TRUE(Image_EncodePng(image, &png));
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {'B', 'M', 0, 0},
      std::vector<uint8_t>(png.begin(), png.begin() + 20),  // cut short
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 0},
      {'G', 'I', 'F', '8', '9', 'a'},
  };
  for (const auto& bytes : bad) {
    CBitmap32 out(1, 1, 0xABCDEF01);
    EXPECT_FALSE(Image_Decode(bytes.data(), bytes.size(), &out));
    EXPECT_EQ(out.pixels[0], 0xABCDEF01u);
  }
}

}  // namespace bw::image_decode_test
