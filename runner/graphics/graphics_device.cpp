/*
 * Brings the OpenGL device up and down, runs each frame from opening to swap, and reads pixels
 * back. GR_D3D_Init builds the device through InitDisplay, CreateDevice and SetupSwapChain. A
 * frame then goes BeginScene, drawing into the frame target, EndScene, and Present, which copies
 * that target to the window and swaps. The device record's `exists` flag gates most of the work,
 * so the window and size bookkeeping also runs without a device. Sizes and flags kept in the
 * globals below let a display change or a lost context repeat the setup with the same values.
 */
#include "runner/graphics/graphics_device.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/graphics/depth_order.h"
#include "runner/graphics/device_record.h"
#include "runner/graphics/device_rects.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/frame_pacing.h"
#include "runner/graphics/frame_no_raster.h"
#include "runner/graphics/frame_on_window.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/surface_readback.h"
#include "runner/base/frame_timing.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/window_placement.h"
#include "platform/gl_texture.h"
#include "platform/monotonic_clock.h"
#include "runner/desktop/dialogs.h"
#include "runner/io/platform_support.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/vertex_buffer.h"
#include "runner/graphics/view_area.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// Set once a device loss has been printed. From then on CheckHResult is silent, so the failures
// that follow a loss do not flood the console; CreateDevice clears it for the next context.
bool g_lostReported = false;
bool g_interpolate = false;
// The flags of the latest setup, handed to SetupSwapChain again by ApplyDisplayMode and
// RecoverLostDevice, which get none from their callers.
uint32_t g_flags = 0;
// The size the frame is laid out on, cut to the display mode's size while a window exists. It is
// kept apart from the swap size below, which takes what SetupSwapChain was given, uncut.
int32_t g_backWidth = 640, g_backHeight = 480;
int32_t g_swapWidth = 0, g_swapHeight = 0;
// False until SetupSwapChain has run with a device, and again after the device is released. It
// chooses between the first-time path and the resize path there.
bool g_swapChain = false;

// Both codes have the top bit set, so they turn negative in the cast: 0x887A0005 becomes
// -2005270523. CheckHResult relies on that sign to tell a failure from a success.
constexpr int32_t kDeviceRemoved = static_cast<int32_t>(0x887A0005u);
constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);

// The samples the device keeps for both the colour and the depth format of a target.
uint32_t MultisampleMask() {
  // Each sample count is a power of two and serves as its own bit: with 2, 4 and 8 held by both
  // formats and 16 by neither, the mask is 14. A count that just one of the two formats supports
  // is left out.
  uint32_t mask = 0;
  for (int32_t n : {2, 4, 8, 16}) {
    if (GlRenderbuffer_SupportsSamples(6, n) && GlRenderbuffer_SupportsSamples(8, n)) mask |= static_cast<uint32_t>(n);
  }
  return mask;
}

// Makes the (new) frame target the colour target of the bottom level when no surface is bound.
void BindFrameTarget() {
  if (Graphics_RenderTargetLevel() == 0) Graphics::SetRenderTarget(0, Graphics_FrameTarget(), nullptr);
}

// Presents with the interval and times the swap; a swap that waited for the blank feeds the
// pacing ring.
void Swap(int32_t interval, bool pacedWait) {
  FramePacing& p = Graphics_FramePacing();
  const int64_t before = Platform_TimeMicroseconds();
  Window_Present(interval);
  const int64_t took = Platform_TimeMicroseconds() - before;
  p.lastInterval = interval;
  if (pacedWait && interval > 0) {
    // Added to what Present already stored, not put in its place. If WaitForVsync gave up after
    // 2000 microseconds and the swap then took 14000, the frame's wait is 16000, while the pacing
    // ring is given the swap's 14000 alone.
    p.vsyncWaitMicros += took;
    Graphics_FramePacingNoteWait(took);
  }
  ++p.framesPresented;
}

// The refresh rate of the display the window is on; moving to another display starts the
// vertical-blank pacing afresh.
void FollowDisplay() {
  FramePacing& p = Graphics_FramePacing();
  const int32_t display = Window_DisplayIndex();
  if (display != p.display) {
    p.display = display;
    Graphics_FramePacingReset();
  }
  const int32_t rate = Window_DisplayRefreshRate();
  // A rate of 0 or less counts as unknown and leaves the last known rate standing, which is then
  // still passed on to the frame timing.
  if (rate > 0) p.refreshRate = static_cast<float>(rate);
  Base_FrameTiming().refreshRate = p.refreshRate;
}

}  // namespace
}  // namespace bw

namespace bw::Graphics {

bool ShadersSupported() { return true; }

void CheckHResult(int32_t result, const char* call, const char* file, int32_t line) {
  if (result >= 0 || bw::g_lostReported) return;
  const char* name = file != nullptr ? file : "";
  // The pointer stays on the slash, so the name printed keeps it: "runner/a.cpp" gives "/a.cpp". A
  // path without a slash is printed whole.
  if (const char* slash = std::strrchr(name, '/')) name = slash;
  char text[1024];
  int n = std::snprintf(text, sizeof text, "Win32 function failed: HRESULT: 0x%x\n\nCall: %s at line %d in file %s",
                        static_cast<uint32_t>(result), call != nullptr ? call : "", line, name);
  // A loss goes to the console and returns, since Present can go on to rebuild the context. Other
  // failures end in the message box at the bottom.
  if (result == bw::kDeviceRemoved) {
    bw::g_lostReported = true;
    // The context gives no reason of its own beyond its loss.
    const int32_t reason = bw::kDeviceRemoved;
    // snprintf returns the length it wanted to write, which can exceed the buffer. Without this
    // test a cut message would put `text + n` past the end and make the remaining size wrap round
    // to a huge number.
    if (n > 0 && n < static_cast<int>(sizeof text))
      std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "\nDevice lost - reason: 0x%x\n", static_cast<uint32_t>(reason));
    if (reason == bw::kDeviceRemoved) {
      bw::Value_MainConsolePrintf("%s", text);
      return;
    }
  }
  bw::Desktop_ShowMessageBox(text);
}

void CreateDevice() {
  bw::g_lostReported = false;
  // The short circuit matters: GlDevice_Init is not called when there is no window. Either failure
  // becomes kFail below and leaves `exists` false, which callers test after this returns.
  const bool ok = bw::Window_Exists() && bw::GlDevice_Init();
  CheckHResult(ok ? bw::GlDevice_Result() : bw::kFail, "", __FILE__, __LINE__);
  bw::Graphics_DeviceRecord().exists = ok;
  if (ok) {
    bw::Value_MainConsolePrintf(bw::GlDevice_IsSoftware() ? "OpenGL: Using software device\n"
                                                     : "OpenGL: Using hardware device\n");
  }
}

void SetupSwapChain(int32_t width, int32_t height, uint32_t flags) {
  // Recorded before the device test, so the latest size and flags are known even when nothing can
  // be set up yet. RecoverLostDevice reads them back.
  bw::g_flags = flags;
  bw::g_swapWidth = width;
  bw::g_swapHeight = height;
  if (!bw::Graphics_DeviceRecord().exists) return;
  DisplayState& ds = bw::Graphics_DisplayGetState();
  if (bw::g_swapChain) {
    bw::Value_MainConsolePrintf("Resizing swap chain...\n");
    // The window's back buffer follows the window by itself; the flag only keeps the window
    // code from taking the size messages of this change as a new request.
    ds.resizing = true;
    bw::Graphics_DisplayRefreshSizes();
    ds.resizing = false;
  } else {
    const std::vector<bw::DisplayRect> displays = bw::Platform_Displays();
    if (!displays.empty()) {
      ds.displayWidth = displays[0].x + displays[0].w;
      ds.displayHeight = displays[0].y + displays[0].h;
    }
    bw::g_swapChain = true;
    // The back buffer's size is known from here on, whoever opened the window.
    bw::Graphics_DisplayRefreshSizes();
  }
  // The back buffer with no depth, covered by the viewport and cleared to opaque black.
  bw::GlDevice_BindFramebuffer(0);
  bw::GlDevice_SetViewport(0, 0, width, height, 0.0f, 1.0f);
  const float black[4] = {0, 0, 0, 1};
  // Flag 1 clears the colour alone; the depth and stencil values are passed but not used for it.
  bw::GlDevice_Clear(1, black, 1.0f, 0);
  bw::Graphics_DirtyFlags() |= kDirtyBlend;
  // Framebuffer 0 was bound directly above, behind the back of the render-target stack. This binds
  // the current level's targets again, so later drawing does not land on the window by mistake.
  ApplyRenderTargets();
  CheckHResult(bw::GlDevice_Result(), "g_SwapChain->GetBuffer", __FILE__, __LINE__);
}

// Works from the window inwards: full screen or style first, then the sizes that result, then the
// device parts that depend on those sizes. Without a device the window half is still carried out.
void ApplyDisplayMode() {
  bw::Graphics_FramePacingReset();
  DisplayState& ds = bw::Graphics_DisplayGetState();
  const SharedRunnerBlock* b = bw::Graphics_WindowBlock();
  const bool fullscreen = b->fullscreen != 0;
  // The window is switched only when the wanted state differs from the one last applied, so a
  // reset for another reason does not disturb it. Mode 2 is borderless full screen, 1 the other
  // kind, 0 a window.
  if (fullscreen != ds.fullscreenApplied && bw::Window_Exists()) {
    bw::PlatformWindow_SetFullscreen(fullscreen ? (b->borderlessFullscreen ? 2 : 1) : 0);
    if (!fullscreen) {
      // Back in a window: the style chosen meanwhile, the windowed size.
      bw::PlatformWindow_SetStyle(static_cast<uint32_t>(b->currentStyle));
      if (b->savedWidth > 0 && b->savedHeight > 0) bw::PlatformWindow_SetClientSize(b->savedWidth, b->savedHeight);
    }
    ds.fullscreenApplied = fullscreen;
  }
  // Both marks must still be standing here: GR_ResetDisplay clears windowChanged after this method
  // returns, not before.
  const bool windowChange = ds.resetCode == 10 || ds.windowChanged;
  bw::Graphics_DisplayRefreshSizes();
  if (windowChange && !fullscreen && bw::Window_Exists()) Window_KeepOnScreen();
  if (!bw::Graphics_DeviceRecord().exists) return;
  int32_t w = 0, h = 0;
  bw::Graphics_DeviceDrawableSize(&w, &h);
  SetupSwapChain(w, h, bw::g_flags);
  // The order counts. The frame target is compared with the new back buffer, so the swap chain
  // goes first; it may be made anew, so it is bound after that; and the final clear must reach the
  // newly bound target.
  bw::Graphics_FitFrameTarget();
  bw::BindFrameTarget();
  GR_SetBackbufferSize(w, h);
  Clear(0, 1.0f, 0, 7);
}

// Returns true on every path, even with no window or no device, so the result does not say that
// drawing is possible. Callers look at the device record's `exists` for that. In `flags`, 2 asks
// for vertical sync and 8 for texture interpolation.
bool InitDisplay(int32_t width, int32_t height, uint32_t flags) {
  DisplayState& ds = bw::Graphics_DisplayGetState();
  ds.antialias = 0;
  ds.vsync = (flags & 2) != 0;
  bw::g_flags = flags;
  if (!bw::Window_Exists()) return true;
  CreateDevice();
  if (!bw::Graphics_DeviceRecord().exists) return true;
  int32_t w = 0, h = 0;
  bw::Graphics_DeviceDrawableSize(&w, &h);
  // The window's drawable size wins; the requested width or height stands in only for a side
  // reported as 0.
  SetupSwapChain(w > 0 ? w : width, h > 0 ? h : height, flags);
  bw::Graphics_DeviceRecord().target = 0;
  bw::Graphics_DeviceDrawableSize(&bw::Graphics_DeviceRecord().targetWidth, &bw::Graphics_DeviceRecord().targetHeight);
  SetMaxTextureSize();
  RecreateDefaultTextures();
  InitVertexBuilder();
  Shaders_RecreateDeviceObjects();
  // The new context has none of the states set earlier, so all groups are marked as changed.
  // `ready` is raised after this, once the textures, vertex builder and shaders have been made.
  bw::Graphics_DirtyFlags() = ~0u;
  bw::Graphics_DeviceRecord().ready = true;
  bw::g_interpolate = (flags & 8) != 0;
  ds.multisampleMask = bw::MultisampleMask();
  return true;
}

// Copies the frame to the window, swaps, then settles the target and follows the display. The
// swap's interval depends on who waits for the blank: the runner, the swap itself, or nobody.
bool Present() {
  bw::FramePacing& p = bw::Graphics_FramePacing();
  const bw::FrameTiming& t = bw::Base_FrameTiming();
  BlitFrameTarget();
  p.vsyncWaitMicros = 0;
  // At a countdown of exactly 1 the swap is skipped for this frame; the copy before it and the
  // settling after it still run.
  if (t.resizeCountdown != 1) {
    int32_t interval;
    bool pacedWait = false;
    if (t.timingMethod == 1 && !p.fallback && t.frameLimiting) {
      const int64_t before = Platform_TimeMicroseconds();
      const bool answered = WaitForVsync();
      p.vsyncWaitMicros = Platform_TimeMicroseconds() - before;
      pacedWait = !answered;
      // When WaitForVsync answered, the blank has been waited for and the swap interval setting
      // decides. When it did not, interval 1 makes the swap do the waiting, and `pacedWait` has
      // Swap feed that time to the pacing ring.
      interval = !answered ? 1 : (t.swapInterval != 0 ? 1 : 0);
    } else {
      interval = bw::Graphics_DisplayGetState().vsync ? 1 : 0;
    }
    bw::Swap(interval, pacedWait);
    const int32_t result = bw::GlDevice_Result();
    // A lost context is rebuilt at once, in the middle of Present, so code after a present cannot
    // count on device objects it held before.
    if (result == bw::kDeviceRemoved) RecoverLostDevice();
    else CheckHResult(result, "", __FILE__, __LINE__);
  }
  // What is drawn between frames goes to the frame target again.
  bw::Graphics_SettleMovedFrame();
  bw::FollowDisplay();
  return true;
}

void BeginScene() {
  // A second call while a frame is open does nothing, so the open frame keeps its target and its
  // contents.
  if (bw::Graphics_DeviceRecord().frameOpen || !bw::Graphics_DeviceRecord().exists) return;
  bw::Graphics_SettleMovedFrame();
  RebindStageTextures();
  // The frame target follows the window's drawable size: a resized window gets a new one.
  int32_t w = 0, h = 0;
  bw::Graphics_DeviceDrawableSize(&w, &h);
  GPUTexture* frame = bw::Graphics_FrameTarget();
  // A drawable size of 0 on either side keeps the old target rather than making an empty one.
  // Otherwise any difference remakes it: a 640 x 480 target under an 800 x 600 window is replaced.
  if (frame == nullptr || (w > 0 && h > 0 && (frame->width != w || frame->height != h)))
    RecreateFrameTarget();
  SetRenderTarget(0, bw::Graphics_FrameTarget(), nullptr);
  // The back buffer is whatever the window system made of the window (a window manager's own
  // size, a full-screen switch it carried out late, a resize the frame's countdown was not told
  // of): the frame is laid out on the size it has, so that it covers the window whole.
  int32_t backW = 0, backH = 0;
  GR_GetBackbufferSize(&backW, &backH);
  if (w > 0 && h > 0 && (backW != w || backH != h)) {
    bw::Graphics_DisplayRefreshSizes();
    GR_SetBackbufferSize(w, h);
  }
  bw::Graphics_DeviceRecord().frameOpen = true;
}

void EndScene() {
  if (!bw::Graphics_DeviceRecord().frameOpen) return;
  if (bw::Graphics_DeviceRecord().exists) {
    // Batched quads are sent before the moved frame is ended, while the target they were meant for
    // is still the one in use.
    FlushBatch();
    bw::Graphics_EndMovedFrame();
    EndFrameBatch();
  }
  // Cleared even if the device went away during the frame; left set, it would make BeginScene
  // refuse each later frame.
  bw::Graphics_DeviceRecord().frameOpen = false;
}

void BlitFrameTarget() {
  GPUTexture* frame = bw::Graphics_FrameTarget();
  if (!bw::Graphics_DeviceRecord().exists || frame == nullptr) return;
  // Both steps come before the early return below: a frame drawn straight onto the window also
  // needs its queued quads and any held-back colour clear sent before the swap.
  FlushBatch();
  SettleFrameColour();
  // Drawn on the back buffer already.
  if (frame->resources == nullptr || bw::Graphics_FrameOnWindow()) return;
  // The copy reads the texture, but a multisampled target is drawn into a separate renderbuffer.
  // Without the resolve the window could show older pixels.
  bw::Graphics_GpuTextureResolve(frame);
  // One copy of the whole target onto the back buffer: the pixels a full-window quad of it
  // would give, without touching matrices, states or the bound targets.
  int32_t w = 0, h = 0;
  bw::Graphics_DeviceDrawableSize(&w, &h);
  bw::GlTexture_BlitToWindow(frame->resources->texture, frame->resources->width, frame->resources->height, w, h);
}

void ReleaseDevice() {
  FreeDefaultTextures();
  ShutdownVertexBuilder();
  StateManager::Release();
  // These objects belong to the context, so they go while it still exists and GlDevice_Shutdown
  // comes last. The flush asks for all textures, which includes the frame target that other
  // flushes keep.
  if (bw::Graphics_DeviceRecord().exists) {
    Surface_FreeAll();
    Shaders_ReleaseDeviceObjects();
    GR_Texture_FlushAll(true);
    bw::GlRenderTargets_Release();
    bw::GlDevice_Shutdown();
  }
  bw::Graphics_DeviceRecord().exists = false;
  bw::Graphics_DeviceRecord().ready = false;
  bw::g_swapChain = false;
}

void RecoverLostDevice() {
  // Every object of the lost context goes first; the context is then made anew.
  Surface_FreeAll();
  FreeDefaultTextures();
  ShutdownVertexBuilder();
  Shaders_ReleaseDeviceObjects();
  // Textures lose their device side but stay in existence, to be made again from their pixel
  // source when next used. Surfaces, freed above, do not come back.
  GR_Texture_FlushAll(true);
  StateManager::Release();
  VertexBuffer_ReleaseDeviceBuffers();
  bw::GlRenderTargets_Release();
  bw::GlDevice_Shutdown();
  bw::Graphics_DeviceRecord().ready = false;
  bw::Graphics_DeviceRecord().exists = false;
  bw::g_swapChain = false;
  // If no new context can be had, the device record stays cleared, and GR_BeginFrame and
  // GR_EndFrame return false from then on.
  if (!bw::Window_RecreateContext()) {
    CheckHResult(bw::kDeviceRemoved, "", __FILE__, __LINE__);
    return;
  }
  CreateDevice();
  if (!bw::Graphics_DeviceRecord().exists) return;
  SetupSwapChain(bw::g_swapWidth, bw::g_swapHeight, bw::g_flags);
  SetMaxTextureSize();
  RecreateDefaultTextures();
  InitVertexBuilder();
  Shaders_RecreateDeviceObjects();
  bw::Graphics_DirtyFlags() = ~0u;
  bw::Graphics_RenderStates().Flush();
  // The default textures were just recreated, so the bottom level must be pointed at the present
  // frame target. A surface level pushed at this moment is left alone.
  bw::BindFrameTarget();
  const bw::DeviceViewportRecord viewport = bw::Graphics_DeviceViewport(), scissor = bw::Graphics_DeviceScissor();
  bw::Graphics_DeviceSetViewport(viewport.x, viewport.y, viewport.w, viewport.h, 0.0f, 1.0f);
  // The record holds a position and a size, while the setter takes left, top, right and bottom: x
  // 10 with width 100 is passed as 10 and 110.
  bw::Graphics_DeviceSetScissorRect(scissor.x, scissor.y, scissor.x + scissor.w, scissor.y + scissor.h);
  bw::Graphics_DeviceRecord().ready = true;
}

}  // namespace bw::Graphics


bool bw::GR_D3D_Init(int32_t width, int32_t height, uint32_t flags) {
  // A request larger than the window's mode takes the mode's size.
  if (bw::Window_Exists()) {
    width = std::min(width, Display_GetModeWidth());
    height = std::min(height, Display_GetModeHeight());
  }
  // Stored directly, not through GR_SetBackbufferSize, which would also touch the viewport and
  // view area before the device is set up.
  bw::g_backWidth = width;
  bw::g_backHeight = height;
  const bool ok = Graphics::InitDisplay(width, height, flags);
  Matrix4 identity;
  bw::Graphics_MatrixIdentity(&identity);
  GR_Texture_ClearTable();
  bw::Graphics_RenderStates().Reset();
  if (bw::Graphics_DeviceRecord().exists) {
    Graphics::SetMatrix(kMatrixWorld, &identity);
    bw::Graphics_BaseTextureStage() = 0;
    D3DState_ResetDefaults();
    bw::Graphics_RenderStates().SetRenderState(kRsBlendEnable, 1);
    Graphics::SetTexture(0, nullptr);
    GR_SetTextureInterpolation(bw::g_interpolate);
    // The batch goes first and the state manager is flushed after it, so the defaults just set
    // reach the device before the first clear.
    Graphics::FlushBatch();
    bw::Graphics_RenderStates().Flush();
  }
  Graphics::Clear(0, 1.0f, 0, 7);
  if (bw::Graphics_DeviceRecord().exists) {
    Graphics::FlushBatch();
    bw::Graphics_DeviceSetViewport(0, 0, bw::Graphics_DeviceRecord().targetWidth, bw::Graphics_DeviceRecord().targetHeight, 0.0f, 1.0f);
    bw::Graphics_DeviceSetScissorRect(0, 0, bw::Graphics_DeviceRecord().targetWidth, bw::Graphics_DeviceRecord().targetHeight);
  }
  GR_SetViewArea(0, 0, static_cast<float>(bw::Graphics_DeviceRecord().targetWidth), static_cast<float>(bw::Graphics_DeviceRecord().targetHeight), 0);
  return ok;
}

bool bw::GR_BeginFrame() {
  if (!bw::Graphics_DeviceRecord().exists) return false;
  Graphics::BeginScene();
  return true;
}

// With `present` false the scene is closed but nothing is copied or swapped, and the picture stays
// where it was drawn.
bool bw::GR_EndFrame(bool present) {
  if (!bw::Graphics_DeviceRecord().exists) return false;
  Graphics::SettleFrameColour();
  Graphics::EndScene();
  if (present) Graphics::Present();
  return true;
}

void bw::GR_Shutdown() {
  // Comes before ReleaseDevice, which shuts the context down and does not release these buffers
  // itself.
  VertexBuffer_ReleaseDeviceBuffers();
  if (bw::Graphics_DeviceRecord().exists) {
    Graphics::ReleaseDevice();
  }
}

void bw::GR_SetBackbufferSize(int32_t width, int32_t height) {
  if (bw::Window_Exists()) {
    width = std::min(width, Display_GetModeWidth());
    height = std::min(height, Display_GetModeHeight());
  }
  // Compared after the cut to the mode's size: on a 1920-wide mode, asking for 3000 when 1920 is
  // already set changes nothing.
  if (width == bw::g_backWidth && height == bw::g_backHeight) return;
  bw::g_backWidth = width;
  bw::g_backHeight = height;
  if (bw::Graphics_DeviceRecord().exists) {
    // Quads already queued were placed for the old viewport, so they are drawn before it changes.
    Graphics::FlushBatch();
    bw::Graphics_DeviceSetViewport(0, 0, width, height, 0.0f, 1.0f);
  }
  GR_SetViewArea(0, 0, static_cast<float>(width), static_cast<float>(height), 0);
}

void bw::GR_GetBackbufferSize(int32_t* width, int32_t* height) {
  *width = bw::g_backWidth;
  *height = bw::g_backHeight;
}

bool bw::GR_ResetDisplay() {
  Surface_FreeAll();
  Graphics::ApplyDisplayMode();
  DisplayState& ds = bw::Graphics_DisplayGetState();
  // Code 1 alone is taken back here; other codes, such as the 10 that ApplyDisplayMode looks at,
  // are left standing.
  if (ds.resetCode == 1) ds.resetCode = 0;
  ds.windowChanged = false;
  // False means there is no device to clear, not that the reset was refused: the window changes
  // have been made and the marks cleared by now.
  if (!bw::Graphics_DeviceRecord().exists) return false;
  Graphics::Clear(0, 1.0f, 0, 7);
  bw::Graphics_RenderStates().Flush();
  return true;
}

bool bw::GR_ReadPixel(int32_t x, int32_t y, uint32_t* value) {
  *value = 0;
  uint32_t* block = nullptr;
  int32_t format = 0;
  Graphics::FlushBatch();
  if (!bw::Graphics_DeviceReadBackBuffer(x, y, 1, 1, &block, &format)) return false;
  *value = block[0];
  std::free(block);
  return true;
}

// On success the caller owns the block and releases it with std::free, as GR_ReadPixel does. On
// failure `pixels` is set to null.
bool bw::Screen_ReadRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t** pixels,
                                 int32_t* format) {
  Graphics::FlushBatch();
  return bw::Graphics_DeviceReadBackBuffer(x, y, width, height, pixels, format);
}

void bw::Timing_Sleep(int64_t microseconds, bool precise) { bw::Platform_SleepMicroseconds(microseconds, precise); }

void bw::VertexBuilder_SetReleaseMode(bool release) { Vertex_SelectWriters(!release); }
void bw::ReadBack_Free() {}
void bw::RenderStates_Free() { bw::Graphics_RenderStates().Reset(); }

namespace bw {

bool Graphics_GameDataCreateGraphicsDevice(int32_t width, int32_t height, uint32_t flags) {
  return GR_D3D_Init(width, height, flags);
}

void Graphics_PreparePushRenderStates() { Graphics_RenderStates().PushStates(); }

void Graphics_DeviceSetTarget(uint32_t framebuffer, int32_t width, int32_t height) {
  if (!Graphics_DeviceRecord().exists) return;
  // Anything batched belongs to the target bound so far and must be drawn before the framebuffer
  // changes. The depth ordering is told on both sides of the switch, the second time that no depth
  // is bound.
  Graphics::FlushBatch();
  Graphics_DepthOrderBeforeBinding(nullptr);
  GlDevice_BindFramebuffer(framebuffer);
  Graphics_DepthOrderDepthBound(nullptr, false);
  Graphics_DeviceTargetChanged(framebuffer != 0, Graphics_FrameOnWindow(), width, height);
}

// Reads a rectangle of the bound target as 4-byte pixels, top row first. The rectangle must lie
// wholly inside: it is refused, not clipped, so x 60 with width 8 fails on a target 64 wide.
bool Graphics_DeviceReadBackBuffer(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t** pixels,
                           int32_t* format) {
  if (pixels != nullptr) *pixels = nullptr;
  if (format != nullptr) *format = 0;
  if (!Graphics_DeviceRecord().exists || pixels == nullptr || w <= 0 || h <= 0 || x < 0 || y < 0 ||
      x + w > Graphics_DeviceRecord().targetWidth || y + h > Graphics_DeviceRecord().targetHeight) {
    return false;
  }
  auto* block = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(w) * h * 4));
  if (block == nullptr) return false;
  // Clears that were held back and a picture still waiting to be drawn have to be put into the
  // target first, or the read would return what was there before them.
  Graphics::SettleFrameColour();
  Graphics_GpuTextureNeedBoundTexels();
  // A multisampled target cannot be read directly: its resolved texture is.
  GPUTexture* colour = Graphics_RenderTargetColour(Graphics_RenderTargetLevel(), 0);
  if (Graphics_DeviceRecord().target != 0 && colour != nullptr && colour->resources != nullptr &&
      (colour->resources->flags & 0x2u) != 0) {
    if (Graphics_FrameNoRasterRefusesRead(colour, "the frame")) {
      std::free(block);
      return false;
    }
    Graphics_GpuTextureResolve(colour);
    // Multisampled targets can be read in format 6 only; another format fails here, and the block
    // is freed with `pixels` still null.
    if (colour->format != 6 || !GlTexture_Read(colour->resources->texture, 6, x, y, w, h, block)) {
      std::free(block);
      return false;
    }
  } else if (!GlDevice_ReadPixels(x, Graphics_DeviceTargetY(y, h), w, h, block)) {
    std::free(block);
    return false;
  }
  if (Graphics_DeviceRecord().target == 0) {
    // Rows arrive bottom-up; the caller reads top row first.
    for (int32_t r = 0; r < h / 2; ++r) {
      // Swaps the outer rows inwards in place. With h = 3 the loop runs once, trading rows 0 and
      // 2, and the middle row stays.
      std::swap_ranges(block + r * w, block + (r + 1) * w, block + (h - 1 - r) * w);
    }
  }
  *pixels = block;
  if (format != nullptr) *format = 6;
  return true;
}

bool Graphics_DeviceReadWindowPixel(int32_t x, int32_t y, uint32_t* pixel) {
  if (!Graphics_DeviceRecord().exists || pixel == nullptr) return false;
  int32_t w = 0, h = 0;
  Graphics_DeviceDrawableSize(&w, &h);
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  Graphics::FlushBatch();
  // Bound directly, not through Graphics_DeviceSetTarget, so the device record goes on describing
  // the target in use. ApplyRenderTargets binds that one again whether or not the read worked.
  GlDevice_BindFramebuffer(0);
  // OpenGL counts window rows from the bottom: in a window 480 high, y = 0 is read from row 479.
  const bool ok = GlDevice_ReadPixels(x, h - 1 - y, 1, 1, pixel);
  Graphics::ApplyRenderTargets();
  return ok;
}


namespace {
// The display's changes reach the device here (display_state.h).
[[maybe_unused]] const bool g_displayHooksFilled = [] {
  // The constant exists for its initialiser, which fills these entries at program start, so the
  // display code can call the device through pointers.
  DisplayHooks& hooks = Graphics_DisplayHooks();
  hooks.setBackbufferSize = &GR_SetBackbufferSize;
  hooks.applyDisplayMode = &Graphics::ApplyDisplayMode;
  return true;
}();
}  // namespace
}  // namespace bw
