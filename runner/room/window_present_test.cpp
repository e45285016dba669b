// What the window shows after the present is, pixel for pixel, what the frame drew: each scene is
// drawn once into an offscreen target of the window's size (read back as the reference) and once
// as the frame, which is then presented and the window read back. The scenes hold what a change
// of the present path could get wrong: edges and lines through pixel centres, linear sampling at
// fractions of a pixel, the application surface drawn 1:1 and scaled, a shader that reads the
// pixel's own position and its slope, and a frame that draws over the one before it uncleared.
// Both places the frame can be drawn are tried: the back buffer itself, and a texture of its own
// copied to the window at the present.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/draw/shader_test_support.h"
#include "runner/graphics/device_test_support.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/room/room_drawing.h"

namespace bw::window_present_test_detail {

// Not square, so that a picture turned or transposed on its way to the window shows.
constexpr int32_t kWidth = 80, kHeight = 48;

using Graphics::ColourVertex;
using Graphics::TexturedVertex;

void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour) {
  auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 3));
  v[0] = {x0, y0, 0, colour}, v[1] = {x1, y1, 0, colour}, v[2] = {x2, y2, 0, colour};
}

void Rect(float x0, float y0, float x1, float y1, uint32_t colour) {
  Triangle(x0, y0, x1, y0, x0, y1, colour);
  Triangle(x1, y0, x1, y1, x0, y1, colour);
}

// Shapes whose edges meet pixel centres (where the fill rule decides), lines and points on and
// between centres, and a half-transparent blend over them.
void Shapes(int32_t w, int32_t h) {
  Rect(2, 2, 20, 12, 0xff0000ffu);
  Rect(3.5f, 14.5f, 17.5f, 25.5f, 0xff00ff00u);
  Triangle(22, 1.5f, 40.5f, 9.5f, 25.5f, 22.5f, 0xffff0000u);
  Triangle(42, 2, 60, 2, 51, 20, 0xff00ffffu);
  Rect(0, float(h) - 6, float(w), float(h), 0xffff00ffu);
  auto* lines = static_cast<ColourVertex*>(Graphics::AllocVerts(2, nullptr, Graphics::kFormatColour, 6));
  lines[0] = {5, 30.5f, 0, 0xffffffffu}, lines[1] = {45, 30.5f, 0, 0xffffffffu};
  lines[2] = {50.5f, 24, 0, 0xffffff00u}, lines[3] = {50.5f, 40, 0, 0xffffff00u};
  lines[4] = {55, 25, 0, 0xff80ff80u}, lines[5] = {75, 38, 0, 0xff80ff80u};
  auto* points = static_cast<ColourVertex*>(Graphics::AllocVerts(1, nullptr, Graphics::kFormatColour, 3));
  points[0] = {62.5f, 5.5f, 0, 0xffffffffu}, points[1] = {64, 6, 0, 0xffffffffu}, points[2] = {66.2f, 7.7f, 0, 0xffffffffu};
  Rect(10.25f, 8.75f, 70.75f, 34.25f, 0x80404040u);
}

// A 4 x 3 texture stretched over a rectangle that starts and ends between pixels, sampled
// linearly.
void Sprite(GPUTexture* texture) {
  GR_SetTextureInterpolation(true);
  auto* v = static_cast<TexturedVertex*>(Graphics::AllocVerts(4, texture, Graphics::kFormatTextured, 6));
  const float x0 = 6.3f, y0 = 4.6f, x1 = 71.7f, y1 = 41.2f;
  v[0] = {0, 0, 0xffffffffu, x0, y0, 0}, v[1] = {1, 0, 0xffffffffu, x1, y0, 0}, v[2] = {0, 1, 0xffffffffu, x0, y1, 0};
  v[3] = {1, 0, 0xffffffffu, x1, y0, 0}, v[4] = {1, 1, 0xffffffffu, x1, y1, 0}, v[5] = {0, 1, 0xffffffffu, x0, y1, 0};
  Graphics::FlushBatch();
  GR_SetTextureInterpolation(false);
}

// A full quad under a shader whose colour comes from the pixel's window position and from the
// direction that position runs in down the target.
void PositionShaded(ShaderAsset* shader) {
  Shader_SetPending(shader);
  Shader_Commit();
  Rect(0, 0, kWidth, kHeight, 0xffffffffu);
  Graphics::FlushBatch();
  Shader_SetPending(nullptr);
  Shader_Commit();
}

struct Fixture : ::testing::Test {
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kWidth, kHeight));
  }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }
  void TearDown() override { PlaceFrame(true); }

  // The frame target made again, on the back buffer (which the offscreen window's can hold) or
  // as a texture of its own with a copy at the present.
  static void PlaceFrame(bool onWindow) {
    FrameOnWindow_Allowed() = onWindow;
    Graphics::RecreateFrameTarget();
    ASSERT_EQ(Graphics_FrameOnWindow(), onWindow);
  }

  // Default states, nearest sampling, the view and the rectangles over the bound target.
  static void Prepare() {
    RenderStates().Reset();
    GR_SetTextureInterpolation(false);
    GR_SetViewArea(0, 0, float(kWidth), float(kHeight), 0);
    Device_SetViewport(0, 0, kWidth, kHeight, 0, 1);
    Device_SetScissorRect(0, 0, kWidth, kHeight);
    RenderStates().Flush();
  }

  // The scene drawn into an offscreen target the window's size, cleared to opaque black first, as
  // its pixels (0xAABBGGRR, top row first).
  template <class Draw>
  static std::vector<uint32_t> Offscreen(Draw&& draw) {
    const int32_t surface = Surface_Create(kWidth, kHeight, -1, 6);
    EXPECT_GE(surface, 0);
    GPUTexture* target = Surface_DeviceTexture(surface);
    EXPECT_TRUE(Graphics::PushRenderTarget());
    EXPECT_TRUE(Graphics::SetRenderTarget(0, target, nullptr));
    Prepare();
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    draw();
    Graphics::FlushBatch();
    EXPECT_TRUE(Graphics::PopRenderTarget());
    const std::vector<uint8_t> bytes = Graphics::ReadTextureRegion(target, 0, 0, kWidth, kHeight);
    std::vector<uint32_t> out(size_t(kWidth) * kHeight, 0xdeadbeefu);
    for (size_t i = 0; i < out.size() && i * 4 + 3 < bytes.size(); ++i)
      out[i] = uint32_t(bytes[i * 4]) | uint32_t(bytes[i * 4 + 1]) << 8 | uint32_t(bytes[i * 4 + 2]) << 16 |
               uint32_t(bytes[i * 4 + 3]) << 24;
    Surface_Free(surface, true);
    return out;
  }

  // The scene drawn as a frame (cleared to opaque black first unless `clear` is false), presented,
  // and the window read back.
  template <class Draw>
  static std::vector<uint32_t> Presented(Draw&& draw, bool clear = true) {
    Prepare();
    EXPECT_TRUE(GR_BeginFrame());
    Prepare();
    if (clear) Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    draw();
    EXPECT_TRUE(GR_EndFrame(true));
    std::vector<uint32_t> out(size_t(kWidth) * kHeight, 0xdeadbeefu);
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) Device_ReadWindowPixel(x, y, &out[size_t(y) * kWidth + x]);
    return out;
  }

  // "" when the two pictures show the same colours, else how many pixels differ and the first of
  // them. Alpha is left out: the window shows colour only (its back buffer may keep no alpha).
  static std::string Differences(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got) {
    int32_t count = 0;
    char first[96] = "";
    for (int32_t i = 0; i < kWidth * kHeight; ++i) {
      if (((want[size_t(i)] ^ got[size_t(i)]) & 0xffffffu) == 0) continue;
      if (count++ == 0)
        std::snprintf(first, sizeof first, " first at (%d, %d): 0x%08x in place of 0x%08x", i % kWidth,
                      i / kWidth, got[size_t(i)], want[size_t(i)]);
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ;" + first;
  }
};

using WindowPresent = Fixture;

TEST_F(WindowPresent, TheWindowShowsWhatTheFrameDrew) {
  const uint8_t texels[4 * 3 * 4] = {
      255, 0,   0,   255, 0,   255, 0,   255, 0,   0,   255, 255, 255, 255, 255, 255,
      0,   0,   0,   255, 255, 255, 0,   128, 0,   255, 255, 255, 255, 0,   255, 255,
      40,  80,  120, 255, 200, 160, 120, 255, 10,  20,  30,  60,  250, 240, 230, 255};
  GPUTexture* texture = Graphics::CreateTextureFromPixels(texels, sizeof texels, 4, 3, nullptr, 6);
  ASSERT_NE(texture, nullptr);

  auto shader = std::make_unique<ShaderAsset>();
  shader->name = "shWindowPosition";
  shader->vertexText = shader_test_support::kColourVertex;
  shader->pixelText =
      "#version 330 core\n"
      "in vec4 v_Colour;\n"
      "out vec4 o;\n"
      "void main() {\n"
      "  o = vec4(fract(gl_FragCoord.x / 9.0), fract(gl_FragCoord.y / 7.0), dFdy(gl_FragCoord.y) > 0.0 ? 1.0 : 0.25,\n"
      "           1.0) * v_Colour;\n"
      "}\n";
  ASSERT_TRUE(Shader_InitBuiltinUniforms(shader.get()));
  ShaderAsset* positioned = shader.get();
  Shader_Assets().push_back(std::move(shader));

  // The application surface's picture, drawn into it afresh for each use.
  const int32_t app = Surface_Create(40, 30, -1, 6);
  ASSERT_GE(app, 0);
  const auto fillApp = [&] {
    ASSERT_TRUE(Graphics::PushRenderTarget());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, Surface_DeviceTexture(app), nullptr));
    GR_SetViewArea(0, 0, 40, 30, 0);
    Device_SetViewport(0, 0, 40, 30, 0, 1);
    Device_SetScissorRect(0, 0, 40, 30);
    Graphics::Clear(0xff203040u, 1.0f, 0, 7);
    Shapes(40, 30);
    Graphics::FlushBatch();
    ASSERT_TRUE(Graphics::PopRenderTarget());
    Prepare();
  };

  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"shapes", [] { Shapes(kWidth, kHeight); }},
      {"sprite", [&] { Sprite(texture); }},
      {"application surface 1:1",
       [&] {
         fillApp();
         AppSurface_DrawLetterboxed(app, 0, 0, 40, 30, false, true);
       }},
      {"application surface scaled",
       [&] {
         fillApp();
         GR_SetTextureInterpolation(true);
         AppSurface_DrawLetterboxed(app, 0, 0, kWidth, kHeight, true, true);
         GR_SetTextureInterpolation(false);
       }},
      {"shader", [&] { PositionShaded(positioned); }},
  };
  for (const bool onWindow : {true, false}) {
    SCOPED_TRACE(onWindow ? "frame on the back buffer" : "frame in a texture of its own");
    ASSERT_NO_FATAL_FAILURE(PlaceFrame(onWindow));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const std::vector<uint32_t> want = Offscreen(c.draw);
      const std::vector<uint32_t> got = Presented(c.draw);
      EXPECT_EQ(Differences(want, got), "");
    }
  }
  Surface_Free(app, true);
  Graphics::FreeTexture(texture);
  Shader_Assets().pop_back();
}

// A frame that does not clear draws over the picture the frame before it showed.
TEST_F(WindowPresent, AnUnclearedFrameDrawsOverThePreviousPicture) {
  const auto first = [] { Shapes(kWidth, kHeight); };
  const auto second = [] {
    Rect(30.5f, 10.5f, 60.5f, 40.5f, 0x8000ff00u);
    Triangle(0, 0, 25, 0, 0, 25, 0xffffffffu);
  };
  const std::vector<uint32_t> want = Offscreen([&] {
    first();
    Graphics::FlushBatch();
    second();
  });
  for (const bool onWindow : {true, false}) {
    SCOPED_TRACE(onWindow ? "frame on the back buffer" : "frame in a texture of its own");
    ASSERT_NO_FATAL_FAILURE(PlaceFrame(onWindow));
    Presented(first);
    const std::vector<uint32_t> got = Presented(second, false);
    EXPECT_EQ(Differences(want, got), "");
  }
}

}  // namespace bw::window_present_test_detail
