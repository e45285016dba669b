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
struct RoomLayers {
  std::vector<std::unique_ptr<RoomLayer>> layers;  // in depth order
  std::vector<int32_t> effectLayers;
};
std::map<const CRoom*, RoomLayers>& Rooms() {
  static std::map<const CRoom*, RoomLayers> rooms;
  return rooms;
}
// Whether any layer other than `except` holds the object as its effect.
bool EffectHeldElsewhere(const VxObjectBase* object, const RoomLayer* except) {
  for (const auto& [room, entry] : Rooms()) {
    for (const auto& l : entry.layers) {
      if (l.get() != except && l->effect.Kind() == KIND_OBJECT && l->effect.obj == object)
        return true;
    }
  }
  return false;
}
}  // namespace bw::seams_assets_media_detail

RoomLayer::RoomLayer() {
  effect.flags = 0;
  bw::InitUndefined(&effect);
}

RoomLayer::~RoomLayer() {
  RValue undefined;
  undefined.flags = 0;
  bw::InitUndefined(&undefined);
  SetEffect(undefined);
}

void RoomLayer::SetEffect(const RValue& value) {
  namespace d = bw::seams_assets_media_detail;
  // Layers are not collected objects: the effect a layer holds is pinned in the global object
  // container while some layer holds it.
  if (effect.Kind() == KIND_OBJECT && effect.obj != nullptr &&
      !(value.Kind() == KIND_OBJECT && value.obj == effect.obj) &&
      !d::EffectHeldElsewhere(effect.obj, this))
    GlobalObjectContainer_Remove(effect.obj);
  RValue copy;
  RValue_CopyInit(&copy, &value);
  RValue_ReleaseIfRef(&effect);
  effect = copy;
  if (effect.Kind() == KIND_OBJECT && effect.obj != nullptr) GlobalObjectContainer_Add(effect.obj);
}

CRoom* Layer_GetTargetRoom() { return bw::g_currentRoom; }

RoomLayer* RoomLayers_FindLayerByName(CRoom* room, const char* name) {
  auto& rooms = bw::seams_assets_media_detail::Rooms();
  auto it = rooms.find(room);
  if (room == nullptr || name == nullptr || it == rooms.end()) return nullptr;
  for (const auto& l : it->second.layers) {
    if (strcasecmp(l->name.c_str(), name) == 0) return l.get();
  }
  return nullptr;
}

RoomLayer* RoomLayers_FindLayerById(CRoom* room, int32_t id) {
  auto& rooms = bw::seams_assets_media_detail::Rooms();
  auto it = rooms.find(room);
  if (room == nullptr || it == rooms.end()) return nullptr;
  for (const auto& l : it->second.layers) {
    if (l->id == id && !l->beingRemoved) return l.get();
  }
  return nullptr;
}

RoomLayer* bw::RoomLayers_AddForTests(CRoom* room, int32_t id, const char* name, int32_t depth) {
  auto& layers = seams_assets_media_detail::Rooms()[room].layers;
  auto layer = std::make_unique<RoomLayer>();
  layer->id = id;
  layer->name = name;
  layer->depth = depth;
  size_t at = 0;
  while (at < layers.size() && layers[at]->depth <= depth) ++at;
  layers.insert(layers.begin() + static_cast<std::ptrdiff_t>(at), std::move(layer));
  return layers[at].get();
}

void bw::RoomLayers_ClearForTests(CRoom* room) { seams_assets_media_detail::Rooms().erase(room); }

const std::vector<int32_t>& bw::Room_EffectLayers(CRoom* room) {
  return seams_assets_media_detail::Rooms()[room].effectLayers;
}

void CRoom_AddEffectLayer(CRoom* room, int32_t layerId) {
  if (room == nullptr) return;
  auto& list = bw::seams_assets_media_detail::Rooms()[room].effectLayers;
  for (int32_t id : list) {
    if (id == layerId) return;
  }
  list.push_back(layerId);
}

void CRoom_RemoveEffectLayer(CRoom* room, int32_t layerId) {
  if (room == nullptr) return;
  auto& list = bw::seams_assets_media_detail::Rooms()[room].effectLayers;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == layerId) {
      list[i] = list.back();
      list.pop_back();
      return;
    }
  }
}
