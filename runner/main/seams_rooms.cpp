// Stand-ins for what rooms need from subsystems that are not in the tree yet (see seams_rooms.h).

#include "runner/main/seams_rooms.h"

#include <vector>

#include "runner/value/function_registry.h"
#include "runner/value/method.h"
#include "runner/value/scripts.h"
#include "runner/value/seams_code.h"

namespace bw::seams_rooms_detail {
// One slot of the camera table. A slot with live false keeps its place but no longer counts as a
// camera.
struct Camera {
  bool live = false;
  bool clone = false;
  bool survive = false;
};
// The position in this table is the camera id, so a slot in the middle must never be erased: later
// ids would shift.
std::vector<Camera> g_cameras;
// Turns an id into its slot, or null for a negative, too large or dropped id. The pointer lasts
// only until the table next grows or shrinks.
Camera* Find(int32_t id) {
  return id >= 0 && static_cast<size_t>(id) < g_cameras.size() && g_cameras[id].live
             ? &g_cameras[id]
             : nullptr;
}
}  // namespace bw::seams_rooms_detail

namespace bw {

int32_t Camera_CreateFromView(const CRoomView&) {
  seams_rooms_detail::g_cameras.push_back({true, false, false});
  return static_cast<int32_t>(seams_rooms_detail::g_cameras.size() - 1);
}
int32_t Camera_CloneForRoom(int32_t cameraId) {
  if (seams_rooms_detail::Find(cameraId) == nullptr) return -1;
  // The clone starts without the survive mark, even when its source has it.
  seams_rooms_detail::g_cameras.push_back({true, true, false});
  return static_cast<int32_t>(seams_rooms_detail::g_cameras.size() - 1);
}
bool Camera_Exists(int32_t cameraId) { return seams_rooms_detail::Find(cameraId) != nullptr; }
bool Camera_CloneMark(int32_t cameraId) {
  const auto* c = seams_rooms_detail::Find(cameraId);
  return c != nullptr && c->clone;
}
void Camera_ClearCloneMark(int32_t cameraId) {
  // Clearing the mark also takes the camera out of reach of CameraRegistry_DropRoomCameras.
  if (auto* c = seams_rooms_detail::Find(cameraId)) c->clone = false;
}
void Camera_SetSurvive(int32_t cameraId, bool survive) {
  if (auto* c = seams_rooms_detail::Find(cameraId)) c->survive = survive;
}
void CameraRegistry_DropRoomCameras() {
  auto& cameras = seams_rooms_detail::g_cameras;
  for (auto& c : cameras) {
    // A camera made from a view has no clone mark, so it stays even when survive is false.
    if (c.live && c.clone && !c.survive) c.live = false;
  }
  // Ids are table positions: only the dropped cameras at the end give their slots back.
  while (!cameras.empty() && !cameras.back().live) cameras.pop_back();
}
void CameraRegistry_Reset() { seams_rooms_detail::g_cameras.clear(); }

void RoomLayers_BuildForRoom(CRoom*) {}
void RoomLayers_EndRoom(CRoom*) {}

int32_t g_roomInstanceEvents = 0;
void Rooms_PerformEvent(CInstance*, int32_t, int32_t) { ++g_roomInstanceEvents; }

void Room_PurgeDestroyedInstances(CRoom*, bool) {}

}  // namespace bw

// Only leaves the code in the pending room change. Nothing is stopped here, so the caller runs on.
void Game_End() { bw::g_pendingRoomChange = -100; }
