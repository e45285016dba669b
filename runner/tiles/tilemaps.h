#pragma once
// Tilemaps and tile words: the lookup of a tilemap by element id in the layer target room, the
// room pixel to cell rule, the effective word (cell AND map mask AND the global tile mask).
// A tile word: bits 0-18 the tile index (0 empty), 28 mirror, 29 flip, 30 rotate.

#include <cstdint>

#include "runner/base/layers.h"
#include "runner/base/room.h"

constexpr uint32_t kTileIndexMask = 0x0007FFFFu;
constexpr uint32_t kTileMirror = 0x10000000u;
constexpr uint32_t kTileFlip = 0x20000000u;
constexpr uint32_t kTileRotate = 0x40000000u;

// The global tile mask, 0x7FFFFFFF at start.
extern uint32_t TileGlobalMask;
namespace bw {
// The global tile mask back to 0x7FFFFFFF, the cell records forgotten (the layer pools' first
// fill).
void Tiles_TilemapResetGlobalMask();

// The tilemap with that element id in the layer target room; null when there is none, it is of
// another kind, or (needLayer) it has no owning layer.
TilemapElement* Tilemap_Find(int32_t elementId, bool needLayer);
// The same, answering inline when the current room's last found element is that tilemap.
inline TilemapElement* Tiles_TilemapFindFast(int32_t elementId, bool needLayer);
// The cell under a room pixel; false when the point lies outside the map.
bool Tilemap_CellAtPixel(const TilemapElement* map, const RoomLayer* layer, int32_t tileWidth,
                              int32_t tileHeight, float px, float py, int32_t* column, int32_t* row);
// The own cell word at column cx, row cy (row-major, width words a row), or null outside the
// map. Every read and write of one cell addresses it through here; the map has its own cells.
inline uint32_t* Tiles_TilemapCell(TilemapElement* map, int32_t cx, int32_t cy) {
  if (static_cast<uint32_t>(cx) >= static_cast<uint32_t>(map->width) ||
      static_cast<uint32_t>(cy) >= static_cast<uint32_t>(map->height))
    return nullptr;
  return map->cells + (cx + int64_t{cy} * map->width);
}
inline uint32_t TileWord_Effective(const TilemapElement* map, uint32_t word) {
  return word & map->mask & TileGlobalMask;
}
inline TilemapElement* Tiles_TilemapFindFast(int32_t elementId, bool needLayer) {
  if (LayerTargetRoom == -1 && g_currentRoom != nullptr) {
    LayerElement* e = g_currentRoom->lastFoundElement;
    if (e != nullptr && e->id == elementId && e->kind == kElementTilemap && (!needLayer || e->layer != nullptr))
      return static_cast<TilemapElement*>(e);
  }
  return Tilemap_Find(elementId, needLayer);
}
}  // namespace bw
