#include "runner/graphics/image_decode.h"

#include <bzlib.h>
#include <gif_lib.h>
#include <sys/resource.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <zlib.h>

#include <cstring>

#include "runner/graphics/bitmap32.h"
#include "tests/fixtures/runner/graphics/image_test_support.h"
#include "runner/graphics/qoif_image.h"

namespace bw::image_decode_test {

using image_test_support::FlatJpeg;
using image_test_support::SmallGif;

TEST(ImageDecode, EachFormatDecodesIntoColourWords) {
  CBitmap32 image(2, 2);
  image.pixels = {0xFF0000FF, 0x8000FF00, 0x00000000, 0xFFFFFFFF};
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(image, &png));
  EXPECT_EQ(Graphics_ImageDetectFormat(png.data(), png.size()), ImageFormat::Png);
  CBitmap32 back;
  ASSERT_TRUE(Graphics_ImageDecode(png.data(), png.size(), &back));
  EXPECT_EQ(back.width, 2);
  EXPECT_EQ(back.pixels, image.pixels);

  const std::vector<uint8_t> jpeg = FlatJpeg(200, 100, 50);
  CBitmap32 photo;
  ASSERT_TRUE(Graphics_ImageDecode(jpeg.data(), jpeg.size(), &photo));
  EXPECT_EQ(photo.width, 4);
  EXPECT_EQ(photo.height, 2);
  const uint32_t p = photo.Row(1)[3];
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 200, 3);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 100, 3);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 50, 3);

  const std::vector<uint8_t> gif = SmallGif();
  CBitmap32 frame;
  ASSERT_TRUE(Graphics_ImageDecode(gif.data(), gif.size(), &frame));
  EXPECT_EQ(frame.pixels, (std::vector<uint32_t>{0xFF0000FF, 0x00000000, 0xFFFF0000}));
}

TEST(ImageDecode, DamagedOrUnknownDataIsRefusedAndLeavesTheBitmapAlone) {
  CBitmap32 image(1, 1, 0x12345678);
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(image, &png));
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {'B', 'M', 0, 0},
      std::vector<uint8_t>(png.begin(), png.begin() + 20),  // cut short
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 0},
      {'G', 'I', 'F', '8', '9', 'a'},
  };
  for (const auto& bytes : bad) {
    CBitmap32 out(1, 1, 0xABCDEF01);
    EXPECT_FALSE(Graphics_ImageDecode(bytes.data(), bytes.size(), &out));
    EXPECT_EQ(out.pixels[0], 0xABCDEF01u);
  }
}

// The writer leaves every row unfiltered (the reader then has no filter to undo), over content
// the library's own choice would filter: a gradient, a repeated sprite row, flat runs. The image
// reads back exactly. A bitmap whose pixels do not fill its size, or an empty one, is refused.
TEST(ImageDecode, PngWriterWritesRowsUnfilteredThatReadBackExactly) {
  CBitmap32 image(64, 48);
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      image.Row(y)[x] = y < 16 ? 0xFF000000u | uint32_t(x * 4) << 8 | uint32_t(y * 16)  // gradient
                        : y < 32 ? ((x / 4) % 2 != 0 ? 0xFF3050A0u : 0x00000000u)          // sprite rows
                                 : 0x80FFFFFFu;                                              // flat
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(image, &png));
  CBitmap32 back;
  ASSERT_TRUE(Graphics_ImageDecode(png.data(), png.size(), &back));
  EXPECT_EQ(back.width, image.width);
  EXPECT_EQ(back.height, image.height);
  EXPECT_EQ(back.pixels, image.pixels);
  // The image data: every IDAT chunk's bytes, inflated; each row starts with its filter byte.
  std::vector<uint8_t> zdata;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) zdata.insert(zdata.end(), &png[at + 8], &png[at + 8] + length);
    at += 12 + length;
  }
  const size_t stride = 1 + 4 * size_t(image.width);
  std::vector<uint8_t> rows(stride * size_t(image.height));
  uLongf size = rows.size();
  ASSERT_EQ(uncompress(rows.data(), &size, zdata.data(), zdata.size()), Z_OK);
  ASSERT_EQ(size, rows.size());
  for (int32_t y = 0; y < image.height; ++y) EXPECT_EQ(rows[size_t(y) * stride], 0) << "row " << y;

  CBitmap32 torn(4, 4);
  torn.pixels.resize(3);
  std::vector<uint8_t> none = {1, 2, 3};
  EXPECT_FALSE(Graphics_ImageEncodePng(torn, &none));
  EXPECT_FALSE(Graphics_ImageEncodePng(CBitmap32(), &none));
}

// The PNG reader reads PNG only: other image kinds fail there and leave sizes -1.
TEST(ImageDecode, PngReaderReadsTheHeaderAndPixelsOfPngOnly) {
  CBitmap32 image(3, 2, 0x80402010);
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(image, &png));
  int32_t w = 0, h = 0;
  ASSERT_TRUE(Graphics_ReadPNGHeader(png.data(), png.size(), &w, &h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  CBitmap32 back;
  ASSERT_TRUE(Graphics_ReadPNG(png.data(), png.size(), &back));
  EXPECT_EQ(back.pixels, image.pixels);
  // Storage reserved ahead (as the decode ahead takes it on the thread that made the request) is
  // where the pixels land.
  CBitmap32 reserved;
  reserved.pixels.reserve(6);
  const uint32_t* storage = reserved.pixels.data();
  ASSERT_TRUE(Graphics_ReadPNG(png.data(), png.size(), &reserved));
  EXPECT_EQ(reserved.pixels.data(), storage);
  EXPECT_EQ(reserved.pixels, image.pixels);
  EXPECT_EQ(reserved.width, 3);
  EXPECT_EQ(reserved.height, 2);

  const std::vector<uint8_t> gif = SmallGif();
  EXPECT_FALSE(Graphics_ReadPNGHeader(gif.data(), gif.size(), &w, &h));
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
  CBitmap32 untouched(1, 1, 7);
  EXPECT_FALSE(Graphics_ReadPNG(gif.data(), gif.size(), &untouched));
  EXPECT_EQ(untouched.pixels[0], 7u);
}

}  // namespace bw::image_decode_test

namespace bw::image_decode_test {

// qoif images: every operation kind, runs that stop at the image's end, the compressed form,
// and headers no stream can fill (refused before anything is allocated).
TEST(Qoif, OperationsRunsAndDamagedHeaders) {
  // 3 x 3: a literal, a small difference, then a long run cut at the image's end.
  const std::vector<uint8_t> plain = {'f', 'i', 'o', 'q', 3, 0, 3, 0, 0, 0, 0, 0,
                                      0xFF, 10, 20, 30, 255,   // literal (10, 20, 30, 255)
                                      0xBF,                    // 10 11 11 11: each channel -1
                                      0x7F, 0xFF};             // a run of 8224, cut at 9 pixels
  int32_t w = 0, h = 0;
  const std::vector<uint32_t> px = Qoif_Decode(plain.data(), plain.size(), &w, &h);
  ASSERT_EQ(px.size(), 9u);
  EXPECT_EQ(px[0], 0xFF1E140Au);
  EXPECT_EQ(px[1], 0xFF1D1309u) << "each channel -1 (2-bit -1 is 11)";
  EXPECT_EQ(px[8], px[1]);

  const std::vector<uint8_t> short11 = {'f', 'i', 'o', 'q', 1, 0, 1, 0, 0, 0, 0};
  EXPECT_TRUE(Qoif_Decode(short11.data(), short11.size(), &w, &h).empty());
  std::vector<uint8_t> huge = {'f', 'i', 'o', 'q', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x7F, 0xFF};
  EXPECT_TRUE(Qoif_Decode(huge.data(), huge.size(), &w, &h).empty());
  EXPECT_TRUE(Qoif_GetSize(huge.data(), huge.size(), &w, &h));
  EXPECT_EQ(w, 65535);

  // The compressed form: the same image inside a bzip2 stream.
  std::vector<char> packed(plain.size() + 600);
  unsigned int packedSize = static_cast<unsigned int>(packed.size());
  ASSERT_EQ(BZ2_bzBuffToBuffCompress(packed.data(), &packedSize,
                                     const_cast<char*>(reinterpret_cast<const char*>(plain.data())),
                                     static_cast<unsigned int>(plain.size()), 9, 0, 0),
            BZ_OK);
  std::vector<uint8_t> compressed = {'2', 'z', 'o', 'q', 3, 0, 3, 0, static_cast<uint8_t>(plain.size()), 0, 0, 0};
  compressed.insert(compressed.end(), packed.begin(), packed.begin() + packedSize);
  EXPECT_EQ(Qoif_Decode(compressed.data(), compressed.size(), &w, &h), px);
  std::vector<uint8_t> cut(compressed.begin(), compressed.end() - 4);
  EXPECT_TRUE(Qoif_Decode(cut.data(), cut.size(), &w, &h).empty()) << "a stream that ends early";
}

// A compressed image whose header announces a large stream over a few bytes of input is refused
// without the memory it announces ever being taken.
TEST(Qoif, AnnouncedStreamSizesCostNothingUntilTheStreamYieldsThem) {
  const uint8_t tiny[15] = {'2', 'z', 'o', 'q', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x46, 0x38, '2', 'z', 0xC7};
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  int32_t w = 0, h = 0;
  EXPECT_TRUE(Qoif_Decode(tiny, sizeof tiny, &w, &h).empty());
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes of peak memory taken";
}

}  // namespace bw::image_decode_test

namespace bw::image_decode_test {

// Transparent pixels of a GIF take the average colour of their opaque neighbours when asked.
TEST(ImageDecode, GifTransparentPixelsTakeTheirNeighboursColour) {
  const std::vector<uint8_t> gif = SmallGif();  // red, transparent, blue
  int32_t w = 0, h = 0;
  const std::vector<uint32_t> plain = Graphics_ReadGIF(gif.data(), gif.size(), &w, &h, false);
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[1], 0u);
  const std::vector<uint32_t> filled = Graphics_ReadGIF(gif.data(), gif.size(), &w, &h, true);
  EXPECT_EQ(filled[1], 0x007F007Fu) << "half red, half blue, still transparent";
  EXPECT_EQ(filled[0], plain[0]);
  const uint8_t junk[4] = {1, 2, 3, 4};
  EXPECT_TRUE(Graphics_ReadGIF(junk, 4, &w, &h, true).empty());
  EXPECT_EQ(w, -1);
  EXPECT_TRUE(PNG_Decode(junk, 4, &w, &h).empty());
  EXPECT_TRUE(Graphics_ReadJPEG(junk, 4, &w, &h).empty());
}

}  // namespace bw::image_decode_test

namespace bw::image_decode_test {

// Every decode gives its own image, also while an earlier one has not been released.
TEST(ImageDecode, PngDecodesAreIndependentUntilFreed) {
  std::vector<uint8_t> first, second;
  ASSERT_TRUE(Graphics_ImageEncodePng(CBitmap32(2, 1, 0xFF0000FFu), &first));
  ASSERT_TRUE(Graphics_ImageEncodePng(CBitmap32(1, 3, 0x8000FF00u), &second));
  int32_t w = 0, h = 0;
  std::vector<uint32_t> a = PNG_Decode(first.data(), first.size(), &w, &h);
  EXPECT_EQ(w, 2);
  std::vector<uint32_t> b = PNG_Decode(second.data(), second.size(), &w, &h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(b, std::vector<uint32_t>(3, 0x8000FF00u));
  EXPECT_EQ(a, std::vector<uint32_t>(2, 0xFF0000FFu));
  PNG_FreeDecoded(&a);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a.capacity(), 0u);
  PNG_FreeDecoded(nullptr);  // nothing held: nothing happens
}

}  // namespace bw::image_decode_test
