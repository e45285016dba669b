// Stand-in until runner/room builds the layers (see layers_standin.h).
#include "runner/room/layers_standin.h"

#include <strings.h>

#include <map>

#include "runner/room/room.h"
#include "runner/value/object_container.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/script_array.h"
#include "runner/instance/instance.h"
#include "runner/value/shared_string.h"

namespace bw::layers_standin_detail {
// Layers are not collected objects: an effect a layer holds is pinned in the global object
// container while at least one layer holds it.
std::map<VxObjectBase*, int32_t>& EffectPins() {
  static std::map<VxObjectBase*, int32_t> pins;
  return pins;
}
void Pin(const RValue& v) {
  if (v.Kind() != KIND_OBJECT || v.obj == nullptr) return;
  if (EffectPins()[v.obj]++ == 0) GlobalObjectContainer_Add(v.obj);
}
void Unpin(const RValue& v) {
  if (v.Kind() != KIND_OBJECT || v.obj == nullptr) return;
  auto it = EffectPins().find(v.obj);
  if (it == EffectPins().end()) return;
  if (--it->second == 0) {
    GlobalObjectContainer_Remove(v.obj);
    EffectPins().erase(it);
  }
}
}  // namespace bw::layers_standin_detail

void RoomLayer::SetEffect(const RValue& value) {
  namespace d = bw::layers_standin_detail;
  RValue copy;
  RValue_CopyInit(&copy, &value);
  d::Pin(copy);
  d::Unpin(effect);
  RValue_ReleaseIfRef(&effect);
  effect = copy;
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
    if (l->id == id) return l;
  }
  return nullptr;
}

bool RoomLayer_Exists(int32_t layerId) {
  return RoomLayers_FindLayerById(bw::g_currentRoom, layerId) != nullptr;
}
void RoomLayer_RemoveInstance(CInstance* inst) { inst->instanceFlags &= ~0x400u; }
void RoomLayer_AddInstance(CInstance* inst, int32_t) { inst->instanceFlags |= 0x400u; }

RoomLayer* bw::RoomLayers_AddForTests(CRoom* room, int32_t id, const char* name, int32_t depth) {
  auto* layer = new RoomLayer();
  layer->id = id;
  layer->name = name;
  layer->depth = depth;
  RoomLayer** at = &room->firstLayer;
  while (*at != nullptr && (*at)->depth <= depth) at = &(*at)->next;
  layer->next = *at;
  *at = layer;
  return layer;
}

void bw::RoomLayers_ClearForTests(CRoom* room) {
  RValue undefined;
  undefined.flags = 0;
  InitUndefined(&undefined);
  while (RoomLayer* l = room->firstLayer) {
    room->firstLayer = l->next;
    l->SetEffect(undefined);
    delete l;
  }
  room->effectLayers.clear();
}

namespace bw {
void RoomLayers_BuildForRoom(CRoom*) {}
void RoomLayers_EndRoom(CRoom*) {}
}  // namespace bw
