#pragma once
// The furniture of the village's houses, seen from above and in front as the rooms are: a
// bookshelf full of books, a bar counter with its mugs, a table, a bed, a counter of potions, a
// high seat, a rug, the chess table and the store's counter its goods lie on. Each piece fills
// the box its sprite gives it, so that the blocker the room template lays under it covers what a
// player sees.

#include <cstdint>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin::art {

enum class Furniture : uint8_t {
  Bookshelf, BarCounter, Table, Bed, PotionCounter, Seat, Rug, ChessTable, ShopCounter, Count
};
const char* FurnitureName(Furniture piece);

// The piece a sprite's lower-case name (without its leading "s") asks for; false for none.
bool FurnitureOfName(const char* lower, Furniture* piece);

void DrawFurniture(CBitmap32& p, Furniture piece);

}  // namespace bw::datawin::art
