#pragma once
// The dungeon tileset drawn by kind: every tile of the 156-column sheet has a kind (floor, wall,
// wall top, trim, door, stairs, water, pit, hole, carpet, ceiling, block, decoration, the
// village's roofs, house fronts, door frames and windows, the monuments and the things laid on
// them, spikes, murals, the timber decks of bridges and walkways, the final halls' banners) from where
// the level build takes it, and a palette from the level band of its row (rows 4 + 6 (n - 1) to
// 9 + 6 (n - 1) belong to level n), so that a wall reads as a wall, water as water, and one
// level's stones differ from the next's. Patterns run on across neighbouring tiles, as the game
// lays tiles in blocks of two or three.

#include <cstdint>
#include <vector>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin::art {

enum class TileKind : uint8_t {
  Empty, Floor, Wall, WallTop, Trim, Door, Stairs, Water, WaterEdge, Pit, Hole, Carpet, Ceiling, Block,
  Decor, Lava, Counter, CounterFront, Roof, HouseWall, DoorFrame, Window, ArcadeCarpet, Monument, MonumentItem,
  Spikes, Mural, Deck, Banner, Count
};
const char* TileKindName(TileKind kind);

// The kind of the tile at column, row of the sheet.
TileKind KindOfTile(int32_t column, int32_t row);
// The palette band of a row: level bands 0 to 12 for rows 4 to 75, 13 and on for the special
// rows below them, -1 for the shared rows above.
int32_t BandOfRow(int32_t row);

// The colours a tile's pixels take (its kind in its band's palette), for checks that look a
// tile up in a frame without knowing which of its pixels they see.
std::vector<uint32_t> TileColours(int32_t column, int32_t row);

// The tileset picture: columns x rows tiles of tileW x tileH; tile 0 stays clear (the empty tile).
CBitmap32 TilesetArt(int32_t columns, int32_t rows, int32_t tileW, int32_t tileH);

}  // namespace bw::datawin::art
