// Runs that drop the frame's drawing: the frame's batches still reach the device and are counted
// there instead of drawn, its pixels are refused to every reader, and the game's own surfaces
// are drawn and read as in any run.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gl_device.h"
#include "platform/gl_no_raster.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/vertex_batch.h"

namespace bw {
namespace {

constexpr int32_t kFrameNoRasterSize = 32;

void FrameNoRasterColourRect(float x0, float y0, float x1, float y1, uint32_t colour) {
  auto* v = static_cast<Graphics::ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
  v[0] = {x0, y0, 0, colour}, v[1] = {x1, y0, 0, colour}, v[2] = {x0, y1, 0, colour};
  v[3] = {x1, y0, 0, colour}, v[4] = {x1, y1, 0, colour}, v[5] = {x0, y1, 0, colour};
}

// The surface's pixels as 0xAABBGGRR words, top row first; empty when it cannot be read.
std::vector<uint32_t> SurfaceWords(int32_t id, int32_t w, int32_t h) {
  std::vector<uint32_t> words(static_cast<size_t>(w) * h);
  if (!Graphics_SurfaceReadPixels(id, false, reinterpret_cast<uint8_t*>(words.data()), static_cast<int32_t>(words.size() * 4)))
    return {};
  return words;
}

class FrameNoRaster : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kFrameNoRasterSize, kFrameNoRasterSize)); }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }
  void SetUp() override {
    GlNoRaster_SetEnabled(true);
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kFrameNoRasterSize));
  }
  void TearDown() override {
    GR_EndFrame(true);
    Surface_FreeAll();
    GlNoRaster_SetFrameUnshown(false);
    GlNoRaster_SetEnabled(false);
  }
};

TEST_F(FrameNoRaster, TheFramesBatchesAreCountedAtTheDeviceAndItsPixelsRefused) {
  const GlNoRasterCounts before = GlNoRaster_Counts();
  Graphics::Clear(0xff0000ffu, 1.0f, 0, 7);
  FrameNoRasterColourRect(0, 0, 16, 16, 0xff00ff00u);
  Graphics::FlushBatch();
  FrameNoRasterColourRect(4, 4, 8, 8, 0xffff0000u);
  Graphics::FlushBatch();
  const GlNoRasterCounts after = GlNoRaster_Counts();
  EXPECT_GE(after.draws - before.draws, 2);
  EXPECT_GE(after.clears - before.clears, 1);
  EXPECT_EQ(GlDevice_Result(), 0) << "the context still checks what is handed to it";

  // Every way of reading the frame says no, and says why, rather than give undrawn pixels.
  ::testing::internal::CaptureStderr();
  uint32_t* block = nullptr;
  int32_t format = 0;
  EXPECT_FALSE(Graphics_DeviceReadBackBuffer(0, 0, kFrameNoRasterSize, kFrameNoRasterSize, &block, &format));
  EXPECT_EQ(block, nullptr);
  uint32_t pixel = 7;
  EXPECT_FALSE(GR_ReadPixel(4, 4, &pixel));
  EXPECT_FALSE(Graphics_DeviceReadWindowPixel(4, 4, &pixel));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("pixel read-back refused: the frame is not drawn"), std::string::npos) << said;
  EXPECT_GE(GlNoRaster_Counts().refusedReads - after.refusedReads, 3);
}

TEST_F(FrameNoRaster, TheGamesOwnSurfacesAreDrawnAndReadAsInAnyRun) {
  const int32_t id = Surface_Create(8, 8, -1, 6);
  ASSERT_GE(id, 0);
  const GlNoRasterCounts before = GlNoRaster_Counts();
  ASSERT_TRUE(Surface_PushTarget(0, id, -1));
  Graphics::Clear(0xff0000ffu, 1.0f, 0, 7);
  FrameNoRasterColourRect(0, 0, 4, 8, 0xff00ff00u);
  Graphics::FlushBatch();
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_EQ(GlNoRaster_Counts().draws, before.draws);
  EXPECT_EQ(GlNoRaster_Counts().clears, before.clears);
  const std::vector<uint32_t> words = SurfaceWords(id, 8, 8);
  ASSERT_EQ(words.size(), 64u);
  EXPECT_EQ(words[2 * 8 + 1], 0xff00ff00u);
  EXPECT_EQ(words[2 * 8 + 6], 0xff0000ffu);

  // Back on the frame, drawing is dropped again.
  FrameNoRasterColourRect(0, 0, 4, 4, 0xffffffffu);
  Graphics::FlushBatch();
  EXPECT_GT(GlNoRaster_Counts().draws, before.draws);
}

TEST_F(FrameNoRaster, TheApplicationSurfaceIsTheFrame) {
  const int32_t id = Surface_Create(8, 8, -1, 6);
  ASSERT_GE(id, 0);
  Graphics_SurfaceApplication().id = id;
  const GlNoRasterCounts before = GlNoRaster_Counts();
  ASSERT_TRUE(Surface_PushTarget(0, id, -1));
  FrameNoRasterColourRect(0, 0, 8, 8, 0xff00ff00u);
  Graphics::FlushBatch();
  ASSERT_TRUE(Surface_PopTarget());
  EXPECT_GT(GlNoRaster_Counts().draws, before.draws);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(SurfaceWords(id, 8, 8).empty());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("pixel read-back refused"), std::string::npos);
  // With the frame drawn, the same surface reads as drawn.
  GlNoRaster_SetEnabled(false);
  ASSERT_TRUE(Surface_PushTarget(0, id, -1));
  FrameNoRasterColourRect(0, 0, 8, 8, 0xff00ff00u);
  Graphics::FlushBatch();
  ASSERT_TRUE(Surface_PopTarget());
  const std::vector<uint32_t> words = SurfaceWords(id, 8, 8);
  ASSERT_EQ(words.size(), 64u);
  EXPECT_EQ(words[9], 0xff00ff00u);
  Graphics_SurfaceApplication().id = kNoApplicationSurface;
}

// A frame whose drawing was dropped is not handed to the window, which would only copy undrawn
// pixels; a frame drawn (a pictured one, or a run without the mode) is presented as always.
TEST_F(FrameNoRaster, AnUndrawnFrameIsNotPresented) {
  const GlNoRasterCounts before = GlNoRaster_Counts();
  GR_EndFrame(true);
  EXPECT_EQ(GlNoRaster_Counts().presents, before.presents + 1);

  GlNoRaster_SetEnabled(false);
  ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kFrameNoRasterSize));
  GR_EndFrame(true);
  EXPECT_EQ(GlNoRaster_Counts().presents, before.presents + 1);
  ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kFrameNoRasterSize));
}

// In a run that draws, a frame the window will never show (the one before the display is made
// anew) is dropped as in the mode: nothing it draws lands on the frame, its reads are refused as
// undrawn, the game's own surfaces are drawn, it is not handed to the window; the next frame draws.
TEST_F(FrameNoRaster, AFrameNeverShownIsDroppedInARunThatDraws) {
  GlNoRaster_SetEnabled(false);
  ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kFrameNoRasterSize));
  GlNoRaster_SetFrameUnshown(true);
  const GlNoRasterCounts before = GlNoRaster_Counts();
  FrameNoRasterColourRect(0, 0, 16, 16, 0xff00ff00u);
  Graphics::FlushBatch();
  EXPECT_GT(GlNoRaster_Counts().draws, before.draws);

  ::testing::internal::CaptureStderr();
  uint32_t pixel = 7;
  EXPECT_FALSE(GR_ReadPixel(4, 4, &pixel));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("pixel read-back refused: the frame is not drawn in this frame"), std::string::npos) << said;

  const int32_t id = Surface_Create(8, 8, -1, 6);
  ASSERT_GE(id, 0);
  ASSERT_TRUE(Surface_PushTarget(0, id, -1));
  Graphics::Clear(0xff0000ffu, 1.0f, 0, 7);
  FrameNoRasterColourRect(0, 0, 4, 8, 0xff00ff00u);
  Graphics::FlushBatch();
  ASSERT_TRUE(Surface_PopTarget());
  const std::vector<uint32_t> words = SurfaceWords(id, 8, 8);
  ASSERT_EQ(words.size(), 64u);
  EXPECT_EQ(words[2 * 8 + 1], 0xff00ff00u);
  EXPECT_EQ(words[2 * 8 + 6], 0xff0000ffu);

  const int64_t presents = GlNoRaster_Counts().presents;
  GR_EndFrame(true);
  EXPECT_EQ(GlNoRaster_Counts().presents, presents + 1) << "an unshown frame is not handed to the window";

  GlNoRaster_SetFrameUnshown(false);
  ASSERT_TRUE(GR_BeginFrame());
  EXPECT_EQ(device_test_support::BackBufferPixel(4, 4), 0xff000000u) << "the dropped rectangle left nothing";
  FrameNoRasterColourRect(0, 0, 16, 16, 0xffff0000u);
  EXPECT_EQ(device_test_support::BackBufferPixel(4, 4), 0xffff0000u);
}

}  // namespace
}  // namespace bw
