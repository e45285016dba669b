#pragma once
// Stand-in until runner/graphics builds the device textures: binding a texture on a stage, which
// records it with the render state manager and binds the device texture a test or benchmark
// gave the record (RegisterDeviceTexture); a texture without one binds the white texture.

#include <cstdint>

struct GPUTexture;

namespace Graphics {
void SetTexture(int32_t stage, GPUTexture* texture);
}  // namespace Graphics

namespace bw {
void TextureBinding_RegisterDeviceTexture(GPUTexture* texture, uint32_t deviceName);
void TextureBinding_Forget(GPUTexture* texture);
}  // namespace bw
