// The device on a real context: clears, batched draws, states and programs, read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/frame_on_window.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"

namespace bw {
namespace {

constexpr int32_t kDeviceDrawSize = 64;

using Graphics::ColourVertex;
using Graphics::TexturedVertex;

class DeviceDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kDeviceDrawSize, kDeviceDrawSize));
    ASSERT_TRUE(Graphics_DeviceExists());
  }
  static void TearDownTestSuite() {
    GR_Shutdown();
    Window_Destroy();
  }
  void SetUp() override {
    Graphics_RenderStates().Reset();
    GR_SetViewArea(0, 0, kDeviceDrawSize, kDeviceDrawSize, 0);
    Graphics_DeviceSetViewport(0, 0, kDeviceDrawSize, kDeviceDrawSize, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, kDeviceDrawSize, kDeviceDrawSize);
    Graphics_RenderStates().Flush();
    ASSERT_TRUE(GR_BeginFrame());
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  }
  void TearDown() override { GR_EndFrame(false); }

  // The pixel at (x, y) from the top-left, as 0xAABBGGRR.
  static uint32_t Pixel(int32_t x, int32_t y) {
    return device_test_support::BackBufferPixel(x, y);
  }
  // The whole frame, row by row from the top, once the batch is drawn.
  static std::vector<uint32_t> Frame() { return device_test_support::BackBufferSquare(kDeviceDrawSize); }
  // The pixel at (x, y) from the top-left of the window's back buffer.
  static uint32_t WindowPixel(int32_t x, int32_t y) {
    uint32_t p = 0xdeadbeefu;
    return Graphics_DeviceReadWindowPixel(x, y, &p) ? p : 0xdeadbeefu;
  }
  static void ColourRect(float x0, float y0, float x1, float y1, uint32_t colour, int32_t type = 4) {
    if (type == 4) {
      auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
      v[0] = {x0, y0, 0, colour}, v[1] = {x1, y0, 0, colour}, v[2] = {x0, y1, 0, colour};
      v[3] = {x1, y0, 0, colour}, v[4] = {x1, y1, 0, colour}, v[5] = {x0, y1, 0, colour};
    } else {
      auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(type, nullptr, Graphics::kFormatColour, 4));
      if (type == 5) {
        v[0] = {x0, y0, 0, colour}, v[1] = {x1, y0, 0, colour}, v[2] = {x0, y1, 0, colour}, v[3] = {x1, y1, 0, colour};
      } else {
        v[0] = {x0, y0, 0, colour}, v[1] = {x1, y0, 0, colour}, v[2] = {x1, y1, 0, colour}, v[3] = {x0, y1, 0, colour};
      }
    }
  }
  static void TexturedRect(GPUTexture* t, float x0, float y0, float x1, float y1, uint32_t colour) {
    auto* v = static_cast<TexturedVertex*>(Graphics::AllocVerts(4, t, Graphics::kFormatTextured, 6));
    v[0] = {0, 0, colour, x0, y0, 0}, v[1] = {1, 0, colour, x1, y0, 0}, v[2] = {0, 1, colour, x0, y1, 0};
    v[3] = {1, 0, colour, x1, y0, 0}, v[4] = {1, 1, colour, x1, y1, 0}, v[5] = {0, 1, colour, x0, y1, 0};
  }
};

TEST_F(DeviceDraw, ClearsWholeAndWithinTheViewport) {
  Graphics::Clear(0xff0000ffu, 1.0f, 0, 1);
  EXPECT_EQ(Pixel(0, 0), 0xff0000ffu);
  EXPECT_EQ(Pixel(63, 63), 0xff0000ffu);
  // A viewport smaller than the target: only its pixels change, to the same colour.
  Matrix4 world;
  Graphics::GetMatrix(kMatrixWorld, &world);
  Graphics_DeviceSetViewport(16, 8, 16, 16, 0, 1);
  Graphics::Clear(0xff00ff00u, 1.0f, 0, 1);
  Graphics_DeviceSetViewport(0, 0, kDeviceDrawSize, kDeviceDrawSize, 0, 1);
  EXPECT_EQ(Pixel(20, 10), 0xff00ff00u);
  EXPECT_EQ(Pixel(20, 30), 0xff0000ffu);
  EXPECT_EQ(Pixel(10, 10), 0xff0000ffu);
  Matrix4 after;
  Graphics::GetMatrix(kMatrixWorld, &after);
  EXPECT_EQ(std::memcmp(&world, &after, sizeof world), 0);
}

TEST_F(DeviceDraw, ResetClearsAndReadPixelStaysInsideTheArea) {
  ColourRect(0, 0, 8, 8, 0xffffffffu);
  uint32_t value = 1;
  EXPECT_TRUE(GR_ReadPixel(2, 2, &value));
  EXPECT_EQ(value, 0xffffffffu);
  Graphics_RenderStates().SetRenderState(kRsBlendEnable, 0);
  EXPECT_TRUE(GR_ResetDisplay());
  EXPECT_EQ(Graphics_D3DStateDesc().blendEnable, 0);  // every state forced onto the device
  EXPECT_TRUE(GR_ReadPixel(2, 2, &value));
  EXPECT_EQ(value & 0xffffffu, 0u);  // the window's back buffer may keep no alpha
  EXPECT_FALSE(GR_ReadPixel(kDeviceDrawSize, 2, &value));
  EXPECT_EQ(value, 0u);
  EXPECT_FALSE(GR_ReadPixel(-1, 0, &value));
}

TEST_F(DeviceDraw, QuadsLandWhereTheViewPutsThem) {
  ColourRect(8, 4, 24, 20, 0xff0000ffu);
  EXPECT_EQ(Pixel(16, 12), 0xff0000ffu);  // inside, counted from the top-left
  EXPECT_EQ(Pixel(16, 40), 0xff000000u);
  EXPECT_EQ(Pixel(40, 12), 0xff000000u);
  // A rotated view area turns what is drawn: 180 degrees puts the rectangle bottom-right.
  GR_SetViewArea(0, 0, kDeviceDrawSize, kDeviceDrawSize, 180);
  ColourRect(8, 4, 24, 20, 0xffff0000u);
  EXPECT_EQ(Pixel(64 - 16, 64 - 12), 0xffff0000u);
}

// Vertices batched before a scissor or viewport change are drawn under the rectangles they were
// batched under.
TEST_F(DeviceDraw, BatchedQuadsKeepTheRectanglesTheyWereDrawnUnder) {
  ColourRect(0, 0, 16, 16, 0xff0000ffu);
  Graphics_DeviceSetScissorRect(32, 32, 64, 64);
  ColourRect(32, 32, 48, 48, 0xff00ff00u);
  EXPECT_EQ(Pixel(8, 8), 0xff0000ffu);  // outside the later scissor
  EXPECT_EQ(Pixel(40, 40), 0xff00ff00u);
  Graphics_DeviceSetScissorRect(0, 0, kDeviceDrawSize, kDeviceDrawSize);
  ColourRect(16, 0, 32, 16, 0xffff0000u);
  Graphics_DeviceSetViewport(0, 32, 32, 32, 0, 1);
  EXPECT_EQ(Pixel(24, 8), 0xffff0000u);  // where the whole-target viewport put it
  Graphics_DeviceSetViewport(0, 0, kDeviceDrawSize, kDeviceDrawSize, 0, 1);
}

TEST_F(DeviceDraw, BatchesBreakOnTextureTypeAndStateOnly) {
  const uint32_t texels[4] = {0xff0000ffu, 0xff0000ffu, 0xff0000ffu, 0xff0000ffu};
  GPUTexture* a = Graphics::CreateTextureFromPixels(texels, sizeof texels, 2, 2, nullptr, 6);
  GPUTexture* b = Graphics::CreateTextureFromPixels(texels, sizeof texels, 2, 2, nullptr, 6);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // A batch array big enough that no request below is cut for lack of room.
  Graphics::AllocVerts(4, nullptr, Graphics::kFormatLit, 4000);
  Graphics::UnallocVerts(4000);
  Graphics::FlushBatch();
  const int32_t start = bw::Graphics_FrameBatchCount();
  TexturedRect(a, 0, 0, 8, 8, 0xffffffffu);
  TexturedRect(a, 8, 0, 16, 8, 0xffffffffu);
  Graphics::FlushBatch();
  EXPECT_EQ(bw::Graphics_FrameBatchCount() - start, 1);
  TexturedRect(a, 0, 0, 8, 8, 0xffffffffu);
  TexturedRect(b, 8, 0, 16, 8, 0xffffffffu);
  Graphics::FlushBatch();
  EXPECT_EQ(bw::Graphics_FrameBatchCount() - start, 3);
  // After a strip, the same texture and format still start a new batch.
  ColourRect(0, 0, 4, 4, 0xffffffffu, 5);
  ColourRect(4, 0, 8, 4, 0xffffffffu, 5);
  Graphics::FlushBatch();
  EXPECT_EQ(bw::Graphics_FrameBatchCount() - start, 5);
  // A state change between two requests: the first draws with the old state.
  ColourRect(0, 20, 8, 28, 0xff00ff00u);
  Graphics_RenderStates().SetRenderState(kRsColorWriteEnable, 0);
  ColourRect(8, 20, 16, 28, 0xff00ff00u);
  Graphics::FlushBatch();
  Graphics_RenderStates().SetRenderState(kRsColorWriteEnable, 15);
  EXPECT_EQ(bw::Graphics_FrameBatchCount() - start, 7);
  EXPECT_EQ(Pixel(4, 24), 0xff00ff00u);
  EXPECT_EQ(Pixel(12, 24), 0xff000000u);
  EXPECT_EQ(Pixel(12, 4), 0xff0000ffu);  // texture times white
  Graphics::FreeTexture(a);
  Graphics::FreeTexture(b);
}

TEST_F(DeviceDraw, FansBecomeTrianglesAndShortFansDrawNothing) {
  ColourRect(32, 32, 48, 48, 0xffffff00u, 6);
  EXPECT_EQ(Pixel(36, 44), 0xffffff00u);
  EXPECT_EQ(Pixel(44, 36), 0xffffff00u);
  auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(6, nullptr, Graphics::kFormatColour, 2));
  v[0] = {0, 0, 0, 0xffffffffu}, v[1] = {63, 63, 0, 0xffffffffu};
  EXPECT_EQ(Pixel(1, 1), 0xff000000u);
}

TEST_F(DeviceDraw, LargeRequestsAreServedInOneBatch) {
  const int32_t n = 20001 * 3;
  Graphics::FlushBatch();
  const int32_t start = bw::Graphics_FrameBatchCount();
  auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, n));
  for (int32_t i = 0; i < n; ++i) v[i] = {0, 0, 0, 0};
  v[n - 3] = {40, 40, 0, 0xffffffffu}, v[n - 2] = {60, 40, 0, 0xffffffffu}, v[n - 1] = {40, 60, 0, 0xffffffffu};
  Graphics::FlushBatch();
  EXPECT_EQ(bw::Graphics_FrameBatchCount() - start, 1);
  EXPECT_EQ(Pixel(44, 44), 0xffffffffu);
}

// Six-vertex groups that repeat their second and third corners are sent as four-vertex quads:
// the pixels must be those of the same triangles sent as a plain list.
TEST_F(DeviceDraw, SharedCornerQuadsDrawAsTheirTrianglesDo) {
  auto frame = [] { return Frame(); };
  // Corners of different colours, so every pixel depends on how the triangles interpolate.
  auto gradientQuad = [](float x0, float y0, float x1, float y1) {
    auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
    const ColourVertex tl{x0, y0, 0, 0xff0000ffu}, tr{x1, y0, 0, 0xff00ff00u}, bl{x0, y1, 0, 0xffff0000u},
        br{x1, y1, 0, 0xffffffffu};
    v[0] = tl, v[1] = tr, v[2] = bl, v[3] = tr, v[4] = br, v[5] = bl;
  };
  gradientQuad(3.5f, 2.25f, 40.75f, 37.5f);
  gradientQuad(20.25f, 30.5f, 61.5f, 62.75f);
  const std::vector<uint32_t> asQuads = frame();
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  gradientQuad(3.5f, 2.25f, 40.75f, 37.5f);
  gradientQuad(20.25f, 30.5f, 61.5f, 62.75f);
  // A degenerate triangle in the same batch keeps it a plain list; it covers no pixel.
  auto* d = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 3));
  d[0] = d[1] = d[2] = {1, 1, 0, 0xffffffffu};
  const std::vector<uint32_t> asList = frame();
  ASSERT_EQ(asQuads.size(), static_cast<size_t>(kDeviceDrawSize * kDeviceDrawSize));
  EXPECT_NE(asQuads[10 * kDeviceDrawSize + 10], asQuads[30 * kDeviceDrawSize + 30]);  // a gradient, not a flat fill
  EXPECT_TRUE(asQuads == asList);

  // Groups that share fewer corners, alone or after a quad, draw both their triangles.
  struct Case {
    const char* what;
    bool quadFirst;
    ColourVertex v[6];
  };
  const uint32_t w = 0xffffffffu;
  const Case cases[] = {
      {"apart", false, {{0, 0, 0, w}, {16, 0, 0, w}, {0, 16, 0, w}, {40, 40, 0, w}, {60, 40, 0, w}, {40, 60, 0, w}}},
      {"one shared", false, {{0, 0, 0, w}, {16, 0, 0, w}, {0, 16, 0, w}, {16, 0, 0, w}, {60, 40, 0, w}, {40, 60, 0, w}}},
      {"after a quad", true, {{0, 0, 0, w}, {16, 0, 0, w}, {0, 16, 0, w}, {40, 40, 0, w}, {60, 40, 0, w}, {40, 60, 0, w}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    if (c.quadFirst) ColourRect(20, 0, 30, 10, 0xff00ff00u);
    auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
    std::memcpy(v, c.v, sizeof c.v);
    EXPECT_EQ(Pixel(3, 3), w);
    EXPECT_EQ(Pixel(44, 44), c.v[4].x == 60 ? w : 0xff000000u);
    EXPECT_EQ(Pixel(10, 10), 0xff000000u);  // beyond the first triangle's diagonal
    if (c.quadFirst) {
      EXPECT_EQ(Pixel(25, 5), 0xff00ff00u);
    }
  }

  // More quads than a first index list covers: one per pixel, each its own colour.
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  for (int32_t y = 0; y < kDeviceDrawSize; ++y) {
    for (int32_t x = 0; x < kDeviceDrawSize; ++x) {
      ColourRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1),
                 static_cast<float>(y + 1), 0xff000000u | uint32_t(y) << 8 | uint32_t(x));
    }
  }
  for (const int32_t at : {0, 1, 700, 2049, kDeviceDrawSize * kDeviceDrawSize - 1}) {
    EXPECT_EQ(Pixel(at % kDeviceDrawSize, at / kDeviceDrawSize), 0xff000000u | uint32_t(at / kDeviceDrawSize) << 8 | uint32_t(at % kDeviceDrawSize)) << at;
  }
}

// Triangle lists go to the device indexed, each vertex that repeats one of the triangle before
// it sent once: the pixels must be those of the same triangles sent one draw each.
TEST_F(DeviceDraw, IndexedTriangleListsDrawAsTheirTrianglesDo) {
  auto frame = [] {
    std::vector<uint32_t> pixels = Frame();
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    return pixels;
  };
  auto rim = [](int32_t k) {
    const float a = 0.5236f * static_cast<float>(k);
    return ColourVertex{32.25f + 30.5f * std::cos(a), 31.75f + 29.5f * std::sin(a), 0,
                        0xff000000u | uint32_t(k * 20) << 8 | uint32_t(255 - k * 20)};
  };
  const ColourVertex centre{32.25f, 31.75f, 0, 0xff0000ffu};
  // Glyph-order quads (top-left, top-right, bottom-right twice, bottom-left, top-left) with
  // gradient corners, and triangles that share some corners and not others.
  const ColourVertex tl{2.5f, 3.25f, 0, 0xff0000ffu}, tr{30.75f, 3.25f, 0, 0xff00ff00u},
      br{30.75f, 28.5f, 0, 0xffffffffu}, bl{2.5f, 28.5f, 0, 0xffff0000u}, far{60.5f, 61.25f, 0, 0xff00ffffu};
  struct Case {
    const char* what;
    std::vector<ColourVertex> list;
  };
  std::vector<ColourVertex> fan;
  for (int32_t k = 0; k < 12; ++k) fan.insert(fan.end(), {centre, rim(k), rim(k + 1)});
  const Case cases[] = {
      {"a fan", fan},
      {"glyph-order quads", {tl, tr, br, br, bl, tl, tr, far, br, br, tl, tr}},
      {"some corners shared", {tl, tr, bl, far, tr, bl, bl, far, centre, tl, tl, tr}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto n = static_cast<int32_t>(c.list.size());
    std::memcpy(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, n), c.list.data(), sizeof(ColourVertex) * n);
    const std::vector<uint32_t> together = frame();
    for (int32_t t = 0; t < n; t += 3) {
      std::memcpy(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 3), &c.list[t], sizeof(ColourVertex) * 3);
      Graphics::FlushBatch();
    }
    const std::vector<uint32_t> apart = frame();
    ASSERT_EQ(together.size(), static_cast<size_t>(kDeviceDrawSize * kDeviceDrawSize));
    EXPECT_GT(std::count(together.begin(), together.end(), 0xff000000u), 0);
    EXPECT_GT(std::count_if(together.begin(), together.end(), [](uint32_t p) { return p != 0xff000000u; }), 300);
    EXPECT_TRUE(together == apart);
  }
  // A fan request draws the triangles of the same list.
  auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(6, nullptr, Graphics::kFormatColour, 14));
  v[0] = centre;
  for (int32_t k = 0; k <= 12; ++k) v[k + 1] = rim(k);
  const std::vector<uint32_t> asFan = frame();
  std::memcpy(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 36), fan.data(), sizeof(ColourVertex) * 36);
  EXPECT_TRUE(asFan == frame());
}

TEST_F(DeviceDraw, SamplersAreMadeAgainOnlyWhenTheirStatesChange) {
  // Red on the left texel, blue on the right, stretched over 16 pixels.
  const uint32_t texels[2] = {0xff0000ffu, 0xffff0000u};
  GPUTexture* t = Graphics::CreateTextureFromPixels(texels, sizeof texels, 2, 1, nullptr, 6);
  ASSERT_NE(t, nullptr);
  const bool interpolating = GR_IsTextureInterpolating();
  GR_SetTextureInterpolation(false);
  TexturedRect(t, 0, 0, 16, 4, 0xffffffffu);
  EXPECT_EQ(Pixel(6, 2), 0xff0000ffu);
  const int32_t made = bw::Graphics_SamplersMade();
  // A clear restores every state around itself: nothing differs, so no sampler is made.
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  TexturedRect(t, 0, 0, 16, 4, 0xffffffffu);
  EXPECT_EQ(Pixel(6, 2), 0xff0000ffu);
  EXPECT_EQ(bw::Graphics_SamplersMade(), made);
  // Filtering turned on: a new sampler, and the texels blend near the middle.
  GR_SetTextureInterpolation(true);
  TexturedRect(t, 0, 0, 16, 4, 0xffffffffu);
  EXPECT_NE(Pixel(6, 2), 0xff0000ffu);
  EXPECT_GT(bw::Graphics_SamplersMade(), made);
  GR_SetTextureInterpolation(interpolating);
  Graphics::FreeTexture(t);
}

TEST_F(DeviceDraw, BlendAlphaTestAndFogFollowTheStates) {
  // Normal blending: half-transparent white over black.
  ColourRect(0, 0, 16, 16, 0x80ffffffu);
  const uint32_t p = Pixel(8, 8);
  EXPECT_NEAR(static_cast<int>(p & 0xff), 128, 2);
  // Alpha test with reference 0x80 discards alpha 0x80 (pixels pass only above it).
  Graphics_RenderStates().SetRenderState(kRsAlphaTestEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsAlphaTestRef, 0x80);
  ColourRect(16, 0, 32, 16, 0x80ffffffu);
  ColourRect(32, 0, 48, 16, 0x81ffffffu);
  EXPECT_EQ(Pixel(24, 8), 0xff000000u);
  EXPECT_NE(Pixel(40, 8), 0xff000000u);
  Graphics_RenderStates().SetRenderState(kRsAlphaTestEnable, 0);
  // Fog past its end is the whole fog colour; the view's eye depth is 16000 at z 0.
  Graphics_RenderStates().SetRenderState(kRsFogEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsFogColor, 0x00ff00);
  const float start = 0, end = 10;
  int32_t bits;
  std::memcpy(&bits, &start, 4);
  Graphics_RenderStates().SetRenderState(kRsFogStart, bits);
  std::memcpy(&bits, &end, 4);
  Graphics_RenderStates().SetRenderState(kRsFogEnd, bits);
  ColourRect(0, 32, 16, 48, 0xff0000ffu);
  EXPECT_EQ(Pixel(8, 40), 0xff00ff00u);
  Graphics_RenderStates().SetRenderState(kRsFogEnable, 0);
}

TEST_F(DeviceDraw, FixedFunctionBuffersHoldTheirByteLayouts) {
  ColourRect(0, 0, 1, 1, 0);  // everything set up to now reaches the device
  Graphics::FlushBatch();
  Graphics_RenderStates().SetRenderState(kRsFogColor, 0x0000ff);
  const int32_t uploads[4] = {bw::Graphics_UploadCount(0), bw::Graphics_UploadCount(1),
                              bw::Graphics_UploadCount(2), bw::Graphics_UploadCount(3)};
  ColourRect(0, 0, 1, 1, 0);
  Graphics::FlushBatch();
  ColourRect(0, 0, 1, 1, 0);
  Graphics::FlushBatch();
  // Only the pixel buffer changed.
  EXPECT_EQ(bw::Graphics_UploadCount(0), uploads[0]);
  EXPECT_EQ(bw::Graphics_UploadCount(1), uploads[1]);
  EXPECT_EQ(bw::Graphics_UploadCount(3), uploads[3] + 1);
  float red;
  std::memcpy(&red, bw::Graphics_BufferBytes(3) + 4, 4);
  EXPECT_FLOAT_EQ(red, 1.0f);
  // Fog end equal to fog start gives a range factor of 1.
  Graphics_RenderStates().SetRenderState(kRsFogStart, 0);
  Graphics_RenderStates().SetRenderState(kRsFogEnd, 0);
  ColourRect(0, 0, 1, 1, 0);
  Graphics::FlushBatch();
  float rcp;
  std::memcpy(&rcp, bw::Graphics_BufferBytes(1) + 12, 4);
  EXPECT_FLOAT_EQ(rcp, 1.0f);
  // Lights in slots 0 (directional), 2 (point) and 5 (directional).
  DeviceLightBlock& l = Graphics_DeviceLights();
  const DeviceLightBlock saved = l;
  l = DeviceLightBlock{};
  for (int i : {0, 2, 5}) {
    l.enabled[i] = 1;
    l.type[i] = i == 2 ? 1 : 0;
    l.vector[i][0] = static_cast<float>(i + 1);
    l.range[i] = 7;
  }
  bw::Graphics_DirtyFlags() |= kDirtyLights;
  ColourRect(0, 0, 1, 1, 0);
  Graphics::FlushBatch();
  const uint8_t* b = bw::Graphics_BufferBytes(2);
  const float off[8] = {0, 1, 0, 1, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    const float* dir = reinterpret_cast<const float*>(b + 16 + 32 * i);
    const float* point = reinterpret_cast<const float*>(b + 272 + 32 * i);
    const bool dirReal = i == 0 || i == 5, pointReal = i == 2;
    if (dirReal) EXPECT_EQ(dir[0], static_cast<float>(i + 1)) << i;
    else EXPECT_EQ(std::memcmp(dir, off, 32), 0) << i;
    if (pointReal) EXPECT_EQ(point[3], 7.0f);
    else EXPECT_EQ(std::memcmp(point, off, 32), 0) << i;
  }
  l = saved;
  bw::Graphics_DirtyFlags() |= kDirtyLights;
}

TEST_F(DeviceDraw, LitVerticesTakeAmbientAndLights) {
  struct LitVertex {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
  };
  DeviceLightBlock& l = Graphics_DeviceLights();
  const DeviceLightBlock saved = l;
  l = DeviceLightBlock{};
  l.ambient[0] = 0.25f, l.ambient[3] = 1;
  l.enabled[1] = 1, l.type[1] = 0;
  l.vector[1][2] = 1;  // shining along +z onto a normal facing -z
  l.colour[1][1] = 0.5f;
  bw::Graphics_DirtyFlags() |= kDirtyLights;
  Graphics_RenderStates().SetRenderState(kRsLightingEnable, 1);
  auto* v = static_cast<LitVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatLit, 3));
  v[0] = {0, 0, 0, 0, 0, -1, 0xffffffffu, 0, 0};
  v[1] = {32, 0, 0, 0, 0, -1, 0xffffffffu, 0, 0};
  v[2] = {0, 32, 0, 0, 0, -1, 0xffffffffu, 0, 0};
  const uint32_t p = Pixel(4, 4);
  EXPECT_NEAR(static_cast<int>(p & 0xff), 64, 2);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xff), 128, 2);
  EXPECT_EQ((p >> 16) & 0xff, 0u);
  Graphics_RenderStates().SetRenderState(kRsLightingEnable, 0);
  l = saved;
  bw::Graphics_DirtyFlags() |= kDirtyLights;
}

// The frame target reaches the back buffer the right way up, and the blit leaves the matrices,
// the blend switch and the bound target as they were.
// The frame is drawn into the frame target; the window's back buffer sees it only when the
// target is copied over, upright, with matrices, states and the bound target left as they were.
TEST_F(DeviceDraw, FrameTargetBlitsOntoTheBackBufferUpright) {
  // The copy belongs to a frame target in a texture of its own, which a back buffer that cannot
  // hold the frame gets (the offscreen window's can: the frame is made again off it here), and
  // to a frame that stays there (no clear moves it onto the window).
  struct OwnTexture {
    OwnTexture() { Place(false); }
    ~OwnTexture() { Place(true); }
    static void Place(bool onWindow) {
      GR_EndFrame(false);
      Graphics_FrameOnWindowAllowed() = onWindow;
      Graphics_FrameMoveAllowed() = onWindow;
      Graphics::RecreateFrameTarget();
      GR_BeginFrame();
      Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    }
  } ownTexture;
  ASSERT_FALSE(Graphics_FrameOnWindow());
  GPUTexture* frame = Graphics_FrameTarget();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->width, kDeviceDrawSize);
  EXPECT_EQ(Graphics_RenderTargetColour(0, 0), frame);
  Graphics::Clear(0xff00ff00u, 1.0f, 0, 1);
  Graphics::BlitFrameTarget();
  EXPECT_EQ(WindowPixel(8, 4) & 0xffffffu, 0x00ff00u);
  ColourRect(0, 0, kDeviceDrawSize, 16, 0xff0000ffu);  // a red band along the top
  Graphics::FlushBatch();
  EXPECT_EQ(WindowPixel(8, 4) & 0xffffffu, 0x00ff00u);  // nothing reached the back buffer yet
  EXPECT_EQ(Pixel(8, 4) & 0xffffffu, 0x0000ffu);

  Matrix4 world, after;
  Graphics_MatrixIdentity(&world);
  world.m[12] = 3.0f;
  Graphics::SetMatrix(kMatrixWorld, &world);
  const uint8_t depthBefore = Graphics_D3DStateDesc().depthEnable;
  Graphics::BlitFrameTarget();
  EXPECT_EQ(WindowPixel(8, 4) & 0xffffffu, 0x0000ffu);
  EXPECT_EQ(WindowPixel(8, 40) & 0xffffffu, 0x00ff00u);
  EXPECT_EQ(WindowPixel(60, 60) & 0xffffffu, 0x00ff00u);
  Graphics::GetMatrix(kMatrixWorld, &after);
  EXPECT_EQ(std::memcmp(&world, &after, sizeof world), 0);
  EXPECT_EQ(Graphics_D3DStateDesc().blendEnable, 1);
  EXPECT_EQ(Graphics_D3DStateDesc().depthEnable, depthBefore);
  int32_t w = 0, h = 0;
  Graphics_DeviceTargetSize(&w, &h);
  EXPECT_EQ(w, kDeviceDrawSize);
  // Drawing goes on into the frame target.
  ColourRect(0, 40, kDeviceDrawSize, kDeviceDrawSize, 0xffff0000u);
  EXPECT_EQ(Pixel(8, 50) & 0xffffffu, 0xff0000u);
  EXPECT_EQ(WindowPixel(8, 50) & 0xffffffu, 0x00ff00u);
  Graphics_MatrixIdentity(&world);
  Graphics::SetMatrix(kMatrixWorld, &world);
}

// The frame target keeps all eight bits of every channel, alpha included, and the window gets
// the same picture pixel for pixel: blocks of uneven colours over the whole frame, drawn
// without blending, read back exact from the target and then from the back buffer.
TEST_F(DeviceDraw, FrameTargetKeepsEveryBitAndTheWindowShowsItPixelForPixel) {
  const uint32_t colours[] = {0x41fe0180u, 0x00123456u, 0xff7f80ffu, 0x80c30a5au,
                              0xfe01fe01u, 0x3cffffffu, 0x01000000u, 0xff0000ffu};
  Graphics_RenderStates().SetRenderState(kRsBlendEnable, 0);
  constexpr int32_t kBlock = 8;
  std::vector<uint32_t> expected(kDeviceDrawSize * kDeviceDrawSize);
  for (int32_t by = 0; by < kDeviceDrawSize / kBlock; ++by)
    for (int32_t bx = 0; bx < kDeviceDrawSize / kBlock; ++bx) {
      const uint32_t c = colours[(bx * 3 + by * 5) % 8];
      ColourRect(float(bx * kBlock), float(by * kBlock), float(bx * kBlock + kBlock), float(by * kBlock + kBlock), c);
      for (int32_t y = by * kBlock; y < by * kBlock + kBlock; ++y)
        for (int32_t x = bx * kBlock; x < bx * kBlock + kBlock; ++x)
          expected[size_t(y * kDeviceDrawSize + x)] = c;
    }
  Graphics_RenderStates().SetRenderState(kRsBlendEnable, 1);
  ASSERT_EQ(Frame(), expected);
  Graphics::BlitFrameTarget();
  int32_t mismatches = 0;
  for (int32_t y = 0; y < kDeviceDrawSize; ++y)
    for (int32_t x = 0; x < kDeviceDrawSize; ++x)
      mismatches += (WindowPixel(x, y) & 0xffffffu) != (expected[size_t(y * kDeviceDrawSize + x)] & 0xffffffu);
  EXPECT_EQ(mismatches, 0);
}

// A window whose drawable size changes gets a frame target of the new size at the next frame,
// and the back buffer it is bound to reports that size.
TEST_F(DeviceDraw, FrameTargetFollowsTheDrawableSize) {
  GR_EndFrame(false);
  PlatformWindow_SetClientSize(48, 40);
  int32_t dw = 0, dh = 0;
  ASSERT_TRUE(PlatformWindow_GetDrawableSize(&dw, &dh));
  ASSERT_NE(dw, kDeviceDrawSize);
  ASSERT_TRUE(GR_BeginFrame());
  EXPECT_EQ(Graphics_FrameTarget()->width, dw);
  EXPECT_EQ(Graphics_FrameTarget()->height, dh);
  int32_t w = 0, h = 0;
  Graphics_DeviceTargetSize(&w, &h);
  EXPECT_EQ(w, dw);
  EXPECT_EQ(h, dh);
  GR_EndFrame(false);
  PlatformWindow_SetClientSize(kDeviceDrawSize, kDeviceDrawSize);
  ASSERT_TRUE(GR_BeginFrame());
  EXPECT_EQ(Graphics_FrameTarget()->width, kDeviceDrawSize);
}

// Vertex records of frames the device has finished are written again in place: frame after
// frame the same records hold the new vertices, which draw as asked.
TEST_F(DeviceDraw, RecordsOfFinishedFramesAreRewritten) {
  int32_t records = -1;
  for (int32_t frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    // More quads than one record holds, each frame in its own colour and place.
    const uint32_t colour = 0xff000000u | (0x40u << (8 * (frame % 3)));
    const float x0 = static_cast<float>(frame * 8);
    for (int32_t i = 0; i < 7000; ++i) ColourRect(x0, 0, x0 + 8, kDeviceDrawSize, colour);
    EXPECT_EQ(Pixel(static_cast<int32_t>(x0) + 4, 20), colour);
    EXPECT_EQ(Pixel((static_cast<int32_t>(x0) + 20) % kDeviceDrawSize, 20), 0xff000000u);
    if (frame == 2) records = Graphics_VertexBatchRingCount();
    if (frame == 3) {
      EXPECT_EQ(Graphics_VertexBatchRingCount(), records);
    }
    GR_EndFrame(false);
    GlDevice_Finish();
    ASSERT_TRUE(GR_BeginFrame());
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  }
}

// Two textures that trade their storage show each other's pixels from then on, wherever they
// are drawn from or into: a stage that sampled one samples its new storage, and a target bound
// while it trades is drawn into in its new storage. A trade either side of which is not a plain
// colour texture of the other's size is refused, and nothing moves.
TEST_F(DeviceDraw, TexturesThatTradeStorageShowEachOthersPixels) {
  const int32_t ia = GR_Texture_Create(8, 8, true, false, 6), ib = GR_Texture_Create(8, 8, true, false, 6);
  const int32_t ismall = GR_Texture_Create(4, 4, true, false, 6), iunmade = GR_Texture_Create(8, 8, true, false, 6);
  GPUTexture* a = GR_Texture_GetEntry(ia)->texture;
  GPUTexture* b = GR_Texture_GetEntry(ib)->texture;
  GPUTexture* small = GR_Texture_GetEntry(ismall)->texture;
  GPUTexture* depth = Graphics::CreateTexture(8, 8, 0, 0x4, 8);
  const auto fill = [](GPUTexture* t, uint32_t colour) {
    ASSERT_TRUE(Graphics::PushRenderTarget());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, t, nullptr));
    Graphics::Clear(colour, 1.0f, 0, 1);
    Graphics::PopRenderTarget();
  };
  const auto colourOf = [](GPUTexture* t) {
    const std::vector<uint8_t> back = Graphics::ReadTextureRegion(t, 2, 2, 1, 1);
    uint32_t px = 0;
    if (back.size() == 4) std::memcpy(&px, back.data(), 4);
    return px;
  };
  constexpr uint32_t kRed = 0xff0000ffu, kGreen = 0xff00ff00u, kBlue = 0xffff0000u;
  ASSERT_NO_FATAL_FAILURE(fill(a, kRed));
  ASSERT_NO_FATAL_FAILURE(fill(b, kGreen));
  ASSERT_NO_FATAL_FAILURE(fill(small, kBlue));
  struct Refused {
    const char* what;
    GPUTexture* other;
  } const refusals[] = {{"another size", small},
                        {"one not made on the device yet", GR_Texture_GetEntry(iunmade)->texture},
                        {"a depth texture", depth},
                        {"the frame target", Graphics_FrameTarget()},
                        {"itself", a}};
  for (const Refused& r : refusals) {
    SCOPED_TRACE(r.what);
    EXPECT_FALSE(bw::Graphics_TradeStorage(a, r.other));
    EXPECT_EQ(colourOf(a), kRed);
  }
  // Sampled onto the frame before and after the trade.
  TexturedRect(a, 0, 0, 16, 16, 0xffffffffu);
  ASSERT_TRUE(bw::Graphics_TradeStorage(a, b));
  TexturedRect(a, 16, 0, 32, 16, 0xffffffffu);
  EXPECT_EQ(Pixel(8, 8), kRed);
  EXPECT_EQ(Pixel(24, 8), kGreen);
  EXPECT_EQ(colourOf(a), kGreen);
  EXPECT_EQ(colourOf(b), kRed);
  // Traded back while one is the bound target: what is drawn next lands in its new storage.
  ASSERT_TRUE(Graphics::PushRenderTarget());
  ASSERT_TRUE(Graphics::SetRenderTarget(0, b, nullptr));
  ASSERT_TRUE(bw::Graphics_TradeStorage(a, b));
  Graphics::Clear(kBlue, 1.0f, 0, 1);
  Graphics::PopRenderTarget();
  EXPECT_EQ(colourOf(a), kRed);
  EXPECT_EQ(colourOf(b), kBlue);
  Graphics::FreeTexture(depth);
  for (const int32_t i : {ia, ib, ismall, iunmade}) GR_Texture_Free(i);
}

}  // namespace
}  // namespace bw
