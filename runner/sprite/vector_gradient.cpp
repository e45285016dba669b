// Gradient colours: the stops around a ratio blended per byte in integer arithmetic, each
// product shifted on its own, so a 0..255 ramp between 0 and 255 gives 127 at its middle.

#include "runner/sprite/vector_sprite.h"

uint32_t bw::VectorGradient_ColourAt(const VectorGradientFill* gradient, int32_t ratio) {
  if (gradient == nullptr || gradient->stops.empty()) return 0;
  const std::vector<VectorGradientStop>& s = gradient->stops;
  ratio = ratio < 0 ? 0 : (ratio > 255 ? 255 : ratio);
  if (ratio < s[0].ratio) return s[0].colour;
  size_t i = 1;
  while (i < s.size() && s[i].ratio < ratio) ++i;
  if (i >= s.size()) return s.back().colour;
  const int32_t span = s[i].ratio - s[i - 1].ratio;
  int32_t t = span == 0 ? 0 : (ratio - s[i - 1].ratio) * 256 / span;
  t = t < 0 ? 0 : (t > 256 ? 256 : t);  // only stops out of order reach past the ends
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t a = (s[i - 1].colour >> shift) & 0xffu;
    const uint32_t b = (s[i].colour >> shift) & 0xffu;
    const uint32_t v = ((a * (256u - t)) >> 8) + ((b * static_cast<uint32_t>(t)) >> 8);
    out |= (v & 0xffu) << shift;
  }
  return out;
}
