/*
 * Turns the raw bytes of one pixel into a script value, choosing the conversion by format number.
 * Packed colours and plain integer formats become a real, while float formats go through one
 * helper that builds an array of four. The bytes are copied out with memcpy, so the pixel pointer
 * needs no alignment.
 */
#include "runner/draw/surface_pixel_value.h"

#include <algorithm>
#include <cstring>

#include "runner/io/buffer.h"
#include "runner/value/heap/array_results.h"
#include "runner/value/heap/result_setters.h"

namespace bw {
namespace {

// Half_ToFloat gives the bits of a float, not its value. A plain cast would turn 1.0 into
// 1065353216, so the bits are copied across.
float HalfToFloat(uint16_t half) {
  const uint32_t bits = Half_ToFloat(half);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

void SetFourReals(RValue& result, const float channels[4]) {
  const double reals[4] = {channels[0], channels[1], channels[2], channels[3]};
  ArrayValue_FromReals(result, 4, reals);
}

// A 4-bit channel widened to 8 bits.
uint32_t Widen(uint32_t nibble) {
  // Scales 0 to 15 onto 0 to 255: 4 becomes 68, or 0x44.
  const float v = static_cast<float>(nibble) / 15.0f * 255.0f;
  return std::min(static_cast<uint32_t>(v), 255u);
}

}  // namespace
}  // namespace bw

int32_t bw::Surface_PixelToValue(RValue& result, const void* pixel, int32_t format) {
  bw::Value_ResultSetReal(result, 0);
  if (pixel == nullptr) return 0;
  const auto* bytes = static_cast<const uint8_t*>(pixel);
  // Only formats of two bytes or more read the 16-bit word: an r8unorm pixel is one byte.
  const auto word16 = [bytes] {
    uint16_t w;
    std::memcpy(&w, bytes, 2);
    return w;
  };
  switch (format) {
    case 6: {
      uint32_t word;
      std::memcpy(&word, bytes, 4);
      bw::Value_ResultSetReal(result, word);
      return 1;
    }
    case 9: {
      const float channels[4] = {bw::HalfToFloat(word16()), 0, 0, 0};
      bw::SetFourReals(result, channels);
      return 1;
    }
    case 10: {
      float channels[4] = {0, 0, 0, 0};
      std::memcpy(&channels[0], bytes, 4);
      bw::SetFourReals(result, channels);
      return 1;
    }
    case 11: {
      const uint32_t w = word16();
      const uint32_t c0 = bw::Widen(w & 15u), c1 = bw::Widen((w >> 4) & 15u);
      const uint32_t c2 = bw::Widen((w >> 8) & 15u), c3 = bw::Widen(w >> 12);
      // The lowest three nibbles go in from the top down, below the highest one: 0x4321 gives
      // 0x44112233.
      bw::Value_ResultSetReal(result, (c3 << 24) | (c0 << 16) | (c1 << 8) | c2);
      return 1;
    }
    case 12:
      bw::Value_ResultSetReal(result, bytes[0]);
      return 1;
    case 13:
      bw::Value_ResultSetReal(result, word16());
      return 1;
    case 14: {
      float channels[4];
      // Four halves lie side by side, two bytes each, so channel 3 starts at byte 6.
      for (size_t i = 0; i < 4; ++i) {
        uint16_t half;
        std::memcpy(&half, bytes + 2 * i, 2);
        channels[i] = bw::HalfToFloat(half);
      }
      bw::SetFourReals(result, channels);
      return 1;
    }
    case 15: {
      float channels[4];
      std::memcpy(channels, bytes, 16);
      bw::SetFourReals(result, channels);
      return 1;
    }
    default:
      // The result is still the real 0 set at the top.
      return -1;
  }
}
