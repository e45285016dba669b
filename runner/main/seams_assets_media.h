#pragma once
// Stand-ins for what the media asset built-ins (tags, curves, effects, fonts, layer effects)
// reach in code that is not in the tree yet. Each section names its owner; delete it when the
// owner's definition arrives.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/value/rvalue.h"

class CAnimCurve;
struct CRoom;

#include "runner/main/asset_ids.h"  // Arg_GetStringList
#include "runner/sequence/sequence_builtins.h"  // AnimCurve_FromArg

// ---------------------------------------------------------------------------------------------
// Owner: rooms and layers. What the layer effect built-ins reach of a room's layers (RoomLayer,
// seams_rooms.h: CRoom::firstLayer, ascending depth).
struct RoomLayer;
// The room the layer built-ins act on: the current room.
CRoom* Layer_GetTargetRoom();
// First in depth order, case ignored; null when none (or without a room).
RoomLayer* RoomLayers_FindLayerByName(CRoom* room, const char* name);
RoomLayer* RoomLayers_FindLayerById(CRoom* room, int32_t id);
namespace bw {
// Test support: a new layer placed in the room's list by depth; every layer of the list freed.
RoomLayer* RoomLayers_AddForTests(CRoom* room, int32_t id, const char* name, int32_t depth);
void RoomLayers_ClearForTests(CRoom* room);
}  // namespace bw
