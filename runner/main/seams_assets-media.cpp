/*
 * Keeps a room's layers in a linked list ordered by depth and pins the effect objects that layers
 * hold. Layers made by RoomLayers_AddForTests are owned by a map keyed by room, while the room's
 * list merely links them. Every RoomLayer also registers itself in a live list, which SetEffect
 * consults before it unpins an object shared by several layers.
 */
#include "runner/main/seams_assets-media.h"

#include <strings.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "runner/main/anim_curves.h"
#include "runner/value/arg_readers.h"
#include "runner/value/object_container.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/script_array.h"
#include "runner/value/seams_instance.h"
#include "runner/value/seams_registries.h"
#include "runner/value/shared_string.h"

// ---------------------------------------------------------------------------------------------
// Owner: rooms and layers.

namespace bw::seams_assets_media_detail {
// Layers made for tests, owned here and linked into their room's layer list.
std::map<const CRoom*, std::vector<std::unique_ptr<RoomLayer>>>& OwnedLayers() {
  static std::map<const CRoom*, std::vector<std::unique_ptr<RoomLayer>>> rooms;
  return rooms;
}
// Every live layer, so an effect is unpinned only when no layer holds it any more.
std::vector<RoomLayer*>& LiveLayers() {
  static std::vector<RoomLayer*> layers;
  return layers;
}
// The layer that is changing its effect is still in the live list, so it passes itself as the
// exception; otherwise it would count as a holder and the object would stay pinned.
bool EffectHeldElsewhere(const VxObjectBase* object, const RoomLayer* except) {
  for (const RoomLayer* l : LiveLayers()) {
    if (l != except && l->effect.Kind() == KIND_OBJECT && l->effect.obj == object) return true;
  }
  return false;
}
}  // namespace bw::seams_assets_media_detail

RoomLayer::RoomLayer() {
  // The effect must be a valid undefined value before the first SetEffect, which reads its kind
  // and releases it.
  effect.flags = 0;
  bw::InitUndefined(&effect);
  bw::seams_assets_media_detail::LiveLayers().push_back(this);
}

RoomLayer::~RoomLayer() {
  RValue undefined;
  undefined.flags = 0;
  bw::InitUndefined(&undefined);
  // Drops the layer's reference, and unpins the object unless another live layer holds it.
  SetEffect(undefined);
  auto& live = bw::seams_assets_media_detail::LiveLayers();
  for (size_t i = 0; i < live.size(); ++i) {
    if (live[i] == this) {
      // The last entry fills the gap, as the list's order carries no meaning. A destroyed layer
      // left in it would be read by the next EffectHeldElsewhere.
      live[i] = live.back();
      live.pop_back();
      break;
    }
  }
}

void RoomLayer::SetEffect(const RValue& value) {
  namespace d = bw::seams_assets_media_detail;
  // Layers are not collected objects: the effect a layer holds is pinned in the global object
  // container while some layer holds it.
  if (effect.Kind() == KIND_OBJECT && effect.obj != nullptr &&
      !(value.Kind() == KIND_OBJECT && value.obj == effect.obj) &&
      !d::EffectHeldElsewhere(effect.obj, this))
    GlobalObjectContainer_Remove(effect.obj);
  // The copy is taken before the old effect is released, so value may be this layer's own effect.
  RValue copy;
  RValue_CopyInit(&copy, &value);
  RValue_ReleaseIfRef(&effect);
  effect = copy;
  if (effect.Kind() == KIND_OBJECT && effect.obj != nullptr) GlobalObjectContainer_Add(effect.obj);
}

CRoom* Layer_GetTargetRoom() { return bw::g_currentRoom; }

RoomLayer* RoomLayers_FindLayerByName(CRoom* room, const char* name) {
  if (room == nullptr || name == nullptr) return nullptr;
  for (RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) {
    if (strcasecmp(l->name.c_str(), name) == 0) return l;
  }
  return nullptr;
}

RoomLayer* RoomLayers_FindLayerById(CRoom* room, int32_t id) {
  if (room == nullptr) return nullptr;
  for (RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) {
    // A layer marked beingRemoved is passed over even though it is still linked.
    if (l->id == id && !l->beingRemoved) return l;
  }
  return nullptr;
}

RoomLayer* bw::RoomLayers_AddForTests(CRoom* room, int32_t id, const char* name, int32_t depth) {
  auto layer = std::make_unique<RoomLayer>();
  layer->id = id;
  layer->name = name;
  layer->depth = depth;
  // Walks the links rather than the layers, so inserting at the head needs no special case. Equal
  // depths keep insertion order: adding depth 100 to 0, 100, 200 puts it third.
  RoomLayer** at = &room->firstLayer;
  while (*at != nullptr && (*at)->depth <= depth) at = &(*at)->next;
  layer->next = *at;
  *at = layer.get();
  seams_assets_media_detail::OwnedLayers()[room].push_back(std::move(layer));
  return *at;
}

void bw::RoomLayers_ClearForTests(CRoom* room) {
  // Unlinks the layers before erase destroys them, which also gives up their effects.
  room->firstLayer = nullptr;
  room->effectLayers.clear();
  seams_assets_media_detail::OwnedLayers().erase(room);
}

const std::vector<int32_t>& bw::Room_EffectLayers(CRoom* room) { return room->effectLayers; }

void CRoom_AddEffectLayer(CRoom* room, int32_t layerId) {
  if (room != nullptr) room->AddEffectLayer(layerId);
}

void CRoom_RemoveEffectLayer(CRoom* room, int32_t layerId) {
  if (room != nullptr) room->RemoveEffectLayer(layerId);
}
