#include "runner/audio/audio_effect.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

std::vector<float> Effect(int kind, std::vector<double> params, std::vector<float> signal,
                       int channels = 1, AudioDeviceFormat format = {1000, 1}) {
  std::shared_ptr<AudioEffect> e = AudioEffect_Create(kind, params.data(), format);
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
  const bw::EffectParamInfo* t = bw::Effect_ParamTable(kCompressorEffect, &count);
  ASSERT_EQ(count, 7);
  EXPECT_STREQ(t[0].name, "bypass");
  EXPECT_EQ(bw::Effect_ClampParam(t[2], 5.0), 1.0);
  EXPECT_EQ(bw::Effect_ClampParam(t[0], 0.7), 0.0);  // integer: truncated
  EXPECT_EQ(bw::Effect_ClampParam(t[3], NAN), 1.0);
  EXPECT_EQ(AudioEffect_Create(12, nullptr, {48000, 2}), nullptr);
  EXPECT_EQ(AudioEffect_Create(-1, nullptr, {48000, 2}), nullptr);
  // Ids count up across effects.
  auto a = AudioEffect_Create(kGainEffect, nullptr, {48000, 2});
  auto b = AudioEffect_Create(kGainEffect, nullptr, {48000, 2});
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
