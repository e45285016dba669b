// Half-precision conversions for buffer data type 7 (buffer_f16).

#include <cstdint>
#include <cstring>

#include "runner/io/buffer.h"

uint16_t bw::Half_FromDouble(double value) {
  const float f = static_cast<float>(value);
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000);
  const int32_t e = static_cast<int32_t>((bits >> 23) & 0xff);
  const uint32_t m = bits & 0x7fffff;
  // Round half away from zero at the 13 dropped bits.
  const uint32_t rounded = m + 2 * (m & 0x1000);
  if (e == 255 && (m & 0x400000)) return sign | 0x7E00;
  if (e == 255 || (bits & 0x7fffffff) >= 0x477FF000u) return sign | 0x7C00;  // >= 65520
  if (e >= 113) {
    // Rounding carried out of the mantissa, so the exponent goes up by one and the mantissa is
    // zero: a value just below 2 has e = 127 and gives 16 << 10 = 0x4000, which is 2.
    if (rounded & 0x800000) return sign | static_cast<uint16_t>((e - 111) << 10);
    return sign | static_cast<uint16_t>(((e - 112) << 10) | (rounded >> 13));
  }
  // Subnormal halves: the implicit leading one is made explicit and shifted into place. For 2^-15,
  // e = 112 and 0x800000 >> 14 = 0x200.
  if (e >= 102) return sign | static_cast<uint16_t>((rounded + 0x800000) >> (126 - e));
  return sign;
}

uint32_t bw::Half_ToFloat(uint16_t half) {
  const uint32_t sign = static_cast<uint32_t>(half & 0x8000) << 16;
  int32_t e = (half >> 10) & 0x1f;
  uint32_t m = half & 0x3ff;
  if (e == 0) {
    if (m == 0) return sign;
    e = 1;
    // Shifts a subnormal up until its leading one reaches bit 10. For m = 1 that takes ten steps,
    // e ends at -9 and the float exponent is 103, which is 2^-24.
    while (!(m & 0x400)) {
      m <<= 1;
      --e;
    }
    m &= 0x3ff;
    return sign | (static_cast<uint32_t>(e + 112) << 23) | (m << 13);
  }
  if (e == 31) return sign | 0x7f800000 | (m << 13);
  return sign | (static_cast<uint32_t>(e + 112) << 23) | (m << 13);
}

// A format not listed gives 1, the same as format 12, so the result is not a test for a known
// format.
int32_t bw::Surface_FormatBytesPerPixel(int32_t format) {
  switch (format) {
    case 6: case 8: case 10: return 4;
    case 9: case 11: case 13: return 2;
    case 12: return 1;
    case 14: return 8;
    case 15: return 16;
    default: return 1;
  }
}
