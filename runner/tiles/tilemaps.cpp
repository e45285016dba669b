// Tilemap lookups and the pixel-to-cell rule.
#include "runner/tiles/tilemaps.h"

#include "runner/base/room.h"
#include "runner/tiles/tilemap_cell_cache.h"

uint32_t TileGlobalMask = 0x7FFFFFFFu;

void bw::Tiles_TilemapResetGlobalMask() {
  TileGlobalMask = 0x7FFFFFFFu;
  Tiles_TilemapCellsForget();
}

TilemapElement* bw::Tilemap_Find(int32_t elementId, bool needLayer) {
  CRoom* room = Layer_GetTargetRoom();
  if (room == nullptr) return nullptr;
  LayerElement* e = RoomLayers_FindElement(room, elementId, nullptr);
  if (e == nullptr || e->kind != kElementTilemap || (needLayer && e->layer == nullptr)) return nullptr;
  return static_cast<TilemapElement*>(e);
}

bool bw::Tilemap_CellAtPixel(const TilemapElement* map, const RoomLayer* layer, int32_t tw, int32_t th,
                             float px, float py, int32_t* column, int32_t* row) {
  const float ox = map->x + (layer != nullptr ? layer->xoffset : 0.0f);
  const float oy = map->y + (layer != nullptr ? layer->yoffset : 0.0f);
  const float dx = px - ox, dy = py - oy;
  // Products in 64 bits: a damaged size must not wrap.
  if (!(dx >= 0) || dx >= static_cast<float>(int64_t{tw} * map->width)) return false;
  if (!(dy >= 0) || dy >= static_cast<float>(int64_t{th} * map->height)) return false;
  const float rx = 1.0f / static_cast<float>(tw), ry = 1.0f / static_cast<float>(th);
  // The conversion truncates, which is the floor of a quotient that is not negative, as it is
  // wherever the map has a real size; the negative quotient of a damaged size ends at 0 below
  // either way. Every pixel read of a tile (an enemy's water test each step) comes through here.
  int32_t c = static_cast<int32_t>(dx * rx);
  int32_t r = static_cast<int32_t>(dy * ry);
  if (c >= map->width) c = map->width - 1;
  if (r >= map->height) r = map->height - 1;
  if (c < 0) c = 0;
  if (r < 0) r = 0;
  *column = c;
  *row = r;
  return true;
}
