#pragma once
// Stand-in until runner/graphics builds the texture records, texture groups and the texture
// loader, as the texture and sprite built-ins reach them: tables that the graphics layer (or a
// test) fills, and a loader that keeps its queue of group load requests. Nothing reaches the
// device.

#include <cstdint>
#include <string>
#include <vector>

// A device texture; bit 7 of the state word says the device texture exists.
struct GPUTexture {
  uint32_t state = 0;
  int32_t width = 0, height = 0;
  int32_t id = -1;
};

// One entry per texture id.
struct TextureEntry {
  bool inUse = false;
  GPUTexture* texture = nullptr;
  bool borrowedFallback = false;  // stands in while the real texture is not ready
  int32_t group = -1;
};

struct TextureGroup {
  std::string name;
  bool dynamic = false;  // loaded from separate files at run time
  bool allReady = false, allFetched = false;
  std::vector<int32_t> textures, sprites, fonts, tilesets;
};

// The group whose name matches without regard to case (its index to *index), null when none.
TextureGroup* TextureGroup_Find(const char* name, int32_t* index);
TextureGroup* TextureGroup_FindByTexture(int32_t textureId);
int32_t TextureGroup_GetStatus(int32_t groupIndex);
void TextureGroup_RefreshStatus(int32_t groupIndex);
// The entry made ready, null for an id without entry; the entry when in use, else null.
TextureEntry* GR_Texture_Get(int32_t id, bool load);
TextureEntry* GR_Texture_GetEntry(int32_t id);

class CBitmap32;
struct TilesetAsset;
namespace bw {
// The device texture of a tileset, made when the graphics start (none yet).
void Tileset_CreateTexture(TilesetAsset& tileset);
}  // namespace bw

// A new texture holding the bitmap (its device texture not made yet); its id.
int32_t GR_Texture_CreateFromBitmap(const CBitmap32& bitmap);
// The id's entry stops being in use.
void GR_Texture_Free(int32_t id);
// Shutdown: the texture pages freed (none are held yet).
void TexturePages_Free();

namespace Graphics {
void PrepareTexture(GPUTexture* texture);  // creates the device texture now
void FlushTexture(GPUTexture* texture);    // releases its device resources, keeps the record
}  // namespace Graphics

class TextureLoadManager {
 public:
  struct Request {
    int32_t id;
    int32_t group;
    bool prefetch;
    bool cancelled;
  };
  bool automaticLoading = true;
  int32_t fallbackSprite = -1;  // -1: the built-in fallback
  std::vector<Request> queue;
  std::vector<int32_t> cancelledTextures;  // textures whose queued loads were cancelled
  int32_t nextRequestId = 1;

  bool LoadGroup(int32_t group, bool prefetch, bool automatic);
  bool UnloadGroup(int32_t group);
  void CancelGroupLoads(int32_t group);
  void CancelTextureLoads(int32_t textureId);
};
// The texture loader, null when there is none.
TextureLoadManager* TextureLoader_Get();

namespace bw {
// Test support: the tables and the loader.
std::vector<TextureGroup>& TextureGroups_Table();
// Enters a texture id with a device texture of that size; ready sets state bit 7.
TextureEntry* TextureSeam_AddTexture(int32_t id, int32_t width, int32_t height, int32_t group,
                                     bool ready);
void TextureSeam_Reset();
}  // namespace bw
