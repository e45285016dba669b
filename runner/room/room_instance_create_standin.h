#pragma once
// Stand-in until runner/room builds the room's instance lists: making an instance in a room
// (next id, the pinning container, the tail of the active list, the id map, a layer, the
// collision queue) and filing an instance made elsewhere.

#include <cstdint>

struct CRoom;
struct RoomLayer;
class CInstance;

namespace bw {
CInstance* Room_CreateInstanceAtDepth(CRoom* room, float x, float y, int32_t depth,
                                      int32_t objectIndex);
// Null (nothing made) when the layer is null.
CInstance* Room_CreateInstanceOnLayer(CRoom* room, float x, float y, RoomLayer* layer,
                                      int32_t objectIndex);
void Room_AdoptInstance(CRoom* room, CInstance* inst);
}  // namespace bw
