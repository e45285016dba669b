// The display side of the device on a real context: the frame target with its depth buffer
// and samples, present with its swap interval, display resets after a resize, frames that follow
// a window resized without one, the viewport's scissor, the pacing
// fallback, the failure report and rebuilding a lost device, with pixels read back.

#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/monotonic_clock.h"
#include "platform/sdl_window.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/frame_pacing.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/base/frame_timing.h"
#include "runner/value/memory/runtime_hooks.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"

namespace bw {
namespace {

constexpr int32_t kDisplayDeviceSize = 64;
std::string g_displayDeviceConsole;

using Graphics::ColourVertex;
using Graphics::TexturedVertex;

// Without a window there is no device: start-up still answers true, frames and read-back answer
// false, and the display queries still answer.
TEST(DisplayHeadless, StartsWithoutADeviceAndFramesAnswerFalse) {
  ASSERT_FALSE(Window_Exists());
  EXPECT_TRUE(GR_D3D_Init(320, 200, 2));
  EXPECT_FALSE(Graphics_DeviceExists());
  EXPECT_TRUE(Graphics_DisplayGetState().vsync);  // the flags' vertical-sync bit
  EXPECT_FALSE(GR_BeginFrame());
  EXPECT_FALSE(GR_EndFrame(true));
  uint32_t value = 7;
  EXPECT_FALSE(GR_ReadPixel(0, 0, &value));
  EXPECT_EQ(value, 0u);
  int32_t w = 0, h = 0;
  GR_GetBackbufferSize(&w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  EXPECT_TRUE(Graphics::ShadersSupported());
  int32_t l = 1, t = 1, r = 0, b = 0;
  Display_GetMonitorRect(&l, &t, &r, &b);
  EXPECT_GT(r - l, 0);  // the offscreen display
  EXPECT_GT(b - t, 0);
  GR_Shutdown();
}

class DisplayDevice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kDisplayDeviceSize, kDisplayDeviceSize));
    ASSERT_TRUE(Graphics_DeviceExists());
  }
  static void TearDownTestSuite() {
    Graphics_DisplayGetState().antialias = 0;
    GR_Shutdown();
    Window_Destroy();
  }
  void SetUp() override {
    saved_ = Value_RuntimeHooks().mainConsoleWrite;
    savedError_ = Value_RuntimeHooks().errorConsoleWrite;
    g_displayDeviceConsole.clear();
    // Both consoles: a message box nobody can see (the offscreen driver) leaves its text on the
    // error console.
    Value_RuntimeHooks().mainConsoleWrite = [](const char* t) { g_displayDeviceConsole += t; };
    Value_RuntimeHooks().errorConsoleWrite = [](const char* t) { g_displayDeviceConsole += t; };
    timing_ = Base_FrameTiming();
    StartFrame();
  }
  void TearDown() override {
    GR_EndFrame(false);
    Base_FrameTiming() = timing_;
    Value_RuntimeHooks().mainConsoleWrite = saved_;
    Value_RuntimeHooks().errorConsoleWrite = savedError_;
  }

  static void StartFrame() {
    Graphics_RenderStates().Reset();
    Graphics_RenderStates().Flush();
    ASSERT_TRUE(GR_BeginFrame());
    GR_SetViewArea(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 0);
    Graphics_DeviceSetViewport(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize);
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  }
  // The pixel at (x, y) from the top-left of the frame, as 0xAABBGGRR.
  static uint32_t Pixel(int32_t x, int32_t y) {
    return device_test_support::BackBufferPixel(x, y);
  }
  static void Rect(float x0, float y0, float x1, float y1, float z, uint32_t colour) {
    auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 6));
    v[0] = {x0, y0, z, colour}, v[1] = {x1, y0, z, colour}, v[2] = {x0, y1, z, colour};
    v[3] = {x1, y0, z, colour}, v[4] = {x1, y1, z, colour}, v[5] = {x0, y1, z, colour};
  }
  // Pixels along the frame's falling diagonal whose red lies strictly between 0 and 255.
  static int32_t PartlyCoveredEdgePixels() {
    auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 3));
    v[0] = {0, 0, 0, 0xff0000ffu}, v[1] = {kDisplayDeviceSize, 0, 0, 0xff0000ffu}, v[2] = {0, kDisplayDeviceSize, 0, 0xff0000ffu};
    int32_t partial = 0;
    for (int32_t x = 4; x < kDisplayDeviceSize - 4; ++x) {
      for (int32_t y : {kDisplayDeviceSize - 1 - x, kDisplayDeviceSize - x}) {
        const uint32_t red = Pixel(x, y) & 0xffu;
        if (red > 0 && red < 255) ++partial;
      }
    }
    return partial;
  }

  void (*saved_)(const char*) = nullptr;
  void (*savedError_)(const char*) = nullptr;
  FrameTiming timing_;
};

// The frame target has a depth buffer of its own: a nearer quad hides a farther one drawn after
// it, and clearing the frame clears its depth.
TEST_F(DisplayDevice, FrameTargetTestsDepthAgainstItsOwnBuffer) {
  Graphics_RenderStates().SetRenderState(kRsZTestEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsZWriteEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsZFunc, 4);
  Rect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 100, 0xff0000ffu);   // far, red
  Rect(0, 0, 32, kDisplayDeviceSize, -100, 0xff00ff00u);     // near, green, left half
  Rect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 500, 0xffff0000u);   // farther still, blue: hidden everywhere
  EXPECT_EQ(Pixel(10, 30) & 0xffffffu, 0x00ff00u);
  EXPECT_EQ(Pixel(50, 30) & 0xffffffu, 0x0000ffu);
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  Rect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 500, 0xffff0000u);
  EXPECT_EQ(Pixel(10, 30) & 0xffffffu, 0xff0000u);
}

// A display reset that leaves the back buffer's size and samples (full screen over a display the
// size of the window) keeps the frame target and its depth buffer, megabytes the driver would
// zero again, and the frame after it starts as on a new target: cleared to transparent black,
// its depth at the far end, so a far quad shows where a near one stood before the reset.
TEST_F(DisplayDevice, AResetAtTheSameSizeKeepsTheFrameTargetAndClearsIt) {
  Graphics_RenderStates().SetRenderState(kRsZTestEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsZWriteEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsZFunc, 4);
  Rect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, -100, 0xff00ff00u);  // near, green, everywhere
  EXPECT_EQ(Pixel(40, 40) & 0xffffffu, 0x00ff00u);
  GR_EndFrame(false);
  GPUTexture* before = Graphics_FrameTarget();
  ASSERT_NE(before, nullptr);
  ASSERT_NE(before->resources, nullptr);
  const uint32_t texture = before->resources->texture;
  ASSERT_TRUE(GR_ResetDisplay());
  ASSERT_EQ(Graphics_FrameTarget(), before);
  EXPECT_EQ(before->resources->texture, texture);

  Graphics_RenderStates().Reset();
  Graphics_RenderStates().Flush();
  ASSERT_TRUE(GR_BeginFrame());
  GR_SetViewArea(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 0);
  Graphics_DeviceSetViewport(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 0, 1);
  Graphics_DeviceSetScissorRect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize);
  EXPECT_EQ(Pixel(40, 40), 0u);
  Graphics_RenderStates().SetRenderState(kRsZTestEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsZWriteEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsZFunc, 4);
  Rect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 100, 0xff0000ffu);  // far, red
  EXPECT_EQ(Pixel(40, 40) & 0xffffffu, 0x0000ffu);
}

// The antialiasing level takes only counts the device keeps for both colour and depth; a
// display reset gives the frame target that many samples, whose edges blend, with depth still
// working; level 0 gives hard edges again.
TEST_F(DisplayDevice, AntialiasLevelsReachTheFrameTargetAtTheReset) {
  DisplayState& ds = Graphics_DisplayGetState();
  const uint32_t mask = ds.multisampleMask;
  for (int32_t level : {0, 1, 2, 3, 4, 8, 16, 32}) {
    Display_SetAntialias(level);
    const bool supported = level != 0 && (static_cast<uint32_t>(level) & mask) != 0;
    EXPECT_EQ(ds.antialias, supported ? level : 0) << level;
  }
  EXPECT_EQ(PartlyCoveredEdgePixels(), 0);
  if ((mask & 4) == 0) GTEST_SKIP() << "the device keeps no 4-sample targets";
  Display_SetAntialias(4);
  GR_EndFrame(false);
  ASSERT_TRUE(GR_ResetDisplay());
  StartFrame();
  GPUTexture* frame = Graphics_FrameTarget();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->sampleCount, 4);
  EXPECT_GT(PartlyCoveredEdgePixels(), 0);
  Graphics_RenderStates().SetRenderState(kRsZTestEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsZWriteEnable, 1);
  Graphics_RenderStates().SetRenderState(kRsZFunc, 4);
  Rect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, -100, 0xff00ff00u);
  Rect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 100, 0xffff0000u);
  EXPECT_EQ(Pixel(40, 40) & 0xffffffu, 0x00ff00u);
  Graphics::BlitFrameTarget();
  uint32_t window = 0;
  ASSERT_TRUE(Graphics_DeviceReadWindowPixel(40, 40, &window));
  EXPECT_EQ(window & 0xffffffu, 0x00ff00u);

  // A surface made meanwhile draws with the same samples and reads back resolved.
  const int32_t surface = Surface_Create(kDisplayDeviceSize, kDisplayDeviceSize, -1, 6);
  ASSERT_GE(surface, 0);
  GPUTexture* target = Graphics_SurfaceDeviceTexture(surface);
  ASSERT_TRUE(Graphics::PushRenderTarget());
  ASSERT_TRUE(Graphics::SetRenderTarget(0, target, nullptr));
  EXPECT_EQ(target->sampleCount, 4);
  Graphics::Clear(0xff000000u, 1.0f, 0, 1);
  auto* v = static_cast<ColourVertex*>(Graphics::AllocVerts(4, nullptr, Graphics::kFormatColour, 3));
  v[0] = {0, 0, 0, 0xff0000ffu}, v[1] = {kDisplayDeviceSize, 0, 0, 0xff0000ffu}, v[2] = {0, kDisplayDeviceSize, 0, 0xff0000ffu};
  ASSERT_TRUE(Graphics::PopRenderTarget());
  const std::vector<uint8_t> read = Graphics::ReadTextureRegion(target, 0, 0, kDisplayDeviceSize, kDisplayDeviceSize);
  ASSERT_EQ(read.size(), static_cast<size_t>(kDisplayDeviceSize * kDisplayDeviceSize * 4));
  EXPECT_EQ(read[(10 * kDisplayDeviceSize + 10) * 4], 0xff);  // inside the triangle
  int32_t partial = 0;
  for (int32_t x = 4; x < kDisplayDeviceSize - 4; ++x) {
    const uint8_t red = read[((kDisplayDeviceSize - 1 - x) * kDisplayDeviceSize + x) * 4];
    if (red > 0 && red < 255) ++partial;
  }
  EXPECT_GT(partial, 0);
  Surface_Free(surface, true);

  Display_SetAntialias(0);
  GR_EndFrame(false);
  ASSERT_TRUE(GR_ResetDisplay());
  StartFrame();
  EXPECT_EQ(Graphics_FrameTarget()->sampleCount, 1);
  EXPECT_EQ(PartlyCoveredEdgePixels(), 0);
}

// Present copies the frame to the window and swaps with the vertical-sync switch's interval
// outside vertical-blank pacing; with pacing and no vsync count the frame is not held back.
TEST_F(DisplayDevice, PresentSwapsWithTheVsyncSetting) {
  struct Case {
    int32_t timingMethod;
    bool vsyncSwitch;
    int32_t vsyncCount;
    int32_t interval;
  } cases[] = {{0, true, 1, 1}, {0, false, 1, 0}, {2, true, 0, 1}, {1, true, 0, 0}};
  for (const Case& c : cases) {
    Base_FrameTiming().timingMethod = c.timingMethod;
    Base_FrameTiming().swapInterval = c.vsyncCount;
    Display_SetVsync(c.vsyncSwitch);
    Rect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 0, 0xff00ffffu);
    const int64_t before = Graphics_FramePacing().framesPresented;
    ASSERT_TRUE(GR_EndFrame(true));
    EXPECT_EQ(Graphics_FramePacing().framesPresented, before + 1);
    EXPECT_EQ(Graphics_FramePacing().lastInterval, c.interval) << c.timingMethod << " " << c.vsyncSwitch;
    EXPECT_EQ(Window_SwapInterval(), c.interval);
    StartFrame();
  }
  // A frame whose resize countdown is 1 is not presented.
  Base_FrameTiming().resizeCountdown = 1;
  const int64_t before = Graphics_FramePacing().framesPresented;
  ASSERT_TRUE(GR_EndFrame(true));
  EXPECT_EQ(Graphics_FramePacing().framesPresented, before);
  Base_FrameTiming().resizeCountdown = 0;
  Display_SetVsync(false);
}

// Vertical-blank pacing at 30 frames a second, from no frame before, while it lives.
class PacedAt30 {
 public:
  PacedAt30() : saved_(Base_FrameTiming()) {
    FrameTiming& t = Base_FrameTiming();
    t.timingMethod = 1;
    t.swapInterval = 1;
    t.targetFps = 30;  // a period of 33 ms
    Graphics_FramePacing().lastFrameTime = -1;
    Graphics_FramePacing().drift = 0;
  }
  ~PacedAt30() {
    Base_FrameTiming() = saved_;
    Graphics_FramePacing().lastFrameTime = -1;
    Graphics_FramePacing().drift = 0;
    Graphics_FramePacingReset();
  }

 private:
  const FrameTiming saved_;
};

// Vertical-blank pacing holds a frame back until its period has passed since the one before; the
// first paced frame has none before it and goes at once.
TEST_F(DisplayDevice, TheFirstPacedFrameIsNotHeldBack) {
  PacedAt30 paced;
  struct Case {
    const char* frame;
    bool answered;
    int64_t atLeastMicros, belowMicros;
  };
  for (const Case& c : {Case{"first", true, 0, 15000}, Case{"second", false, 25000, 1000000}}) {
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Graphics::WaitForVsync(), c.answered) << c.frame;
    const auto waited =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(waited, c.atLeastMicros) << c.frame;
    EXPECT_LT(waited, c.belowMicros) << c.frame;
  }
}

// In an unpaced run the frame that vertical-blank pacing holds back waits no wall time: the clock
// moves on by the wait instead, so the frame still lasts its period on the clock.
TEST_F(DisplayDevice, AnUnpacedRunsHeldBackFrameMovesTheClockOnInsteadOfWaiting) {
  PacedAt30 paced;
  Platform_SetUnpaced(true);
  EXPECT_TRUE(Graphics::WaitForVsync());
  const int64_t clock = Platform_TimeMicroseconds();
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(Graphics::WaitForVsync());
  const auto waited =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(waited, 15000);
  EXPECT_GE(Platform_TimeMicroseconds() - clock, 25000);
  Platform_SetUnpaced(false);
}

// After the window changes size the display reset gives back buffer, render area and frame
// target the new size; a render area asked larger than the window's mode is clamped, and the
// same size twice changes nothing.
TEST_F(DisplayDevice, DisplayResetFollowsAResizedWindow) {
  GR_EndFrame(false);
  const int32_t surface = Surface_Create(8, 8, -1, 6);
  ASSERT_GE(surface, 0);
  PlatformWindow_SetClientSize(48, 40);
  int32_t dw = 0, dh = 0;
  ASSERT_TRUE(PlatformWindow_GetDrawableSize(&dw, &dh));
  ASSERT_TRUE(GR_ResetDisplay());
  EXPECT_FALSE(Surface_Exists(surface));  // surfaces do not live through a display reset
  int32_t bw = 0, bh = 0;
  GR_GetBackbufferSize(&bw, &bh);
  EXPECT_EQ(bw, dw);
  EXPECT_EQ(bh, dh);
  EXPECT_EQ(Display_GetModeWidth(), dw);
  EXPECT_EQ(Graphics_FrameTarget()->width, dw);
  EXPECT_EQ(Graphics_FrameTarget()->height, dh);
  GR_SetBackbufferSize(1000, 1000);
  GR_GetBackbufferSize(&bw, &bh);
  EXPECT_EQ(bw, dw);
  EXPECT_EQ(bh, dh);
  Graphics_DeviceSetViewport(1, 2, 3, 4, 0, 1);
  GR_SetBackbufferSize(dw, dh);  // unchanged: the viewport stays
  EXPECT_EQ(Graphics_DeviceViewport().x, 1);
  ASSERT_TRUE(GR_BeginFrame());
  Graphics_DeviceSetViewport(0, 0, dw, dh, 0, 1);
  Graphics_DeviceSetScissorRect(0, 0, dw, dh);
  Graphics::Clear(0xffff0000u, 1.0f, 0, 7);
  Graphics::BlitFrameTarget();
  uint32_t window = 0;
  ASSERT_TRUE(Graphics_DeviceReadWindowPixel(dw - 1, dh - 1, &window));
  EXPECT_EQ(window & 0xffffffu, 0xff0000u);
  GR_EndFrame(false);
  PlatformWindow_SetClientSize(kDisplayDeviceSize, kDisplayDeviceSize);
  ASSERT_TRUE(GR_ResetDisplay());
  StartFrame();
}

// The viewport the frame's drawing sets brings its scissor with it: a scissor left from an
// earlier, smaller size (the window's first one) no longer cuts what is drawn under it.
TEST_F(DisplayDevice, AViewportBringsItsScissor) {
  Graphics_DeviceSetScissorRect(0, 0, 10, 7);
  GR_SetViewport(0, 0, kDisplayDeviceSize, kDisplayDeviceSize);
  EXPECT_EQ(Graphics_DeviceScissor().w, kDisplayDeviceSize);
  EXPECT_EQ(Graphics_DeviceScissor().h, kDisplayDeviceSize);
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  Rect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 0, 0xff0000ffu);
  EXPECT_EQ(Pixel(kDisplayDeviceSize - 1, kDisplayDeviceSize - 1) & 0xffffffu, 0x0000ffu);
  EXPECT_EQ(Pixel(0, 0) & 0xffffffu, 0x0000ffu);
}

// A window whose size changes with no display reset after it (a full-screen switch the window
// system carried out late, a size a window manager chose) is laid out whole from the next frame
// on: the back buffer, the display's record of it and the viewport take the window's odd size,
// and a quad over the back buffer's lower right quarter reaches the window's far corner.
TEST_F(DisplayDevice, FramesFollowAWindowResizedWithoutAReset) {
  GR_EndFrame(false);
  PlatformWindow_SetClientSize(37, 23);
  int32_t dw = 0, dh = 0;
  ASSERT_TRUE(PlatformWindow_GetDrawableSize(&dw, &dh));
  ASSERT_EQ(dw, 37);
  ASSERT_EQ(dh, 23);
  ASSERT_TRUE(GR_BeginFrame());
  int32_t bw = 0, bh = 0;
  GR_GetBackbufferSize(&bw, &bh);
  EXPECT_EQ(bw, dw);
  EXPECT_EQ(bh, dh);
  EXPECT_EQ(Graphics_DisplayGetState().backBufferWidth, dw);
  EXPECT_EQ(Graphics_DisplayGetState().backBufferHeight, dh);
  EXPECT_EQ(Graphics_DeviceViewport().w, dw);
  EXPECT_EQ(Graphics_DeviceViewport().h, dh);
  Graphics_RenderStates().Reset();
  Graphics_RenderStates().Flush();
  Graphics_DeviceSetScissorRect(0, 0, dw, dh);
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  Rect(float(bw) / 2, float(bh) / 2, float(bw), float(bh), 0, 0xff0000ffu);
  EXPECT_EQ(Pixel(dw - 1, dh - 1) & 0xffffffu, 0x0000ffu);
  EXPECT_EQ(Pixel(0, 0) & 0xffffffu, 0u);
  GR_EndFrame(false);
  PlatformWindow_SetClientSize(kDisplayDeviceSize, kDisplayDeviceSize);
  ASSERT_TRUE(GR_ResetDisplay());
  StartFrame();
}

// Ten over-long vertical-blank waits among the last sixty switch pacing to sleep timing with
// its message; long waits that have left the ring no longer count; a reset starts afresh.
TEST_F(DisplayDevice, LongVsyncWaitsFallBackToSleepTiming) {
  FramePacing& p = Graphics_FramePacing();
  p.refreshRate = 60.0f;  // 1.1 periods: 18333 microseconds
  Graphics_FramePacingReset();
  for (int i = 0; i < 9; ++i) Graphics_FramePacingNoteWait(30000);
  for (int i = 0; i < 60; ++i) Graphics_FramePacingNoteWait(16000);
  for (int i = 0; i < 9; ++i) Graphics_FramePacingNoteWait(30000);
  EXPECT_FALSE(p.fallback);
  EXPECT_EQ(p.overLong, 9);
  Graphics_FramePacingNoteWait(18000);
  EXPECT_FALSE(p.fallback);
  Graphics_FramePacingNoteWait(18400);
  EXPECT_TRUE(p.fallback);
  EXPECT_TRUE(Base_FrameTiming().vsyncReverted);
  EXPECT_NE(g_displayDeviceConsole.find("Vsync wait times out of bounds - reverting to sleep based timing\n"), std::string::npos);
  EXPECT_EQ(p.count, 0);
  Graphics_FramePacingReset();
  EXPECT_FALSE(p.fallback);
  EXPECT_FALSE(Base_FrameTiming().vsyncReverted);
}

// Failed device calls are reported with the call, line and file; a lost device is reported
// once, on the console, and mutes every later report until a new device is made.
TEST_F(DisplayDevice, FailedCallsAreReportedAndALostDeviceOnlyOnce) {
  Graphics::CheckHResult(0, "ok", "/a/b/file.cpp", 1);
  Graphics::CheckHResult(1, "ok", "/a/b/file.cpp", 1);
  EXPECT_EQ(g_displayDeviceConsole, "");
  Graphics::CheckHResult(static_cast<int32_t>(0x80070057u), "pDXGIAdapter->GetDesc", "/a/b/file.cpp", 12);
  EXPECT_NE(g_displayDeviceConsole.find("Win32 function failed: HRESULT: 0x80070057\n\nCall: pDXGIAdapter->GetDesc at line 12 in file /file.cpp"),
            std::string::npos)
      << g_displayDeviceConsole;
  g_displayDeviceConsole.clear();
  Graphics::CheckHResult(static_cast<int32_t>(0x887A0005u), "", "x.cpp", 3);
  EXPECT_NE(g_displayDeviceConsole.find("\nDevice lost - reason: 0x887a0005\n"), std::string::npos) << g_displayDeviceConsole;
  g_displayDeviceConsole.clear();
  Graphics::CheckHResult(static_cast<int32_t>(0x80004005u), "later", "x.cpp", 4);
  EXPECT_EQ(g_displayDeviceConsole, "");
  GR_EndFrame(false);
  Graphics::RecoverLostDevice();  // a new device reports again
  g_displayDeviceConsole.clear();
  Graphics::CheckHResult(static_cast<int32_t>(0x80004005u), "later", "x.cpp", 4);
  EXPECT_NE(g_displayDeviceConsole.find("Call: later at line 4"), std::string::npos);
  StartFrame();
}

// Source-over blending of a source whose alpha is 1 everywhere (an opaque texture under opaque
// vertices) is drawn without blending: the pixels are the same as blended ones. Translucent
// vertices or texels, and other blend modes, still blend.
TEST_F(DisplayDevice, OpaqueSourcesGiveTheBlendedPixels) {
  uint32_t opaque[4] = {0xff0000ffu, 0xff0000ffu, 0xff0000ffu, 0xff0000ffu};
  uint32_t halfClear[4] = {0xff0000ffu, 0xff0000ffu, 0xff0000ffu, 0x000000ffu};
  GPUTexture* solid = Graphics::CreateTextureFromPixels(opaque, sizeof opaque, 2, 2, nullptr, 6);
  GPUTexture* holed = Graphics::CreateTextureFromPixels(halfClear, sizeof halfClear, 2, 2, nullptr, 6);
  struct Case {
    GPUTexture* texture;
    uint32_t vertexColour;
    int32_t blendMode;
    uint32_t expected;  // at a pixel of the texture's first texel, over blue
  } cases[] = {
      {solid, 0xffffffffu, 0, 0x0000ffu},   // opaque: the source itself
      {solid, 0x80ffffffu, 0, 0x7f0080u},   // translucent vertices blend
      {holed, 0xffffffffu, 0, 0x0000ffu},   // the opaque texel of a texture with a hole
      {solid, 0xffffffffu, 1, 0xff00ffu},   // additive: red over blue adds
  };
  for (const Case& c : cases) {
    Graphics::Clear(0xffff0000u, 1.0f, 0, 7);
    GR_SetBlendMode(c.blendMode);
    auto* v = static_cast<TexturedVertex*>(Graphics::AllocVerts(4, c.texture, Graphics::kFormatTextured, 6));
    const uint32_t k = c.vertexColour;
    v[0] = {0, 0, k, 0, 0, 0}, v[1] = {1, 0, k, kDisplayDeviceSize, 0, 0}, v[2] = {0, 1, k, 0, kDisplayDeviceSize, 0};
    v[3] = {1, 0, k, kDisplayDeviceSize, 0, 0}, v[4] = {1, 1, k, kDisplayDeviceSize, kDisplayDeviceSize, 0}, v[5] = {0, 1, k, 0, kDisplayDeviceSize, 0};
    const uint32_t p = Pixel(8, 8) & 0xffffffu;
    for (int shift : {0, 8, 16}) {
      const int32_t got = static_cast<int32_t>((p >> shift) & 0xff);
      const int32_t want = static_cast<int32_t>((c.expected >> shift) & 0xff);
      EXPECT_NEAR(got, want, 1) << "mode " << c.blendMode << " colour " << std::hex << k << " pixel " << p;
    }
  }
  // The hole of the second texture keeps the background under source-over blending.
  Graphics::Clear(0xffff0000u, 1.0f, 0, 7);
  GR_SetBlendMode(0);
  auto* v = static_cast<TexturedVertex*>(Graphics::AllocVerts(4, holed, Graphics::kFormatTextured, 6));
  v[0] = {0, 0, ~0u, 0, 0, 0}, v[1] = {1, 0, ~0u, kDisplayDeviceSize, 0, 0}, v[2] = {0, 1, ~0u, 0, kDisplayDeviceSize, 0};
  v[3] = {1, 0, ~0u, kDisplayDeviceSize, 0, 0}, v[4] = {1, 1, ~0u, kDisplayDeviceSize, kDisplayDeviceSize, 0}, v[5] = {0, 1, ~0u, 0, kDisplayDeviceSize, 0};
  EXPECT_EQ(Pixel(56, 56) & 0xffffffu, 0xff0000u);
  Graphics::FreeTexture(solid);
  Graphics::FreeTexture(holed);
}

// A lost device is rebuilt in place: render states and textures survive (textures remade from
// their pixels), surfaces are freed, and drawing goes on into a new frame target.
TEST_F(DisplayDevice, ALostDeviceIsRebuiltAndDrawingGoesOn) {
  uint32_t texels[4] = {0xff0000ffu, 0xff0000ffu, 0xff0000ffu, 0xff0000ffu};
  GPUTexture* texture = Graphics::CreateTextureFromPixels(texels, sizeof texels, 2, 2, nullptr, 6);
  ASSERT_NE(texture, nullptr);
  auto quad = [&] {
    auto* v = static_cast<TexturedVertex*>(Graphics::AllocVerts(4, texture, Graphics::kFormatTextured, 6));
    v[0] = {0, 0, 0xffffffffu, 0, 0, 0}, v[1] = {1, 0, 0xffffffffu, kDisplayDeviceSize, 0, 0};
    v[2] = {0, 1, 0xffffffffu, 0, kDisplayDeviceSize, 0}, v[3] = {1, 0, 0xffffffffu, kDisplayDeviceSize, 0, 0};
    v[4] = {1, 1, 0xffffffffu, kDisplayDeviceSize, kDisplayDeviceSize, 0}, v[5] = {0, 1, 0xffffffffu, 0, kDisplayDeviceSize, 0};
  };
  quad();
  EXPECT_EQ(Pixel(20, 20) & 0xffffffu, 0x0000ffu);
  const int32_t surface = Surface_Create(8, 8, -1, 6);
  ASSERT_GE(surface, 0);
  Graphics_RenderStates().SetRenderState(kRsAlphaTestRef, 77);
  GR_EndFrame(false);

  Graphics::RecoverLostDevice();
  EXPECT_TRUE(Graphics_DeviceReady());
  EXPECT_FALSE(Surface_Exists(surface));
  EXPECT_EQ(texture->resources, nullptr);  // remade on next use
  EXPECT_EQ(Graphics_RenderStates().GetRenderState(kRsAlphaTestRef), 77);
  ASSERT_TRUE(GR_BeginFrame());
  Graphics_DeviceSetViewport(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 0, 1);
  Graphics_DeviceSetScissorRect(0, 0, kDisplayDeviceSize, kDisplayDeviceSize);
  GR_SetViewArea(0, 0, kDisplayDeviceSize, kDisplayDeviceSize, 0);
  Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  quad();
  EXPECT_EQ(Pixel(20, 20) & 0xffffffu, 0x0000ffu);
  Graphics::BlitFrameTarget();
  uint32_t window = 0;
  ASSERT_TRUE(Graphics_DeviceReadWindowPixel(20, 20, &window));
  EXPECT_EQ(window & 0xffffffu, 0x0000ffu);
  Graphics::FreeTexture(texture);
}

}  // namespace
}  // namespace bw
