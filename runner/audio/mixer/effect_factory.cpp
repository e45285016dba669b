/*
 * Turns a kind number and raw parameters into a shared effect. The kind's table decides how many
 * parameters are read and clamps each one, so constructors receive values already in range.
 * Constructors that depend on the sample rate or channel count also take the device format.
 */
#include "runner/audio/mixer/effect_factory.h"

#include "runner/audio/mixer/bitcrusher_effect.h"
#include "runner/audio/mixer/compressor_effect.h"
#include "runner/audio/mixer/delay_effect.h"
#include "runner/audio/mixer/filter_effects.h"
#include "runner/audio/mixer/gain_effect.h"
#include "runner/audio/mixer/reverb1_effect.h"
#include "runner/audio/mixer/tremolo_effect.h"

std::shared_ptr<AudioEffect> bw::AudioEffect_Create(int kind, const double* parameters,
                                                    const AudioDeviceFormat& format) {
  int count = 0;
  const bw::EffectParamInfo* table = bw::Audio_EffectParamTable(kind, &count);
  if (!table) return nullptr;
  // No table may have more than eight entries unless this array grows with it. The array ends with
  // this call, so constructors must copy what they keep.
  double p[8];
  // A null parameter array selects the table's defaults, which pass through the same clamp.
  for (int i = 0; i < count; ++i)
    p[i] = bw::Audio_EffectClampParam(table[i], parameters ? parameters[i] : table[i].default_value);
  std::shared_ptr<AudioEffect> effect;
  switch (kind) {
    case kGainEffect: effect = std::make_shared<GainEffect>(p); break;
    case kDelayEffect: effect = std::make_shared<DelayEffect>(p, format); break;
    case kBitcrusherEffect: effect = std::make_shared<BitcrusherEffect>(p); break;
    case kCompressorEffect: effect = std::make_shared<CompressorEffect>(p, format); break;
    case kTremoloEffect: effect = std::make_shared<TremoloEffect>(p, format); break;
    case kHPF2Effect: effect = std::make_shared<HPF2Effect>(p, format); break;
    case kLPF2Effect: effect = std::make_shared<LPF2Effect>(p, format); break;
    case kPeakEQEffect: effect = std::make_shared<PeakEQEffect>(p, format); break;
    case kHiShelfEffect: effect = std::make_shared<HiShelfEffect>(p, format); break;
    case kLoShelfEffect: effect = std::make_shared<LoShelfEffect>(p, format); break;
    // The equaliser starts with no bands; they are attached later through SetBand.
    case kEQEffect: effect = std::make_shared<EQEffect>(p); break;
    case kReverb1Effect: effect = std::make_shared<Reverb1Effect>(p, format); break;
    default: return nullptr;
  }
  return effect;
}
