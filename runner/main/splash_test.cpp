/*
 * Tests the splash picture at three levels: PNG decoding, the fitting arithmetic, and real drawing
 * into a small window. SolidPng makes the input in memory, so no picture file has to be kept
 * beside the tests. The window tests write that data to a temporary game folder, call Splash_Draw
 * and read single pixels back. Teardown releases the picture, which also resets the static state
 * for the next test.
 */
#include "runner/main/splash.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "platform/sdl_window.h"
#include "runner/io/file_sandbox.h"

namespace bw::splash_test {

// A PNG of w by h pixels of one colour (RGBA bytes).
std::vector<uint8_t> SolidPng(uint32_t w, uint32_t h, const uint8_t rgba[4]) {
  std::vector<uint8_t> pixels(size_t{w} * h * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgba[i % 4];
  png_image image;
  // libpng expects the control structure to be zeroed before its fields are set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size needed; the second call does the writing.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
  out.resize(size);
  return out;
}

TEST(SplashPicture, DecodesAndRefusesDamagedData) {
  const uint8_t teal[4] = {0, 128, 128, 255};
  const std::vector<uint8_t> png = SolidPng(5, 3, teal);
  CBitmap32 image;
  ASSERT_TRUE(Graphics_ImageDecode(png.data(), png.size(), &image));
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 3);
  ASSERT_EQ(image.pixels.size(), 5u * 3);
  // Pixel 7 of a picture 5 wide is column 2 of row 1, so this also looks past the first row.
  EXPECT_EQ(std::memcmp(image.pixels.data() + 7, teal, 4), 0);

  // Cut short, damaged inside, not a PNG at all, nothing.
  std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<uint8_t> damaged = png;
  // The signature and header chunk take the first 33 bytes and the end chunk the last 12. Both
  // stay whole, so the data still looks like a PNG and the decoder itself has to notice the
  // damage.
  for (size_t i = 40; i < damaged.size() - 12; ++i) damaged[i] ^= 0x5a;
  const char garbage[] = "this is no picture";
  EXPECT_FALSE(Graphics_ImageDecode(cut.data(), cut.size(), &image));
  EXPECT_FALSE(Graphics_ImageDecode(damaged.data(), damaged.size(), &image));
  EXPECT_FALSE(Graphics_ImageDecode(reinterpret_cast<const uint8_t*>(garbage), sizeof garbage, &image));
  EXPECT_FALSE(Graphics_ImageDecode(nullptr, 0, &image));
}

TEST(SplashPicture, FitsTheWindowKeepingItsAspect) {
  struct Case {
    int32_t w, h, pw, ph;
    SplashRect r;
  } const cases[] = {
      {1280, 720, 800, 600, {160, 0, 1120, 720}},  // margins of 0.125 of the width
      {800, 600, 1280, 720, {0, 75, 800, 525}},
      {640, 480, 320, 240, {0, 0, 640, 480}},
  };
  // In the second case 1.333 / 1.778 is 0.75, so the margin is 0.125 * 600 = 75 at top and bottom.
  // In the third the aspects are equal and the picture is doubled to fill the area.
  for (const Case& c : cases) {
    const SplashRect r = Main_SplashFit(c.w, c.h, c.pw, c.ph);
    EXPECT_EQ(r.x0, c.r.x0);
    EXPECT_EQ(r.y0, c.r.y0);
    EXPECT_EQ(r.x1, c.r.x1);
    EXPECT_EQ(r.y1, c.r.y1);
  }
}

class SplashWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bw_splash_XXXXXX";
    dir_ = std::string(mkdtemp(tmpl)) + "/";
    // The data file need not exist; its path makes the temporary folder the place where
    // "splash.png" is looked for.
    Io_FileSandboxSetGame("Game", dir_ + "data.win", false);
    std::string error;
    // A fatal failure in SetUp keeps the test body from running without a window.
    ASSERT_TRUE(Window_Create(200, 100, "splash", &error)) << error;
  }
  void TearDown() override {
    // Frees the texture while the window's GL context still exists, so it has to come before
    // Window_Destroy.
    Splash_Draw(-1);
    Window_Destroy();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  void WriteSplash(const std::vector<uint8_t>& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are on file
    // before the splash code reads them.
    std::ofstream(dir_ + "splash.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The back buffer's pixel at (x, y) from the top-left, as RGBA.
  static std::vector<uint8_t> Pixel(int32_t x, int32_t y) {
    std::vector<uint8_t> p(4);
    glReadBuffer(GL_BACK);
    // GL counts rows from the bottom: y = 0 at the top is row 99 of the 100 high window.
    glReadPixels(x, 100 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
  }
  std::string dir_;
};

TEST_F(SplashWindow, DrawsThePictureCentredOverBlack) {
  EXPECT_FALSE(Splash_IsAvailable());
  const uint8_t red[4] = {255, 0, 0, 255};
  WriteSplash(SolidPng(40, 40, red));
  ASSERT_TRUE(Splash_IsAvailable());
  // The blit covers just the fitted rectangle, so the margins keep this clear colour.
  Window_Clear(0xff000000u);
  Splash_Draw(0);
  // A square picture in 200 by 100 gets a side margin of 0.25 * 200 = 50. It covers x from 50 to
  // 150, so 100 is red while 10 and 190 stay black.
  EXPECT_EQ(Pixel(100, 50), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(10, 50), (std::vector<uint8_t>{0, 0, 0, 255}));  // the side margin
  EXPECT_EQ(Pixel(190, 10), (std::vector<uint8_t>{0, 0, 0, 255}));
}

TEST_F(SplashWindow, ACorruptPictureDrawsNothing) {
  // 0x89 is the first byte of the PNG signature but the bytes after it do not fit, so the format
  // check turns the file down.
  WriteSplash(std::vector<uint8_t>(64, 0x89));
  // Availability asks only whether the file exists, so a corrupt picture still counts as present.
  ASSERT_TRUE(Splash_IsAvailable());
  Window_Clear(0xff000000u);
  testing::internal::CaptureStdout();
  Splash_Draw(0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Pixel(100, 50), (std::vector<uint8_t>{0, 0, 0, 255}));
}

}  // namespace bw::splash_test
