#pragma once
// Texture debug reports: while the texture debug level (set by texture_debug_messages) is not 0,
// the texture layer reports every device texture it releases or creates.

#include <cstdint>

struct GPUTexture;

namespace bw {
void TextureDebug_ReportFlushed(const GPUTexture* texture);
void TextureDebug_ReportUnpacked(const GPUTexture* texture);

int32_t Graphics_TextureDebugLevel();
void Graphics_TextureDebugSetLevel(int32_t level);
}  // namespace bw
