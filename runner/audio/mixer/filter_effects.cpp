// The second-order filters and the equaliser (filter_effects.h). Process runs on the mixing thread,
// in place, once per block of a bus that holds the effect; SetParam comes from the main thread;
// OnDeviceChanged runs under the mixer's lock. The equaliser holds its bands weakly: a band freed
// elsewhere simply stops being run.

#include "runner/audio/mixer/filter_effects.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

Biquad2Effect::Biquad2Effect(int kind, const double* p, const AudioDeviceFormat& format)
    : kind_(kind), sample_rate_(format.sample_rate) {
  SetBypass(p[0]);
  SetFrequency(p[1]);
  q_ = std::isnan(p[2]) ? 1 : std::clamp(p[2], 1.0, 100.0);
  const bool has_gain = kind == kPeakEQEffect || kind == kHiShelfEffect || kind == kLoShelfEffect;
  gain_ = has_gain ? (std::isnan(p[3]) ? 1e-06 : std::clamp(p[3], 1e-06, DBL_MAX)) : 1.0;
  Compute();
}

void Biquad2Effect::SetFrequency(double f) {
  if (std::isnan(f)) f = 10;
  f = std::min(f, 0.45 * sample_rate_);
  frequency_ = std::max(f, 10.0);
}

// The audio-cookbook second-order coefficients, normalised by a0. w0 uses 2 pi rounded to float
// precision (6.2831854820251465). The gain parameter is linear amplitude, so the cookbook's A
// (10^(dB/40)) is its square root. A coefficient change takes effect at the next frame, with no
// ramp.
void Biquad2Effect::Compute() {
  if (sample_rate_ <= 0) {
    // No device yet: pass the signal through until a device change brings the real rate.
    b0_ = 1;
    b1_ = b2_ = a1_ = a2_ = 0;
    return;
  }
  const double w0 = 6.2831854820251465 * frequency_ / sample_rate_;
  const double cs = std::cos(w0), sn = std::sin(w0), alpha = sn / (2 * q_);
  const double A = std::sqrt(gain_), sa = 2 * std::sqrt(A) * alpha;
  double b0, b1, b2, a0, a1, a2;
  switch (kind_) {
    case kHPF2Effect:
      b0 = (1 + cs) / 2; b1 = -(1 + cs); b2 = (1 + cs) / 2;
      a0 = 1 + alpha; a1 = -2 * cs; a2 = 1 - alpha;
      break;
    case kLPF2Effect:
      b0 = (1 - cs) / 2; b1 = 1 - cs; b2 = (1 - cs) / 2;
      a0 = 1 + alpha; a1 = -2 * cs; a2 = 1 - alpha;
      break;
    case kPeakEQEffect:
      b0 = 1 + alpha * A; b1 = -2 * cs; b2 = 1 - alpha * A;
      a0 = 1 + alpha / A; a1 = -2 * cs; a2 = 1 - alpha / A;
      break;
    case kLoShelfEffect:
      b0 = A * ((A + 1) - (A - 1) * cs + sa); b1 = 2 * A * ((A - 1) - (A + 1) * cs);
      b2 = A * ((A + 1) - (A - 1) * cs - sa);
      a0 = (A + 1) + (A - 1) * cs + sa; a1 = -2 * ((A - 1) + (A + 1) * cs);
      a2 = (A + 1) + (A - 1) * cs - sa;
      break;
    default:  // high shelf
      b0 = A * ((A + 1) + (A - 1) * cs + sa); b1 = -2 * A * ((A - 1) + (A + 1) * cs);
      b2 = A * ((A + 1) + (A - 1) * cs - sa);
      a0 = (A + 1) - (A - 1) * cs + sa; a1 = 2 * ((A - 1) - (A + 1) * cs);
      a2 = (A + 1) - (A - 1) * cs - sa;
      break;
  }
  b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0; a1_ = a1 / a0; a2_ = a2 / a0;
}

void Biquad2Effect::OnDeviceChanged(const AudioDeviceFormat& format) {
  sample_rate_ = format.sample_rate;
  Compute();
}

// Direct form I per channel (up to eight). A bypassed filter still runs and keeps its state, so
// turning it back on continues from the signal instead of from silence.
void Biquad2Effect::Process(float* data, int channels, int frames) {
  const int n = std::min(channels, 8);
  for (int f = 0; f < frames; ++f, data += n) {
    for (int k = 0; k < n; ++k) {
      const float x = data[k];
      const float y = static_cast<float>(b0_ * x + b1_ * x1_[k] + b2_ * x2_[k] - a1_ * y1_[k] -
                                         a2_ * y2_[k]);
      x2_[k] = x1_[k];
      x1_[k] = x;
      y2_[k] = y1_[k];
      y1_[k] = y;
      if (!bypass_) data[k] = y;
    }
  }
}

void Biquad2Effect::SetParam(int index, double value) {
  const bool has_gain = kind_ == kPeakEQEffect || kind_ == kHiShelfEffect || kind_ == kLoShelfEffect;
  switch (index) {
    case 0: {
      int count = 0;
      SetBypass(bw::Audio_EffectClampParam(bw::Audio_EffectParamTable(kind_, &count)[0], value));
      return;
    }
    case 1: SetFrequency(value); break;
    case 2: q_ = std::isnan(value) ? 1 : std::clamp(value, 1.0, 100.0); break;
    case 3:
      if (!has_gain) return;
      gain_ = std::isnan(value) ? 1e-06 : std::clamp(value, 1e-06, DBL_MAX);
      break;
    default: return;
  }
  Compute();
}

EQEffect::EQEffect(const double* p) { SetBypass(p[0]); }

void EQEffect::SetParam(int index, double value) {
  if (index == 0) SetBypass(std::isnan(value) ? 0 : std::trunc(std::clamp(value, 0.0, 1.0)));
}

void EQEffect::SetBand(int band, const std::shared_ptr<AudioEffect>& effect) {
  if (static_cast<unsigned>(band) > 7) return;
  bands_[band] = effect;
}

void EQEffect::Process(float* data, int channels, int frames) {
  const int n = std::min(channels, 8);
  dry_.Resize(n, frames);
  if (dry_.Data()) std::memcpy(dry_.Data(), data, sizeof(float) * size_t(n) * size_t(frames));
  for (auto& band : bands_)
    if (std::shared_ptr<AudioEffect> e = band.lock()) e->Process(data, n, frames);
  if (bypass_ && dry_.Data())
    std::memcpy(data, dry_.Data(), sizeof(float) * size_t(n) * size_t(frames));
}
