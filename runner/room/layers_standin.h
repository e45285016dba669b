#pragma once
// Stand-in until runner/room builds the layers: what the layer effect built-ins reach of a room's
// layers (RoomLayer in seams_rooms.h: CRoom::firstLayer, ascending depth).

#include <cstdint>

struct CRoom;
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
