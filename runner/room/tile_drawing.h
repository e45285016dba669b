#pragma once
// Tilemaps and single tiles turned into textured quads: a tile word's index picks a tile of the
// tileset, the tileset's animation table picks the tile shown in the current frame, and the
// mirror, flip and rotate bits lay the tile's image on its cell.

#include <cstdint>

struct RoomLayer;
struct TilemapElement;
struct TilesetAsset;

namespace bw {
// Draws a tilemap. With a layer the origin is the layer's offset plus the map's position and the
// depth the current drawing depth, and x, y and depth are not used; without one (draw_tilemap)
// the map's top-left corner goes at (x, y) at that depth. Cells outside the culling rectangle
// (GR_GetViewCullRect) are skipped unless culling is off. Packed cells from the game data are
// unpacked on the first draw.
void Layer_DrawTilemap(const RoomLayer* layer, TilemapElement* map, float x, float y, float depth);
// One tile word of a tileset at (x, y) and that depth, in the current drawing colour and alpha.
void Tile_Draw(const TilesetAsset* tileset, uint32_t word, int32_t frame, float x, float y, float depth);
}  // namespace bw
