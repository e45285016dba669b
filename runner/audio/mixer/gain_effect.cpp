// The gain effect and bus gain stage (gain_effect.h). Process runs on the mixing thread, in place,
// once per block of a bus that holds the effect; SetParam comes from the main thread;
// OnDeviceChanged runs under the mixer's lock.

#include "runner/audio/mixer/gain_effect.h"

GainEffect::GainEffect() { gain_.target = gain_.current = 1.0; }

GainEffect::GainEffect(const double* p) {
  SetBypass(p[0]);
  gain_.target = gain_.current = p[1];
}

void GainEffect::Process(float* data, int channels, int frames) {
  for (int f = 0; f < frames; ++f) {
    const double g = gain_.Next();
    if (bypass_) continue;
    float* frame = data + f * channels;
    for (int c = 0; c < channels; ++c) frame[c] = static_cast<float>(frame[c] * g);
  }
}

void GainEffect::SetParam(int index, double value) {
  int count = 0;
  const bw::EffectParamInfo* table = bw::Audio_EffectParamTable(kGainEffect, &count);
  if (index < 0 || index >= count) return;
  const double v = bw::Audio_EffectClampParam(table[index], value);
  if (index == 0) SetBypass(v);
  else gain_.target = gain_.current = v;
}
