#include "runner/graphics/image_decode.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstring>

#include "runner/graphics/bitmap32.h"

namespace bw::image_decode_test {

// A 4 × 2 JPEG of one flat colour, written with libjpeg.
std::vector<uint8_t> FlatJpeg(uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = 4;
  info.image_height = 2;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  uint8_t row[12];
  for (int x = 0; x < 4; ++x) row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row;
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// A 3 × 1 GIF: red, transparent, blue (colour 1 is the transparent one).
std::vector<uint8_t> SmallGif() {
  std::vector<uint8_t> bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, GifWrite, &error);
  GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifPutScreenDesc(gif, 3, 1, 2, 0, map);
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = 1;
  GifByteType ext[4];
  const size_t n = EGifGCBToExtension(&gcb, ext);
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
  EGifPutImageDesc(gif, 0, 0, 3, 1, false, nullptr);
  GifPixelType line[3] = {0, 1, 2};
  EGifPutLine(gif, line, 3);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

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
