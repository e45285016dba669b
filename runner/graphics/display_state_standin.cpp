// Stand-in until runner/graphics builds the display layer (see display_state_standin.h).

#include "runner/graphics/display_state_standin.h"

#include "platform/sdl_window.h"
#include "runner/main/shared_runner_block.h"
#include "runner/main/window_geometry.h"

namespace bw {

DisplayState& Display_GetState() {
  static DisplayState state;
  return state;
}

void Display_RefreshSizes() {
  DisplayState& ds = Display_GetState();
  int32_t w = 0, h = 0;
  if (PlatformWindow_GetDrawableSize(&w, &h)) {
    ds.backBufferWidth = w;
    ds.backBufferHeight = h;
  }
  if (PlatformWindow_GetClientSize(&w, &h)) {
    SharedRunnerBlock* b = Window_Block();
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    PlatformWindow_GetFrame(&top, &left, &bottom, &right);
    b->clientWidth = w;
    b->clientHeight = h;
    b->windowWidth = w + left + right;
    b->windowHeight = h + top + bottom;
  }
  Platform_CurrentDisplaySize(&ds.displayWidth, &ds.displayHeight);
}

void Display_ApplyPending() {
  DisplayState& ds = Display_GetState();
  if (ds.resetCode == 0 && !ds.windowChanged) return;
  const SharedRunnerBlock* b = Window_Block();
  const bool fullscreen = b->fullscreen != 0;
  if (fullscreen != ds.fullscreenApplied) {
    PlatformWindow_SetFullscreen(fullscreen ? (b->borderlessFullscreen ? 2 : 1) : 0);
    if (!fullscreen) {
      // Back in a window: the style chosen meanwhile, the windowed size.
      PlatformWindow_SetStyle(static_cast<uint32_t>(b->currentStyle));
      if (b->savedWidth > 0 && b->savedHeight > 0) PlatformWindow_SetClientSize(b->savedWidth, b->savedHeight);
    }
    ds.fullscreenApplied = fullscreen;
  }
  const bool windowChange = ds.resetCode == 10;
  Display_RefreshSizes();
  if (windowChange && !fullscreen) Window_KeepOnScreen();
  ds.resetCode = 0;
  ds.windowChanged = false;
}

}  // namespace bw

void GR_ApplyWindowSize() {
  const bw::WindowState& st = bw::Window_State();
  if (bw::Window_Block()->fullscreen == 0 && st.requestedWidth > 0 && st.requestedHeight > 0) {
    bw::PlatformWindow_SetClientSize(st.requestedWidth, st.requestedHeight);
  }
  bw::Display_RefreshSizes();
}

void Display_Free() {}
