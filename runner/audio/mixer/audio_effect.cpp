// The effect base, the kinds' parameter tables and the factory (audio_effect.h). Effect ids come
// from one process-wide counter, so an id never names two effects in one run.

#include "runner/audio/mixer/audio_effect.h"

#include <atomic>
#include <cfloat>
#include <cmath>

namespace bw {
namespace audio_effect {
std::atomic<int32_t> g_next_id{0};

// Every kind's parameters: name, range, default, integer. Units: time, attack and release in
// seconds; cutoff, freq and rate in Hz (21,600 is 0.45 of 48 kHz, the filters' ceiling); gains,
// threshold and mix linear; factor in frames; resolution in bits; shape a wavetable index. The
// scripts' effect structs hold the same rows (engine/audio_bus_struct.cpp): a row changed here
// must change there too.
constexpr EffectParamInfo kBypass = {"bypass", 0, 1, 0, true};
const EffectParamInfo kBitcrusher[] = {kBypass, {"gain", 0, DBL_MAX, 1, false},
                                       {"factor", 1, 100, 20, true},
                                       {"resolution", 2, 16, 8, true}, {"mix", 0, 1, 0.8, false}};
const EffectParamInfo kDelay[] = {kBypass, {"time", 0, 5, 0.2, false},
                                  {"feedback", 0, 1, 0.5, false}, {"mix", 0, 1, 0.35, false}};
const EffectParamInfo kGain[] = {kBypass, {"gain", 0, DBL_MAX, 0.5, false}};
const EffectParamInfo kReverb[] = {kBypass, {"size", 0, 1, 0.7, false},
                                   {"damp", 0, 1, 0.1, false}, {"mix", 0, 1, 0.35, false}};
const EffectParamInfo kHpf[] = {kBypass, {"cutoff", 10, 21600, 1500, false},
                                {"q", 1, 100, 1.5, false}};
const EffectParamInfo kLpf[] = {kBypass, {"cutoff", 10, 21600, 500, false},
                                {"q", 1, 100, 1.5, false}};
const EffectParamInfo kPeak[] = {kBypass, {"freq", 10, 21600, 1500, false}, {"q", 1, 100, 1, false},
                                 {"gain", 1e-06, DBL_MAX, 0.01, false}};
const EffectParamInfo kHiShelf[] = {kBypass, {"freq", 10, 21600, 5000, false},
                                    {"q", 1, 100, 1, false},
                                    {"gain", 1e-06, DBL_MAX, 0.01, false}};
const EffectParamInfo kLoShelf[] = {kBypass, {"freq", 10, 21600, 500, false},
                                    {"q", 1, 100, 1, false},
                                    {"gain", 1e-06, DBL_MAX, 0.01, false}};
const EffectParamInfo kEq[] = {kBypass};
const EffectParamInfo kTremolo[] = {kBypass, {"rate", 0, 20, 5, false},
                                    {"intensity", 0, 1, 1, false}, {"offset", 0, 1, 0, false},
                                    {"shape", 0, 4, 0, true}};
const EffectParamInfo kCompressor[] = {kBypass, {"ingain", 0, DBL_MAX, 1, false},
                                       {"threshold", 0.001, 1, 0.125, false},
                                       {"ratio", 1, DBL_MAX, 4, false},
                                       {"attack", 0.001, 0.1, 0.05, false},
                                       {"release", 0.01, 1, 0.25, false},
                                       {"outgain", 0, DBL_MAX, 1, false}};
}  // namespace audio_effect

const EffectParamInfo* Audio_EffectParamTable(int kind, int* count) {
  using namespace audio_effect;
  auto give = [count](const EffectParamInfo* t, int n) {
    *count = n;
    return t;
  };
  switch (kind) {
    case kBitcrusherEffect: return give(kBitcrusher, 5);
    case kDelayEffect: return give(kDelay, 4);
    case kGainEffect: return give(kGain, 2);
    case kReverb1Effect: return give(kReverb, 4);
    case kTremoloEffect: return give(kTremolo, 5);
    case kCompressorEffect: return give(kCompressor, 7);
    case kHPF2Effect: return give(kHpf, 3);
    case kLPF2Effect: return give(kLpf, 3);
    case kPeakEQEffect: return give(kPeak, 4);
    case kHiShelfEffect: return give(kHiShelf, 4);
    case kLoShelfEffect: return give(kLoShelf, 4);
    case kEQEffect: return give(kEq, 1);
    default: *count = 0; return nullptr;
  }
}

double Audio_EffectClampParam(const EffectParamInfo& info, double value) {
  double v = std::isnan(value) ? info.minimum : value;
  if (v < info.minimum) v = info.minimum;
  if (v > info.maximum) v = info.maximum;
  return info.integer ? std::trunc(v) : v;
}
}  // namespace bw

AudioEffect::AudioEffect() : id_(bw::audio_effect::g_next_id.fetch_add(1)) {}

void AudioEffect::SetBypass(double value) {
  if (std::isnan(value)) {
    bypass_ = false;
    return;
  }
  const double v = value < 0 ? 0 : value > 1 ? 1 : value;
  bypass_ = v != 0;
}
