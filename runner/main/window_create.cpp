#include "runner/main/window_create.h"

#include <algorithm>
#include <string>

#include "platform/driver_fault_guard.h"
#include "platform/gl_driver_preload.h"
#include "platform/sdl_window.h"
#include "runner/base/command_line.h"
#include "runner/main/game_data.h"
#include "runner/main/options.h"
#include "runner/graphics/display_state.h"
#include "runner/base/shared_runner_block.h"
#include "runner/input/window_events.h"
#include "runner/graphics/window_placement.h"
#include "runner/graphics/view_ports.h"
#include "runner/input/window_mouse.h"
#include "runner/room/room_views.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// The area a live wallpaper covers: all monitors, the one chosen by index, or the first.
bw::DisplayRect WallpaperArea(const std::vector<bw::DisplayRect>& monitors) {
  if (monitors.empty()) return bw::DisplayRect{0, 0, 0, 0};
  const RunnerSwitches& s = Base_Switches();
  if (s.monitorMode == 2) {
    int32_t x1 = monitors[0].x, y1 = monitors[0].y;
    int32_t x2 = x1 + monitors[0].w, y2 = y1 + monitors[0].h;
    for (const bw::DisplayRect& m : monitors) {
      x1 = std::min(x1, m.x);
      y1 = std::min(y1, m.y);
      x2 = std::max(x2, m.x + m.w);
      y2 = std::max(y2, m.y + m.h);
    }
    return bw::DisplayRect{x1, y1, x2 - x1, y2 - y1};
  }
  if (s.monitorMode == 1 && s.monitorIndex >= 0 && static_cast<size_t>(s.monitorIndex) < monitors.size()) {
    return monitors[static_cast<size_t>(s.monitorIndex)];
  }
  return monitors[0];
}

}  // namespace
}  // namespace bw


void bw::Window_Create(int32_t requestedWidth, int32_t requestedHeight) {
  SharedRunnerBlock* b = bw::Graphics_WindowBlock();
  bw::WindowState& st = bw::Graphics_WindowState();
  DisplayState& ds = bw::Graphics_DisplayGetState();
  const uint32_t flags = g_GameData.windowFlags;
  const bool wallpaper = bw::Base_Switches().wallpaper;
  const bool borderless = (flags & bw::kWindowFlagBorderless) != 0;
  st.wallpaper = wallpaper;
  bw::ViewPort_ResetAll();
  bw::Input_WindowResetEventState();

  // The display is reached once: the query of where the window goes uses the video the window
  // then opens on.
  std::string error, notice;
  bool videoUp = false;
  // The graphics driver's libraries load on a worker while the video comes up, which needs none of
  // them. Not sooner: the system loader holds its lock while it loads, and the main thread's first
  // thread-local objects and the threads it starts before here would each wait on it. The events'
  // start, which opens a library of its own, comes first, so that the video's start does not wait
  // for the load.
  bw::PlatformWindow_StartEventsAhead();
  bw::host::GlDriver_PreloadAhead();
  {
    bw::DriverFaultGuard guard("Failed to create mainwindow");
    videoUp = bw::PlatformWindow_StartVideo(&error, &notice);
  }
  if (!videoUp) {
    bw::Value_ErrorConsoleWrite((error + "\n").c_str());
    bw::Value_MainConsolePrintf("Failed to create mainwindow\n");
    return;
  }
  const std::vector<bw::DisplayRect> monitors = bw::Graphics_MonitorsList();
  const bw::DisplayRect primary = monitors.empty() ? bw::DisplayRect{0, 0, requestedWidth, requestedHeight} : monitors[0];
  bw::PlatformWindowSpec spec;
  if (!bw::Base_SharedRunnerBlockInherited()) {
    int32_t originX = primary.x, originY = primary.y;
    int32_t screenW = primary.w, screenH = primary.h;
    if (wallpaper) {
      const bw::DisplayRect area = bw::WallpaperArea(monitors);
      requestedWidth = area.w;
      requestedHeight = area.h;
      originX = area.x;
      originY = area.y;
      screenW = area.w;
      screenH = area.h;
    } else if ((flags & bw::kWindowFlagFullscreen) == 0 && g_GameData.firstRoomWindowWidth > 0 &&
               g_GameData.firstRoomWindowHeight > 0) {
      // The first room's start fits the window to its views, limited to the display and not to
      // the display less a frame: opening at that size now makes the window, its back buffer and
      // the frame target once, at the size the first frame has, instead of once unseen at the
      // size clamped here and again when the room fits them before anything is shown.
      requestedWidth = g_GameData.firstRoomWindowWidth;
      requestedHeight = g_GameData.firstRoomWindowHeight;
      bw::Room_LimitToDisplay(&requestedWidth, &requestedHeight, primary.x + primary.w, primary.y + primary.h,
                              (flags & bw::kWindowFlagKeepAspect) != 0);
    } else {
      const int32_t frame = borderless ? 0 : bw::kWindowFrameHeight;
      bw::Graphics_WindowClampRequestedSize(&requestedWidth, &requestedHeight, screenW, screenH,
                                    (flags & bw::kWindowFlagKeepAspect) != 0, frame);
    }
    b->clientWidth = b->windowWidth = requestedWidth;
    b->clientHeight = b->windowHeight = requestedHeight;
    b->windowedStyle = (flags & bw::kWindowFlagResizable) ? static_cast<int32_t>(bw::kWindowStyleResizable) : 0;
    b->fullscreenStyle = static_cast<int32_t>(bw::kWindowStyleBorderless);
    b->currentStyle = (borderless || wallpaper) ? b->fullscreenStyle : b->windowedStyle;
    spec.style = static_cast<uint32_t>(b->currentStyle);
    if ((flags & bw::kWindowFlagFullscreen) || wallpaper) {
      spec.style = bw::kWindowStyleBorderless;
      b->savedWidth = requestedWidth;
      b->savedHeight = requestedHeight;
    }
    // Centred on the screen of the area.
    spec.centred = false;
    spec.x = originX + (screenW - requestedWidth) / 2;
    spec.y = originY + (screenH - requestedHeight) / 2;
    b->windowX = spec.x;
    b->windowY = spec.y;
  } else {
    // The previous game's window: same place, size and style; shown at the first present.
    requestedWidth = b->clientWidth;
    requestedHeight = b->clientHeight;
    spec.centred = false;
    spec.x = b->windowX;
    spec.y = b->windowY;
    spec.style = static_cast<uint32_t>(b->currentStyle);
    spec.hidden = true;
  }
  spec.width = requestedWidth;
  spec.height = requestedHeight;
  spec.desktopLevel = wallpaper;
  const std::string& name = g_GameData.displayName;
  st.caption = name.empty() ? "Made with Brasswick" : name;
  spec.title = st.caption.c_str();
  bool opened = false;
  {
    bw::DriverFaultGuard guard("Failed to create mainwindow");
    opened = bw::PlatformWindow_Open(spec, &error, &notice);
  }
  // What went wrong with the display is said where a player starting the game sees it.
  if (!notice.empty()) bw::Value_ErrorConsoleWrite((notice + "\n").c_str());
  if (!opened) {
    bw::Value_ErrorConsoleWrite((error + "\n").c_str());
    bw::Value_MainConsolePrintf("Failed to create mainwindow\n");
    return;
  }
  st.requestedWidth = requestedWidth;
  st.requestedHeight = requestedHeight;
  bw::Window_SetCaption(st.caption.c_str());
  bw::PlatformWindow_SetSizeLimits(b->minWidth, b->minHeight, b->maxWidth, b->maxHeight);

  // The display's view of the new window: sizes, the application surface, full screen to apply.
  bw::Graphics_DisplayRefreshSizes();
  ds.appSurfaceWidth = requestedWidth;
  ds.appSurfaceHeight = requestedHeight;
  ds.keepAspectRatio = (flags & bw::kWindowFlagKeepAspect) != 0;
  if ((flags & bw::kWindowFlagFullscreen) && !wallpaper && !bw::Base_SharedRunnerBlockInherited()) {
    b->fullscreen = 1;
    b->exclusiveFullscreen = b->borderlessFullscreen ? 0 : 1;
    ds.windowChanged = true;
  }
  ds.fullscreenApplied = false;
  if (b->fullscreen) ds.windowChanged = true;

  const bool showCursor = (flags & bw::kWindowFlagShowCursor) != 0 && bw::g_Options.showCursor;
  bw::Window_SetCursor(showCursor ? 0 : -1);
}
