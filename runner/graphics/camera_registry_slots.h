#pragma once
// Inside the camera registry: its slot table and the pool its cameras come from, shared by the
// registry and its saved-state block.

#include <cstdint>

namespace bw {
struct ViewCamera;
}

namespace bw::camera_registry_detail {

// A slot holds its camera or, for a room asset's view camera that nothing has asked for yet,
// the view record's values the camera will be made from.
struct Slot {
  ViewCamera* camera = nullptr;
  bool pending = false;
  float x = 0, y = 0, w = 0, h = 0, speedX = 0, speedY = 0, borderX = 0, borderY = 0;
  int32_t target = -1;
  bool Empty() const { return camera == nullptr && !pending; }
};

// The slot of an id when it is in the table; null otherwise.
Slot* SlotAt(int32_t id);
// Fills an initialised camera from a pending slot as the camera made at load would have been.
void MakeFromPending(ViewCamera* camera, const Slot& slot, int32_t id);
// Frees a camera the registry's pool made that no slot holds.
void FreeCamera(ViewCamera* camera);

}  // namespace bw::camera_registry_detail
