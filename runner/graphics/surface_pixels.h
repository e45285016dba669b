#pragma once
// The surfaces' pixels as the buffer built-ins and sprite_add_from_surface move them: a surface's
// size and format, and its whole colour or depth texture read or written.

#include <cstdint>

namespace bw {
// Depth values are 32-bit floats whatever the colour format.
constexpr int32_t kSurfaceDepthBytesPerPixel = 4;
struct SurfacePixels {
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = 6;  // surface_rgba8unorm
};

// True when the surface exists; fills its size and format.
bool Graphics_SurfaceDescribe(int32_t surface, SurfacePixels& out);
// The whole colour texture (width x height x bytes per pixel) or depth texture (width x height
// 32-bit floats); false unless size is exactly that or the device cannot move the pixels.
bool Graphics_SurfaceReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size);
bool Graphics_SurfaceWritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size);
}  // namespace bw
