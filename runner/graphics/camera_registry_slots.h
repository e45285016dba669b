#pragma once
// Inside the camera registry: its slot table and the pool its cameras come from, shared by the
// registry and its saved-state block.

#include <cstdint>

namespace bw {
struct ViewCamera;
}

namespace bw::camera_registry_detail {

// A slot holds its camera or, for a room asset's view camera that nothing has asked for yet, the
// game data file's view record the camera will be made from (borrowed: the file's image outlives
// it, CameraRegistry::ForgetViewRecords). Sixteen bytes: a large game has a slot for every view
// of every room.
struct Slot {
  ViewCamera* camera = nullptr;
  const uint8_t* view = nullptr;  // only while camera is null
  bool Empty() const { return camera == nullptr && view == nullptr; }
};
static_assert(sizeof(Slot) == 16, "a slot is two pointers");

// The slot of an id when a slot holds it; null otherwise (ids within the capacity past the
// slots in use are empty).
Slot* SlotAt(int32_t id);
// Fills an initialised camera from a pending slot's view record as the camera made at load
// would have been.
void MakeFromPending(ViewCamera* camera, const Slot& slot, int32_t id);
// Frees a camera the registry's pool made that no slot holds.
void FreeCamera(ViewCamera* camera);

}  // namespace bw::camera_registry_detail
