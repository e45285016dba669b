#pragma once
// Stand-ins for the graphics services the sprite built-ins reach (owner: graphics). Textures are
// records in a table: they are made from frame bitmaps, "prepared" (their device texture marked
// created) and "flushed" (marked released), so every script-visible answer of prefetch and flush
// holds; nothing reaches the device until the graphics subsystem replaces this file.

#include <cstdint>

class CBitmap32;

// A device texture: bit 7 of the state word means it exists on the device.
struct GPUTexture {
  uint32_t state = 0;
  int32_t width = 0, height = 0;
  int32_t id = -1;
};

// One per texture id.
struct TextureEntry {
  bool inUse = false;
  GPUTexture* texture = nullptr;
  bool borrowedFallback = false;  // stands in while the real texture is not ready
  int32_t group = -1;             // texture group index
};

// The entry made ready (owner: graphics); null for an id without entry.
TextureEntry* GR_Texture_Get(int32_t id, bool load);
// The entry when in use, without loading; else null.
TextureEntry* GR_Texture_GetEntry(int32_t id);
void GR_Texture_Free(int32_t id);
// A new texture holding the bitmap; its id.
int32_t GR_Texture_CreateFromBitmap(const CBitmap32& bitmap);
// Recomputes a texture group's status bytes (-1: nothing).
void TextureGroup_RefreshStatus(int32_t group);

namespace Graphics {
void PrepareTexture(GPUTexture* texture);
void FlushTexture(GPUTexture* texture);
void FlushBatch();
}  // namespace Graphics

namespace bw {
// What the stand-in saw (test support).
struct TextureSeamLog {
  int32_t batchFlushes = 0;
  int32_t statusRefreshes = 0;
  int32_t lastRefreshedGroup = -2;
  int32_t prepared = 0;
  int32_t flushed = 0;
};
TextureSeamLog& TextureSeam_Log();
// Test support: the texture's group, and whether it stands in as a borrowed fallback.
void TextureSeam_SetGroup(int32_t id, int32_t group);
void TextureSeam_SetBorrowed(int32_t id, bool borrowed);
void TextureSeam_Reset();
}  // namespace bw
