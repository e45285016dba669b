#pragma once
// Stand-ins for what the media asset built-ins (tags, curves, effects, fonts, layer effects)
// reach in code that is not in the tree yet. Each section names its owner; delete it when the
// owner's definition arrives.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/main/seams_rooms.h"
#include "runner/value/rvalue.h"

class CAnimCurve;
struct CRoom;

#include "runner/main/sequence_builtins.h"  // AnimCurve_FromArg

// ---------------------------------------------------------------------------------------------
// Owner: rooms and layers. The room layer record is the rooms stand-in's (seams_rooms.h).
// The room the layer built-ins act on: the current room.
CRoom* Layer_GetTargetRoom();
// First in depth order (lowest depth first), case ignored; null when none.
RoomLayer* RoomLayers_FindLayerByName(CRoom* room, const char* name);
RoomLayer* RoomLayers_FindLayerById(CRoom* room, int32_t id);
namespace bw {
// Test support: a new layer of the room; every layer of the room dropped.
RoomLayer* RoomLayers_AddForTests(CRoom* room, int32_t id, const char* name, int32_t depth);
void RoomLayers_ClearForTests(CRoom* room);
// The ids of the room's layers that carry an effect, in list order.
const std::vector<int32_t>& Room_EffectLayers(CRoom* room);
}  // namespace bw
// The room's effect-carrying layer list: added once; removed with the last entry taking its place.
void CRoom_AddEffectLayer(CRoom* room, int32_t layerId);
void CRoom_RemoveEffectLayer(CRoom* room, int32_t layerId);
