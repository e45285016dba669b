#pragma once
// Stand-in until runner/room builds the tile drawing: one tile of a tileset and a whole tilemap
// handed to the renderer draw nothing yet; the calls count what they were given (tests).

#include <cstdint>

struct TilesetAsset;
struct TilemapElement;

void Tile_Draw(const TilesetAsset* tileset, uint32_t word, int32_t frame, float x, float y, float depth);
void Layer_DrawTilemap(const TilemapElement* map, float x, float y, float depth);
// The current drawing depth the room drawing sets for the event being drawn (0 outside).
float Draw_CurrentDepth();
namespace bw {
int32_t TileDrawing_CallsForTests();
}  // namespace bw
