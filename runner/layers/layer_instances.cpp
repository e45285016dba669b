// Instances on layers: placing an instance on its layer or at its depth, taking it off, keeping
// its element in the right part of the layer's list, and following depth changes (moving and
// merging auto-created layers).
#include "runner/layers/layer_instances.h"

#include <algorithm>
#include <cmath>

#include "runner/base/instance.h"
#include "runner/base/frame_state.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/layers/layer_records.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// Bits of 1 set neither flag, 4 sets both, and any other value sets INSTANCE_TREE_A alone.
void SetTreeFlags(CInstance* inst, const RoomLayer* layer) {
  inst->SetFlag(INSTANCE_TREE_A, layer->drawPassBits != 1);
  inst->SetFlag(INSTANCE_TREE_B, layer->drawPassBits == 4);
}

void ClearLayerFlags(CInstance* inst) {
  inst->instanceFlags &= ~(INSTANCE_ON_LAYER | INSTANCE_TREE_A | INSTANCE_TREE_B);
  inst->layer = -1;
}

// Looked up by instance id, not element id; null when the instance has no element in this room.
InstanceElement* ElementOf(CRoom* room, const CInstance* inst) {
  return static_cast<InstanceElement*>(room->instanceElementIds.Find(inst->id));
}

// Moves a layer within the list to after `after` (null: the head).
void PlaceAfter(CRoom* room, RoomLayer* layer, RoomLayer* after) {
  if (layer->prev == after && (after != nullptr || room->firstLayer == layer)) return;
  Layers_Unlink(room, layer);
  layer->prev = after;
  layer->next = after != nullptr ? after->next : room->firstLayer;
  if (after != nullptr)
    after->next = layer;
  else
    room->firstLayer = layer;
  if (layer->next != nullptr)
    layer->next->prev = layer;
  else
    room->lastLayer = layer;
  // Layers_Unlink took one off the count; the layer keeps its entry in layerIds throughout, as its
  // id does not change.
  ++room->layerCount;
}

// The instance's element joins the target layer; the emptied layer goes back to the pool.
void Merge(CRoom* room, RoomLayer* from, RoomLayer* into, CInstance* inst) {
  InstanceElement* e = ElementOf(room, inst);
  inst->layer = into->id;
  if (e != nullptr) {
    Layers_LayerUnlinkElement(e);
    LayerElement* before = nullptr;
    if (inst->HasFlag(INSTANCE_DEACTIVATED_COMMITTED)) {
      // A deactivated instance goes in front of the first other one of its sort, or at the end
      // when there is none, which leaves the active ones ahead.
      for (LayerElement* x = into->firstElement; x != nullptr; x = x->next) {
        const auto* ie = x->kind == kElementInstance ? static_cast<InstanceElement*>(x) : nullptr;
        if (ie != nullptr && ie->instance != nullptr &&
            ie->instance->HasFlag(INSTANCE_DEACTIVATED_COMMITTED)) {
          before = x;
          break;
        }
      }
      if (before == nullptr) {
        RoomLayers_AttachElement(nullptr, into, e, true);
      } else {
        // Linked by hand because RoomLayers_AttachElement can insert just at the head, behind the
        // leading active instances or at the end. The room's id maps need no change: the element
        // keeps its ids.
        e->layer = into;
        e->prev = before->prev;
        e->next = before;
        if (before->prev != nullptr)
          before->prev->next = e;
        else
          into->firstElement = e;
        before->prev = e;
        ++into->elementCount;
      }
    } else {
      RoomLayers_AttachElement(nullptr, into, e, false);
    }
  }
  Layers_Unlink(room, from);
  // The id is read here, before the pool resets the record; after the return `from` belongs to the
  // pool and must not be used.
  room->layerIds.Remove(from->id);
  Layers_FreeParts(from);
  Layers_ElementPoolReturnLayer(from);
}

}  // namespace
}  // namespace bw

using bw::Layers_LayerUnlinkElement;

void bw::RoomLayers_AddInstance(CRoom* room, CInstance* inst) {
  if (room == nullptr || inst == nullptr || inst->HasFlag(bw::INSTANCE_ON_LAYER)) return;
  RoomLayer* layer = inst->layer != -1 ? RoomLayers_FindLayerById(room, inst->layer) : nullptr;
  if (layer == nullptr) {
    // Truncated towards zero: 100.7 gives 100 and -5.5 gives -5. An instance whose layer id the
    // room does not know also ends up here.
    const int32_t d = static_cast<int32_t>(std::trunc(inst->depth));
    layer = RoomLayers_FindLayerAtDepth(room, d, true);
    if (layer == nullptr) layer = bw::RoomLayers_CreateDepthLayer(room, d);
  }
  bw::RoomLayers_AddInstanceToLayer(room, layer, inst);
}

void bw::RoomLayers_AddInstanceToLayer(CRoom* room, RoomLayer* layer, CInstance* inst) {
  if (room == nullptr || layer == nullptr || inst == nullptr ||
      inst->HasFlag(bw::INSTANCE_ON_LAYER))
    return;
  InstanceElement* e = ElementOf(room, inst);
  const bool reused = e != nullptr;
  // An element that already holds an instance is refused; one that has the id but no instance yet
  // is filled in below and keeps its element id.
  if (e != nullptr && e->instance != nullptr) {
    Console_DebugPrintf("Attempting to add instance %d multiple times to a layer\n", inst->id);
    return;
  }
  if (e == nullptr) {
    e = bw::ElementPool_TakeInstance();
    e->id = bw::Layers_RoomLayersNextElementId();
    e->instanceId = inst->id;
  }
  e->instance = inst;
  inst->instanceFlags |= bw::INSTANCE_ON_LAYER;
  inst->layer = layer->id;
  SetTreeFlags(inst, layer);
  // The instance takes the layer's exact depth, so one of depth 100.7 placed on a layer at 100
  // loses its fraction.
  inst->depth = static_cast<float>(layer->depth);
  e->instantiated = true;
  if (!reused) {
    // A new element is entered in the room's id maps; a reused one was found through them, so it
    // is relinked with a null room, and only when a deactivated instance has to go to the end.
    bw::RoomLayers_AttachElement(room, layer, e, inst->HasFlag(bw::INSTANCE_DEACTIVATED_COMMITTED));
  } else if (inst->HasFlag(bw::INSTANCE_DEACTIVATED) && e->layer != nullptr) {
    RoomLayer* at = e->layer;
    bw::Layers_LayerUnlinkElement(e);
    bw::RoomLayers_AttachElement(nullptr, at, e, true);
  }
}

void bw::RoomLayers_RemoveInstance(CRoom* room, RoomLayer* layer, CInstance* inst) {
  if (room == nullptr || layer == nullptr || inst == nullptr ||
      !inst->HasFlag(bw::INSTANCE_ON_LAYER))
    return;
  InstanceElement* e = ElementOf(room, inst);
  if (e == nullptr || e->layer == nullptr) return;
  if (e->layer != layer) {
    Console_DebugPrintf("Layer system integrity compromised, instance %d not on layer %d\n",
                            inst->id, layer->id);
    return;
  }
  // Both map entries and the cached lookup go first, because the pool wipes the record and may
  // hand it out again.
  room->elementIds.Remove(e->id);
  room->instanceElementIds.Remove(inst->id);
  if (room->lastFoundElement == e) room->lastFoundElement = nullptr;
  bw::Layers_LayerUnlinkElement(e);
  bw::Layers_ElementPoolReturn(e);
  ClearLayerFlags(inst);
  // An auto-created layer goes with its last element, so callers must not use `layer` after this
  // call.
  if (layer->autoCreated && layer->elementCount == 0) bw::RoomLayers_DestroyLayer(room, layer->id);
}

void bw::Layers_RoomRemoveInstanceFromLayer(CRoom* room, CInstance* inst) {
  if (inst == nullptr) return;
  RoomLayer* layer = RoomLayers_FindLayerById(room, inst->layer);
  if (layer == nullptr) {
    ClearLayerFlags(inst);
    return;
  }
  bw::RoomLayers_RemoveInstance(room, layer, inst);
  // Flags go also when the element was elsewhere (its layer is gone or it never had one).
  if (inst->HasFlag(bw::INSTANCE_ON_LAYER) && ElementOf(room, inst) == nullptr) ClearLayerFlags(inst);
}

int32_t bw::RoomLayers_GetInstanceLayerId(CRoom* room, int32_t instanceId) {
  if (room == nullptr) return -1;
  const auto* e = static_cast<InstanceElement*>(room->instanceElementIds.Find(instanceId));
  return e != nullptr && e->layer != nullptr ? e->layer->id : -1;
}

void bw::RoomLayers_RefreshInstanceElement(CRoom* room, CInstance* inst) {
  if (room == nullptr || inst == nullptr || !inst->HasFlag(bw::INSTANCE_ON_LAYER)) return;
  RoomLayer* layer = RoomLayers_FindLayerById(room, inst->layer);
  InstanceElement* e = ElementOf(room, inst);
  if (layer == nullptr || e == nullptr || e->layer == nullptr) return;
  RoomLayer* at = e->layer;
  bw::Layers_LayerUnlinkElement(e);
  bw::RoomLayers_AttachElement(nullptr, at, e, inst->HasFlag(bw::INSTANCE_DEACTIVATED));
}

void bw::RoomLayers_UpdateInstanceDepth(CRoom* room, CInstance* inst) {
  if (room == nullptr || inst == nullptr || !inst->HasFlag(bw::INSTANCE_ON_LAYER)) return;
  RoomLayer* layer = RoomLayers_FindLayerById(room, inst->layer);
  if (layer == nullptr) return;
  const float D = inst->depth;
  const int32_t d = static_cast<int32_t>(std::trunc(D));
  if (d == layer->depth) return;
  InstanceElement* e = ElementOf(room, inst);
  // A small step by the sole element of an auto-created layer moves the layer itself: 100 to 115
  // does, while 100 to 120 does not and the instance is placed anew below.
  if (std::fabs(D - static_cast<float>(layer->depth)) < 20 && layer->autoCreated &&
      layer->elementCount == 1 && layer->firstElement == e) {
    bw::RoomLayers_SetLayerDepth(room, layer, d, true);
    return;
  }
  // The removal clears INSTANCE_ON_LAYER, as RoomLayers_AddInstance ignores an instance that still
  // has it. The instance gets a new element with a new id, and `layer` may be gone afterwards.
  bw::RoomLayers_RemoveInstance(room, layer, inst);
  inst->layer = -1;
  bw::RoomLayers_AddInstance(room, inst);
}

// With `merge`, an auto-created layer may be dissolved into another of the new depth, so `layer`
// must not be used afterwards.
void bw::RoomLayers_SetLayerDepth(CRoom* room, RoomLayer* layer, int32_t depth, bool merge) {
  if (room == nullptr || layer == nullptr || layer->depth == depth) return;
  const int32_t old = layer->depth;
  layer->depth = depth;
  const bool canMerge = merge && layer->autoCreated;
  CInstance* inst = nullptr;
  if (canMerge && layer->firstElement != nullptr && layer->firstElement->kind == kElementInstance)
    inst = static_cast<InstanceElement*>(layer->firstElement)->instance;
  if (depth < old) {
    for (RoomLayer* x = layer->prev; x != nullptr; x = x->prev) {
      if (canMerge && inst != nullptr && x->depth == depth && x->autoCreated) {
        Merge(room, layer, x, inst);
        return;
      }
      // Depths rise from the first layer to the last. With 0, 50 and 100, moving 100 to 30 passes
      // 50 and stops behind 0; a layer that moves down lands ahead of others of equal depth.
      if (x->depth < depth) {
        PlaceAfter(room, layer, x);
        return;
      }
    }
    PlaceAfter(room, layer, nullptr);
  } else {
    for (RoomLayer* x = layer->next; x != nullptr; x = x->next) {
      if (canMerge && inst != nullptr && x->depth == depth && x->autoCreated) {
        Merge(room, layer, x, inst);
        return;
      }
      if (x->depth > depth) {
        // When the next layer is already deeper, x->prev is the moving layer itself; its own
        // `prev` is passed instead, and PlaceAfter then leaves it where it is.
        PlaceAfter(room, layer, x->prev == layer ? layer->prev : x->prev);
        return;
      }
    }
    PlaceAfter(room, layer, room->lastLayer == layer ? layer->prev : room->lastLayer);
  }
}

void bw::Layers_RoomLayersApplyDepthChanges() {
  std::vector<CInstance*>& list = bw::g_depthChangeList;
  if (list.empty()) return;
  CRoom* room = bw::g_currentRoom;
  // Taken out first: a depth change may queue instances again.
  std::vector<CInstance*> pending;
  pending.swap(list);
  for (CInstance* inst : pending) {
    // An instance queued twice is moved once: after the first call its layer's depth equals its
    // truncated depth.
    if (!inst->HasFlag(bw::INSTANCE_DESTROYED)) bw::RoomLayers_UpdateInstanceDepth(room, inst);
  }
}
