#include "runner/room/room_views.h"

#include <algorithm>

#include "platform/sdl_window.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/window_placement.h"
#include "runner/graphics/view_ports.h"
#include "runner/graphics/view_camera.h"
#include "runner/graphics/camera_registry.h"
#include "runner/base/room.h"
#include "runner/value/builtin_variable_state.h"

namespace bw {

namespace room_views_detail {
constexpr int32_t kViewCount = 8;
constexpr int32_t kPortRecords = 8;  // the pointer mapping's records the views fill
constexpr int32_t kSmallestWindow = 8;
}  // namespace room_views_detail

void Room_UpdateViewCameras(CRoom* room) {
  using namespace room_views_detail;
  if (room == nullptr) return;
  if (!room->viewsEnabled) {
    for (int32_t i = 0; i < kPortRecords; ++i) ViewPort_Clear(i);
    return;
  }
  for (int32_t i = 0; i < kViewCount; ++i) {
    const RoomView& view = room->views[i];
    if (!view.visible) continue;
    g_gameVars.viewCurrent = i;
    if (ViewCamera* camera = CameraRegistry::GetCamera(view.cameraId)) camera->Update();
  }
  g_gameVars.viewCurrent = 0;

  float minX = 999999, minY = 999999, maxX = -999999, maxY = -999999;
  for (int32_t i = 0; i < kViewCount; ++i) {
    const RoomView& v = room->views[i];
    if (!v.visible) {
      ViewPort_Clear(i);
      continue;
    }
    minX = std::min(minX, static_cast<float>(v.xport));
    minY = std::min(minY, static_cast<float>(v.yport));
    maxX = std::max(maxX, static_cast<float>(v.xport + v.wport));
    maxY = std::max(maxY, static_cast<float>(v.yport + v.hport));
    ViewPort_Register(i, v.xport, v.yport, v.wport, v.hport, v.xview, v.yview, v.wview, v.hview,
                      v.angle, v.surfaceId, v.cameraId);
  }
  const DisplayState& display = Display_GetState();
  ViewPorts_SetPortScale(static_cast<float>(display.appSurfaceWidth) / (maxX - minX),
                         static_cast<float>(display.appSurfaceHeight) / (maxY - minY));
}

void Room_WindowSizeForViews(const CRoom* room, int32_t* width, int32_t* height) {
  using namespace room_views_detail;
  if (!room->viewsEnabled) {
    *width = room->width;
    *height = room->height;
    return;
  }
  int32_t w = kSmallestWindow, h = kSmallestWindow;
  for (const RoomView& v : room->views) {
    if (!v.visible) continue;
    w = std::max(w, v.xport + v.wport);
    h = std::max(h, v.yport + v.hport);
  }
  *width = w;
  *height = h;
}

int32_t& Room_WindowFitCount() {
  static int32_t count = 0;
  return count;
}

void Room_WindowSizeOnDisplay(const CRoom* room, int32_t* width, int32_t* height) {
  Room_WindowSizeForViews(room, width, height);
  // A game that keeps its aspect ratio shrinks both sides by one factor: limiting each on its own
  // would make the application surface, which takes the window's size, a stretched picture.
  const int32_t displayW = Display_GetWidth(), displayH = Display_GetHeight();
  if (Display_GetState().keepAspectRatio && displayW > 0 && displayH > 0) {
    Window_ClampRequestedSize(width, height, displayW, displayH, true, 0);
    return;
  }
  if (displayW > 0) *width = std::min(*width, displayW);
  if (displayH > 0) *height = std::min(*height, displayH);
}

void Room_FitWindowToViews(CRoom* room) {
  if (room == nullptr) return;
  ++Room_WindowFitCount();
  int32_t width = 0, height = 0;
  Room_WindowSizeOnDisplay(room, &width, &height);
  // Without a window (a game run headless by tests) there is nothing to size.
  if (!Window_Exists()) return;
  if (width == Window_GetClientWidth() && height == Window_GetClientHeight()) return;
  Window_SetSize(width, height);
}

}  // namespace bw
