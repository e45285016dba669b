// What the window shows after the present is, pixel for pixel, what the frame drew: each scene is
// drawn once into an offscreen target of the window's size (read back as the reference) and once
// as the frame, which is then presented and the window read back. The scenes hold what a change
// of the present path could get wrong: edges and lines through pixel centres, linear sampling at
// fractions of a pixel, the application surface drawn 1:1 and scaled, a shader that reads the
// pixel's own position and its slope, and a frame that draws over the one before it uncleared.
// Every place the frame can be drawn is tried: the back buffer itself; a texture of its own whose
// frame moves onto the back buffer once it is covered; and a texture of its own copied to the
// window at the present.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl_device.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/surface_drawing.h"
#include "runner/draw/shader_table.h"
#include "tests/fixtures/runner/draw/shader_test_support.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/frame_on_window.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/port_pictures.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/room/room_drawing.h"

namespace bw {
namespace {

// Not square, so that a picture turned or transposed on its way to the window shows.
constexpr int32_t kWidth = 80, kHeight = 48;

using Graphics::ColourVertex;
using Graphics::TexturedVertex;

void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t colour) {
  auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 3));
  v[0] = {x0, y0, 0, colour}, v[1] = {x1, y1, 0, colour}, v[2] = {x2, y2, 0, colour};
}

void WindowPresentRect(float x0, float y0, float x1, float y1, uint32_t colour) {
  Triangle(x0, y0, x1, y0, x0, y1, colour);
  Triangle(x1, y0, x1, y1, x0, y1, colour);
}

// Shapes whose edges meet pixel centres (where the fill rule decides), lines and points on and
// between centres, and a half-transparent blend over them.
void Shapes(int32_t w, int32_t h) {
  WindowPresentRect(2, 2, 20, 12, 0xff0000ffu);
  WindowPresentRect(3.5f, 14.5f, 17.5f, 25.5f, 0xff00ff00u);
  Triangle(22, 1.5f, 40.5f, 9.5f, 25.5f, 22.5f, 0xffff0000u);
  Triangle(42, 2, 60, 2, 51, 20, 0xff00ffffu);
  WindowPresentRect(0, float(h) - 6, float(w), float(h), 0xffff00ffu);
  auto* lines = static_cast<ColourVertex*>(Graphics::AllocVerts(2, nullptr, Graphics::kFormatColour, 6));
  lines[0] = {5, 30.5f, 0, 0xffffffffu}, lines[1] = {45, 30.5f, 0, 0xffffffffu};
  lines[2] = {50.5f, 24, 0, 0xffffff00u}, lines[3] = {50.5f, 40, 0, 0xffffff00u};
  lines[4] = {55, 25, 0, 0xff80ff80u}, lines[5] = {75, 38, 0, 0xff80ff80u};
  auto* points = static_cast<ColourVertex*>(Graphics::AllocVerts(1, nullptr, Graphics::kFormatColour, 3));
  points[0] = {62.5f, 5.5f, 0, 0xffffffffu}, points[1] = {64, 6, 0, 0xffffffffu}, points[2] = {66.2f, 7.7f, 0, 0xffffffffu};
  WindowPresentRect(10.25f, 8.75f, 70.75f, 34.25f, 0x80404040u);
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
  WindowPresentRect(0, 0, kWidth, kHeight, 0xffffffffu);
  Graphics::FlushBatch();
  Shader_SetPending(nullptr);
  Shader_Commit();
}

// Where the frame is drawn.
enum class WindowPresentPlace { kOnWindow, kMovedWhenCovered, kOwnTexture };
constexpr WindowPresentPlace kPlaces[] = {WindowPresentPlace::kOnWindow, WindowPresentPlace::kMovedWhenCovered, WindowPresentPlace::kOwnTexture};
const char* PlaceName(WindowPresentPlace p) {
  return p == WindowPresentPlace::kOnWindow           ? "frame on the back buffer"
         : p == WindowPresentPlace::kMovedWhenCovered ? "frame in a texture of its own, moved onto the back buffer when covered"
                                         : "frame in a texture of its own";
}

struct Fixture : ::testing::Test {
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kWidth, kHeight));
  }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }
  void TearDown() override { PlaceFrame(WindowPresentPlace::kOnWindow); }

  // The frame target made again, on the back buffer (which the offscreen window's can hold) or
  // as a texture of its own, its frame moved onto the back buffer when covered or copied there at
  // the present.
  static void PlaceFrame(WindowPresentPlace place) {
    Graphics_FrameOnWindowAllowed() = place == WindowPresentPlace::kOnWindow;
    Graphics_FrameMoveAllowed() = place != WindowPresentPlace::kOwnTexture;
    Graphics::RecreateFrameTarget();
    ASSERT_EQ(Graphics_FrameOnWindow(), place == WindowPresentPlace::kOnWindow);
  }

  // Default states, nearest sampling, the view and the rectangles over the bound target.
  static void Prepare() {
    Graphics_RenderStates().Reset();
    GR_SetTextureInterpolation(false);
    GR_SetViewArea(0, 0, float(kWidth), float(kHeight), 0);
    Graphics_DeviceSetViewport(0, 0, kWidth, kHeight, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, kWidth, kHeight);
    Graphics_RenderStates().Flush();
  }

  // The scene drawn into an offscreen target the window's size, cleared to opaque black first, as
  // its pixels (0xAABBGGRR, top row first). The target has its depth buffer attached, as every
  // place of the frame here has (the offscreen window's back buffer, the frame target): the
  // software device fills an upright quad into a target without one by rows, where a linearly
  // filtered copy rounds its weights otherwise (by one in a channel at most).
  template <class Draw>
  static std::vector<uint32_t> Offscreen(Draw&& draw) {
    const int32_t surface = Surface_Create(kWidth, kHeight, -1, 6);
    EXPECT_GE(surface, 0);
    GPUTexture* target = Graphics_SurfaceDeviceTexture(surface);
    EXPECT_TRUE(Graphics::PushRenderTarget());
    EXPECT_TRUE(Graphics::SetRenderTarget(0, target, Graphics_SurfaceDeviceDepth(surface)));
    bw::Graphics_MakeBoundDepth();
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
      for (int32_t x = 0; x < kWidth; ++x) Graphics_DeviceReadWindowPixel(x, y, &out[size_t(y) * kWidth + x]);
    return out;
  }

  // The window's back buffer after a swap that keeps nothing of its picture (the offscreen
  // window's keeps it all): what a frame drawn there does not draw shows as magenta.
  static void ForgetWindowPicture() {
    Graphics::FlushBatch();
    GlDevice_BindFramebuffer(0);
    const float magenta[4] = {1, 0, 1, 1};
    GlDevice_Clear(1, magenta, 1.0f, 0);
    Graphics::ApplyRenderTargets();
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
  Draw_ShaderAssets().push_back(std::move(shader));

  // The application surface's picture, drawn into it afresh for each use.
  const int32_t app = Surface_Create(40, 30, -1, 6);
  ASSERT_GE(app, 0);
  const auto fillApp = [&] {
    ASSERT_TRUE(Graphics::PushRenderTarget());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, Graphics_SurfaceDeviceTexture(app), nullptr));
    GR_SetViewArea(0, 0, 40, 30, 0);
    Graphics_DeviceSetViewport(0, 0, 40, 30, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, 40, 30);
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
  for (const WindowPresentPlace place : kPlaces) {
    SCOPED_TRACE(PlaceName(place));
    ASSERT_NO_FATAL_FAILURE(PlaceFrame(place));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const std::vector<uint32_t> want = Offscreen(c.draw);
      const std::vector<uint32_t> got = Presented(c.draw);
      EXPECT_EQ(Differences(want, got), "");
    }
  }
  Surface_Free(app, true);
  Graphics::FreeTexture(texture);
  Draw_ShaderAssets().pop_back();
}

// A frame that does not clear draws over the picture the frame before it showed.
TEST_F(WindowPresent, AnUnclearedFrameDrawsOverThePreviousPicture) {
  const auto first = [] { Shapes(kWidth, kHeight); };
  const auto second = [] {
    WindowPresentRect(30.5f, 10.5f, 60.5f, 40.5f, 0x8000ff00u);
    Triangle(0, 0, 25, 0, 0, 25, 0xffffffffu);
  };
  const std::vector<uint32_t> want = Offscreen([&] {
    first();
    Graphics::FlushBatch();
    second();
  });
  for (const WindowPresentPlace place : kPlaces) {
    SCOPED_TRACE(PlaceName(place));
    ASSERT_NO_FATAL_FAILURE(PlaceFrame(place));
    Presented(first);
    const std::vector<uint32_t> got = Presented(second, false);
    EXPECT_EQ(Differences(want, got), "");
  }
}

// Three frames, the later two uncleared, each covering the window (or most of it) partway
// through: the window shows what they drew in turn, whether the covered frame goes on on the back
// buffer or in its own target. What is drawn before the cover lands under and beside it, what is
// drawn after lands over it and over the bars, and the next frame finds the bars as the last one
// left them. The frame moves onto the back buffer only for a cover it can trust: an upright
// rectangle of replacing pixels over at least half the window, within the viewport and scissor.
TEST_F(WindowPresent, AFrameCoveredPartwayShowsWhatItDrewWhereverItGoesOn) {
  // The application surface is 40 x 30: kept in shape in the 80 x 48 window it leaves bars of 8
  // pixels at either side.
  const int32_t app = Surface_Create(40, 30, -1, 6);
  ASSERT_GE(app, 0);
  const auto fillApp = [&](uint32_t colour) {
    ASSERT_TRUE(Graphics::PushRenderTarget());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, Graphics_SurfaceDeviceTexture(app), nullptr));
    GR_SetViewArea(0, 0, 40, 30, 0);
    Graphics_DeviceSetViewport(0, 0, 40, 30, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, 40, 30);
    Graphics::Clear(colour, 1.0f, 0, 7);
    Triangle(2, 2, 38, 4, 10, 28, 0xff00ff00u);
    Graphics::FlushBatch();
    ASSERT_TRUE(Graphics::PopRenderTarget());
    Prepare();
  };
  const auto letterboxed = [&] { AppSurface_DrawLetterboxed(app, 0, 0, kWidth, kHeight, true, true); };
  const auto withWorld = [](const Matrix4& world, const std::function<void()>& draw) {
    Graphics::SetMatrix(kMatrixWorld, &world);
    draw();
    Matrix4 identity;
    Graphics_MatrixIdentity(&identity);
    Graphics::SetMatrix(kMatrixWorld, &identity);
  };
  Matrix4 shifted, turned;
  Graphics_MatrixBuildTranslation(&shifted, 3, -2, 0);
  Matrix_BuildRotationZ(&turned, 10);

  struct Case {
    const char* name;
    std::function<void()> cover;  // drawn after the surface is filled
    bool moves;                   // whether a covered frame goes on on the back buffer
  };
  const Case cases[] = {
      {"the application surface kept in shape", letterboxed, true},
      {"the application surface stretched over the whole window",
       [&] { AppSurface_DrawLetterboxed(app, 0, 0, kWidth, kHeight, false, true); }, true},
      {"the application surface moved by the world matrix, partly off the window",
       [&] { withWorld(shifted, letterboxed); }, true},
      {"the application surface within a scissor",
       [&] {
         Graphics_DeviceSetScissorRect(4, 6, 68, 44);
         letterboxed();
         Graphics_DeviceSetScissorRect(0, 0, kWidth, kHeight);
       },
       true},
      {"the application surface turned: no upright cover", [&] { withWorld(turned, letterboxed); }, false},
      {"the application surface at its own size: too small a cover",
       [&] { AppSurface_DrawLetterboxed(app, 20, 9, 40, 30, false, true); }, false},
      {"a clear within the upper three quarters",
       [&] {
         Graphics_DeviceSetViewport(0, 0, kWidth, 36, 0, 1);
         Graphics_DeviceSetScissorRect(0, 0, kWidth, 36);
         bw::Graphics_MoveFrameBeforeClear();
         Graphics::Clear(0xff402010u, 1.0f, 0, 7);
         Graphics_DeviceSetViewport(0, 0, kWidth, kHeight, 0, 1);
         Graphics_DeviceSetScissorRect(0, 0, kWidth, kHeight);
       },
       true},
  };
  const auto frame2 = [&](const Case& c) {
    WindowPresentRect(0, 0, kWidth, kHeight, 0x40202080u);  // under the cover and over the bars
    WindowPresentRect(0, 10, 40, 20, 0x80ff0000u);
    fillApp(0xff203040u);
    c.cover();
    WindowPresentRect(0, 22, kWidth, 30, 0x8000ffffu);  // over the cover and both bars
    Triangle(70, 0, 80, 0, 80, 20, 0xffffffffu);
  };
  const auto frame3 = [&](const Case& c) {
    WindowPresentRect(0, 0, kWidth, kHeight, 0x40208020u);
    WindowPresentRect(0, 18, kWidth, 26, 0x80ff00ffu);  // over the band the last frame left in the bars
    fillApp(0xff404020u);
    c.cover();
    WindowPresentRect(60, 30, 80, 40, 0x80ffffffu);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> want = Offscreen([&] {
      Shapes(kWidth, kHeight);
      Graphics::FlushBatch();
      Prepare();
      frame2(c);
      Graphics::FlushBatch();
      Prepare();
      frame3(c);
    });
    for (const WindowPresentPlace place : kPlaces) {
      SCOPED_TRACE(PlaceName(place));
      ASSERT_NO_FATAL_FAILURE(PlaceFrame(place));
      // Only the frame's own target keeps its picture from one frame to the next.
      const auto forget = [&] {
        if (place != WindowPresentPlace::kOnWindow) ForgetWindowPicture();
      };
      Presented([] { Shapes(kWidth, kHeight); });
      forget();
      const int32_t movesBefore = Graphics_FrameMoveCount();
      Presented([&] { frame2(c); }, false);
      forget();
      const std::vector<uint32_t> got = Presented([&] { frame3(c); }, false);
      EXPECT_EQ(Differences(want, got), "");
      EXPECT_EQ(Graphics_FrameMoveCount() - movesBefore, place == WindowPresentPlace::kMovedWhenCovered && c.moves ? 2 : 0);
    }
  }
  Surface_Free(app, true);
}

// A frame moved onto a back buffer without depth or stencil (an X window's) goes back to its
// own target for a draw that tests depth, with the picture drawn so far and the depth it was
// cleared to while on the back buffer: the window shows what the frame drew in its own target,
// and a frame that tests nothing stays moved.
TEST_F(WindowPresent, AMovedFrameGoesBackToItsTargetForADrawThatTestsDepth) {
  const int32_t app = Surface_Create(kWidth, kHeight, -1, 6);
  ASSERT_GE(app, 0);
  ASSERT_TRUE(Graphics::PushRenderTarget());
  ASSERT_TRUE(Graphics::SetRenderTarget(0, Graphics_SurfaceDeviceTexture(app), nullptr));
  Prepare();
  Graphics::Clear(0xff203040u, 1.0f, 0, 7);
  Triangle(2, 2, 78, 4, 10, 46, 0xff00ff00u);
  Graphics::FlushBatch();
  ASSERT_TRUE(Graphics::PopRenderTarget());
  // The cover moves the frame; what follows it is drawn on the back buffer or, once it tests
  // depth, in the frame's target. The rectangle lies at depth 0.5.
  const auto tested = [](float depth) {
    Graphics::Clear(0, depth, 0, 2);
    Graphics_RenderStates().SetRenderState(kRsZTestEnable, 1);
    Graphics_RenderStates().SetRenderState(kRsZWriteEnable, 0);
    Graphics_RenderStates().SetRenderState(kRsZFunc, 4);  // less or equal
    WindowPresentRect(20, 10, 60, 40, 0xffff0000u);
    Graphics::FlushBatch();
    Graphics_RenderStates().SetRenderState(kRsZTestEnable, 0);
    Graphics_RenderStates().Flush();
  };
  struct Case {
    const char* name;
    std::function<void()> after;  // drawn after the cover
    int32_t back;                 // moves back it makes
  };
  const Case cases[] = {
      {"a draw that tests no depth", [] { WindowPresentRect(20, 10, 60, 40, 0xffff0000u); }, 0},
      {"the depth cleared nearer: the tested rectangle hidden", [&] { tested(0.25f); }, 1},
      {"the depth cleared farther: the tested rectangle shown", [&] { tested(0.75f); }, 1},
  };
  const auto frame = [&](const Case& c) {
    WindowPresentRect(0, 0, kWidth, kHeight, 0x40202080u);
    AppSurface_DrawLetterboxed(app, 0, 0, kWidth, kHeight, true, true);
    WindowPresentRect(0, 22, kWidth, 30, 0x8000ffffu);
    c.after();
    Triangle(70, 0, 80, 0, 80, 20, 0xffffffffu);
  };
  Graphics_FrameMoveWindowDepthUsed() = false;
  std::vector<std::vector<uint32_t>> shown;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame in its own target, with the depth buffer it draws with.
    ASSERT_NO_FATAL_FAILURE(PlaceFrame(WindowPresentPlace::kOwnTexture));
    const std::vector<uint32_t> want = Presented([&] { frame(c); });
    ASSERT_NO_FATAL_FAILURE(PlaceFrame(WindowPresentPlace::kMovedWhenCovered));
    const int32_t moves = Graphics_FrameMoveCount(), back = Graphics_FrameMoveBackCount();
    const std::vector<uint32_t> got = Presented([&] { frame(c); });
    EXPECT_EQ(Differences(want, got), "");
    EXPECT_EQ(Graphics_FrameMoveCount() - moves, 1);
    EXPECT_EQ(Graphics_FrameMoveBackCount() - back, c.back);
    shown.push_back(got);
  }
  Graphics_FrameMoveWindowDepthUsed() = true;
  EXPECT_NE(Differences(shown[1], shown[2]), "") << "the depth decides whether the tested rectangle shows";
  Surface_Free(app, true);
}

}  // namespace

namespace {

// The application surface `app` drawn one to one over the window at (x, y) while its picture
// waits as `picture`'s texels put into each of `ports`, blended or not, within `scissor` (the
// whole window when null); the pictures are let go after.
void PicturesOverWindow(int32_t app, int32_t picture, const std::vector<PixelRect>& ports, bool blended, float x = 0,
                        float y = 0, const PixelRect* scissor = nullptr) {
  const float uvs[4] = {0, 0, 1, 1};
  // Put while the surface is the target, as a view drawn at its own size puts its picture.
  EXPECT_TRUE(Graphics::PushRenderTarget());
  EXPECT_TRUE(Graphics::SetRenderTarget(0, Graphics_SurfaceDeviceTexture(app), nullptr));
  for (const PixelRect& port : ports)
    Graphics_PortPicturesPut(Graphics_SurfaceDeviceTexture(app), Graphics_SurfaceDeviceTexture(picture), uvs, port, &port, 1);
  EXPECT_TRUE(Graphics::PopRenderTarget());
  Fixture::Prepare();
  Graphics_RenderStates().SetRenderState(kRsBlendEnable, blended ? 1 : 0);
  if (scissor != nullptr) Graphics_DeviceSetScissorRect(scissor->x, scissor->y, scissor->x + scissor->w, scissor->y + scissor->h);
  Surface_DrawSimple(app, x, y, 1);
  Graphics::FlushBatch();
  Graphics_DeviceSetScissorRect(0, 0, kWidth, kHeight);
  Graphics_RenderStates().SetRenderState(kRsBlendEnable, 1);
  Graphics_PortPicturesForget();
}

// A clear of the whole frame's colour is kept back until the frame is drawn on or read, and
// dropped when the application surface then covers the whole window: wherever the frame is
// drawn, the window shows what sending every clear at once shows, a read in between finds the
// clear, and a frame the surface covers whole sends the device no colour clear. The application
// surface's waiting pictures, drawn in its place over the window, show there what they show in a
// target of their own, over the clear wherever they leave the surface bare or the surface leaves
// the window bare; drawn unblended over the whole window they send no colour clear either.
TEST_F(WindowPresent, AFrameClearWaitsForWhatDrawsOnItAndGoesWhenCoveredWhole) {
  constexpr uint32_t kClear = 0xff804020u;
  // 40 x 30 leaves bars beside it when kept in shape; 80 x 48 covers the window.
  const int32_t small = Surface_Create(40, 30, -1, 6), whole = Surface_Create(kWidth, kHeight, -1, 6);
  ASSERT_GE(small, 0);
  ASSERT_GE(whole, 0);
  for (const int32_t app : {small, whole}) {
    ASSERT_TRUE(Graphics::PushRenderTarget());
    ASSERT_TRUE(Graphics::SetRenderTarget(0, Graphics_SurfaceDeviceTexture(app), nullptr));
    const int32_t w = Surface_GetWidth(app), h = Surface_GetHeight(app);
    GR_SetViewArea(0, 0, float(w), float(h), 0);
    Graphics_DeviceSetViewport(0, 0, w, h, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, w, h);
    Graphics::Clear(0xff203040u, 1.0f, 0, 7);
    Triangle(2, 2, float(w) - 2, 4, 10, float(h) - 2, 0xff00ff00u);
    Graphics::FlushBatch();
    ASSERT_TRUE(Graphics::PopRenderTarget());
  }
  Prepare();
  uint32_t readInFrame = 0;
  struct Case {
    const char* name;
    std::function<void()> draw;
    bool sendsNoColourClear;  // the frame's clears all dropped
  };
  const Case cases[] = {
      {"a clear, then shapes", [] { Graphics::Clear(kClear, 1.0f, 0, 7), Shapes(kWidth, kHeight); }, false},
      {"a clear and nothing drawn", [] { Graphics::Clear(kClear, 1.0f, 0, 7); }, false},
      {"two clears, then a triangle",
       [] {
         Graphics::Clear(0xff0000ffu, 1.0f, 0, 7);
         Graphics::Clear(kClear, 1.0f, 0, 1);
         Triangle(5, 5, 60, 10, 20, 40, 0x80ffffffu);
       },
       false},
      {"a clear read back, then a triangle",
       [&] {
         Graphics::Clear(kClear, 1.0f, 0, 7);
         uint32_t* block = nullptr;
         int32_t format = 0;
         if (Graphics_DeviceReadBackBuffer(3, 3, 1, 1, &block, &format)) readInFrame = block[0], std::free(block);
         Triangle(5, 5, 60, 10, 20, 40, 0xffffffffu);
       },
       false},
      {"a clear, then the application surface over the whole window",
       [&] {
         Graphics::Clear(kClear, 1.0f, 0, 7);
         AppSurface_DrawLetterboxed(whole, 0, 0, kWidth, kHeight, true, true);
         Triangle(5, 5, 60, 10, 20, 40, 0x80ffffffu);
       },
       true},
      {"a clear, then the application surface kept in shape between bars",
       [&] {
         Graphics::Clear(kClear, 1.0f, 0, 7);
         AppSurface_DrawLetterboxed(small, 0, 0, kWidth, kHeight, true, true);
       },
       false},
      {"a clear, then the application surface drawn blended over the whole window",
       [&] {
         Graphics::Clear(kClear, 1.0f, 0, 7);
         AppSurface_DrawLetterboxed(whole, 0, 0, kWidth, kHeight, true, false);
       },
       false},
      {"a clear, then unblended the application surface's waiting pictures, which fill it",
       [&] {
         Graphics::Clear(kClear, 1.0f, 0, 7);
         PicturesOverWindow(whole, small, {{0, 0, kWidth, kHeight / 2}, {0, kHeight / 2, kWidth, kHeight - kHeight / 2}}, false);
       },
       true},
      {"a clear, then unblended waiting pictures that fill a smaller surface laid between bars",
       [&] {
         Graphics::Clear(kClear, 1.0f, 0, 7);
         PicturesOverWindow(small, whole, {{0, 0, 40, 30}}, false, 20, 9);
       },
       false},
      {"a clear, then unblended waiting pictures that fill the surface, cut by a scissor",
       [&] {
         Graphics::Clear(kClear, 1.0f, 0, 7);
         const PixelRect scissor = {6, 4, 50, 30};
         PicturesOverWindow(whole, small, {{0, 0, kWidth, kHeight}}, false, 0, 0, &scissor);
       },
       false},
      {"a clear, then unblended waiting pictures, then a triangle over the bar",
       [&] {
         Graphics::Clear(kClear, 1.0f, 0, 7);
         PicturesOverWindow(small, whole, {{0, 0, 40, 30}}, false, 20, 9);
         Triangle(0, 0, 30, 2, 5, 45, 0x80ffffffu);
       },
       false},
      {"a clear, then unblended waiting pictures that leave a strip of the surface bare",
       [&] {
         Graphics::Clear(kClear, 1.0f, 0, 7);
         PicturesOverWindow(whole, small, {{0, 0, kWidth, kHeight / 2}, {0, kHeight / 2 + 2, kWidth, kHeight / 4}}, false);
       },
       false},
      {"a clear, then blended waiting pictures that fill the surface",
       [&] {
         Graphics::Clear(kClear, 1.0f, 0, 7);
         PicturesOverWindow(whole, small, {{0, 0, kWidth, kHeight}}, true);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> want = Offscreen(c.draw);
    for (const WindowPresentPlace place : kPlaces) {
      SCOPED_TRACE(PlaceName(place));
      ASSERT_NO_FATAL_FAILURE(PlaceFrame(place));
      if (place != WindowPresentPlace::kOnWindow) ForgetWindowPicture();
      readInFrame = 0;
      uint64_t before = 0;
      const std::vector<uint32_t> got = Presented([&] {
        before = GlDevice_ColourClears();
        c.draw();
      });
      const uint64_t colourClears = GlDevice_ColourClears() - before;
      EXPECT_EQ(Differences(want, got), "");
      EXPECT_FALSE(Graphics_FrameClearWaits());
      if (c.sendsNoColourClear) {
        EXPECT_EQ(colourClears, 0u);
      }
      if (std::string(c.name).find("read back") != std::string::npos) {
        EXPECT_EQ(readInFrame & 0xffffffu, kClear & 0xffffffu);
      }
    }
  }
  Surface_Free(small, true);
  Surface_Free(whole, true);
}

}  // namespace
}  // namespace bw
