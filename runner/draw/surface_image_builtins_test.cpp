// Surfaces as pixels: copies on the device, single pixels read back in every format, PNG files of
// surfaces and of the screen decoded again, and bitmaps cut from surfaces.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/draw/surface_draw_builtins.h"
#include "runner/draw/surface_pixel_value.h"
#include "tests/fixtures/runner/draw/surface_test_support.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/general_bitmap.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/surface_screenshot.h"
#include "runner/graphics/window_placement.h"
#include "runner/value/heap/script_array.h"

namespace bw {
namespace {

using surface_test::Call;
using surface_test::CallResult;
using surface_test::Fill;
using surface_test::Num;
using surface_test::Str;
using surface_test::Surf;
using surface_test::SurfacePixel;
using surface_test::SurfaceTest;
using surface_test::kFrameSize;
namespace dts = bw::device_test_support;

// A new surface whose pixels are the given bytes (rows top first, in the format's layout).
int32_t SurfaceOf(int32_t w, int32_t h, int32_t format, const std::vector<uint8_t>& bytes) {
  const int32_t id = Surface_Create(w, h, -1, format);
  // The checks here are EXPECT because gtest's ASSERT forms cannot be used in a function that
  // returns a value.
  EXPECT_GE(id, 0);
  EXPECT_TRUE(Graphics_SurfaceWritePixels(id, false, bytes.data(), static_cast<int32_t>(bytes.size())));
  return id;
}

// The copy keeps the machine's byte order. On a little-endian one 0x80332211 becomes 11 22 33 80,
// which is red, green, blue, alpha.
std::vector<uint8_t> Words(const std::vector<uint32_t>& words) {
  std::vector<uint8_t> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

// Copies raw memory, so T has to be a plain type such as float.
template <class T>
std::vector<uint8_t> BytesOf(const std::vector<T>& values) {
  std::vector<uint8_t> bytes(values.size() * sizeof(T));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// The reals of an array value.
std::vector<double> Reals(const RValue& v) {
  std::vector<double> out;
  // Anything but an array gives an empty list, so a comparison with expected channels fails
  // instead of following a null pointer.
  if (v.Kind() != KIND_ARRAY || v.arr == nullptr) return out;
  for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->elements[i].real);
  return out;
}

// A missing or damaged file fails the calling test here, at the decode.
CBitmap32 Decoded(const std::vector<uint8_t>& file) {
  CBitmap32 image;
  EXPECT_TRUE(Graphics_ImageDecode(file.data(), file.size(), &image));
  return image;
}

using SurfaceImages = SurfaceTest;

// The 4 by 4 source lands at (2, 2) of an 8 by 8 destination and so covers columns and rows 2 to
// 5. Pixels just inside and just outside that square are checked.
TEST_F(SurfaceImages, CopiesReplaceThePixelsWithoutBlending) {
  const int32_t dest = SurfaceOf(8, 8, 6, Words(std::vector<uint32_t>(64, 0xffff0000u)));
  // Half-transparent red with one white pixel at (1, 1): copied exactly, not blended.
  std::vector<uint32_t> src(16, 0x800000ffu);
  // Index 5 is row 1, column 1 of a surface 4 wide, so the white pixel turns up at (3, 3) after
  // the copy.
  src[5] = 0xffffffffu;
  const int32_t source = SurfaceOf(4, 4, 6, Words(src));

  EXPECT_EQ(Call(F_SurfaceCopy, {Surf(dest), Num(2), Num(2), Surf(source)}).error, "");
  EXPECT_EQ(SurfacePixel(dest, 2, 2), 0x800000ffu);
  EXPECT_EQ(SurfacePixel(dest, 3, 3), 0xffffffffu);
  EXPECT_EQ(SurfacePixel(dest, 5, 5), 0x800000ffu);
  EXPECT_EQ(SurfacePixel(dest, 1, 1), 0xffff0000u);
  EXPECT_EQ(SurfacePixel(dest, 6, 6), 0xffff0000u);

  // Takes two pixels of the source's row 1, starting at the white one, to the top right corner of
  // the destination.
  EXPECT_EQ(Call(F_SurfaceCopyPart,
                 {Surf(dest), Num(6), Num(0), Surf(source), Num(1), Num(1), Num(2), Num(1)})
                .error,
            "");
  EXPECT_EQ(SurfacePixel(dest, 6, 0), 0xffffffffu);
  EXPECT_EQ(SurfacePixel(dest, 7, 0), 0x800000ffu);
  // The region is one row high, so the row below keeps the destination's own colour.
  EXPECT_EQ(SurfacePixel(dest, 6, 1), 0xffff0000u);

  // The copies left the target, the viewport and the clip where they were.
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 0);
  // No surface is the target any more, so the fill that follows goes to the back buffer. A
  // viewport or clip left at the small destination could keep it from reaching the far corner.
  EXPECT_EQ(Surface_GetTarget(), -1);
  Fill(0, 0, kFrameSize, kFrameSize, 0xff00ff00u);
  EXPECT_EQ(dts::BackBufferPixel(kFrameSize - 1, kFrameSize - 1), 0xff00ff00u);
  // The destination is missing in the first round and the source in the second. Both must give the
  // error, and the stack must still be empty afterwards.
  for (const auto& args : {std::vector<RValue>{Surf(999), Num(0), Num(0), Surf(source)},
                           std::vector<RValue>{Surf(dest), Num(0), Num(0), Surf(999)}})
    EXPECT_EQ(Call(F_SurfaceCopy, args).error, "Trying to use non-existing surface.");
  EXPECT_EQ(Graphics_SurfaceStackDepth(), 0);
}

// These reads go through the builtins, so they cover the device read and the dropping of the
// fourth channel as well as the conversion.
TEST_F(SurfaceImages, PixelsReadBackInEveryFormat) {
  const int32_t rgba = SurfaceOf(2, 1, 6, Words({0x80332211u, 0x00000000u}));
  const CallResult ext = Call(F_SurfaceGetPixelExt, {Surf(rgba), Num(0), Num(0)});
  // The word is read as unsigned: with the top alpha bit set it must still come out positive.
  EXPECT_EQ(ext.real(), double(0x80332211u));
  // Blue x 65536 + green x 256 + red: the alpha byte dropped.
  EXPECT_EQ(Call(F_SurfaceGetPixel, {Surf(rgba), Num(0), Num(0)}).real(), double(0x332211));
  EXPECT_EQ(Call(F_SurfaceGetPixelExt, {Surf(rgba), Num(5), Num(0)}).real(), 0.0);  // outside

  // 1.5 and -2.0 lie outside 0 to 1 and show that float channels are not clamped on the way.
  const int32_t floats = SurfaceOf(1, 1, 15, BytesOf(std::vector<float>{1.5f, 0.25f, -2.0f, 1.0f}));
  {
    testing_io::Called all =
        testing_io::Invoke(F_SurfaceGetPixelExt, {Surf(floats), Num(0), Num(0)});
    EXPECT_EQ(Reals(all.value), (std::vector<double>{1.5, 0.25, -2.0, 1.0}));
    testing_io::Called three =
        testing_io::Invoke(F_SurfaceGetPixel, {Surf(floats), Num(0), Num(0)});
    EXPECT_EQ(Reals(three.value), (std::vector<double>{1.5, 0.25, -2.0}));
  }
  const int32_t red32 = SurfaceOf(1, 1, 10, BytesOf(std::vector<float>{0.75f}));
  {
    testing_io::Called one =
        testing_io::Invoke(F_SurfaceGetPixelExt, {Surf(red32), Num(0), Num(0)});
    // A single-channel float still gives four reals, the other three being 0.
    EXPECT_EQ(Reals(one.value), (std::vector<double>{0.75, 0, 0, 0}));
  }
  const int32_t bytes = SurfaceOf(1, 1, 12, {0x7f});
  // The stored byte comes back as the number 127, not as a fraction of 255.
  EXPECT_EQ(Call(F_SurfaceGetPixelExt, {Surf(bytes), Num(0), Num(0)}).real(), 127.0);

  const CallResult absent = Call(F_SurfaceGetPixelExt, {Surf(999), Num(0), Num(0)});
  EXPECT_EQ(absent.error, "Trying to use non-existing surface.");
}

// Converts hand-made pixels directly, with no surface and no device fixture.
TEST(SurfacePixelValue, EachFormatHasItsValue) {
  struct Case {
    int32_t format;
    std::vector<uint8_t> pixel;
    double real;                // when no array is expected
    std::vector<double> array;  // else
  };
  // Bytes are listed in memory order, low byte first: 34 12 is 0x1234, and the half 00 B8 is
  // 0xB800, or -0.5. Formats 10 and 15 are missing from this table but are read through surfaces
  // in the test above.
  const Case cases[] = {
      {6, {0x11, 0x22, 0x33, 0x80}, double(0x80332211u), {}},
      {11, {0xF0, 0xF0}, double(0xFF00FF00u), {}},  // nibbles 0, 15, 0, 15
      {11, {0x21, 0x43}, double(0x44112233u), {}},  // c0 1, c1 2, c2 3, c3 4 widened by 17
      {12, {0xC8}, 200, {}},
      {13, {0x34, 0x12}, 0x1234, {}},
      {9, {0x00, 0x3C}, 0, {1, 0, 0, 0}},  // half 1.0
      {14, {0x00, 0x3C, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}, 0, {1, -0.5, 0, 2}},
  };
  for (const Case& c : cases) {
    // The value is given a defined state before it is used as a result.
    RValue v;
    v.flags = 0;
    Value_InitUndefined(&v);
    EXPECT_EQ(Surface_PixelToValue(v, c.pixel.data(), c.format), 1) << c.format;
    // An empty array in the case means that a real is expected.
    if (c.array.empty()) {
      EXPECT_EQ(v.Kind(), KIND_REAL) << c.format;
      EXPECT_EQ(v.real, c.real) << c.format;
    } else {
      EXPECT_EQ(Reals(v), c.array) << c.format;
    }
    // An array result is held by reference, so it is let go before the next case.
    RValue_ReleaseIfRef(&v);
  }
  RValue v;
  v.flags = 0;
  Value_InitUndefined(&v);
  const uint8_t any[16] = {};
  // A format with no conversion answers -1 but still leaves the real 0. A missing pixel in a known
  // format answers 0, which lets callers tell the two apart.
  EXPECT_EQ(Surface_PixelToValue(v, any, 7), -1);
  EXPECT_EQ(v.real, 0.0);
  EXPECT_EQ(Surface_PixelToValue(v, nullptr, 6), 0);
  EXPECT_EQ(v.Kind(), KIND_REAL);
}

// The alphas run from 0x00 to 0xff, so a save that forced opacity or multiplied the colours by
// alpha would not match.
TEST_F(SurfaceImages, SavedSurfacesDecodeToTheirPixels) {
  const std::vector<uint32_t> words = {0xff0000ffu, 0x8000ff00u, 0x00ff0000u, 0xffffffffu,
                                       0x11223344u, 0xff000000u, 0x40404040u, 0xfe010203u};
  const int32_t s = SurfaceOf(4, 2, 6, Words(words));
  EXPECT_EQ(Call(F_SurfaceSave, {Surf(s), Str("shot.png")}).error, "");
  const CBitmap32 whole = Decoded(SavedFile("shot.png"));
  EXPECT_EQ(whole.width, 4);
  EXPECT_EQ(whole.height, 2);
  EXPECT_EQ(whole.pixels, words);  // alpha written as stored

  // A region reaching past the left edge: the outside is transparent black.
  EXPECT_EQ(Call(F_SurfaceSavePart, {Surf(s), Str("dir/part.png"), Num(-1), Num(1), Num(3), Num(1)})
                .error,
            "");
  const CBitmap32 part = Decoded(SavedFile("dir/part.png"));
  // Columns -1, 0 and 1 of row 1 were asked for. The image stays three wide, with one empty pixel
  // and then words 4 and 5.
  EXPECT_EQ(part.pixels, (std::vector<uint32_t>{0, 0x11223344u, 0xff000000u}));

  // A region no texture could hold is not read: nothing is written.
  EXPECT_EQ(Call(F_SurfaceSavePart,
                 {Surf(s), Str("huge.png"), Num(0), Num(0), Num(2000000000), Num(2000000000)})
                .error,
            "");
  EXPECT_TRUE(SavedFile("huge.png").empty());

  // Format 12 holds one byte per pixel, so four bytes fill the 2 by 2 surface.
  const int32_t single = SurfaceOf(2, 2, 12, {1, 2, 3, 4});
  EXPECT_EQ(Call(F_SurfaceSave, {Surf(single), Str("r8.png")}).error,
            "F_SurfaceSave: surface format is surface_r8unorm but must be surface_rgba8unorm");
  EXPECT_EQ(
      Call(F_SurfaceSavePart, {Surf(single), Str("r8.png"), Num(0), Num(0), Num(1), Num(1)}).error,
      "F_SurfaceSavePart: surface format is surface_r8unorm but must be surface_rgba8unorm");
  // Both refused saves used this name, and neither may have left a file.
  EXPECT_TRUE(SavedFile("r8.png").empty());
  EXPECT_EQ(Call(F_SurfaceSave, {Surf(999), Str("none.png")}).error,
            "Trying to use non-existing surface.");
}

TEST_F(SurfaceImages, ScreenSavesAreOpaqueAndClippedToTheWindow) {
  // Transparent pixels on the frame: the saved screen is opaque all the same.
  Graphics::Clear(0x00112233u, 1, 0, 1);
  // Two opaque red pixels at the start of the top row, so pixel 2 of that row still shows the
  // clear colour.
  Fill(0, 0, 2, 1, 0xff0000ffu);
  Graphics::FlushBatch();
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  Window_GetAppSurfaceRect(&left, &top, &right, &bottom);
  EXPECT_EQ(Call(F_ScreenSave, {Str("screen.png")}).error, "");
  const CBitmap32 screen = Decoded(SavedFile("screen.png"));
  // The saved size is that of the application surface's rectangle, which need not be the whole
  // window.
  EXPECT_EQ(screen.width, right - left);
  EXPECT_EQ(screen.height, bottom - top);
  ASSERT_FALSE(screen.pixels.empty());
  EXPECT_EQ(screen.pixels[0], 0xff0000ffu);
  // The frame was cleared with alpha 0, and only that byte differs in the file.
  EXPECT_EQ(screen.pixels[2], 0xff112233u);

  // Starting left of the window: that much less wide, from x = 0.
  EXPECT_EQ(Call(F_ScreenSavePart, {Str("part.png"), Num(-1), Num(0), Num(4), Num(3)}).error, "");
  const CBitmap32 part = Decoded(SavedFile("part.png"));
  EXPECT_EQ(part.width, 3);
  EXPECT_EQ(part.height, 3);
  ASSERT_FALSE(part.pixels.empty());
  // Pixel 0 of the file is column 0 of the window, not the requested column -1. The red pair
  // therefore stays at the left.
  EXPECT_EQ(part.pixels[0], 0xff0000ffu);
  EXPECT_EQ(part.pixels[2], 0xff112233u);
  // Past the right edge: cut at it; wholly outside: nothing saved.
  EXPECT_EQ(
      Call(F_ScreenSavePart, {Str("edge.png"), Num(kFrameSize - 2), Num(0), Num(10), Num(1)}).error,
      "");
  // Ten columns were asked for, starting two short of the edge.
  EXPECT_EQ(Decoded(SavedFile("edge.png")).width, 2);
  EXPECT_EQ(
      Call(F_ScreenSavePart, {Str("out.png"), Num(kFrameSize + 5), Num(0), Num(4), Num(4)}).error,
      "");
  EXPECT_TRUE(SavedFile("out.png").empty());
}

TEST_F(SurfaceImages, BitmapsCutFromSurfacesAreTransparentOutside) {
  std::vector<uint32_t> words(10 * 2);
  // Each pixel has its own value and none is 0, so a shifted cut or a wrongly empty pixel shows
  // up.
  for (size_t i = 0; i < words.size(); ++i) words[i] = 0xff000000u | static_cast<uint32_t>(i + 1);
  const int32_t s = SurfaceOf(10, 2, 6, Words(words));
  std::unique_ptr<TBitmap> cut = GR_Surface_Screenshot_Part(s, -2, 1, 4, 1);
  ASSERT_NE(cut, nullptr);
  const CBitmap32 got = CBitmap32::CreateFrom32BitBitmap(cut.get(), false, false);
  // The cut covers columns -2 to 1 of row 1. In a surface 10 wide, that row starts at word 10.
  EXPECT_EQ(got.pixels, (std::vector<uint32_t>{0, 0, words[10], words[11]}));

  std::unique_ptr<TBitmap> inside = GR_Surface_Screenshot_Part(s, 3, 0, 2, 2);
  ASSERT_NE(inside, nullptr);
  // The word index is row times 10 plus column, so the second row of the cut is 13 and 14.
  EXPECT_EQ(CBitmap32::CreateFrom32BitBitmap(inside.get(), false, false).pixels,
            (std::vector<uint32_t>{words[3], words[4], words[13], words[14]}));

  const int32_t single = SurfaceOf(2, 2, 12, {1, 2, 3, 4});
  // A format of one byte per pixel, a missing surface and an impossible size each give no bitmap
  // at all.
  EXPECT_EQ(GR_Surface_Screenshot_Part(single, 0, 0, 1, 1), nullptr);
  EXPECT_EQ(GR_Surface_Screenshot_Part(999, 0, 0, 1, 1), nullptr);
  EXPECT_EQ(GR_Surface_Screenshot_Part(s, 0, 0, 2000000000, 2000000000), nullptr);
}

}  // namespace
}  // namespace bw
