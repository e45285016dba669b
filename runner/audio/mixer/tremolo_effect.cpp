// The tremolo (tremolo_effect.h). Process runs on the mixing thread, in place, once per block of a
// bus that holds the effect; SetParam comes from the main thread; OnDeviceChanged runs under the
// mixer's lock.

#include "runner/audio/mixer/tremolo_effect.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "runner/audio/mixer/vxal_hooks.h"

namespace bw {
namespace tremolo_effect {
// Shared by all oscillators; Next reads them without the mutex, which guards only the building.
double* g_tables[5] = {};
std::mutex g_tables_mutex;

// Maps a cycle position in [0, 1) to a level from 0 to 1. The quarter-cycle shift starts the sine
// at its lowest point, so x = 0 gives 0 and x = 0.5 gives 1.
double ShapeAt(int shape, double x) {
  switch (shape) {
    case 0: return 1 - x;
    case 1: return x;
    case 2: return (std::sin(2 * 3.14159265358979323846 * x - 3.14159265358979323846 / 2) + 1) / 2;
    case 3: return x < 0.5 ? 0.0 : 1.0;
    default: return x < 0.5 ? 2 * x : 2 - 2 * x;
  }
}

// Builds the tables still missing; a failed allocation is retried by the next oscillator.
void BuildTables() {
  std::lock_guard<std::mutex> lock(g_tables_mutex);
  for (int s = 0; s < 5; ++s) {
    if (g_tables[s]) continue;
    auto* t = static_cast<double*>(bw::Audio_Hooks().allocator.allocate(sizeof(double) * 512));
    if (!t) continue;
    for (int j = 0; j < 512; ++j) t[j] = ShapeAt(s, j / 512.0);
    g_tables[s] = t;
  }
}
}  // namespace tremolo_effect
}  // namespace bw

Lfo::Lfo() { bw::tremolo_effect::BuildTables(); }

void Lfo::SetSampleRate(int rate) {
  sample_rate_ = rate;
  step_ = rate > 0 ? frequency_ / rate : 0;
}

void Lfo::SetFrequency(double f) {
  frequency_ = std::clamp(f, 0.0, 20.0);
  step_ = sample_rate_ > 0 ? frequency_ / sample_rate_ : 0;
}

void Lfo::SetShape(int s) { shape_ = std::clamp(s, 0, 4); }

// Moves the phase by the change in offset alone, so setting the same offset twice shifts nothing.
// Going from 0.25 to 0.5 at phase 0.9 gives 1.15, wrapped to 0.15.
void Lfo::SetOffset(double o) {
  phase_ = phase_ + o - offset_;
  offset_ = o;
  while (phase_ >= 1) phase_ -= 1;
  while (phase_ < 0) phase_ += 1;
}

void Lfo::SetPhase(double p, bool add_offset) {
  double v = add_offset ? p + offset_ : p;
  v -= std::floor(v);
  phase_ = v < 0 ? v + 1 : v;
}

double Lfo::Next() {
  const double* table = bw::tremolo_effect::g_tables[shape_];
  if (!table) return 1.0;
  const double pos = phase_ * 512;
  const int i = static_cast<int>(pos);
  const double f = pos - i;
  const double lo = table[i >= 512 ? i - 512 : i];
  // The last entry blends towards entry 0, closing the cycle: phase 0.999 gives pos 511.488, so
  // the result lies 0.488 of the way from entry 511 to entry 0.
  const double hi = table[i + 1 >= 512 ? i + 1 - 512 : i + 1];
  phase_ += step_;
  while (phase_ >= 1) phase_ -= 1;
  return lo + (hi - lo) * f;
}

TremoloEffect::TremoloEffect(const double* p, const AudioDeviceFormat& format) {
  for (Lfo& l : lfos_) l.SetSampleRate(format.sample_rate);
  SetBypass(p[0]);
  for (Lfo& l : lfos_) l.SetFrequency(p[1]);
  for (int k = 1; k < 8; k += 2) lfos_[k].SetOffset(p[3]);
  for (Lfo& l : lfos_) l.SetShape(static_cast<int>(p[4]));
  // Oscillator 0 has no offset, so it goes first and keeps its phase; the odd ones land at that
  // phase plus p[3].
  for (Lfo& l : lfos_) l.SetPhase(lfos_[0].Phase(), true);
  intensity_.target = intensity_.current = p[2];
}

void TremoloEffect::OnDeviceChanged(const AudioDeviceFormat& format) {
  for (Lfo& l : lfos_) l.SetSampleRate(format.sample_rate);
  // Process advances only the oscillators of the channels it mixes, so the others may lag; all are
  // realigned to channel 0 here.
  const double base = lfos_[0].Phase();
  for (Lfo& l : lfos_) l.SetPhase(base, true);
}

void TremoloEffect::Process(float* data, int channels, int frames) {
  const int n = std::min(channels, 8);
  for (int f = 0; f < frames; ++f, data += n) {
    const double i = intensity_.Next();
    for (int k = 0; k < n; ++k) {
      const double l = lfos_[k].Next();
      // Checked after Next so that the oscillators keep turning while bypassed and the tremolo
      // resumes in step.
      if (bypass_) continue;
      // The gain is 1 - i * (1 - l): intensity 0.5 and level 0.2 give 0.6.
      data[k] = static_cast<float>(static_cast<float>((1 - i) * data[k]) + data[k] * l * i);
    }
  }
}

void TremoloEffect::SetParam(int index, double value) {
  int count = 0;
  const bw::EffectParamInfo* table = bw::Audio_EffectParamTable(kTremoloEffect, &count);
  if (index < 0 || index >= count) return;
  const double v = bw::Audio_EffectClampParam(table[index], value);
  switch (index) {
    case 0: SetBypass(v); break;
    case 1: for (Lfo& l : lfos_) l.SetFrequency(v); break;
    // Only the target changes; current is left to the smoothing in Process.
    case 2: intensity_.target = v; break;
    case 3: for (int k = 1; k < 8; k += 2) lfos_[k].SetOffset(v); break;
    case 4: for (Lfo& l : lfos_) l.SetShape(static_cast<int>(v)); break;
  }
}
