#pragma once
// When the runtime's open-addressing tables grow: a member table, a pointer map and an id map each
// double once their entries pass this share of the capacity, so that they grow at the same fill.

#include <cstdint>

namespace bw {
// Integer part of capacity * 0.6 computed in single precision.
inline int32_t Value_HashGrowThreshold(int32_t capacity) {
  return static_cast<int32_t>(static_cast<float>(capacity) * 0.6f);
}
}  // namespace bw
