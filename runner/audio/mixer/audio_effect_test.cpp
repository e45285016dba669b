// Each effect on known input (an impulse, a constant): its output checked by sample, its parameters
// clamped, and the kinds a factory accepts.

#include "runner/audio/mixer/audio_effect.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "runner/audio/mixer/effect_factory.h"
#include "runner/audio/mixer/filter_effects.h"

namespace {

std::vector<float> Effect(int kind, std::vector<double> params, std::vector<float> signal,
                       int channels = 1, AudioDeviceFormat format = {1000, 1}) {
  std::shared_ptr<AudioEffect> e = bw::AudioEffect_Create(kind, params.data(), format);
  EXPECT_NE(e, nullptr);
  if (!e) return {};
  e->Process(signal.data(), channels, static_cast<int>(signal.size()) / channels);
  return signal;
}

TEST(AudioEffectTest, GainScalesEveryChannelAtOnce) {
  const std::vector<float> out = Effect(kGainEffect, {0, 0.5}, {1, -0.5, 0.25, 2}, 2);
  EXPECT_EQ(out, (std::vector<float>{0.5f, -0.25f, 0.125f, 1.0f}));
  EXPECT_EQ(Effect(kGainEffect, {1, 0.5}, {1, 2}), (std::vector<float>{1, 2}));  // bypassed
}

TEST(AudioEffectTest, DelayEchoesAnImpulseWithFeedback) {
  // 8 Hz, 0.25 s (exact in float): the echo comes one frame after the two-frame read distance.
  std::vector<float> impulse(10, 0.0f);
  impulse[0] = 1.0f;
  const std::vector<float> out = Effect(kDelayEffect, {0, 0.25, 0.5, 0.5}, impulse, 1, {8, 1});
  const float expected[] = {0.5f, 0, 0, 0.5f, 0, 0, 0.25f, 0, 0, 0.125f};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  // Bypassed: the input passes and the line still fills.
  const std::vector<float> dry = Effect(kDelayEffect, {1, 0.25, 0.5, 0.5}, impulse, 1, {8, 1});
  EXPECT_EQ(dry, impulse);
}

TEST(AudioEffectTest, BitcrusherHoldsAndQuantises) {
  // Two bits, a hold of two frames, fully wet.
  const std::vector<float> out = Effect(kBitcrusherEffect, {0, 1, 2, 2, 1}, {0.3f, 0.9f, -0.6f, -0.1f});
  EXPECT_EQ(out, (std::vector<float>{0.0f, 0.0f, -0.5f, -0.5f}));
  // Gain drives the signal before the clamp: 0.6 x 4 clamps to 1, held at 3/4 with 3 bits.
  const std::vector<float> hot = Effect(kBitcrusherEffect, {0, 4, 1, 3, 1}, {0.6f});
  EXPECT_FLOAT_EQ(hot[0], 1.0f);
}

TEST(AudioEffectTest, ParametersAreClampedAndKindsChecked) {
  int count = 0;
  const bw::EffectParamInfo* t = bw::Audio_EffectParamTable(kCompressorEffect, &count);
  ASSERT_EQ(count, 7);
  EXPECT_STREQ(t[0].name, "bypass");
  EXPECT_EQ(bw::Audio_EffectClampParam(t[2], 5.0), 1.0);
  EXPECT_EQ(bw::Audio_EffectClampParam(t[0], 0.7), 0.0);  // integer: truncated
  EXPECT_EQ(bw::Audio_EffectClampParam(t[3], NAN), 1.0);
  EXPECT_EQ(bw::AudioEffect_Create(12, nullptr, {48000, 2}), nullptr);
  EXPECT_EQ(bw::AudioEffect_Create(-1, nullptr, {48000, 2}), nullptr);
  // Ids count up across effects.
  auto a = bw::AudioEffect_Create(kGainEffect, nullptr, {48000, 2});
  auto b = bw::AudioEffect_Create(kGainEffect, nullptr, {48000, 2});
  EXPECT_EQ(b->GetId(), a->GetId() + 1);
  a->SetBypass(NAN);
  EXPECT_FALSE(a->GetBypass());
  a->SetBypass(0.2);
  EXPECT_TRUE(a->GetBypass());
}

}  // namespace

namespace {

TEST(AudioEffectTest, CompressorReducesAboveTheThresholdOnly) {
  // Ratio 1 never reduces; a threshold of 1 with peaks below 1 gives no reduction.
  const std::vector<float> loud(64, 0.9f);
  EXPECT_EQ(Effect(kCompressorEffect, {0, 1, 0.125, 1, 0.001, 0.01, 1}, loud), loud);
  EXPECT_EQ(Effect(kCompressorEffect, {0, 1, 1, 4, 0.001, 0.01, 1}, loud), loud);
  // 0.5 is 12.04 dB over 0.125: with a 1 ms attack at 1 kHz the envelope climbs by
  // (1 - e^-1) of the gap each frame, and ratio 4 keeps a quarter of it.
  const std::vector<float> out = Effect(kCompressorEffect, {0, 1, 0.125, 4, 0.001, 0.01, 1},
                                        std::vector<float>(3, 0.5f));
  const double over = 20 * std::log10(0.5) - 20 * std::log10(0.125);
  double env = 0;
  for (int f = 0; f < 3; ++f) {
    env = over + (env - over) * std::exp(-1.0);
    EXPECT_NEAR(out[f], 0.5 * std::pow(10.0, (env / 4 - env) / 20), 1e-6) << f;
  }
}

TEST(AudioEffectTest, TremoloGatesWithASquareAndHalfCycleOffset) {
  // 1 Hz at 8 Hz sample rate, square shape, full intensity, right channel half a cycle ahead.
  std::vector<float> ones(16, 1.0f);
  const std::vector<float> out = Effect(kTremoloEffect, {0, 1, 1, 0.5, 3}, ones, 2, {8, 2});
  const float left[] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (int f = 0; f < 8; ++f) {
    EXPECT_FLOAT_EQ(out[f * 2], left[f]) << f;
    EXPECT_FLOAT_EQ(out[f * 2 + 1], 1 - left[f]) << f;
  }
  EXPECT_EQ(Effect(kTremoloEffect, {0, 1, 0, 0, 3}, ones, 2, {8, 2}), ones);  // intensity 0
}

}  // namespace


namespace {

TEST(AudioEffectTest, LowPassImpulseResponseAtAQuarterOfTheRate) {
  // Cutoff 12 kHz at 48 kHz, q 1: b = (1/3, 2/3, 1/3), a1 = 0, a2 = 1/3.
  std::vector<float> impulse(5, 0.0f);
  impulse[0] = 1.0f;
  const std::vector<float> out = Effect(kLPF2Effect, {0, 12000, 1}, impulse, 1, {48000, 1});
  const double expected[] = {1.0 / 3, 2.0 / 3, 2.0 / 9, -2.0 / 9, -2.0 / 27};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
  // DC: the low-pass settles at 1, the high-pass at 0.
  const std::vector<float> dc(400, 1.0f);
  EXPECT_NEAR(Effect(kLPF2Effect, {0, 500, 1.5}, dc, 1, {48000, 1}).back(), 1.0f, 1e-3);
  EXPECT_NEAR(Effect(kHPF2Effect, {0, 1500, 1.5}, dc, 1, {48000, 1}).back(), 0.0f, 1e-3);
}

TEST(AudioEffectTest, FilterParametersAndIdentities) {
  const double hpf[] = {0, 30000, 1.5};
  EXPECT_EQ(HPF2Effect(hpf, {48000, 2}).Frequency(), 21600);
  EXPECT_EQ(HPF2Effect(hpf, {8000, 2}).Frequency(), 3600);
  const double low[] = {0, 5, 1.5};
  EXPECT_EQ(HPF2Effect(low, {48000, 2}).Frequency(), 10);
  HPF2Effect h(hpf, {48000, 2});
  const double before = h.Coefficients()[0];
  h.SetParam(3, 5.0);  // no gain on a high-pass
  EXPECT_EQ(h.Coefficients()[0], before);
  // A peak or shelf of gain 1 is the identity.
  const std::vector<float> signal = {0.5f, -0.25f, 1.0f, 0.0f, 0.75f};
  for (int kind : {kPeakEQEffect, kHiShelfEffect, kLoShelfEffect}) {
    const std::vector<float> out = Effect(kind, {0, 1000, 2, 1}, signal, 1, {48000, 1});
    for (size_t i = 0; i < signal.size(); ++i) EXPECT_NEAR(out[i], signal[i], 1e-6) << kind;
  }
}

TEST(AudioEffectTest, EqualiserRunsBandsInSeriesAndBypassRestoresTheInput) {
  const double band_params[] = {0, 0.5};
  auto band = bw::AudioEffect_Create(kGainEffect, band_params, {48000, 1});
  const double eq_params[] = {0};
  EQEffect eq(eq_params);
  std::vector<float> block = {1.0f, 0.5f};
  eq.Process(block.data(), 1, 2);
  EXPECT_EQ(block, (std::vector<float>{1.0f, 0.5f}));  // no bands
  eq.SetBand(0, band);
  eq.SetBand(1, band);
  eq.Process(block.data(), 1, 2);
  EXPECT_EQ(block, (std::vector<float>{0.25f, 0.125f}));
  eq.SetParam(0, 1);
  eq.Process(block.data(), 1, 2);
  EXPECT_EQ(block, (std::vector<float>{0.25f, 0.125f}));
  band.reset();  // a band freed elsewhere drops out
  eq.SetParam(0, 0);
  eq.Process(block.data(), 1, 2);
  EXPECT_EQ(block, (std::vector<float>{0.25f, 0.125f}));
}

}  // namespace

namespace {

TEST(AudioEffectTest, ReverbImpulseAppearsAfterTheShortestCombAndAllPass) {
  // Mono, fully wet: the first comb output (delay 1116) reaches the output only through the
  // all-passes, whose first direct term is -input; nothing before frame 1116.
  std::vector<float> impulse(1200, 0.0f);
  impulse[0] = 1.0f;
  const std::vector<float> out = Effect(kReverb1Effect, {0, 0.5, 0.5, 1}, impulse, 1, {48000, 1});
  for (int i = 0; i < 1116; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  // At frame 1116 the shortest comb returns the scaled input (0.015) and each of the four
  // all-passes, still empty, passes it negated.
  EXPECT_NEAR(out[1116], 0.015f, 1e-7);
  // Bypassed: output equals input exactly; made with no device: 0 channels, block unchanged.
  EXPECT_EQ(Effect(kReverb1Effect, {1, 0.5, 0.5, 1}, impulse, 1, {48000, 1}), impulse);
  EXPECT_EQ(Effect(kReverb1Effect, {0, 0.5, 0.5, 1}, impulse, 1, {0, 0}), impulse);
}

}  // namespace
