// The layer target room and the lookups in a room's layers (runner/base/layers.h): they read only
// the room record, its layer list and its id maps, so every floor that meets layers (the tilemap
// lookup, the particles and effects, the instances) finds them here.
#include <strings.h>

#include "runner/base/layers.h"
#include "runner/base/room.h"

int32_t LayerTargetRoom = -1;

namespace bw {
LayerTargetHooks& Base_LayerTargetHooks() {
  static LayerTargetHooks hooks;
  return hooks;
}
}  // namespace bw

CRoom* bw::Layer_GetTargetRoom() {
  if (LayerTargetRoom == -1) return bw::g_currentRoom;
  CRoom* (*roomOf)(int32_t) = bw::Base_LayerTargetHooks().roomOf;
  CRoom* room = roomOf != nullptr ? roomOf(LayerTargetRoom) : nullptr;
  return room != nullptr ? room : bw::g_currentRoom;
}

RoomLayer* bw::RoomLayers_FindLayerById(CRoom* room, int32_t id) {
  if (room == nullptr) return nullptr;
  return static_cast<RoomLayer*>(room->layerIds.Find(id));
}

RoomLayer* bw::RoomLayers_FindLayerByName(CRoom* room, const char* name) {
  if (room == nullptr || name == nullptr) return nullptr;
  for (RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) {
    if (l->name != nullptr && strcasecmp(l->name, name) == 0) return l;
  }
  return nullptr;
}

RoomLayer* bw::RoomLayers_FindLayerAtDepth(CRoom* room, int32_t depth, bool autoOnly) {
  if (room == nullptr) return nullptr;
  for (RoomLayer* l = room->firstLayer; l != nullptr && l->depth <= depth; l = l->next) {
    if (l->depth == depth && (!autoOnly || l->autoCreated)) return l;
  }
  return nullptr;
}

LayerElement* bw::RoomLayers_FindElement(CRoom* room, int32_t elementId, RoomLayer** layerOut) {
  if (room == nullptr) return nullptr;
  LayerElement* e = room->lastFoundElement;
  if (e == nullptr || e->id != elementId) {
    e = static_cast<LayerElement*>(room->elementIds.Find(elementId));
    if (e == nullptr) return nullptr;
    room->lastFoundElement = e;
  }
  if (layerOut != nullptr) *layerOut = e->layer;
  return e;
}
