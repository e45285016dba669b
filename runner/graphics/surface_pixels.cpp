/*
 * Moves a surface's whole colour or depth between the caller's memory and its device texture.
 * Every function looks the surface up first and returns false when it has no entry. Reading and
 * writing also demand a byte count exactly equal to the surface's, so a copy cannot run past the
 * caller's block.
 */
#include "runner/graphics/surface_pixels.h"

#include <cstring>
#include <vector>

#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_table.h"
#include "runner/io/buffer.h"

namespace bw {

bool Graphics_SurfaceDescribe(int32_t surface, SurfacePixels& out) {
  const SurfaceEntry* e = Surface_Get(surface);
  if (e == nullptr) return false;
  out.width = e->width;
  out.height = e->height;
  out.format = e->format;
  return true;
}

bool Graphics_SurfaceReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size) {
  const SurfaceEntry* e = Surface_Get(surface);
  if (e == nullptr || dst == nullptr) return false;
  // Widened before multiplying: 65536 by 65536 is 4294967296, which 32 bits cannot hold.
  const int64_t pixels = int64_t{e->width} * e->height;
  if (depth) {
    GPUTexture* d = Graphics_SurfaceDeviceDepth(surface);
    if (d == nullptr || size != pixels * kSurfaceDepthBytesPerPixel) return false;
    const std::vector<float> values = Graphics::ReadDepthTexture(d);
    // A failed read gives an empty vector, and the depth texture has its own size, so the count is
    // checked before the copy.
    if (values.size() != static_cast<size_t>(pixels)) return false;
    std::memcpy(dst, values.data(), static_cast<size_t>(size));
    return true;
  }
  if (size != pixels * Surface_FormatBytesPerPixel(e->format)) return false;
  GPUTexture* t = Graphics_SurfaceDeviceTexture(surface);
  // A device texture that holds the whole surface is read straight into dst.
  if (t != nullptr && t->width >= e->width && t->height >= e->height)
    return bw::Graphics_ReadTextureRegionInto(t, 0, 0, e->width, e->height, dst);
  // Reached with no texture or one smaller than the surface. The first gives an empty block, the
  // second a full one with zeros outside the texture.
  const std::vector<uint8_t> block = Graphics::ReadTextureRegion(t, 0, 0, e->width, e->height);
  if (block.size() != static_cast<size_t>(size)) return false;
  std::memcpy(dst, block.data(), block.size());
  return true;
}

bool Graphics_SurfaceWritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size) {
  const SurfaceEntry* e = Surface_Get(surface);
  if (e == nullptr || src == nullptr) return false;
  const int64_t pixels = int64_t{e->width} * e->height;
  if (depth) {
    GPUTexture* d = Graphics_SurfaceDeviceDepth(surface);
    if (d == nullptr || size != pixels * kSurfaceDepthBytesPerPixel) return false;
    std::vector<float> values(static_cast<size_t>(pixels));
    std::memcpy(values.data(), src, static_cast<size_t>(size));
    return Graphics::WriteDepthTexture(values.data(), d);
  }
  if (size != pixels * Surface_FormatBytesPerPixel(e->format)) return false;
  GPUTexture* t = Graphics_SurfaceDeviceTexture(surface);
  Graphics::EnsureDeviceTexture(t, true, -1, nullptr, 0, 0);
  // WriteTextureRegion returns nothing, so a missing texture has to be caught here or the call
  // would report success.
  if (t == nullptr || t->resources == nullptr || t->resources->texture == 0) return false;
  Graphics::WriteTextureRegion(src, t, 0, 0, e->width, e->height);
  return true;
}

}  // namespace bw
