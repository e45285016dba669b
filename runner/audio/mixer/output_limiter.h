#pragma once
// The limiter on the mixed sum, on its way to the device: a sample up to the knee (-1 dBFS, the
// loudest a lone generated sound reaches) passes as it is; above it the sample bends smoothly
// towards a ceiling below full scale that it never passes, so that sounds playing together are
// squeezed rather than cut flat, and no sample the device receives sits at full scale. The curve
// meets the straight line with the same slope at the knee, so a sum crossing it is not heard to
// turn.
#include <cmath>

namespace bw {

constexpr float kLimiterKnee = 0.8912509f;  // -1 dBFS
constexpr float kLimiterCeiling = 0.98f;    // about -0.18 dBFS

// Above the knee, with t the excess in units of the range left to the ceiling, the sample becomes
// knee + range * t / (1 + t): slope 1 where it leaves the line, rising all the way, the ceiling
// reached only by values no sum of sounds comes near; one division, where a hyperbolic tangent
// would cost a call per loud sample.
inline float Audio_MixerLimit(float v) {
  const float a = std::fabs(v);
  if (!(a > kLimiterKnee)) return v == v ? v : 0.0f;  // a lost value is silence, not noise
  constexpr float kRange = kLimiterCeiling - kLimiterKnee;
  const float t = (a - kLimiterKnee) * (1.0f / kRange);
  const float bent = a < 1e30f ? kLimiterKnee + kRange * t / (1.0f + t) : kLimiterCeiling * 0.9999f;
  return v < 0 ? -bent : bent;
}

}  // namespace bw
