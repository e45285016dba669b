#pragma once
// Tilesets (backgrounds in the file): the BGND reader and the tileset table with its names.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/tiles/tileset_asset.h"

namespace bw {
class ChunkView;
void Tiles_BackgroundsLoadChunk(const ChunkView& c);

void Tiles_BackgroundsInit();
// Test support: the record under that index, with an empty name.
void Tiles_TilesetPutForTests(int index, TilesetAsset tileset);
void Tiles_BackgroundsFree();
// Every record's run-time texture and the page entry that follows it, once the device exists.
void Tiles_TilesetInitTextures();
namespace tiles {
extern std::vector<std::unique_ptr<TilesetAsset>> g_tilesets;
}  // namespace tiles
// Inline: a tilemap write checks its word against its tileset's tile count on every cell.
inline TilesetAsset* Tiles_TilesetGet(int index) {
  const auto& t = tiles::g_tilesets;
  return index >= 0 && static_cast<size_t>(index) < t.size() ? t[static_cast<size_t>(index)].get() : nullptr;
}
bool Tiles_TilesetExists(int index);
const char* Tiles_TilesetGetName(int index);
int Tiles_TilesetFindByName(const char* name);
void Tiles_TilesetsCollectIndices(std::vector<int>& out);
}  // namespace bw
