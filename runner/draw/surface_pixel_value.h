#pragma once
// A pixel read back from a surface or the back buffer, as the value scripts get for it: a colour
// word (alpha on top) for the 8- and 4-bit colour formats, the raw word for the one- and
// two-channel 8-bit formats, an array of four reals for the float formats.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

namespace bw {
// Sets the result to the real 0 first; 1 after a conversion, 0 when there is no pixel data,
// -1 for a format with no conversion. `pixel` holds one pixel in the format's own layout.
int32_t Surface_PixelToValue(RValue& result, const void* pixel, int32_t format);
}  // namespace bw
