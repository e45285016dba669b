// Layers drawn in view-port space: around such a layer the viewport and the active camera cover
// the port of the view being drawn, one unit per port pixel, and are put back afterwards.
#include "runner/room/layer_gui_pass.h"

#include "runner/graphics/graphics_device.h"
#include "runner/graphics/camera_registry.h"
#include "runner/room/room_views.h"
#include "runner/graphics/view_ports.h"
#include "runner/room/camera_view_area.h"
#include "runner/graphics/view_camera.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw {
namespace {

constexpr int32_t kViewPortSpacePass = 2;
constexpr int32_t kRoomViewCount = 8;

}  // namespace
}  // namespace bw

void bw::Room_LayerEnterGuiPass(RoomLayer* layer) {
  if (layer->drawPassBits != kViewPortSpacePass) return;
  const bw::DeviceViewportRecord& viewport = Graphics_DeviceViewport();
  layer->savedViewport[0] = viewport.x;
  layer->savedViewport[1] = viewport.y;
  layer->savedViewport[2] = viewport.w;
  layer->savedViewport[3] = viewport.h;
  bw::ViewCamera* camera = bw::CameraRegistry::GetActiveCamera();
  layer->savedCamera = camera != nullptr ? camera->id : -1;
  if (camera != nullptr) {
    layer->savedCameraArea[0] = camera->viewX;
    layer->savedCameraArea[1] = camera->viewY;
    layer->savedCameraArea[2] = camera->viewW;
    layer->savedCameraArea[3] = camera->viewH;
    layer->savedCameraArea[4] = camera->angle;
  }
  Room_CameraStartActive();

  // The drawn view's port; a view index outside the room's views leaves the viewport and the
  // camera as they are.
  const int32_t view = bw::g_gameVars.viewCurrent;
  if (bw::g_currentRoom == nullptr || view < 0 || view >= kRoomViewCount) return;
  const RoomView& port = bw::g_currentRoom->views[view];
  float scaleX = 1, scaleY = 1;
  Graphics_ViewPortsGetPortScale(&scaleX, &scaleY);
  const float width = static_cast<float>(port.wport) * scaleX;
  const float height = static_cast<float>(port.hport) * scaleY;
  GR_SetViewport(bw::Value_TruncateToInt32(static_cast<float>(port.xport) * scaleX),
                                 bw::Value_TruncateToInt32(static_cast<float>(port.yport) * scaleY),
                                 bw::Value_TruncateToInt32(width), bw::Value_TruncateToInt32(height));
  bw::Camera_SetViewArea(0, 0, width, height, 0, bw::CameraRegistry::GetActiveCamera());
}

void bw::Room_LayerLeaveGuiPass(RoomLayer* layer) {
  if (layer->drawPassBits != kViewPortSpacePass) return;
  const int32_t* saved = layer->savedViewport;
  GR_SetViewport(saved[0], saved[1], saved[2], saved[3]);
  bw::CameraRegistry::SetActiveCamera(layer->savedCamera);
  // The pass pointed the camera at the port area: it looks where it did before the layer.
  if (bw::ViewCamera* camera = bw::CameraRegistry::GetActiveCamera()) {
    camera->viewX = layer->savedCameraArea[0];
    camera->viewY = layer->savedCameraArea[1];
    camera->viewW = layer->savedCameraArea[2];
    camera->viewH = layer->savedCameraArea[3];
    camera->angle = layer->savedCameraArea[4];
    camera->dirty = true;
  }
  Room_CameraStartActive();
}
