#pragma once
// Tilesets (backgrounds in the file): the BGND reader and the tileset table with its names.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bw {
class ChunkView;
void Backgrounds_LoadChecked(const ChunkView& c);
}  // namespace bw

// The tileset record as loaded; the texture and drawing side belong to the drawing layer.
struct TilesetAsset {
  int32_t width = 0, height = 0;
  bool flag4 = false, flag8 = false, preload = false;
  const uint8_t* pageEntry = nullptr;  // TexturePageEntry inside the image, or null
  int32_t textureId = -1;
  int32_t tileWidth = 0, tileHeight = 0, separatorX = 0, separatorY = 0, columns = 0;
  int32_t framesPerTile = 0, tileCount = 0;
  uint32_t reserved = 0;
  uint64_t frameLengthMicros = 0;
  const uint32_t* frames = nullptr;  // tileCount * framesPerTile entries, in the image
  int32_t maskSprite = -1;  // the sprite carrying the tiles' collision masks, -1 until made
};

bool Backgrounds_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
namespace bw {
void Backgrounds_Init();
// Test support: a copy of the record under that index, with an empty name.
void Tileset_PutForTests(int index, const TilesetAsset& tileset);
}
void Backgrounds_Free();
void Tileset_InitTextures();
namespace bw::backgrounds_detail {
extern std::vector<std::unique_ptr<TilesetAsset>> g_tilesets;
}  // namespace bw::backgrounds_detail
// Inline: a tilemap write checks its word against its tileset's tile count on every cell.
inline TilesetAsset* Tileset_Get(int index) {
  const auto& t = bw::backgrounds_detail::g_tilesets;
  return index >= 0 && static_cast<size_t>(index) < t.size() ? t[static_cast<size_t>(index)].get() : nullptr;
}
bool Tileset_Exists(int index);
const char* Tileset_GetName(int index);
int Tileset_FindByName(const char* name);
void Tilesets_CollectIndices(std::vector<int>& out);
int Tileset_Count();
