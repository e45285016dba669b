// Fuzzes texture pages from outside (data file pages, dynamic group page files, image files made
// into textures): whatever the bytes, a texture is made or refused, its pixels are decoded when it
// is first used and it is freed, without reading outside the data. The bytes sit in a block of
// exactly their size, which the texture takes over.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runner/graphics/gpu_texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(copy, data, size);
  TextureInfo info;
  GPUTexture* t = bw::Graphics::CreateTextureFromFileData(copy, static_cast<uint32_t>(size), &info, false);
  if (t == nullptr) {
    std::free(copy);
    return 0;
  }
  // Without a device context the decode still runs; only the upload is skipped.
  bw::Graphics_SetupD3DTexture(t, 1, nullptr, 0, 0);
  bw::Graphics::FreeTexture(t);
  return 0;
}
