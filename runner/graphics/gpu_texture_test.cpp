#include "runner/graphics/gpu_texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl_window.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/fixtures/runner/graphics/image_test_support.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/texture_table.h"

namespace bw::gpu_texture_test {

// Every test runs on a real OpenGL context (an offscreen window under the tests' driver).
class DeviceTextures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Window_Create(64, 64, "textures", &error)) << error;
    Graphics::RecreateDefaultTextures();
  }
  void TearDown() override {
    GR_Texture_FreeAll();
    Graphics::FreeDefaultTextures();
    Window_Destroy();
  }
  // Image file data in a block the texture may take over.
  static const uint8_t* Owned(const std::vector<uint8_t>& bytes) {
    auto* p = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
  }
  static std::vector<uint8_t> ReadAll(GPUTexture* t) {
    return Graphics::ReadTextureRegion(t, 0, 0, t->width, t->height);
  }
};

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> out(words.size() * 4);
  std::memcpy(out.data(), std::data(words), out.size());
  return out;
}

// Raw pixels of every colour format go to the device and read back unchanged.
TEST_F(DeviceTextures, EachSurfaceFormatRoundTrips) {
  struct Case {
    int32_t format, bytesPerPixel;
  };
  for (const Case c : {Case{6, 4}, Case{9, 2}, Case{10, 4}, Case{11, 2}, Case{12, 1}, Case{13, 2},
                       Case{14, 8}, Case{15, 16}}) {
    std::vector<uint8_t> pixels(3 * 2 * static_cast<size_t>(c.bytesPerPixel));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + 1);
    if (c.format == 9 || c.format == 14)  // half floats: keep them finite
      for (size_t i = 1; i < pixels.size(); i += 2) pixels[i] &= 0x3B;
    if (c.format == 10 || c.format == 15)
      for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] &= 0x3F;
    TextureInfo info;
    GPUTexture* t = Graphics::CreateTextureFromPixels(pixels.data(), static_cast<int32_t>(pixels.size()),
                                                      3, 2, &info, c.format);
    EXPECT_EQ(info.bitsPerPixel, c.bytesPerPixel * 8);
    Graphics::PrepareTexture(t);
    ASSERT_TRUE(t->flags & 0x80u) << c.format;
    EXPECT_EQ(ReadAll(t), pixels) << bw::Graphics_FormatName(c.format);
    Graphics::FreeTexture(t);
  }
}

TEST_F(DeviceTextures, CopySurfacePadsTheEdgesAndRefusesShortOrMismatchedData) {
  GPUTexture* t = Graphics::CreateTexture(128, 64, 0, 0, 6);
  std::vector<uint32_t> image(100 * 60);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint32_t>(i);
  ASSERT_TRUE(Graphics::CopySurface(t, 100, 60, image.data(), 100 * 60 * 4, 6));
  const auto* copy = reinterpret_cast<const uint32_t*>(t->pixelBlock);
  EXPECT_EQ(copy[5 * 128 + 100], image[5 * 100 + 99]);
  EXPECT_EQ(copy[60 * 128 + 42], image[59 * 100 + 42]);
  EXPECT_EQ(copy[60 * 128 + 100], image[59 * 100 + 99]);

  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(Graphics::CopySurface(t, 100, 60, image.data(), 100 * 60 * 4 - 1, 6));
  EXPECT_FALSE(Graphics::CopySurface(t, 100, 60, image.data(), 100 * 60 * 4, 10));
  const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("does not have enough data"), std::string::npos);
  EXPECT_NE(said.find("does not match format"), std::string::npos);
  Graphics::FreeTexture(t);
}

// Image files stay packed until the texture is first used; then each kind decodes.
TEST_F(DeviceTextures, EachImageKindDecodesOnFirstUse) {
  CBitmap32 bmp(2, 2);
  bmp.pixels = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF};
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(bmp, &png));
  std::vector<uint8_t> raw = {'R', 'A', 'W', ' ', 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> rawPixels = Words({0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF});
  raw.insert(raw.end(), rawPixels.begin(), rawPixels.end());
  // A plain qoif image: two literal pixels, then a run of two.
  const std::vector<uint8_t> qoif = {'f', 'i', 'o', 'q', 2, 0, 2, 0, 0, 0, 0, 0,
                                     0xFF, 10, 20, 30, 40, 0xF2, 99, 0x41};
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t width, height;
    uint32_t firstPixel;
  };
  const Case cases[] = {
      {"png", png, 2, 2, 0xFF0000FF},
      {"raw", raw, 2, 2, 0xFF0000FF},
      {"qoif", qoif, 2, 2, 0x281E140A},
      {"gif", image_test_support::SmallGif(), 3, 1, 0xFF0000FF},
      {"jpeg", image_test_support::FlatJpeg(0, 0, 255), 4, 2, 0},
  };
  for (const Case& c : cases) {
    TextureInfo info;
    GPUTexture* t = Graphics::CreateTextureFromFileData(Owned(c.bytes), static_cast<uint32_t>(c.bytes.size()), &info, false);
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_EQ(info.width, c.width) << c.name;
    EXPECT_EQ(info.height, c.height) << c.name;
    EXPECT_EQ(t->resources, nullptr) << c.name << ": nothing is decoded before first use";
    Graphics::PrepareTexture(t);
    const std::vector<uint8_t> back = ReadAll(t);
    ASSERT_EQ(back.size(), static_cast<size_t>(c.width * c.height * 4)) << c.name;

    uint32_t first;
    std::memcpy(&first, back.data(), 4);
    if (c.firstPixel != 0) EXPECT_EQ(first, c.firstPixel) << c.name;
    else EXPECT_GT(first >> 16 & 0xFF, 200u) << c.name << ": blue stays blue";
    Graphics::FreeTexture(t);
  }
  const uint8_t junk[] = {'J', 'U', 'N', 'K', 0, 0};
  EXPECT_EQ(Graphics::CreateTextureFromFileData(junk, sizeof junk, nullptr, false), nullptr);
}

// A texture put back (draw_texture_flush, a device reset) while a stage still holds it is made
// again, from its file data, by the next bind of the same texture there: the stage does not take
// it for bound already and sample the device texture that went.
TEST_F(DeviceTextures, AFlushedTextureOnAStageIsMadeAgainByItsNextBind) {
  CBitmap32 bmp(2, 2);
  bmp.pixels = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF};
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(bmp, &png));
  GPUTexture* t = Graphics::CreateTextureFromFileData(Owned(png), static_cast<uint32_t>(png.size()), nullptr, false);
  ASSERT_NE(t, nullptr);
  Graphics::BindStageTexture(0, t, false);
  ASSERT_NE(t->resources, nullptr);
  const std::vector<uint8_t> first = ReadAll(t);
  Graphics::FlushTexture(t);
  EXPECT_EQ(t->resources, nullptr);
  EXPECT_NE(Graphics_StageTexture(0), t) << "the stage lets go of it";
  Graphics::BindStageTexture(0, t, false);
  ASSERT_NE(t->resources, nullptr) << "made again by the bind";
  EXPECT_EQ(Graphics_StageTexture(0), t);
  EXPECT_EQ(ReadAll(t), first);
  Graphics::BindStageTexture(0, nullptr, false);
  Graphics::FreeTexture(t);
}

// Damaged image data is tried once, whatever draws with it after: the texture gets no device
// texture, each bind shows the default texture, and the error console names it once. Data put
// right under it afterwards is not read again (it is never decoded a second time).
TEST_F(DeviceTextures, DamagedImageDataIsTriedOnceAndNamedOnce) {
  CBitmap32 bmp(4, 4, 0xFF00FF00);
  std::vector<uint8_t> png;
  ASSERT_TRUE(Graphics_ImageEncodePng(bmp, &png));
  const std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  // One byte of the pixel data changed: the chunk's check no longer matches.
  const std::string text(png.begin(), png.end());
  const size_t pixelData = text.find("IDAT") + 6;
  ASSERT_LT(pixelData, png.size());
  std::vector<uint8_t> flipped = png;
  flipped[pixelData] ^= 0x5A;
  const std::vector<uint8_t>* const damaged[] = {&cut, &flipped};
  for (const std::vector<uint8_t>* bytes : damaged) {
    const int32_t index = GR_Texture_CreateFromFileData(Owned(*bytes), static_cast<uint32_t>(bytes->size()));
    ASSERT_GE(index, 0);
    GPUTexture* t = GR_Texture_GetEntry(index)->texture;
    ASSERT_NE(t, nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
      Graphics::BindStageTexture(0, t, false);
      EXPECT_EQ(t->resources, nullptr) << frame;
      EXPECT_EQ(Graphics_StageTexture(0), nullptr) << frame << ": the default texture stands in";
      Graphics::BindStageTexture(0, nullptr, false);
      // The bytes put right: a texture that tried them again would decode now.
      if (bytes == &flipped) const_cast<uint8_t*>(t->sourceData)[pixelData] = png[pixelData];
    }
    Graphics::PrepareTexture(t);
    const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(t->resources, nullptr);
    const std::string line = "Texture " + std::to_string(index) + ", made while the game runs from " +
                             std::to_string(bytes->size()) +
                             " bytes of image data, cannot be decoded: its image data is damaged, and what is "
                             "drawn from it shows as plain white\n";
    const size_t at = said.find(line);
    EXPECT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "named once: " << said;
    EXPECT_EQ(said.find("an error occured"), said.rfind("an error occured")) << said;
    GR_Texture_Free(index);
  }
}

TEST_F(DeviceTextures, GeneratedMipChainAveragesAndRebuildsWhenMipsGoOff) {
  GPUTexture* t = Graphics::CreateTexture(256, 64, 0, 0, 6);
  std::vector<uint32_t> white(256 * 64, 0xFFFFFFFF);
  Graphics::CopySurface(t, 256, 64, white.data(), 256 * 64 * 4, 6);
  Graphics_MipMode() = 1;
  Graphics::PrepareTexture(t);
  ASSERT_NE(t->resources, nullptr);
  EXPECT_EQ(t->resources->levels, 9);
  EXPECT_TRUE(t->flags & 0x20u);
  Graphics_MipMode() = 0;
  Graphics::PrepareTexture(t);
  EXPECT_EQ(t->resources->levels, 1) << "rebuilt without mips";
  EXPECT_FALSE(t->flags & 0x20u);
  t->mipLevels = 3;
  Graphics_MipMode() = 1;
  Graphics::PrepareTexture(t);
  EXPECT_EQ(t->resources->levels, 1) << "mode 1 rebuilds only a texture without resources";
  Graphics::FlushTexture(t);
  Graphics::PrepareTexture(t);
  EXPECT_EQ(t->resources->levels, 4) << "capped at the asked levels plus one";
  Graphics_MipMode() = 0;
  Graphics::FreeTexture(t);
}

// A surface is drawn into through the render-target stack and read back; the stack holds eight
// levels and a bound target is never sampled.
TEST_F(DeviceTextures, RenderTargetStackDrawsIntoSurfacesAndBack) {
  const int32_t index = GR_Texture_Create(8, 4, true, false, 6);
  GPUTexture* target = GR_Texture_GetEntry(index)->texture;
  ASSERT_TRUE(Graphics::PushRenderTarget());
  ASSERT_TRUE(Graphics::SetRenderTarget(0, target, nullptr));
  Window_Clear(0xFF0000FF);  // red, into the surface
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Graphics::BindStageTexture(1, target, false);
  const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Trying to set texture that is also bound as surface - bailing...\n"), std::string::npos);
  EXPECT_EQ(Graphics_StageTexture(1), nullptr);
  Graphics::PopRenderTarget();
  EXPECT_EQ(Graphics_RenderTargetLevel(), 0);
  const std::vector<uint8_t> back = Graphics::ReadTextureRegion(target, 0, 0, 8, 4);
  ASSERT_EQ(back.size(), 8u * 4 * 4);
  for (size_t i = 0; i < back.size(); i += 4) {
    uint32_t px;
    std::memcpy(&px, back.data() + i, 4);
    ASSERT_EQ(px, 0xFF0000FFu) << i;
  }
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(Graphics::PushRenderTarget());
  EXPECT_FALSE(Graphics::PushRenderTarget()) << "a ninth level";
  for (int i = 0; i < 9; ++i) Graphics::PopRenderTarget();
  EXPECT_EQ(Graphics_RenderTargetLevel(), 0);
  GR_Texture_Free(index);
}

// Targets drawn in turn, more of them than the device keeps framebuffers for, each keep what was
// drawn into them last; a target freed and another made (which may take its name) draws into the
// new one alone.
TEST_F(DeviceTextures, TargetsDrawnInTurnEachKeepTheirOwnPixels) {
  constexpr int kTargets = 11;
  int32_t index[kTargets];
  for (int32_t& i : index) i = GR_Texture_Create(4, 4, true, false, 6);
  auto clear = [](int32_t texture, uint32_t colour) {
    ASSERT_TRUE(Graphics::PushRenderTarget());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, GR_Texture_GetEntry(texture)->texture, nullptr));
    Window_Clear(colour);
    Graphics::PopRenderTarget();
  };
  auto colourOf = [](int32_t texture) {
    const std::vector<uint8_t> back = Graphics::ReadTextureRegion(GR_Texture_GetEntry(texture)->texture, 1, 1, 1, 1);
    uint32_t px = 0;
    if (back.size() == 4) std::memcpy(&px, back.data(), 4);
    return px;
  };
  auto colour = [](int round, int target) { return 0xFF000000u | static_cast<uint32_t>(round * 64 + target * 8); };
  for (int round = 0; round < 3; ++round)
    for (int t = 0; t < kTargets; ++t) ASSERT_NO_FATAL_FAILURE(clear(index[t], colour(round, t)));
  for (int t = 0; t < kTargets; ++t) EXPECT_EQ(colourOf(index[t]), colour(2, t)) << t;
  GR_Texture_Free(index[0]);
  index[0] = GR_Texture_Create(4, 4, true, false, 6);
  ASSERT_NO_FATAL_FAILURE(clear(index[0], 0xFF00FF00u));
  EXPECT_EQ(colourOf(index[0]), 0xFF00FF00u);
  for (int t = 1; t < kTargets; ++t) EXPECT_EQ(colourOf(index[t]), colour(2, t)) << t;
  for (int32_t i : index) GR_Texture_Free(i);
}

// The frame target has the back buffer's size and stays through flushes that do not ask for
// all; the device's largest texture side is taken, at most 16384.
TEST_F(DeviceTextures, FrameTargetAndLargestSize) {
  GPUTexture* frame = Graphics_FrameTarget();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width, 64);
  EXPECT_TRUE(frame->flags & 0x100u);
  ASSERT_NE(frame->resources, nullptr);
  GR_Texture_FlushAll(false);
  EXPECT_NE(frame->resources, nullptr);
  GR_Texture_FlushAll(true);
  EXPECT_EQ(frame->resources, nullptr);
  Graphics::SetMaxTextureSize();
  EXPECT_GE(Graphics_MaxTextureSize(), 2048);
  EXPECT_LE(Graphics_MaxTextureSize(), 16384);
  Graphics_MaxTextureSize() = 2048;
}

TEST_F(DeviceTextures, FreeingABoundTargetIsAnErrorAndTheTextureSurvives) {
  GPUTexture* target = Graphics::CreateTexture(4, 4, 0, 0x2, 6);
  Graphics::SetRenderTarget(0, target, nullptr);
  bool reported = false;
  try {
    Graphics::FreeTexture(target);
  } catch (...) {
    reported = true;
  }
  EXPECT_TRUE(reported);
  EXPECT_EQ(Graphics_RenderTargetColour(0, 0), target);
  Graphics::SetRenderTarget(0, nullptr, nullptr);
  Graphics::FreeTexture(target);
}

// Read and write rectangles clip to the texture; the rest of a read block stays 0.
TEST_F(DeviceTextures, RegionsClipToTheTexture) {
  GPUTexture* t = Graphics::CreateTexture(8, 8, 0, 0, 6);
  std::vector<uint32_t> image(64);
  for (size_t i = 0; i < image.size(); ++i) image[i] = 0xFF000000u | static_cast<uint32_t>(i + 1);
  Graphics::CopySurface(t, 8, 8, image.data(), 256, 6);
  Graphics::PrepareTexture(t);
  const std::vector<uint8_t> block = Graphics::ReadTextureRegion(t, -2, -2, 4, 4);
  ASSERT_EQ(block.size(), 64u);
  std::vector<uint32_t> px(16);
  std::memcpy(px.data(), block.data(), 64);
  EXPECT_EQ(px, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, image[0], image[1], 0, 0,
                                       image[8], image[9]}));
  EXPECT_TRUE(Graphics::ReadTextureRegion(t, 8, 0, 4, 4).empty());

  const std::vector<uint8_t> two = Words({0xFFAAAAAA, 0xFFBBBBBB, 0xFFCCCCCC, 0xFFDDDDDD});
  Graphics::WriteTextureRegion(two.data(), t, 3, 5, 2, 2);
  Graphics::WriteTextureRegion(two.data(), t, -1, -1, 2, 2);
  std::vector<uint32_t> all(64);
  const std::vector<uint8_t> whole = ReadAll(t);
  std::memcpy(all.data(), whole.data(), 256);
  std::vector<uint32_t> want = image;
  want[5 * 8 + 3] = 0xFFAAAAAA;
  want[5 * 8 + 4] = 0xFFBBBBBB;
  want[6 * 8 + 3] = 0xFFCCCCCC;
  want[6 * 8 + 4] = 0xFFDDDDDD;
  want[0] = 0xFFDDDDDD;  // only the bottom-right texel of the block lands
  EXPECT_EQ(all, want);
  Graphics::FreeTexture(t);
}

TEST_F(DeviceTextures, DepthTexturesReadAndWriteAsFractions) {
  GPUTexture* depth = Graphics::CreateTexture(4, 2, 0, 0x4, 8);
  ASSERT_TRUE(depth->flags & 0x200u);
  const float in[8] = {-0.5f, 2.0f, 0.25f, 1.0f, 0.0f, 0.5f, 0.75f, 0.125f};
  ASSERT_TRUE(Graphics::WriteDepthTexture(in, depth));
  const std::vector<float> out = Graphics::ReadDepthTexture(depth);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], 1.0f);
  for (int i = 2; i < 8; ++i) EXPECT_NEAR(out[i], in[i], 1e-6) << i;
  Graphics::FreeTexture(depth);
}

}  // namespace bw::gpu_texture_test
