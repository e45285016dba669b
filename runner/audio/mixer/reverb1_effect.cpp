// The reverb (reverb1_effect.h). Process runs on the mixing thread, in place, once per block of a
// bus that holds the effect; SetParam comes from the main thread; OnDeviceChanged runs under the
// mixer's lock. The lines are allocated per channel when the channel count grows, never in Process.

#include "runner/audio/mixer/reverb1_effect.h"

#include <algorithm>
#include <cstring>

#include "runner/audio/mixer/vxal_hooks.h"

namespace bw {
namespace reverb1_effect {
// Line lengths in samples, 25 to 37 ms at 44.1 kHz, with no simple ratios between them, so the
// combs' echoes do not line up into a ringing tone; the odd channels' lines are 23 samples
// longer, which decorrelates left from right. Changing them changes every reverb's sound.
const int32_t kCombEven[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int32_t kCombOdd[8] = {1139, 1211, 1300, 1379, 1445, 1514, 1580, 1640};
const int32_t kAllPassEven[4] = {556, 441, 341, 225};
const int32_t kAllPassOdd[4] = {579, 464, 364, 248};

// Zero and denormal values become 0, so silent tails do not slow the mixer down.
inline float Flush(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return (bits & 0x7F800000u) == 0 ? 0.0f : v;
}
float* Line(int32_t size) {
  return static_cast<float*>(bw::Audio_Hooks().allocator.allocate(sizeof(float) * size_t(size)));
}
}  // namespace reverb1_effect
}  // namespace bw

using namespace bw::reverb1_effect;

Reverb1Effect::Reverb1Effect(const double* p, const AudioDeviceFormat& format) {
  mix_.Reset(static_cast<float>(p[3]));
  SetBypass(p[0]);
  SetSize(p[1]);
  SetDamp(p[2]);
  OnDeviceChanged(format);
}

Reverb1Effect::~Reverb1Effect() { OnDeviceChanged({0, 0}); }

void Reverb1Effect::OnDeviceChanged(const AudioDeviceFormat& format) {
  const int n = std::clamp(format.channels, 0, 8);
  const int old = channel_count_;
  const float d1 = std::clamp(damp_, 0.0f, 1.0f);
  for (int k = old; k < n; ++k) {
    const bool odd = k & 1;
    for (int c = 0; c < 8; ++c) {
      Comb& comb = combs_[k][c];
      comb = Comb();
      comb.size = odd ? kCombOdd[c] : kCombEven[c];
      comb.buffer = Line(comb.size);
      comb.feedback = std::clamp(comb_feedback_, 0.0f, 1.0f);
      comb.damp1 = d1;
      comb.damp2 = 1 - d1;
    }
    for (int a = 0; a < 4; ++a) {
      AllPass& ap = allpasses_[k][a];
      ap = AllPass();
      ap.size = odd ? kAllPassOdd[a] : kAllPassEven[a];
      ap.buffer = Line(ap.size);
      ap.feedback = 0.5f;
    }
  }
  for (int k = n; k < old; ++k) {
    for (Comb& comb : combs_[k]) {
      bw::Audio_Hooks().allocator.release(comb.buffer);
      comb = Comb();
    }
    for (AllPass& ap : allpasses_[k]) {
      bw::Audio_Hooks().allocator.release(ap.buffer);
      ap = AllPass();
    }
  }
  channel_count_ = n;
}

void Reverb1Effect::SetSize(double s) {
  comb_feedback_ = static_cast<float>(s) * 0.28f + 0.7f;
  const float fb = std::clamp(comb_feedback_, 0.0f, 1.0f);
  for (int k = 0; k < channel_count_; ++k)
    for (Comb& c : combs_[k]) c.feedback = fb;
}

void Reverb1Effect::SetDamp(double d) {
  damp_ = static_cast<float>(d) * 0.4f;
  const float d1 = std::clamp(damp_, 0.0f, 1.0f);
  for (int k = 0; k < channel_count_; ++k)
    for (Comb& c : combs_[k]) {
      c.damp1 = d1;
      c.damp2 = 1 - d1;
    }
}

void Reverb1Effect::Process(float* data, int, int frames) {
  const int n = channel_count_;
  for (int f = 0; f < frames; ++f, data += n) {
    const float m = mix_.Next();
    const float wet = bypass_ ? 0.0f : m;
    for (int k = 0; k < n; ++k) {
      const float x = data[k];
      const float in = x * 0.015f;
      float sum = 0;
      for (Comb& c : combs_[k]) {
        if (!c.buffer) continue;
        const float out = Flush(c.buffer[c.index]);
        c.store = Flush(out * c.damp2 + c.store * c.damp1);
        c.buffer[c.index] = c.store * c.feedback + in;
        if (++c.index >= c.size) c.index = 0;
        sum += out;
      }
      float signal = sum;
      for (AllPass& a : allpasses_[k]) {
        if (!a.buffer) continue;
        const float r = Flush(a.buffer[a.index]);
        a.buffer[a.index] = signal + r * a.feedback;
        signal = r - signal;
        if (++a.index >= a.size) a.index = 0;
      }
      data[k] = (1 - wet) * x + wet * signal;
    }
  }
}

void Reverb1Effect::SetParam(int index, double value) {
  int count = 0;
  const bw::EffectParamInfo* table = bw::Audio_EffectParamTable(kReverb1Effect, &count);
  if (index < 0 || index >= count) return;
  const double v = bw::Audio_EffectClampParam(table[index], value);
  switch (index) {
    case 0: SetBypass(v); break;
    case 1: SetSize(v); break;
    case 2: SetDamp(v); break;
    case 3: mix_.Set(static_cast<float>(v)); break;
  }
}
