#pragma once
// Tilesets (backgrounds in the file): the BGND reader and the tileset table with its names.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/tiles/tileset_asset.h"

namespace bw {
class ChunkView;
void Backgrounds_LoadChunk(const ChunkView& c);

void Backgrounds_Init();
// Test support: the record under that index, with an empty name.
void Tiles_TilesetPutForTests(int index, TilesetAsset tileset);
void Backgrounds_Free();
// Every record's run-time texture and the page entry that follows it, once the device exists.
void Tileset_InitTextures();
namespace tiles {
extern std::vector<std::unique_ptr<TilesetAsset>> g_tilesets;
}  // namespace tiles
// Inline: a tilemap write checks its word against its tileset's tile count on every cell.
inline TilesetAsset* Tileset_Get(int index) {
  const auto& t = tiles::g_tilesets;
  return index >= 0 && static_cast<size_t>(index) < t.size() ? t[static_cast<size_t>(index)].get() : nullptr;
}
bool Tileset_Exists(int index);
const char* Tileset_GetName(int index);
int Tileset_FindByName(const char* name);
void Tilesets_CollectIndices(std::vector<int>& out);
}  // namespace bw
