#pragma once
// Instances on layers: an instance's element placed on its layer or at its depth (an auto-created
// layer made for it), taken off, kept in the right part of its layer's list, and moved as its
// depth changes (auto-created layers follow or merge).

#include <cstdint>

struct CRoom;
struct RoomLayer;
class CInstance;

namespace bw {

void RoomLayers_AddInstance(CRoom* room, CInstance* inst);
void RoomLayers_AddInstanceToLayer(CRoom* room, RoomLayer* layer, CInstance* inst);
void RoomLayers_RemoveInstance(CRoom* room, RoomLayer* layer, CInstance* inst);
// Takes an instance off the layer its layer id names; when that layer is gone only its
// on-layer and collision-tree flags go and its layer id becomes -1.
void Layers_RoomRemoveInstanceFromLayer(CRoom* room, CInstance* inst);
int32_t RoomLayers_GetInstanceLayerId(CRoom* room, int32_t instanceId);
void RoomLayers_RefreshInstanceElement(CRoom* room, CInstance* inst);
void RoomLayers_UpdateInstanceDepth(CRoom* room, CInstance* inst);
void RoomLayers_SetLayerDepth(CRoom* room, RoomLayer* layer, int32_t depth, bool merge);
// The frame's depth-change list applied to the current room (the safe point's pass).
void Layers_RoomLayersApplyDepthChanges();
}  // namespace bw
