/*
 * Converts packed colour words to and from hue, saturation and value, and blends, multiplies and
 * packs them one channel at a time. The helpers at the top settle how a float becomes a byte, and
 * they differ: one rounds and clamps, the other rounds and wraps. The functions keep no state, so
 * they can be called in any order.
 */
#include "runner/base/colour.h"

#include <algorithm>
#include <cmath>

namespace bw {
namespace {

float Clamp255(float v) { return std::clamp(v, 0.0f, 255.0f); }

// Rounds by adding a half and truncating, then clamps: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives
// 255.
uint32_t ChannelToByte(float c) {
  const int32_t v = static_cast<int32_t>(c * 255.0f + 0.5f);
  if (v > 254) return 255;
  if (v < 0) return 0;
  return static_cast<uint32_t>(v);
}

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xffu; }

// The low byte of the value rounded to the nearest whole number, ties to even (the default
// rounding mode). Under 2^23 in size, adding and taking away 2^23 rounds so, in the mode in
// force as nearbyint would, without a call; from 2^23 on every float is whole already. A huge or
// NaN value has no low byte to keep (converting it would be undefined): 0.
uint32_t LowByteRounded(float c) {
  constexpr float kWhole = 8388608.0f;  // 2^23
  const float size = std::fabs(c);
  if (size < kWhole) {
    const float shifted = size + kWhole;
    const float rounded = std::copysign(shifted - kWhole, c);
    // The signed step makes negative values wrap: -2.5 rounds to -2, whose low byte is 254.
    // Converting a negative float straight to unsigned would be undefined.
    return static_cast<uint32_t>(static_cast<int32_t>(rounded)) & 0xffu;
  }
  if (!(size < 9.0e18f)) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(c)) & 0xffu;
}

}  // namespace
}  // namespace bw

void ColourHSV::Set(float h, float s, float v) {
  hue = bw::Clamp255(h);
  saturation = bw::Clamp255(s);
  value = bw::Clamp255(v);
}

uint32_t ColourHSV::ToRGB() const {
  float h = hue * 360.0f / 255.0f;
  // Full circle is red again. Left at 360, the sector would be 6, outside the six of 60 degrees
  // that the switch handles.
  if (h == 360.0f) h = 0.0f;
  const float s = saturation / 255.0f;
  const float v = value / 255.0f;
  float r, g, b;
  if (s == 0.0f) {
    r = g = b = v;
  } else {
    const float sector = h / 60.0f;
    const int i = static_cast<int>(sector);
    const float f = sector - static_cast<float>(i);
    const float p = (1.0f - s) * v;
    const float q = (1.0f - f * s) * v;
    const float t = (1.0f - (1.0f - f) * s) * v;
    // Hue 85 is 120 degrees, so sector 2 with f = 0; at full saturation and value p and t are 0,
    // which leaves pure green.
    switch (i) {
      case 0: r = v, g = t, b = p; break;
      case 1: r = q, g = v, b = p; break;
      case 2: r = p, g = v, b = t; break;
      case 3: r = p, g = q, b = v; break;
      case 4: r = t, g = p, b = v; break;
      default: r = v, g = p, b = q; break;
    }
  }
  return bw::ChannelToByte(r) | bw::ChannelToByte(g) << 8 | bw::ChannelToByte(b) << 16;
}

ColourHSV bw::Colour_ToHSV(uint32_t colour) {
  const float r = static_cast<float>(bw::Channel(colour, 0)) / 255.0f;
  const float g = static_cast<float>(bw::Channel(colour, 8)) / 255.0f;
  const float b = static_cast<float>(bw::Channel(colour, 16)) / 255.0f;
  const float mx = std::max({r, g, b});
  const float mn = std::min({r, g, b});
  const float delta = mx - mn;
  const float sat = mx == 0.0f ? 0.0f : delta / mx;
  float hue = 0.0f;
  // Zero saturation covers black and every grey. There delta is 0, so the divisions below must not
  // run; hue stays 0.
  if (sat != 0.0f) {
    if (r == mx) hue = (g - b) * 60.0f / delta;
    else if (g == mx) hue = (b - r) * 60.0f / delta + 120.0f;
    else hue = (r - g) * 60.0f / delta + 240.0f;
    // Red is largest but blue exceeds green: red 255, blue 255 gives -60, which becomes 300
    // degrees.
    if (hue < 0.0f) hue += 360.0f;
  }
  ColourHSV out;
  out.value = bw::Clamp255(mx * 255.0f);
  out.saturation = bw::Clamp255(sat * 255.0f);
  out.hue = bw::Clamp255(hue * 255.0f / 360.0f);
  return out;
}

uint32_t bw::Colour_Merge(uint32_t colour1, uint32_t colour2, float amount) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // Channels 200 and 100 with amount 3 give -400 + 300 = -100, stored as 156.
    const float c = static_cast<float>(bw::Channel(colour1, shift)) * (1.0f - amount) +
                    static_cast<float>(bw::Channel(colour2, shift)) * amount;
    out |= bw::LowByteRounded(c) << shift;
  }
  return out;
}

uint32_t bw::Base_AlphaToByte(float alpha) {
  if (!(alpha > 0.0f)) return 0;  // NaN too
  // Truncates where ChannelToByte rounds: 0.5 gives 127 here, not 128.
  return static_cast<uint32_t>(std::min(alpha, 1.0f) * 255.0f);
}

uint32_t bw::Colour_MakeRGB(int32_t red, int32_t green, int32_t blue) {
  return (static_cast<uint32_t>(blue) & 0xFF) << 16 | (static_cast<uint32_t>(green) & 0xFF) << 8 |
         (static_cast<uint32_t>(red) & 0xFF);
}

int32_t bw::Direct_make_colour_rgb(int32_t red, int32_t green, int32_t blue) {
  // Unsigned arithmetic: the wrap is the point, and signed overflow would be undefined.
  return static_cast<int32_t>((static_cast<uint32_t>(blue) << 16) + static_cast<uint32_t>(green) * 256u +
                              static_cast<uint32_t>(red));
}

// White leaves the other colour's low 24 bits unchanged. A product is at most 255 × 255, so each
// quotient fits its byte without a mask.
uint32_t bw::Colour_Multiply(uint32_t colour1, uint32_t colour2) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    out |= (bw::Channel(colour1, shift) * bw::Channel(colour2, shift) / 255u) << shift;
  return out;
}

// Colour_FromBytes reads this layout back as third << 16 | second << 8 | first, the same word
// Colour_MakeRGB builds from the three in order.
void bw::Colour_PackBytes(uint8_t out[3], uint8_t first, uint8_t second, uint8_t third) {
  out[0] = third;
  out[1] = second;
  out[2] = first;
}

uint32_t bw::Colour_FromBytes(const uint8_t bytes[3]) {
  return static_cast<uint32_t>(bytes[0]) << 16 | static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
}
