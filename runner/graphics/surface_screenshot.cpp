/*
 * Flushes queued drawing, reads a rectangle of a surface's device texture back into memory, and
 * copies it into a 32-bit bitmap that the caller receives as a TBitmap it owns.
 */
#include "runner/graphics/surface_screenshot.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/general_bitmap.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/value/memory/runtime_hooks.h"

std::unique_ptr<TBitmap> bw::GR_Surface_Screenshot_Part(int32_t id, int32_t x, int32_t y, int32_t width,
                                                            int32_t height) {
  GPUTexture* t = bw::Graphics_SurfaceDeviceTexture(id);
  const int32_t largest = bw::Graphics_MaxTextureSize();
  if (!bw::Graphics_DeviceExists() || t == nullptr || width <= 0 || height <= 0 || width > largest ||
      height > largest)
    return nullptr;
  // Draws still queued in the batch have to reach the surface before its pixels are read.
  Graphics::FlushBatch();
  if (t->format != 6) {
    bw::Console_DebugPrintf(
        "GR_Surface_Screenshot_Part - can't add surface with format %s, must be %s\n",
        Surface_FormatName(t->format), "surface_rgba8unorm");
    return nullptr;
  }
  // Only a message, not a refusal: with x = 60 and width 10 on a surface 64 wide, 4 columns are
  // read and 6 stay 0. The 64-bit sums cannot overflow.
  if (x < 0 || y < 0 || int64_t{x} + width > t->width || int64_t{y} + height > t->height)
    bw::Console_DebugPrintf(
        "Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n", x, y,
        width, height);
  // The read-back leaves what lies outside the texture zero: the same rows either way.
  const std::vector<uint8_t> block = Graphics::ReadTextureRegion(t, x, y, width, height);
  CBitmap32 bitmap(width, height);
  // A rectangle wholly off the surface gives an empty block, which fails this test and leaves the
  // bitmap as constructed.
  if (block.size() == bitmap.pixels.size() * 4)
    std::memcpy(bitmap.pixels.data(), block.data(), block.size());
  return std::unique_ptr<TBitmap>(bitmap.ToTBitmap());
}
