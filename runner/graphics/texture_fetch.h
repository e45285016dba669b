#pragma once
// Fetching a texture-table entry: an entry not loaded yet is asked of the loading manager (its
// group's request when the group loads as one), and drawn with a borrowed texture, the fallback
// sprite's or the fallback image's, until it is.

#include <cstdint>

struct GPUTexture;
struct TextureEntry;
struct TexturePageEntry;

namespace bw {
bool GR_Texture_EnsureLoaded(int32_t index, bool alwaysTrue, bool force, bool synchronous,
                                  bool groupAware);
TextureEntry* GR_Texture_Get(int32_t index, bool alwaysTrue, bool force, bool synchronous,
                                  bool groupAware);
GPUTexture* GR_Texture_GetGPUTexture(int32_t index);
void GR_Texture_Preload(int32_t index);
float GR_Texture_GetUVWidth(int32_t index);
float GR_Texture_GetUVHeight(int32_t index);
float GR_Texture_GetUVWidth(const TexturePageEntry* entry);
float GR_Texture_GetUVHeight(const TexturePageEntry* entry);
}  // namespace bw
