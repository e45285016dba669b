#pragma once
// A rectangle of an rgba8unorm surface cut into a new 32-bit bitmap, from which sprites are
// made; the part of the rectangle outside the surface is transparent black.

#include <cstdint>
#include <memory>

class TBitmap;

namespace bw {
// Null when there is no device, the surface is absent, has no device texture or is not
// rgba8unorm (said on the debug console), or the rectangle is empty or has a side longer than
// the largest texture side.
std::unique_ptr<TBitmap> GR_Surface_Screenshot_Part(int32_t id, int32_t x, int32_t y,
                                                        int32_t width, int32_t height);
}  // namespace bw
