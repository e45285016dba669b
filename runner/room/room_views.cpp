/*
 * Derives two things from a room's eight views: the window size that holds them, and the port
 * records with their scale. One size rule serves both a built room and a raw room record, which is
 * read straight from the image. For a built room the size is then limited to the display and
 * applied to the window. The port side updates the cameras of the visible views before it
 * registers any rectangle.
 */
#include "runner/room/room_views.h"

#include <algorithm>

#include "platform/sdl_window.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/window_placement.h"
#include "runner/graphics/view_ports.h"
#include "runner/graphics/view_camera.h"
#include "runner/graphics/camera_registry.h"
#include "runner/base/game_data_view.h"
#include "runner/base/room.h"
#include "runner/room/room_record.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw {

namespace {
constexpr int32_t kViewCount = 8;
constexpr int32_t kPortRecords = 8;  // the pointer mapping's records the views fill
constexpr int32_t kSmallestWindow = 8;

// The window size for a room's views flag, its size and its eight views.
void SizeForViews(bool viewsEnabled, int32_t roomWidth, int32_t roomHeight, const RoomView* views, int32_t* width,
                  int32_t* height) {
  if (!viewsEnabled) {
    *width = roomWidth;
    *height = roomHeight;
    return;
  }
  // Ports are measured from the window's origin, not from the leftmost port: visible views at x 0
  // and 640, widths 640 and 320, give a width of 960. With no view visible the size stays 8 by 8.
  int32_t w = kSmallestWindow, h = kSmallestWindow;
  for (int32_t i = 0; i < kViewCount; ++i) {
    const RoomView& v = views[i];
    if (!v.visible) continue;
    w = std::max(w, v.xport + v.wport);
    h = std::max(h, v.yport + v.hport);
  }
  *width = w;
  *height = h;
}
}  // namespace

void Room_UpdateViewCameras(CRoom* room) {
  if (room == nullptr) return;
  if (!room->viewsEnabled) {
    // With views off no rectangle from an earlier pass may stay registered; the port scale is left
    // as it was.
    for (int32_t i = 0; i < kPortRecords; ++i) ViewPort_Clear(i);
    return;
  }
  for (int32_t i = 0; i < kViewCount; ++i) {
    const RoomView& view = room->views[i];
    if (!view.visible) continue;
    // The view number is set before each camera's update and ends at 0 after the loop, whatever it
    // was before.
    g_gameVars.viewCurrent = i;
    if (ViewCamera* camera = CameraRegistry::GetCamera(view.cameraId)) camera->Update();
  }
  g_gameVars.viewCurrent = 0;

  // The bounds start inverted so that the first visible view replaces all four.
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
  const DisplayState& display = Graphics_DisplayGetState();
  // Surface size over the joint extent of the visible ports: ports spanning x 100 to 740 on a
  // surface 1280 wide give 1280 / 640 = 2.
  Graphics_ViewPortsSetPortScale(static_cast<float>(display.appSurfaceWidth) / (maxX - minX),
                         static_cast<float>(display.appSurfaceHeight) / (maxY - minY));
}

void Room_WindowSizeForViews(const CRoom* room, int32_t* width, int32_t* height) {
  SizeForViews(room->viewsEnabled, room->width, room->height, room->views, width, height);
}

bool Room_RecordWindowSize(const ChunkView& c, uint32_t record, int32_t* width, int32_t* height) {
  // The fields up to the views list: width 8, height 12, flags 36, views 44.
  c.Record(record, 48);
  // A false return leaves both outputs unwritten.
  if (record == 0) return false;
  const bool viewsEnabled = (c.U16(uint64_t{record} + 36) & 1) != 0;
  RoomView views[kViewCount];
  if (const uint32_t list = c.U32(uint64_t{record} + 44); list != 0) {
    // The count is capped at the size of the local array, so further entries are ignored.
    const uint32_t n = std::min<uint32_t>(c.U32(list), kViewCount);
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t at = c.U32(uint64_t{list} + 4 + 4 * uint64_t{i});
      // A zero entry leaves its view as constructed.
      if (at == 0) continue;
      c.Record(at, kRoomViewRecordSize);
      RoomView& v = views[i];
      v.visible = c.U32(at) != 0;
      v.xport = c.I32(uint64_t{at} + 20);
      v.yport = c.I32(uint64_t{at} + 24);
      v.wport = c.I32(uint64_t{at} + 28);
      v.hport = c.I32(uint64_t{at} + 32);
    }
  }
  SizeForViews(viewsEnabled, c.I32(uint64_t{record} + 8), c.I32(uint64_t{record} + 12), views, width, height);
  return true;
}

int32_t& Room_WindowFitCount() {
  static int32_t count = 0;
  return count;
}

void Room_LimitToDisplay(int32_t* width, int32_t* height, int32_t displayW, int32_t displayH, bool keepAspect) {
  // A game that keeps its aspect ratio shrinks both sides by one factor: limiting each on its own
  // would make the application surface, which takes the window's size, a stretched picture.
  if (keepAspect && displayW > 0 && displayH > 0) {
    Graphics_WindowClampRequestedSize(width, height, displayW, displayH, true, 0);
    return;
  }
  // Each side is cut on its own, and a display size of 0 or less sets no limit: 1920 by 1080 on a
  // 1280 by 1024 display becomes 1280 by 1024.
  if (displayW > 0) *width = std::min(*width, displayW);
  if (displayH > 0) *height = std::min(*height, displayH);
}

void Room_WindowSizeOnDisplay(const CRoom* room, int32_t* width, int32_t* height) {
  Room_WindowSizeForViews(room, width, height);
  Room_LimitToDisplay(width, height, Display_GetWidth(), Display_GetHeight(), Graphics_DisplayGetState().keepAspectRatio);
}

void Room_FitWindowToViews(CRoom* room) {
  if (room == nullptr) return;
  // Counted before the window checks, so a fit that changes nothing counts too.
  ++Room_WindowFitCount();
  int32_t width = 0, height = 0;
  Room_WindowSizeOnDisplay(room, &width, &height);
  // Without a window (a game run headless by tests) there is nothing to size.
  if (!Window_Exists()) return;
  if (width == Window_GetClientWidth() && height == Window_GetClientHeight()) return;
  Window_SetSize(width, height);
}

}  // namespace bw
