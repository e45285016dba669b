#pragma once
// The texture table: every texture the engine draws with is addressed by its index here. An entry
// pairs a GPUTexture with the sizes drawing needs and with its place in the data file and in a
// texture group; entries of dynamic groups start without a texture and borrow the fallback's
// until the loading manager fills them. Fetching an entry, which asks the loading manager for
// what is not loaded yet, is texture_fetch.h, included here for the table's users.

#include <cstdint>
#include <memory>
#include <vector>

#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/texture_fetch.h"

class CBitmap32;

struct TextureEntry {
  GPUTexture* texture = nullptr;  // none while not loaded; the fallback's while borrowed
  int16_t imageWidth = 0, imageHeight = 0;
  float texelWidth = 0, texelHeight = 0;  // 1 / texture size
  int16_t textureWidth = 0, textureHeight = 0;
  uint32_t generatedMips = 0;
  int32_t pageIndex = -1;  // position in the data file's texture chunk; -1 made at run time
  uint32_t indexInGroup = 0;
  int32_t textureGroup = -1;
  int32_t loadFailed = 0;  // -1 when the page's file could not be loaded
  uint8_t inUse = 0;
  uint8_t borrowed = 0;  // the texture is the fallback's, not owned here
  uint8_t internalGroup = 0;
};

namespace bw::graphics {
// The table's entries by index (slots handed out = its size), owned here so that nothing is left
// behind when the process ends with entries in it; read inline by GR_Texture_GetEntry, which
// every draw calls.
extern std::vector<std::unique_ptr<TextureEntry>> g_entries;
}  // namespace bw::graphics

namespace bw {
// Whether the entry holds a texture of its own (not none, not the fallback's).
inline bool Graphics_TextureEntryOwnsTexture(const TextureEntry* e) { return e->texture != nullptr && e->borrowed == 0; }
}  // namespace bw

// Sprite frames, backgrounds, fonts and tiles point at a region of a page through these 22-byte
// records, used in place in the loaded game data file.
struct TexturePageEntry {
  int16_t x, y, width, height;
  int16_t xOffset, yOffset, targetWidth, targetHeight;
  int16_t boundingWidth, boundingHeight;
  int16_t textureIndex;
};
static_assert(sizeof(TexturePageEntry) == 22);

namespace bw {
int32_t GR_Texture_AllocSlot();
int32_t GR_Texture_CreateFromTXTR(const uint8_t* data, uint32_t size, bool allowDownscale);
int32_t GR_Texture_CreateFromData(int32_t width, int32_t height, const uint8_t* data,
                                       uint32_t size, int32_t format);
int32_t GR_Texture_CreateFromBitmap(const CBitmap32* bitmap);
int32_t GR_Texture_Create(int32_t width, int32_t height, bool renderTarget, bool withDepth,
                               int32_t format);
// The data is taken over (it must be a std::malloc block).
int32_t GR_Texture_CreateFromFileData(const uint8_t* data, uint32_t size);
int32_t GR_Texture_CreateFromAlphaMap(int32_t width, int32_t height, const uint8_t* alpha);
// The entry at the index, null when none is there.
inline TextureEntry* GR_Texture_GetEntry(int32_t index) {
  auto& entries = bw::graphics::g_entries;
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return nullptr;
  TextureEntry* e = entries[static_cast<size_t>(index)].get();
  return e->inUse ? e : nullptr;
}
void GR_Texture_Free(int32_t index);
void GR_Texture_FreeAll();
void GR_Texture_ClearTable();
void GR_Texture_FindFallback();

// Slots handed out; the data file's page map (page position -> texture index).
int32_t Graphics_TextureTableCount();
int32_t Graphics_TextureTablePageTexture(int32_t page);
void Graphics_TextureTableSetPageMap(const int32_t* indexes, int32_t count);
// The fallback image's page entry, none when the data file has none.
const TexturePageEntry* Graphics_TextureFallbackImage();
// The table's users above it, which fill these when the program starts: the surfaces let go of
// their entries before all go (surface_table.cpp).
struct TextureTableHooks {
  void (*beforeFreeAll)() = nullptr;
  // An entry of the group let go of its texture (the texture groups, texture_groups.cpp).
  void (*entryFreed)(int32_t group) = nullptr;
};
TextureTableHooks& Graphics_TextureTableHooks();
}  // namespace bw
