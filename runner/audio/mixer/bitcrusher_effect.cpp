// The bitcrusher (bitcrusher_effect.h). Process runs on the mixing thread, in place, once per block
// of a bus that holds the effect; SetParam comes from the main thread; OnDeviceChanged runs under
// the mixer's lock.

#include "runner/audio/mixer/bitcrusher_effect.h"

#include <algorithm>
#include <cmath>

BitcrusherEffect::BitcrusherEffect(const double* p) {
  SetBypass(p[0]);
  gain_.target = gain_.current = p[1];
  factor_ = static_cast<int32_t>(p[2]);
  resolution_ = static_cast<int32_t>(p[3]);
  mix_.Reset(static_cast<float>(p[4]));
}

void BitcrusherEffect::Process(float* data, int channels, int frames) {
  const int n = std::min(channels, 8);
  for (int f = 0; f < frames; ++f, data += n) {
    const double g = gain_.Next();
    const float m = mix_.Next();
    const double scale = std::ldexp(1.0, resolution_ - 1);
    for (int k = 0; k < n; ++k) {
      if (counter_ == 0) held_[k] = std::clamp(data[k] * g, -1.0, 1.0);
      if (bypass_) continue;
      const double q = held_[k] > 0 ? scale - 1 : scale;
      held_[k] = std::round(held_[k] * q) / q;
      data[k] = static_cast<float>(static_cast<float>((1 - m) * data[k]) + m * held_[k]);
    }
    counter_ = (counter_ + 1) % std::max(factor_, 1);
  }
}

void BitcrusherEffect::SetParam(int index, double value) {
  int count = 0;
  const bw::EffectParamInfo* table = bw::Audio_EffectParamTable(kBitcrusherEffect, &count);
  if (index < 0 || index >= count) return;
  const double v = bw::Audio_EffectClampParam(table[index], value);
  switch (index) {
    case 0: SetBypass(v); break;
    case 1: gain_.target = v; break;
    case 2: factor_ = static_cast<int32_t>(v); break;
    case 3: resolution_ = static_cast<int32_t>(v); break;
    case 4: mix_.Set(static_cast<float>(v)); break;
  }
}
