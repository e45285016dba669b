/*
 * Points two shared hook tables at room functions and local helpers, so that layer code can look
 * up a target room by index, give elements their run-time resources or take them back, and destroy
 * an instance by id.
 */
#include "runner/room/layer_room_data.h"
#include "runner/room/layer_hooks_fill.h"

#include <vector>

#include "runner/base/instance_id_map.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/instance/instance_builtins.h"
#include "runner/layers/layer_hooks.h"
#include "runner/room/rooms.h"

namespace bw {
namespace {

// A persistent room's live record while it lives, else the room asset.
CRoom* TargetRoomOf(int32_t index) {
  if (index >= 0) {
    const std::vector<CRoom*>& kept = Room_Table();
    if (static_cast<size_t>(index) < kept.size() && kept[index] != nullptr && kept[index]->persistent)
      return kept[index];
  }
  return Room_Get(index);
}

// An id whose instance is already gone is skipped, so callers may pass ids that outlived their
// instances.
void DestroyInstance(int32_t instanceId) {
  if (Instance_FindById(instanceId) != nullptr)
    Instance_DestroyTarget(nullptr, nullptr, instanceId, true, false);
}

}  // namespace

void Room_RoomsFillLayerHooks() {
  Base_LayerTargetHooks().roomOf = &TargetRoomOf;
  LayerHooks& h = Layers_Hooks();
  h.instantiateElement = &RoomLayers_InstantiateElement;
  h.releaseElement = &RoomLayers_ReleaseElement;
  h.destroyInstance = &DestroyInstance;
}

}  // namespace bw
