#pragma once
// A room's layers from the room data, copied between rooms, and their elements instanced and let
// go, and a tilemap's own cells (layer_room_data.cpp); a layer in a saved room state
// (room_layer_state.cpp).

#include <cstdint>

struct CRoom;
class IBuffer;
struct LayerEffectInfo;
struct LayerElement;
struct RoomLayer;
struct TilemapElement;

namespace bw {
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
// The layer's values and its background, tilemap, sprite and tile elements in a saved game
// state (room_layer_state.cpp).
void Room_LayerSaveState(RoomLayer* layer, IBuffer* buffer);
// A layer written by Room_LayerSaveState; false when the state is damaged.
bool RoomLayers_ReadLayerState(CRoom* room, IBuffer* buffer);
// Decodes packed cells into an own block (once); nothing for own cells or none. Hot callers
// test `cells` first and call this only when it is null.
void Room_TilemapEnsureOwnCells(TilemapElement* map);
// A new block of the new size keeping the top-left overlap; sizes below 2 become 1; more
// than kMaxTilemapCells cells leave the map as it is.
void Room_TilemapResize(TilemapElement* map, int32_t newWidth, int32_t newHeight);

class ChunkView;
// Checks a room record's layer list against the file (throws the loader's error) and builds
// the room's layers from it.
void RoomLayers_BuildFromRoomData(CRoom* room, const ChunkView& c, uint32_t layerList);
}  // namespace bw
