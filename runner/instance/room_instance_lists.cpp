// The room's instance lists: instances enter (created, adopted), leave (removed) and move between
// the active and the deactivated list at the frame's safe points. The destroyed ones are purged
// by the rooms (runner/room/room_purge.cpp).
#include "runner/instance/room_instance_lists.h"

#include <unordered_set>
#include <vector>

#include "runner/instance/collision_trees.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_lifecycle.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_release.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/instance/event_dispatch.h"
#include "runner/base/frame_state.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/layers/layer_instances.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/memory/invariant.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/instance/instance_ties.h"

namespace bw::room_lists {

void Append(CRoom* room, CInstance* inst, bool deactivated) {
  CInstance*& first = deactivated ? room->firstDeactivated : room->firstActive;
  CInstance*& last = deactivated ? room->lastDeactivated : room->lastActive;
  // Lists linked by hand (tests) may leave the tail unset.
  if (last == nullptr && first != nullptr) {
    last = first;
    while (last->roomNext != nullptr) last = last->roomNext;
  }
  // Still linked, the instance would be in two lists at once (or in this one twice): the other
  // list's neighbours would point at it after its links are rewritten here.
  BW_ASSERT(inst->roomNext == nullptr && inst->roomPrev == nullptr && first != inst,
            "an instance joins a room list unlinked");
  inst->roomNext = nullptr;
  inst->roomPrev = last;
  (last != nullptr ? last->roomNext : first) = inst;
  last = inst;
  ++(deactivated ? room->deactivatedCount : room->instanceCount);
}

bool Unlink(CRoom* room, CInstance* inst, bool deactivated) {
  CInstance*& first = deactivated ? room->firstDeactivated : room->firstActive;
  CInstance*& last = deactivated ? room->lastDeactivated : room->lastActive;
  // Membership: the head, or linked from a predecessor that points back at it.
  if (inst->roomPrev != nullptr ? inst->roomPrev->roomNext != inst : first != inst) return false;
  (inst->roomPrev != nullptr ? inst->roomPrev->roomNext : first) = inst->roomNext;
  if (inst->roomNext != nullptr)
    inst->roomNext->roomPrev = inst->roomPrev;
  else if (last == inst || last == nullptr)
    last = inst->roomPrev;
  inst->roomNext = inst->roomPrev = nullptr;
  --(deactivated ? room->deactivatedCount : room->instanceCount);
  BW_ASSERT((deactivated ? room->deactivatedCount : room->instanceCount) >= 0 &&
                (first != nullptr) == ((deactivated ? room->deactivatedCount : room->instanceCount) > 0),
            "a room list's count follows its links");
  return true;
}

void Withdraw(CInstance* inst) {
  if (Base_InstanceIdMapFind(inst->id) == inst) InstanceIdMap::Remove(inst);
  Instance_RemoveFromPendingLists(inst);
  Instance_RemoveFromCollision(inst);
  if (inst->object != nullptr) inst->object->RemoveInstance(inst);
}

void RemoveAll(CRoom* room, bool deactivated) {
  CInstance*& first = deactivated ? room->firstDeactivated : room->firstActive;
  for (CInstance* inst = first; inst != nullptr;) {
    CInstance* next = inst->roomNext;
    Layers_RoomRemoveInstanceFromLayer(room, inst);
    Withdraw(inst);
    // Out of the pinning container: the collector frees it once nothing refers to it.
    Instance_ReleaseToCollector(inst);
    inst = next;
  }
  first = nullptr;
  (deactivated ? room->lastDeactivated : room->lastActive) = nullptr;
  (deactivated ? room->deactivatedCount : room->instanceCount) = 0;
}

// The object's collision participation: an object with no collision flags of its own takes
// part when an ancestor does.
void InheritCollisionFlag(ObjectAsset* object) {
  if (object == nullptr || (object->flags & (OBJECT_COLLIDES | OBJECT_COLLIDES_EVENTS)) != 0)
    return;
  // The depth limit keeps a damaged parent chain from looping.
  int32_t depth = 0;
  for (ObjectAsset* a = object->parent; a != nullptr && depth < 10000; a = a->parent, ++depth) {
    if ((a->flags & (OBJECT_COLLIDES | OBJECT_COLLIDES_EVENTS)) != 0) {
      object->flags |= OBJECT_COLLIDES_EVENTS;
      return;
    }
  }
}

// Steps shared by the creation family once the instance exists.
CInstance* File(CRoom* room, CInstance* inst, RoomLayer* layer) {
  GlobalObjectContainer_Add(inst);
  Append(room, inst, false);
  InstanceIdMap::Insert(inst);
  if (layer != nullptr)
    RoomLayers_AddInstanceToLayer(room, layer, inst);
  else
    RoomLayers_AddInstance(room, inst);
  InheritCollisionFlag(inst->object);
  Instance_RefreshCollision(inst);
  return inst;
}

void ReportManagedLocked(const CInstance* inst) {
  if ((inst->instanceFlags & INSTANCE_MANAGED) == 0 || RollbackReadOnlyCount <= 0) return;
  Runtime_ReportError(
      "Unable to create managed object during draw or destroy event and before the rollback "
      "start event. %s",
      RollbackReasonText != nullptr ? RollbackReasonText : "No error");
}

}  // namespace bw::room_lists

CInstance* bw::Instance_RoomCreateInstance(CRoom* room, float x, float y, int32_t objectIndex) {
  auto* inst = new CInstance(x, y, ++Instance_LastId, objectIndex, true);
  bw::Instance_CreatePhysicsBody(inst, room);
  return bw::room_lists::File(room, inst, nullptr);
}

// The locked-managed report may throw to a script's handler: it comes once the instance is filed,
// so that the instance is created either way and nothing is left half made.
CInstance* bw::Instance_RoomCreateInstanceAtDepth(CRoom* room, float x, float y, int32_t depth, int32_t objectIndex) {
  auto* inst = new CInstance(x, y, ++Instance_LastId, objectIndex, true);
  inst->depth = static_cast<float>(depth);
  bw::Instance_CreatePhysicsBody(inst, room);
  bw::room_lists::File(room, inst, nullptr);
  bw::room_lists::ReportManagedLocked(inst);
  return inst;
}

CInstance* bw::Instance_RoomCreateInstanceOnLayer(CRoom* room, float x, float y, RoomLayer* layer, int32_t objectIndex) {
  if (layer == nullptr) return nullptr;
  auto* inst = new CInstance(x, y, ++Instance_LastId, objectIndex, true);
  inst->depth = static_cast<float>(layer->depth);
  inst->layer = layer->id;
  bw::Instance_CreatePhysicsBody(inst, room);
  bw::room_lists::File(room, inst, layer);
  bw::room_lists::ReportManagedLocked(inst);
  return inst;
}

void bw::Instance_RoomAdoptInstance(CRoom* room, CInstance* inst) { bw::room_lists::File(room, inst, nullptr); }

void bw::Instance_RoomRemoveInstance(CRoom* room, CInstance* inst, bool withdraw, bool takeOffLayer, bool check) {
  if (withdraw || takeOffLayer) bw::Layers_RoomRemoveInstanceFromLayer(room, inst);
  bw::room_lists::Withdraw(inst);
  const bool deactivated = (inst->instanceFlags & bw::INSTANCE_DEACTIVATED) != 0;
  if (!bw::room_lists::Unlink(room, inst, deactivated) && !check) {
    // Not where its flag says: without the membership test, the other list is tried.
    bw::room_lists::Unlink(room, inst, !deactivated);
  }
  if (withdraw) bw::Instance_ReleaseToCollector(inst);
}

void bw::Instance_RoomDetachInstance(CRoom* room, CInstance* inst, bool takeOffLayer) {
  ObjectAsset* object = inst->object;
  Instance_RoomRemoveInstance(room, inst, false, takeOffLayer, true);
  inst->object = object;
}

void bw::Instance_RoomTakeOutInstance(CRoom* room, CInstance* inst) {
  if (!bw::room_lists::Unlink(room, inst, false)) bw::room_lists::Unlink(room, inst, true);
  GlobalObjectContainer_Remove(inst);
}

void bw::Instance_RoomRemoveAllActiveInstances(CRoom* room) {
  auto& depth = bw::g_depthChangeList;
  if (!depth.empty()) {
    std::unordered_set<const CInstance*> leaving;
    for (const CInstance* inst = room->firstActive; inst != nullptr; inst = inst->roomNext)
      leaving.insert(inst);
    std::erase_if(depth, [&](const CInstance* i) { return leaving.count(i) != 0; });
  }
  bw::room_lists::RemoveAll(room, false);
}

void bw::Instance_RoomRemoveAllDeactivatedInstances(CRoom* room) { bw::room_lists::RemoveAll(room, true); }

void bw::Instance_RoomRemoveManagedInstances(CRoom* room) {
  for (CInstance* inst = room->firstActive; inst != nullptr;) {
    CInstance* next = inst->roomNext;
    if ((inst->instanceFlags & bw::INSTANCE_MANAGED) != 0) {
      inst->instanceFlags &= ~bw::INSTANCE_PERSISTENT;
      Instance_RoomRemoveInstance(room, inst, true, true, true);
    }
    inst = next;
  }
}

void bw::Instance_RoomRunPersistentCleanUp(CRoom* room) {
  for (CInstance* inst = room->firstActive; inst != nullptr;) {
    CInstance* next = inst->roomNext;
    if ((inst->instanceFlags & bw::INSTANCE_PERSISTENT) != 0)
      Instance_PerformEvent(inst, inst, inst->objectIndex, 12, 0);
    inst = next;
  }
}

void bw::Room_ApplyActivationChanges(CRoom* room) {
  using namespace bw;
  for (CInstance* inst = room->firstDeactivated; inst != nullptr;) {
    CInstance* next = inst->roomNext;
    if ((inst->instanceFlags & INSTANCE_DEACTIVATED) == 0) {
      room_lists::Unlink(room, inst, true);
      room_lists::Append(room, inst, false);
      inst->instanceFlags &= ~INSTANCE_DEACTIVATED_COMMITTED;
      if (inst->object != nullptr) inst->object->AddInstance(inst);
      bw::RoomLayers_RefreshInstanceElement(room, inst);
    }
    inst = next;
  }
  // Only the instances that were active before this call can be flagged deactivated.
  for (CInstance* inst = room->firstActive; inst != nullptr;) {
    CInstance* next = inst->roomNext;
    if ((inst->instanceFlags & INSTANCE_DEACTIVATED) != 0) {
      room_lists::Unlink(room, inst, false);
      room_lists::Append(room, inst, true);
      if (inst->object != nullptr) inst->object->RemoveInstance(inst);
      inst->instanceFlags |= INSTANCE_DEACTIVATED_COMMITTED;
      bw::RoomLayers_RefreshInstanceElement(room, inst);
    }
    inst = next;
  }
}
