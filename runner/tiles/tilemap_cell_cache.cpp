// The checked map records of the cell built-ins: filling and forgetting them.
#include "runner/tiles/tilemap_cell_cache.h"

#include <algorithm>

#include "runner/tiles/backgrounds.h"

namespace bw {
namespace {

// The room of an empty record: no room pointer equals its address.
const char g_cellCacheNoRoom = 0;
const CRoom* CellCacheNoRoom() { return reinterpret_cast<const CRoom*>(&g_cellCacheNoRoom); }
// An empty record: no id matches it and no cell lies inside it.
constexpr TilemapCellCache EmptyCellCache(const CRoom* noRoom) {
  return {noRoom, tiles::kNotTruncated, 0, 0, 0, 0, nullptr, nullptr};
}

}  // namespace

TilemapCellCache g_tilemapCells[kTilemapCellCacheCount] = {
    EmptyCellCache(CellCacheNoRoom()),
    EmptyCellCache(CellCacheNoRoom())};

void Tiles_TilemapCellsForget() {
  for (TilemapCellCache& c : g_tilemapCells) c = EmptyCellCache(CellCacheNoRoom());
}

void Tiles_TilemapCellsForgetMapSlow(const LayerElement* map) {
  for (TilemapCellCache& c : g_tilemapCells)
    if (c.map == map) c = EmptyCellCache(CellCacheNoRoom());
}

void Tiles_TilemapCellsRemember(const CRoom* room, TilemapElement* map) {
  namespace d = tiles;
  if (map == nullptr) return;
  // A map is kept once: its old record goes, whether or not it is kept again.
  Tiles_TilemapCellsForgetMapSlow(map);
  if (room == nullptr || room != g_currentRoom || LayerTargetRoom != -1 || map->cells == nullptr ||
      map->id == d::kNotTruncated || map->width < 0 || map->height < 0 ||
      int64_t{map->width} * map->height > kMaxTilemapCells)
    return;
  const TilesetAsset* ts = Tileset_Get(map->tileset);
  constexpr uint32_t kBit31 = 0x80000000u;
  // Another kept map with the same id (a room holding two) gives way, so one id names one record.
  for (TilemapCellCache& c : g_tilemapCells)
    if (c.id == map->id) c = EmptyCellCache(CellCacheNoRoom());
  // The newest map takes the first record, which calls test first: a loop over one map, the
  // common case, then answers on the first test. An empty first record is simply filled;
  // otherwise its map moves to the second record, in place of the one kept longest.
  static_assert(kTilemapCellCacheCount == 2);
  if (g_tilemapCells[0].map != nullptr) g_tilemapCells[1] = g_tilemapCells[0];
  g_tilemapCells[0] = {room,
                       map->id,
                       static_cast<uint64_t>(map->width),
                       static_cast<uint64_t>(map->height),
                       (map->mask & TileGlobalMask & kTileIndexMask) | kBit31,
                       ts != nullptr ? std::min(static_cast<uint32_t>(ts->tileCount), kBit31) : kBit31,
                       map->cells,
                       map};
}

}  // namespace bw
