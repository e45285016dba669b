// The delay (delay_effect.h). Process runs on the mixing thread, in place, once per block of a bus
// that holds the effect; SetParam comes from the main thread; OnDeviceChanged runs under the
// mixer's lock. The line is sized for the longest delay (5 s) when the effect is made or the device
// changes, so a change of time never reallocates.

#include "runner/audio/mixer/delay_effect.h"

#include <algorithm>
#include <cmath>

#include "runner/audio/mixer/vxal_hooks.h"

DelayLine::~DelayLine() {
  if (positions) bw::Audio_Hooks().allocator.release(positions);
}

void DelayLine::Resize(int channels, int frames) {
  const int need = std::max(channels, 1);
  if (position_count_ < need) {
    if (positions) bw::Audio_Hooks().allocator.release(positions);
    positions = static_cast<int*>(bw::Audio_Hooks().allocator.allocate(sizeof(int) * need));
    position_count_ = positions ? need : 0;
  }
  AudioBuffer::Resize(channels, frames);
}

DelayEffect::DelayEffect(const double* p, const AudioDeviceFormat& format) {
  SetBypass(p[0]);
  time_.Reset(static_cast<float>(p[1]));
  feedback_.Reset(static_cast<float>(p[2]));
  mix_.Reset(static_cast<float>(p[3]));
  OnDeviceChanged(format);
}

void DelayEffect::OnDeviceChanged(const AudioDeviceFormat& format) {
  line_.Resize(format.channels, 5 * format.sample_rate + 1);
  sample_rate_ = format.sample_rate;
}

void DelayEffect::Process(float* data, int channels, int frames) {
  const int length = line_.Frames();
  if (!line_.positions || length <= 0) return;
  for (int f = 0; f < frames; ++f) {
    const float t = time_.Next(), fb = feedback_.Next(), m = mix_.Next();
    const float wet = bypass_ ? 0.0f : m;
    float* frame = data + size_t(f) * channels;
    for (int k = 0; k < channels; ++k) {
      const double d = double(sample_rate_) * t;
      const double whole = std::floor(d);
      int& position = line_.positions[std::min(k, line_.Channels() - 1)];
      const int P = position;
      int r0 = P - static_cast<int>(whole);
      while (r0 < 0) r0 += length;
      int r1 = r0 - 1;
      while (r1 < 0) r1 += length;
      const double a = line_.Get(k, r0), b = line_.Get(k, r1);
      if (k < line_.Channels()) position = (P + 1) % length;
      const float delayed = static_cast<float>(a + (b - a) * (d - whole));
      const float x = frame[k];
      line_.Set(k, (P + 1) % length, delayed * fb + x);
      frame[k] = static_cast<float>(x * (1.0f - wet)) + delayed * wet;
    }
  }
}

void DelayEffect::SetParam(int index, double value) {
  int count = 0;
  const bw::EffectParamInfo* table = bw::Audio_EffectParamTable(kDelayEffect, &count);
  if (index < 0 || index >= count) return;
  const double v = bw::Audio_EffectClampParam(table[index], value);
  switch (index) {
    case 0: SetBypass(v); break;
    case 1: time_.Set(static_cast<float>(v)); break;
    case 2: feedback_.Set(static_cast<float>(v)); break;
    case 3: mix_.Set(static_cast<float>(v)); break;
  }
}
