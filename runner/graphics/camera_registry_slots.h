#pragma once
// Inside the camera registry: its slot table and the pool its cameras come from, shared by the
// registry and its saved-state block.

#include <cstdint>

#include "runner/value/memory/invariant.h"

namespace bw {
struct ViewCamera;
}

namespace bw::graphics {

// A slot holds its camera or, for a room asset's view camera that nothing has asked for yet, the
// game data file's view record the camera will be made from (borrowed: the file's image outlives
// it, CameraRegistry::ForgetViewRecords). One word: a large game has a slot for every view of
// every room, so the slot tells the two apart by its low bit (cameras and view records are both
// aligned to four bytes at least).
class Slot {
 public:
  bool Empty() const { return word_ == 0; }
  // Null while the slot holds a view record or nothing.
  ViewCamera* Camera() const {
    return (word_ & kViewBit) != 0 ? nullptr : reinterpret_cast<ViewCamera*>(word_);
  }
  // Null while the slot holds a camera or nothing.
  const uint8_t* View() const {
    return (word_ & kViewBit) != 0 ? reinterpret_cast<const uint8_t*>(word_ & ~kViewBit) : nullptr;
  }
  void SetCamera(ViewCamera* camera) { word_ = reinterpret_cast<uintptr_t>(camera); }
  void SetView(const uint8_t* view) {
    BW_ASSERT((reinterpret_cast<uintptr_t>(view) & kViewBit) == 0, "a view record is aligned");
    word_ = view == nullptr ? 0 : reinterpret_cast<uintptr_t>(view) | kViewBit;
  }

 private:
  static constexpr uintptr_t kViewBit = 1;
  uintptr_t word_ = 0;
};
static_assert(sizeof(Slot) == sizeof(void*), "a slot is one word");

// The slot of an id when a slot holds it; null otherwise (ids within the capacity past the
// slots in use are empty).
Slot* SlotAt(int32_t id);
// Fills an initialised camera from a pending slot's view record as the camera made at load
// would have been.
void MakeFromPending(ViewCamera* camera, const Slot& slot, int32_t id);
// Frees a camera the registry's pool made that no slot holds.
void FreeCamera(ViewCamera* camera);

}  // namespace bw::graphics
