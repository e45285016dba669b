// Stand-in until runner/room builds the room's instance lists (see
// room_instance_create_standin.h).
#include "runner/room/room_instance_create_standin.h"

#include "runner/instance/collision_trees.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_id_map.h"
#include "runner/room/layers_standin.h"
#include "runner/room/room.h"
#include "runner/value/object_container.h"

namespace bw::room_instance_create_standin_detail {

// The room keeps no tail pointer yet: the new instance goes after the last one found.
void AppendActive(CRoom* room, CInstance* inst) {
  // Finding the tail costs a walk over the whole active list. In an empty room `last` stays null,
  // so the new instance becomes `firstActive` with no predecessor.
  CInstance* last = room->firstActive;
  while (last != nullptr && last->roomNext != nullptr) last = last->roomNext;
  inst->roomPrev = last;
  inst->roomNext = nullptr;
  (last != nullptr ? last->roomNext : room->firstActive) = inst;
  ++room->instanceCount;
}

// The common end of both creators and of adoption. It makes no physics body, so a creator has to
// do that before calling.
CInstance* File(CRoom* room, CInstance* inst, int32_t layerId) {
  GlobalObjectContainer_Add(inst);
  AppendActive(room, inst);
  InstanceIdMap_Add(inst->id, inst);
  RoomLayer_AddInstance(inst, layerId);
  inst->SetFlag(INSTANCE_BBOX_DIRTY, true);
  Instance_QueueCollisionUpdate(inst);
  return inst;
}

}  // namespace bw::room_instance_create_standin_detail

namespace bw {

CInstance* Room_CreateInstanceAtDepth(CRoom* room, float x, float y, int32_t depth,
                                      int32_t objectIndex) {
  // The counter moves first and the instance takes the new value: after 100 comes 101, and
  // `Instance_LastId` is left at 101.
  auto* inst = new CInstance(x, y, ++Instance_LastId, objectIndex, true);
  inst->depth = static_cast<float>(depth);
  inst->CreatePhysicsBody(room);
  return room_instance_create_standin_detail::File(room, inst, -1);
}

CInstance* Room_CreateInstanceOnLayer(CRoom* room, float x, float y, RoomLayer* layer,
                                      int32_t objectIndex) {
  // Tested before the id counter moves, so a refused call uses up no id.
  if (layer == nullptr) return nullptr;
  auto* inst = new CInstance(x, y, ++Instance_LastId, objectIndex, true);
  inst->depth = static_cast<float>(layer->depth);
  inst->CreatePhysicsBody(room);
  return room_instance_create_standin_detail::File(room, inst, layer->id);
}

// The instance keeps the id, depth and layer id it came with, and gets no physics body here even
// if the room has a world.
void Room_AdoptInstance(CRoom* room, CInstance* inst) {
  room_instance_create_standin_detail::File(room, inst, inst->layer);
}

}  // namespace bw
