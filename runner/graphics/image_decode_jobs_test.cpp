/*
 * These tests run image halving, the global downscale factor and the PNG decode job on one 4 x 2
 * image whose halved colours are known. Synchronous tests call the pixel functions directly. Job
 * tests queue a decode, poll an atomic flag that the callback sets on a worker, and then read the
 * delivered pixels. The scale is process-wide state, so the shared fixture restores it after each
 * test.
 */
#include "runner/graphics/image_decode_jobs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "platform/monotonic_clock.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/io/job_manager.h"

namespace bw::image_decode_jobs_test {

// A 4 x 2 image whose 2 x 2 blocks average to known colours.
CBitmap32 Blocks() {
  CBitmap32 image(4, 2);
  // In the left block each colour channel is 4 in one pixel and 0 in the other three, so its
  // average is 4 / 4 = 1. A mix-up of channels or a carry between them would show.
  const uint32_t left[4] = {0xFF000000u, 0xFF000004u, 0xFF000400u, 0xFF040000u};
  // The last low byte makes the average 67.75, so flooring (67, 0x43) can be told from rounding
  // (68, 0x44).
  const uint32_t right[4] = {0x10203040u, 0x10203040u, 0x10203040u, 0x1020304Fu};
  image.Row(0)[0] = left[0], image.Row(0)[1] = left[1], image.Row(1)[0] = left[2], image.Row(1)[1] = left[3];
  image.Row(0)[2] = right[0], image.Row(0)[3] = right[1], image.Row(1)[2] = right[2], image.Row(1)[3] = right[3];
  return image;
}

struct ScaleCase {
  int32_t scale;
  int32_t width, height;      // source
  int32_t outWidth, outHeight;
};

// Puts the scale back to 1, its default, so a test that sets it cannot shrink images decoded by
// later tests.
class ImageDownscale : public ::testing::Test {
 protected:
  void TearDown() override { Graphics_TextureSetGlobalScale(1); }
};

// Each channel is the floor of the block's average; in place, the first pixels hold the result.
TEST_F(ImageDownscale, HalvingAveragesEachChannelOfTwoByTwoBlocks) {
  CBitmap32 image = Blocks();
  Image_HalveBox(image.pixels.data(), 4, 2);
  EXPECT_EQ(image.pixels[0], 0xFF010101u);
  EXPECT_EQ(image.pixels[1], 0x10203043u);  // (0x40 * 3 + 0x4F) / 4 = 0x43

  // Odd sides: 5 x 3 halves to 2 x 1, reading inside the source.
  std::vector<uint32_t> odd(15);
  // Values stay below 256, so only the low channel is in play. Output pixel 1 averages source
  // indices 2, 3, 7 and 8; column 4 and row 2 have no partner and are dropped.
  for (size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<uint32_t>(i * 4);
  Image_HalveBox(odd.data(), 5, 3);
  EXPECT_EQ(odd[0], (0u + 4 + 20 + 24) / 4);
  EXPECT_EQ(odd[1], (8u + 12 + 28 + 32) / 4);
}

TEST_F(ImageDownscale, TheScaleHalvesOncePerPowerOfTwoWhileBothSidesAllow) {
  // A scale between powers of two acts as the lower one: 7 halves twice, like 4. With scale 16, 8
  // x 4 stops at 2 x 1 because a side of 1 cannot be halved, and 1 x 8 is not halved at all.
  const ScaleCase cases[] = {
      {1, 8, 8, 8, 8}, {2, 8, 8, 4, 4}, {3, 8, 8, 4, 4}, {4, 8, 8, 2, 2},
      {7, 8, 8, 2, 2}, {8, 8, 4, 2, 1}, {16, 8, 4, 2, 1}, {4, 1, 8, 1, 8},
  };
  for (const ScaleCase& c : cases) {
    Graphics_TextureSetGlobalScale(c.scale);
    // A flat colour averages to itself, so the first pixel must keep its value however many
    // halvings run.
    std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height, 0xFF336699u);
    int32_t w = c.width, h = c.height;
    Graphics_ImageDownscale(pixels.data(), &w, &h, true);
    EXPECT_EQ(w, c.outWidth) << c.scale << " " << c.width << "x" << c.height;
    EXPECT_EQ(h, c.outHeight) << c.scale << " " << c.width << "x" << c.height;
    EXPECT_EQ(pixels[0], 0xFF336699u);
    w = c.width, h = c.height;
    Graphics_ImageDownscale(pixels.data(), &w, &h, false);
    EXPECT_EQ(w, c.width) << "no flag, no downscale";
  }
}

TEST_F(ImageDownscale, PngDecodeDownscalesOnlyWhenAsked) {
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(Blocks(), &png));
  Graphics_TextureSetGlobalScale(2);
  int32_t w = 0, h = 0;
  std::vector<uint32_t> pixels = PNG_Decode(png.data(), png.size(), &w, &h, true);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  // Comparing whole vectors also checks the length: the decode must return 2 pixels, not the 8 of
  // the full-size image.
  EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF010101u, 0x10203043u}));
  pixels = PNG_Decode(png.data(), png.size(), &w, &h, false);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(pixels, Blocks().pixels);
}

// What one callback reported. The queued job holds its address, so it has to stay alive until the
// callback has run.
struct Delivery {
  std::atomic<bool> done{false};
  uint32_t* pixels = nullptr;
  int32_t width = 0, height = 0;
};

void Receive(uint32_t* pixels, int32_t width, int32_t height, void* user) {
  auto* d = static_cast<Delivery*>(user);
  d->pixels = pixels;
  d->width = width;
  d->height = height;
  // Set last: the atomic store publishes the plain fields above, so a thread that sees done as
  // true also sees the pixels and sizes.
  d->done = true;
}

// Adds a running job manager to the scale reset. The manager is made only when the global is still
// null and is left in place, so later tests share it.
class PngDecodeJob : public ImageDownscale {
 protected:
  void SetUp() override {
    if (g_pJobManager == nullptr) {
      Platform_InitClock();
      g_pJobManager = new JobManager;
      g_pJobManager->Init(2);
    }
  }
  static void Wait(Delivery& d) {
    // Polls at 1 ms steps, up to 2000 times, so a lost callback fails the test after about two
    // seconds instead of hanging it.
    for (int i = 0; i < 2000 && !d.done; ++i) usleep(1000);
    ASSERT_TRUE(d.done) << "the callback came";
  }
};

TEST_F(PngDecodeJob, PixelsAndTheDownscaledImageComeThroughTheCallback) {
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(Blocks(), &png));
  // Set before queuing, because the worker reads the scale while it decodes. It stays 2 for both
  // passes, so the flag alone decides the size.
  Graphics_TextureSetGlobalScale(2);
  for (bool downscale : {false, true}) {
    Delivery d;
    ASSERT_TRUE(PNG_DecodeAsync(png.data(), static_cast<uint32_t>(png.size()), Receive, &d, -1, downscale));
    Wait(d);
    ASSERT_NE(d.pixels, nullptr);
    if (downscale) {
      EXPECT_EQ(d.width, 2);
      EXPECT_EQ(d.height, 1);
      // The callback gives a bare pointer, so the pixel count comes from the sizes: 2 x 1 here, 4
      // x 2 in the other branch.
      EXPECT_EQ(std::vector<uint32_t>(d.pixels, d.pixels + 2), (std::vector<uint32_t>{0xFF010101u, 0x10203043u}));
    } else {
      EXPECT_EQ(d.width, 4);
      EXPECT_EQ(d.height, 2);
      EXPECT_EQ(std::vector<uint32_t>(d.pixels, d.pixels + 8), Blocks().pixels);
    }
    std::free(d.pixels);
  }
}

TEST_F(PngDecodeJob, DamagedDataIsReportedThroughTheCallback) {
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(Blocks(), &png));
  std::vector<std::vector<uint8_t>> damaged = {
      std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),  // cut short
      std::vector<uint8_t>(png.begin(), png.begin() + 8),                // signature only
      {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
  };
  std::vector<uint8_t> scrambled = png;
  // The 8-byte signature and the 25-byte IHDR chunk end at offset 33, so the header stays intact
  // and the damage falls on the chunks after it.
  for (size_t i = 33; i < scrambled.size(); i += 3) scrambled[i] ^= 0x5A;
  damaged.push_back(scrambled);
  for (const auto& data : damaged) {
    Delivery d;
    // Queuing succeeds even for damaged data, since the bytes are first looked at on the worker.
    // The failure arrives as null and -1, -1.
    ASSERT_TRUE(PNG_DecodeAsync(data.data(), static_cast<uint32_t>(data.size()), Receive, &d, -1, true));
    Wait(d);
    EXPECT_EQ(d.pixels, nullptr);
    EXPECT_EQ(d.width, -1);
    EXPECT_EQ(d.height, -1);
  }
  Delivery none;
  EXPECT_FALSE(PNG_DecodeAsync(png.data(), 0, Receive, &none, -1, true)) << "no data, nothing queued";
}

}  // namespace bw::image_decode_jobs_test
