// The compressor (compressor_effect.h). Process runs on the mixing thread, in place, once per block
// of a bus that holds the effect; SetParam comes from the main thread; OnDeviceChanged runs under
// the mixer's lock. Levels are followed in dB; attack and release are one-pole smoothers,
// coefficient exp(-1 / (rate * seconds)), so the time is what the envelope takes to cover 63% of a
// step.

#include "runner/audio/mixer/compressor_effect.h"

#include <algorithm>
#include <cmath>

EnvelopeFollower::EnvelopeFollower(int sample_rate, double attack, double release)
    : attack_rate_(sample_rate), release_rate_(sample_rate) {
  SetAttack(attack);
  SetRelease(release);
}

void EnvelopeFollower::SetAttack(double t) {
  if (t == attack_time_) return;
  attack_time_ = t;
  attack_coef_ = std::exp(-1.0 / (attack_rate_ * t));
}

void EnvelopeFollower::SetRelease(double t) {
  if (t == release_time_) return;
  release_time_ = t;
  release_coef_ = std::exp(-1.0 / (release_rate_ * t));
}

CompressorEffect::CompressorEffect(const double* p, const AudioDeviceFormat& format)
    : threshold_(p[2]), ratio_(p[3]), attack_(p[4]), release_(p[5]),
      follower_(format.sample_rate, 0.05, 0.25) {
  SetBypass(p[0]);
  input_gain_.target = input_gain_.current = p[1];
  output_gain_.target = output_gain_.current = p[6];
}

// Per frame: the loudest channel (after the input gain) against the threshold, in dB; the
// envelope follows the overshoot, and a hard knee turns an overshoot of d dB into a reduction
// of d - d / ratio dB, the same for every channel so the image does not shift. The parameters
// the main thread sets are atomics, read once a frame. Bypassed, the envelope still follows and
// the block passes unchanged.
void CompressorEffect::Process(float* data, int channels, int frames) {
  const int n = std::min(channels, 8);
  double s[8];
  for (int f = 0; f < frames; ++f, data += n) {
    const double gi = input_gain_.Next();
    double peak = 0;
    for (int k = 0; k < n; ++k) {
      s[k] = data[k] * gi;
      peak = std::max(peak, std::fabs(s[k]));
    }
    const double over = 20 * std::log10(peak) - 20 * std::log10(threshold_.load());
    const double x = over > 0 ? over : 0;
    follower_.SetAttack(attack_.load());
    follower_.SetRelease(release_.load());
    envelope_ = follower_.Next(x, envelope_);
    if (bypass_) continue;
    const double reduction = std::pow(10.0, (envelope_ / ratio_.load() - envelope_) / 20);
    const double go = output_gain_.Next();
    for (int k = 0; k < n; ++k) data[k] = static_cast<float>(reduction * s[k] * go);
  }
}

void CompressorEffect::SetParam(int index, double value) {
  int count = 0;
  const bw::EffectParamInfo* table = bw::Audio_EffectParamTable(kCompressorEffect, &count);
  if (index < 0 || index >= count) return;
  const double v = bw::Audio_EffectClampParam(table[index], value);
  switch (index) {
    case 0: SetBypass(v); break;
    case 1: input_gain_.target = v; break;
    case 2: threshold_ = v; break;
    case 3: ratio_ = v; break;
    case 4: attack_ = v; break;
    case 5: release_ = v; break;
    case 6: output_gain_.target = v; break;
  }
}
