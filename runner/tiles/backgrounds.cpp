/*
 * Holds the tileset table and, index for index, a list of names, filled from a chunk or by a test
 * and then looked up by index or name. A slot may be empty, with null in both lists, so indices
 * keep the numbering of the file. Loading only reads the records; Tileset_InitTextures has to
 * follow once there is a device. Functions that change the table first forget the kept tilemap
 * cells, whose tile limits come from these records, and free a record's texture before dropping
 * it.
 */
#include "runner/tiles/backgrounds.h"

#include <cstring>
#include <memory>

#include "runner/base/game_data_state.h"
#include "runner/base/game_data_view.h"
#include "runner/tiles/tilemap_cell_cache.h"

namespace bw::tiles {
std::vector<std::unique_ptr<TilesetAsset>> g_tilesets;
// The names lie in the game data image, which outlives the table (a new image reloads it).
std::vector<const char*> g_tilesetNames;
}  // namespace bw::tiles

namespace bw {
void Backgrounds_Init() {
  Tiles_TilemapCellsForget();
  for (auto& t : tiles::g_tilesets) {
    if (t) t->FreeTexture();
  }
  tiles::g_tilesets.clear();
  tiles::g_tilesetNames.clear();
}

void Tiles_TilesetPutForTests(int index, TilesetAsset tileset) {
  using namespace tiles;
  Tiles_TilemapCellsForget();
  // Growing leaves null in the slots between: index 5 in an empty table makes six slots, with 0 to
  // 4 empty.
  if (g_tilesets.size() <= static_cast<size_t>(index)) {
    g_tilesets.resize(index + 1);
    g_tilesetNames.resize(index + 1);
  }
  if (g_tilesets[index]) g_tilesets[index]->FreeTexture();
  g_tilesets[index] = std::make_unique<TilesetAsset>(std::move(tileset));
  g_tilesetNames[index] = "";
}

void Backgrounds_LoadChunk(const ChunkView& c) {
  using namespace tiles;
  const uint32_t n = c.ListCount();
  Tiles_TilemapCellsForget();
  for (auto& t : g_tilesets) {
    if (t) t->FreeTexture();
  }
  g_tilesets.resize(n);
  g_tilesetNames.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t record = c.Record(c.ListEntry(i), 24);
    // resize keeps old records below n, so each slot is emptied before a zero record can skip it.
    g_tilesets[i].reset();
    g_tilesetNames[i] = nullptr;
    if (record == 0) continue;
    auto t = std::make_unique<TilesetAsset>();
    t->LoadFromChunk(c, record);
    const char* name = c.String(c.U32(record));
    g_tilesetNames[i] = name ? name : "";
    g_tilesets[i] = std::move(t);
  }
}

void Backgrounds_Free() { Backgrounds_Init(); }
void Tileset_InitTextures() {
  for (auto& t : bw::tiles::g_tilesets) {
    if (!t) continue;
    t->CreateTexture();
    t->MakeImageEntry();
  }
}
bool Tileset_Exists(int i) { return Tileset_Get(i) != nullptr; }
const char* Tileset_GetName(int i) {
  auto& n = bw::tiles::g_tilesetNames;
  if (i < 0 || static_cast<size_t>(i) >= n.size() || !n[i]) return "<undefined>";
  return n[i];
}
int Tileset_FindByName(const char* name) {
  auto& n = bw::tiles::g_tilesetNames;
  for (size_t i = 0; i < n.size(); ++i) {
    // The lowest matching index wins when names repeat.
    if (Tileset_Exists(static_cast<int>(i)) && n[i] != nullptr && std::strcmp(n[i], name) == 0)
      return static_cast<int>(i);
  }
  return -1;
}
void Tilesets_CollectIndices(std::vector<int>& out) {
  auto& t = bw::tiles::g_tilesets;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i]) out.push_back(static_cast<int>(i));
  }
}
}  // namespace bw
