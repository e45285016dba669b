#include "runner/input/room_coords.h"

#include <climits>
#include <cmath>

#include "runner/base/room.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/camera_registry.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/view_camera.h"
#include "runner/graphics/view_ports.h"
#include "runner/graphics/window_placement.h"
#include "runner/input/input_state.h"

namespace bw {
namespace {

// A converted coordinate as an integer: truncated, NaN as 0, clamped to the int32 range.
int32_t ToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int32_t>(v);
}

// A scale from one extent onto another; 1 when the target extent is empty, so a collapsed
// window converts as identity instead of dividing by zero.
double Scale(double numerator, double denominator) {
  return denominator > 0 ? numerator / denominator : 1.0;
}

bool Eligible(const ViewPortRecord* ports, int32_t n) {
  if (n > 7 || !ports[n].valid || g_currentRoom == nullptr) return false;
  const RoomView& v = g_currentRoom->views[n];
  return v.visible && v.surfaceId == -1;
}

// Step 2 of the view conversion: the application-surface point of a window point.
void AppSurfacePoint(int32_t x, int32_t y, double* ax, double* ay) {
  int32_t ox = 0, oy = 0;
  Graphics_WindowLetterboxOffsets(&ox, &oy);
  const SharedRunnerBlock* b = Graphics_WindowBlock();
  const DisplayState& ds = Graphics_DisplayGetState();
  const WindowState& st = Graphics_WindowState();
  *ax = std::trunc((x - ox) * Scale(ds.appSurfaceWidth, b->clientWidth - 2.0 * ox) /
                   (st.portScaleX != 0 ? st.portScaleX : 1.0f));
  *ay = std::trunc((y - oy) * Scale(ds.appSurfaceHeight, b->clientHeight - 2.0 * oy) /
                   (st.portScaleY != 0 ? st.portScaleY : 1.0f));
}

bool InPort(const ViewPortRecord& p, double ax, double ay) {
  return p.portX <= ax && ax < p.portX + p.portW && p.portY <= ay && ay < p.portY + p.portH;
}

// Window and room coordinates convert through the camera of the port a view was drawn in,
// brought up to date first.
bool CameraMatrices(int32_t camera, const float** viewProjection, const float** inverseViewProjection) {
  ViewCamera* cam = CameraRegistry::GetCamera(camera);
  if (cam == nullptr) return false;
  if (cam->dirty) cam->RebuildFromRect();
  *viewProjection = cam->viewProjection.m;
  *inverseViewProjection = cam->inverseViewProjection.m;
  return true;
}

// Step 2 of the room conversion: the first eligible view (from the top) whose port holds the
// point; -1 when there is none. `last` receives the lowest eligible view.
int32_t ViewHolding(int32_t x, int32_t y, int32_t* last) {
  *last = -1;
  if (Graphics_ViewPortValidCount() == 0 || g_currentRoom == nullptr) return -1;
  const ViewPortRecord* ports = Graphics_ViewPortTable();
  // The surface point does not depend on the view: worked out once.
  double ax = 0, ay = 0;
  AppSurfacePoint(x, y, &ax, &ay);
  for (int32_t n = kViewPortCount - 1; n >= 0; --n) {
    if (!Eligible(ports, n)) continue;
    *last = n;
    if (InPort(ports[n], ax, ay)) return n;
  }
  return -1;
}

}  // namespace
}  // namespace bw

void bw::Window_ToViewCoords(int32_t view, int32_t x, int32_t y, int32_t* roomX, int32_t* roomY) {
  if (view < 0 || view >= bw::kViewPortCount) return;
  const ViewPortRecord& p = Graphics_ViewPortTable()[view];
  if (!p.valid || p.portW == 0 || p.portH == 0) return;
  double ax = 0, ay = 0;
  bw::AppSurfacePoint(x, y, &ax, &ay);
  ax -= p.portX;
  ay -= p.portY;
  const float* viewProjection = nullptr;
  const float* m = nullptr;
  if (!bw::CameraMatrices(p.camera, &viewProjection, &m)) {
    *roomX = bw::ToInt(ax);
    *roomY = bw::ToInt(ay);
    return;
  }
  const double u = ax / p.portW * 2 - 1, v = ay / p.portH * 2 - 1;
  *roomX = bw::ToInt(u * m[0] + v * m[4] + m[12] + 0.5);
  *roomY = bw::ToInt(u * m[1] + v * m[5] + m[13] + 0.5);
}

void bw::Window_ToRoomCoords(int32_t x, int32_t y, int32_t* roomX, int32_t* roomY) {
  int32_t last = -1;
  const int32_t holding = bw::ViewHolding(x, y, &last);
  if (last >= 0) {
    bw::Window_ToViewCoords(holding >= 0 ? holding : last, x, y, roomX, roomY);
    return;
  }
  int32_t ox = 0, oy = 0;
  Graphics_WindowLetterboxOffsets(&ox, &oy);
  const SharedRunnerBlock* b = Graphics_WindowBlock();
  const CRoom* room = bw::g_currentRoom;
  const double sx = room ? bw::Scale(room->width, b->clientWidth - 2.0 * ox) : 1.0;
  const double sy = room ? bw::Scale(room->height, b->clientHeight - 2.0 * oy) : 1.0;
  *roomX = bw::ToInt((x - ox) * sx);
  *roomY = bw::ToInt((y - oy) * sy);
}

int32_t bw::Window_ViewAtPoint(int32_t x, int32_t y) {
  int32_t last = -1;
  return bw::ViewHolding(x, y, &last);
}

int32_t bw::Mouse_GetRoomX(int32_t device) {
  if (device < 0 || device > 9) return 0;
  const int32_t x = bw::Input_PointerX(device), y = bw::Input_PointerY(device);
  if (bw::g_currentRoom == nullptr) return x;
  int32_t rx = 0, ry = 0;
  bw::Window_ToRoomCoords(x, y, &rx, &ry);
  return rx;
}

int32_t bw::Mouse_GetRoomY(int32_t device) {
  if (device < 0 || device > 9) return 0;
  const int32_t x = bw::Input_PointerX(device), y = bw::Input_PointerY(device);
  if (bw::g_currentRoom == nullptr) return y;
  int32_t rx = 0, ry = 0;
  bw::Window_ToRoomCoords(x, y, &rx, &ry);
  return ry;
}

// A view without a usable port answers 0.
int32_t bw::Window_GetViewMouseX(int32_t view) {
  int32_t rx = 0, ry = 0;
  bw::Window_ToViewCoords(view, bw::Input_PointerX(0), bw::Input_PointerY(0), &rx, &ry);
  return rx;
}

int32_t bw::Window_GetViewMouseY(int32_t view) {
  int32_t rx = 0, ry = 0;
  bw::Window_ToViewCoords(view, bw::Input_PointerX(0), bw::Input_PointerY(0), &rx, &ry);
  return ry;
}

void bw::Window_ViewToWindowCoords(int32_t view, float roomX, float roomY, int32_t* x, int32_t* y) {
  *x = bw::ToInt(std::nearbyint(roomX));
  *y = bw::ToInt(std::nearbyint(roomY));
  if (view < 0 || view >= bw::kViewPortCount) return;
  const ViewPortRecord& p = Graphics_ViewPortTable()[view];
  if (!p.valid || p.viewW == 0 || p.viewH == 0) return;
  const float* m = nullptr;
  const float* inverse = nullptr;
  if (!bw::CameraMatrices(p.camera, &m, &inverse)) return;
  const double w = m[3] * roomX + m[7] * roomY + m[15];
  const double cx = (m[0] * roomX + m[4] * roomY + m[12]) / w;
  const double cy = (m[1] * roomX + m[5] * roomY + m[13]) / w;
  *x = bw::ToInt((cx * 0.5 + 0.5) * p.portW + p.portX);
  *y = bw::ToInt((cy * 0.5 + 0.5) * p.portH + p.portY);
}
