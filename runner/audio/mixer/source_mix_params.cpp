// A source's per-block mix parameters (source_mix_params.h): distance attenuation by the
// distance model, the cone, panning from the direction to the listener, and Doppler. Runs on
// the mixing thread under the context lock, once or twice per playing source per block, so it
// stays arithmetic only.

#include "runner/audio/mixer/source_mix_params.h"

#include <algorithm>
#include <cmath>

#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/audio_device.h"

float bw::Audio_Normalize3(float* v) {
  const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
  if (len != 0) {
    const float inv = static_cast<float>(1.0 / len);
    v[0] *= inv;
    v[1] *= inv;
    v[2] *= inv;
  }
  return static_cast<float>(len);
}

// The panning table's row for a direction given as forward and right components: 512 rows
// around the listener, 0 straight ahead, 128 right, 256 behind, 384 left. The angle is taken by
// the ratio |right| / (|forward| + |right|), which needs no arctangent and is exact at the four
// axes; between them the rows are not evenly spaced in angle, and SetupSpeakers gives each row
// the true angle of its ratio, so the pan stays exact.
int bw::Audio_PanTablePosition(float a, float b) {
  const float q = std::fabs(a) + std::fabs(b);
  const int e = q > 0 ? static_cast<int>(std::fabs(b) * 128.0f / q + 0.5f) : 0;
  int pos = a >= 0 ? e : 256 - e;
  if (b < 0) pos = 512 - pos;
  return pos & 511;
}

namespace bw {
namespace source_mix_params {
float Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The gain for a distance by the distance model: r the reference distance (full gain), m the
// maximum, f the rolloff factor. The clamped models hold the distance to [r, m]; the faded ones
// also fade the gain to 0 at m, so a sound falls silent at its maximum instead of staying at its
// last level. A model that cannot be computed (a zero reference, m < r) gives full gain.
float DistanceGain(int model, float dist, float r, float m, float f) {
  const float dc = std::min(m, std::max(r, dist));
  auto inverse = [&](float d) {
    const float den = (d - r) * f + r;
    return (r > 0 && den > 0) ? r / den : 1.0f;
  };
  auto linear = [&](float d) { return m != r ? 1 - (std::min(d, m) - r) * f / (m - r) : 1.0f; };
  auto exponent = [&](float d) {
    return (d > 0 && r > 0) ? static_cast<float>(std::pow(d / r, -f)) : 1.0f;
  };
  auto fade = [&] { return static_cast<float>(std::pow((m - dc) / (m - r), dc / m)); };
  switch (model) {
    case AL_INVERSE_DISTANCE: return inverse(dist);
    case AL_INVERSE_DISTANCE_CLAMPED: return m < r ? 1.0f : inverse(dc);
    case AL_LINEAR_DISTANCE: return linear(dist);
    case AL_LINEAR_DISTANCE_CLAMPED: return m < r ? 1.0f : linear(dc);
    case AL_EXPONENT_DISTANCE: return exponent(dist);
    case AL_EXPONENT_DISTANCE_CLAMPED: return m < r ? 1.0f : exponent(dc);
    case AL_INVERSE_DISTANCE_FADED: {
      const float den = (dc - r) * f + r;
      if (!(r < m && r > 0 && den > 0)) return 1.0f;
      return fade() * (r / den);
    }
    case AL_EXPONENT_DISTANCE_FADED:
      if (!(r < m && r > 0)) return 1.0f;
      return fade() * static_cast<float>(std::pow(dc / r, -f));
    default: return 1.0f;
  }
}
}  // namespace source_mix_params
}  // namespace bw

// Positions are turned into the listener's frame (right, up, back) unless the source is
// relative to it already; the gain is distance x cone x the given gain, at least min_gain, times
// the listener's gain. Doppler's pitch factor keeps both speeds below the speed of sound.
void ALsource::CalcMixParams(const ALCcontext& c, const ALCdevice_struct& output, float g_in,
                             SourceMixParams* out, bool pan) const {
  using namespace bw::source_mix_params;
  const float DF = doppler_factor * c.doppler_factor;
  float p[3], vs[3], d[3], vl[3] = {0, 0, 0};
  if (source_relative) {
    for (int i = 0; i < 3; ++i) {
      p[i] = position[i];
      vs[i] = velocity[i];
      d[i] = direction[i];
    }
  } else {
    float at[3] = {c.listener_at[0], c.listener_at[1], c.listener_at[2]};
    float up[3] = {c.listener_up[0], c.listener_up[1], c.listener_up[2]};
    bw::Audio_Normalize3(at);
    bw::Audio_Normalize3(up);
    float right[3] = {at[1] * up[2] - up[1] * at[2], up[0] * at[2] - at[0] * up[2],
                      at[0] * up[1] - up[0] * at[1]};
    bw::Audio_Normalize3(right);
    const float back[3] = {-at[0], -at[1], -at[2]};
    auto turn = [&](const float* v, float* o) {
      o[0] = Dot(v, right);
      o[1] = Dot(v, up);
      o[2] = Dot(v, back);
    };
    const float rel[3] = {position[0] - c.listener_position[0],
                          position[1] - c.listener_position[1],
                          position[2] - c.listener_position[2]};
    turn(rel, p);
    turn(velocity, vs);
    turn(direction, d);
    turn(c.listener_velocity, vl);
  }
  float to_listener[3] = {-p[0], -p[1], -p[2]};
  bw::Audio_Normalize3(to_listener);
  bw::Audio_Normalize3(d);
  const float dist = std::sqrt(Dot(p, p));
  const float r = reference_distance, m = max_distance;
  const float G = DistanceGain(distance_model, dist, r, m, rolloff_factor);

  float cosine = std::clamp(Dot(to_listener, d), -1.0f, 1.0f);
  const float angle = std::acos(cosine) * 180.0f / 3.1415927f;
  float K;
  if (angle > cone_outer_angle) K = cone_outer_gain;
  else if (angle < cone_inner_angle) K = 1.0f;
  else
    K = 1 + (angle - cone_inner_angle) / (cone_outer_angle - cone_inner_angle) *
                (cone_outer_gain - 1);
  if (!std::isfinite(K)) K = 1.0f;  // inner == outer == angle

  const float g = std::max(min_gain, G * g_in * K) * c.listener_gain;
  const int n = std::min(output.channel_count, 9);
  for (float& x : out->channel_gains) x = 0;
  if (non_spatial) {
    out->pitch_factor = 1.0f;
    for (int i = 0; i < n; ++i) out->channel_gains[i] = g;
    return;
  }
  if (DF == 0) {
    out->pitch_factor = 1.0f;
  } else {
    const float SS = c.speed_of_sound * c.doppler_velocity;
    const float lim = SS / DF;
    float s = Dot(to_listener, vs), l = Dot(to_listener, vl);
    auto clampv = [lim](float v) { return v >= lim ? lim - 1 : v <= -lim ? 1 - lim : v; };
    s = clampv(s);
    l = clampv(l);
    out->pitch_factor = (SS - l * DF) / (SS - s * DF);
  }
  const float dn = std::max(r, dist);
  float x = p[0], z = p[2];
  if (dn > 0) {
    x = p[0] / dn;
    z = p[2] / dn;
  }
  const int pos = bw::Audio_PanTablePosition(-z, x);
  const float spread = std::sqrt(x * x + z * z);
  const float even = (1 - spread) / std::sqrt(float(n > 0 ? n : 1));
  for (int i = 0; i < n; ++i) {
    const int k = output.channel_order[i];
    if (k == kLowFrequency || !pan) out->channel_gains[i] = g;
    else out->channel_gains[i] = (spread * output.panning[pos][k] + even) * g;
  }
}
