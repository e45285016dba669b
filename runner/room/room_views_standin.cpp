// Stand-in until runner/room builds the room views and room drawing (see room_views_standin.h).

#include "runner/room/room_views_standin.h"

#include "runner/graphics/view_area.h"
#include "runner/main/window_geometry.h"
#include "runner/room/camera_registry.h"
#include "runner/room/view_camera.h"
#include "runner/value/builtin_variable_state.h"

namespace bw {

void ViewPorts_Reset() { g_gameVars.viewCurrent = 0; }

void ViewPorts_GetPortScale(float* x, float* y) {
  const WindowState& window = Window_State();
  *x = window.portScaleX;
  *y = window.portScaleY;
}
int32_t& Room_WindowFitCount() {
  static int32_t count = 0;
  return count;
}
void Room_FitWindowToViews(CRoom*) { ++Room_WindowFitCount(); }

// Without the cache of recent areas: the matrices are built afresh each time.
void Camera_SetViewArea(float x, float y, float w, float h, float angle, ViewCamera* camera) {
  if (camera == nullptr) return;
  camera->viewX = x;
  camera->viewY = y;
  camera->viewW = w;
  camera->viewH = h;
  camera->angle = angle;
  if (camera->is2D) {
    camera->BuildOrtho(x + w / 2, y + h / 2);
    camera->Apply();
    return;
  }
  camera->BuildPerspective(x + w / 2, y + h / 2);
  camera->Apply();
  GR_SetViewArea(x, y, w, h, angle);
}

int32_t Camera_CreateDefault() {
  DefaultCameraId = CameraRegistry::CreateCamera()->id;
  return DefaultCameraId;
}

void RoomViews_RegisterBuiltins() {}

}  // namespace bw
