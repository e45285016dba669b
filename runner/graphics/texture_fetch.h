#pragma once
// Fetching a texture-table entry: an entry not loaded yet is asked of the loading manager (its
// group's request when the group loads as one), and drawn with a borrowed texture, the fallback
// sprite's or the fallback image's, until it is.

#include <cstdint>

struct GPUTexture;
struct TextureEntry;
struct TexturePageEntry;

namespace bw {
bool Graphics_TextureEnsureLoaded(int32_t index, bool alwaysTrue, bool force, bool synchronous,
                                  bool groupAware);
TextureEntry* Graphics_TextureGet(int32_t index, bool alwaysTrue, bool force, bool synchronous,
                                  bool groupAware);
GPUTexture* Graphics_TextureGetGPUTexture(int32_t index);
void Graphics_TexturePreload(int32_t index);
float Graphics_TextureGetUVWidth(int32_t index);
float Graphics_TextureGetUVHeight(int32_t index);
float Graphics_TextureGetUVWidth(const TexturePageEntry* entry);
float Graphics_TextureGetUVHeight(const TexturePageEntry* entry);
}  // namespace bw
