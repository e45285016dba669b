#include "runner/graphics/display_state.h"

#include <vector>

#include "platform/sdl_window.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/window_record.h"

namespace bw {

DisplayHooks& Graphics_DisplayHooks() {
  static DisplayHooks hooks;
  return hooks;
}

DisplayState& Graphics_DisplayGetState() {
  static DisplayState state;
  return state;
}

void Graphics_DisplayRefreshSizes() {
  DisplayState& ds = Graphics_DisplayGetState();
  int32_t w = 0, h = 0;
  if (PlatformWindow_GetDrawableSize(&w, &h)) {
    ds.backBufferWidth = w;
    ds.backBufferHeight = h;
  }
  if (PlatformWindow_GetClientSize(&w, &h)) {
    SharedRunnerBlock* b = Graphics_WindowBlock();
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    PlatformWindow_GetFrame(&top, &left, &bottom, &right);
    b->clientWidth = w;
    b->clientHeight = h;
    b->windowWidth = w + left + right;
    b->windowHeight = h + top + bottom;
  }
  Platform_CurrentDisplaySize(&ds.displayWidth, &ds.displayHeight);
}

void Graphics_DisplayApplyPending() {
  DisplayState& ds = Graphics_DisplayGetState();
  if (ds.resetCode != 10 && !ds.windowChanged) return;
  if (Graphics_DisplayHooks().applyDisplayMode != nullptr) Graphics_DisplayHooks().applyDisplayMode();
  if (ds.resetCode == 10) ds.resetCode = 0;
  ds.windowChanged = false;
}

}  // namespace bw

void bw::GR_ApplyWindowSize() {
  const bw::WindowState& st = bw::Graphics_WindowState();
  if (bw::Graphics_WindowBlock()->fullscreen == 0 && st.requestedWidth > 0 && st.requestedHeight > 0) {
    bw::PlatformWindow_SetClientSize(st.requestedWidth, st.requestedHeight);
  }
  bw::Graphics_DisplayRefreshSizes();
  int32_t w = 0, h = 0;
  if (bw::PlatformWindow_GetDrawableSize(&w, &h) && bw::Graphics_DisplayHooks().setBackbufferSize != nullptr)
    bw::Graphics_DisplayHooks().setBackbufferSize(w, h);
}

void bw::Display_Free() {}

int32_t bw::Display_GetWidth() { return bw::Graphics_DisplayGetState().displayWidth; }
int32_t bw::Display_GetHeight() { return bw::Graphics_DisplayGetState().displayHeight; }

int32_t bw::Display_GetModeWidth() {
  int32_t w = 0, h = 0;
  if (bw::PlatformWindow_GetDrawableSize(&w, &h)) return w;
  return bw::Graphics_WindowBlock()->clientWidth;
}
int32_t bw::Display_GetModeHeight() {
  int32_t w = 0, h = 0;
  if (bw::PlatformWindow_GetDrawableSize(&w, &h)) return h;
  return bw::Graphics_WindowBlock()->clientHeight;
}

namespace bw {
namespace {
const int32_t* g_playbackX = nullptr;
const int32_t* g_playbackY = nullptr;
}  // namespace

void Graphics_DisplaySetPlaybackPointer(const int32_t* windowX, const int32_t* windowY) {
  g_playbackX = windowX;
  g_playbackY = windowY;
}

}  // namespace bw

namespace bw {
namespace {

// The system cursor in screen coordinates; moving it only while the window is active.
bool GetScreenCursor(int32_t* x, int32_t* y) {
  if (bw::g_playbackX != nullptr && bw::g_playbackY != nullptr) {
    // The played-back pointer is in the window's client space; the system's is on the screen.
    int32_t clientX = 0, clientY = 0;
    if (!bw::PlatformWindow_GetPosition(&clientX, &clientY)) clientX = clientY = 0;
    *x = clientX + *bw::g_playbackX;
    *y = clientY + *bw::g_playbackY;
    return true;
  }
  bw::Platform_GetGlobalMouse(x, y);
  return true;
}

bool SetScreenCursor(int32_t x, int32_t y) {
  bw::Platform_SetGlobalMouse(x, y);
  return true;
}

}  // namespace
}  // namespace bw

int32_t bw::Display_GetMouseX() {
  int32_t x = 0, y = 0;
  GetScreenCursor(&x, &y);
  return x;
}
int32_t bw::Display_GetMouseY() {
  int32_t x = 0, y = 0;
  GetScreenCursor(&x, &y);
  return y;
}

void bw::Display_SetMouse(int32_t x, int32_t y) {
  if (bw::Graphics_WindowBlock()->hasFocus != 0) SetScreenCursor(x, y);
}

void bw::Display_SetAntialias(int32_t level) {
  DisplayState& ds = bw::Graphics_DisplayGetState();
  ds.antialias = level != 0 && (static_cast<uint32_t>(level) & ds.multisampleMask) != 0 ? level : 0;
}

void bw::Display_SetVsync(bool on) { bw::Graphics_DisplayGetState().vsync = on; }

void bw::Display_GetMonitorRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  const std::vector<bw::DisplayRect> monitors = bw::Graphics_MonitorsList();
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool overlaps = false;
  const int32_t best = bw::Window_GetGeometry(&x, &y, &w, &h)
                           ? bw::Monitor_FindBest(monitors, bw::DisplayRect{x, y, w, h}, &overlaps)
                           : (monitors.empty() ? -1 : 0);
  if (best >= 0 && best < static_cast<int32_t>(monitors.size())) {
    const bw::DisplayRect& m = monitors[static_cast<size_t>(best)];
    *left = m.x;
    *top = m.y;
    *right = m.x + m.w;
    *bottom = m.y + m.h;
    return;
  }
  int32_t dw = 0, dh = 0;
  bw::Platform_CurrentDisplaySize(&dw, &dh);
  *left = *top = 0;
  *right = dw;
  *bottom = dh;
}

void bw::Display_GetMonitorSize(int32_t* width, int32_t* height) {
  int32_t l = 0, t = 0, r = 0, b = 0;
  Display_GetMonitorRect(&l, &t, &r, &b);
  *width = r - l;
  *height = b - t;
}
