#pragma once
// A room's layers from the room data, copied between rooms, and their elements instanced and let
// go (layer_room_data.cpp); a layer read back from a saved room state (room_layer_state.cpp).

#include <cstdint>

class CRoom;
class IBuffer;
struct LayerEffectInfo;
struct LayerElement;
struct RoomLayer;

// Expands run-length cells; returns the number of source bytes used. The source never reads
// past `sourceLength`.
uint32_t RoomLayers_DecodeTiles(const uint8_t* source, uint32_t sourceLength, uint32_t* cells,
                                int32_t expected);
LayerEffectInfo* LayerEffectInfo_Copy(const LayerEffectInfo* source);
void RoomLayers_InstantiateElement(CRoom* room, RoomLayer* layer, LayerElement* element);
void RoomLayers_InstantiateAll(CRoom* room);
void RoomLayers_ReleaseElement(CRoom* room, LayerElement* element);
void RoomLayers_ReleaseAll(CRoom* room);
void RoomLayers_CopyLayers(CRoom* target, const CRoom* source);
// A layer written by RoomLayer::SaveState; false when the state is damaged.
bool RoomLayers_ReadLayerState(CRoom* room, IBuffer* buffer);

namespace bw {
class ChunkView;
// Checks a room record's layer list against the file (throws the loader's error) and builds
// the room's layers from it.
void RoomLayers_BuildFromRoomData(CRoom* room, const ChunkView& c, uint32_t layerList);
}  // namespace bw
