// The checked map record of the cell built-ins: filling and forgetting it.
#include "runner/room/tilemap_cell_cache.h"

#include "runner/room/backgrounds.h"

namespace bw {
namespace tilemap_cell_cache_detail {
// The room of an empty record: no room pointer equals its address.
const char g_noRoom = 0;
const CRoom* NoRoom() { return reinterpret_cast<const CRoom*>(&g_noRoom); }
}  // namespace tilemap_cell_cache_detail

TilemapCellCache g_tilemapCells = {tilemap_cell_cache_detail::NoRoom(), 0, 0, 0, 0, 0, nullptr, nullptr};

void TilemapCells_Forget() {
  g_tilemapCells = {tilemap_cell_cache_detail::NoRoom(), 0, 0, 0, 0, 0, nullptr, nullptr};
}

void TilemapCells_Remember(const CRoom* room, TilemapElement* map) {
  TilemapCells_Forget();
  if (room == nullptr || room != g_currentRoom || LayerTargetRoom != -1 || map == nullptr ||
      map->cells == nullptr || map->id == tilemap_cell_cache_detail::kNotTruncated || map->width < 0 ||
      map->height < 0 || int64_t{map->width} * map->height > kMaxTilemapCells)
    return;
  const TilesetAsset* ts = Tileset_Get(map->tileset);
  g_tilemapCells = {room,
                    map->id,
                    map->width,
                    map->height,
                    map->mask & TileGlobalMask & kTileIndexMask,
                    ts != nullptr ? static_cast<uint32_t>(ts->tileCount) : UINT32_MAX,
                    map->cells,
                    map};
}

}  // namespace bw
