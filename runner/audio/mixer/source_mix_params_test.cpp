// Per-source mix parameters against values worked out by hand: distance models, cone and minimum
// gain, sources at the listener or non-spatial, Doppler, and the panning table's rows.

#include "runner/audio/mixer/source_mix_params.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixtures/runner/audio/mixer/audio_test_fixture.h"

namespace bw {
namespace {

class MixParamsTest : public AudioContextTest {
 protected:
  SourceMixParams Params(const ALsource& s, bool pan = true) {
    SourceMixParams p;
    s.CalcMixParams(*context_, *device_, 1.0f, &p, pan);
    return p;
  }
  // Gain with panning off (the same on every channel).
  float Gain(const ALsource& s) { return Params(s, false).channel_gains[0]; }
};

TEST_F(MixParamsTest, DistanceModels) {
  struct Case {
    int model;
    float r, m, f, dist, gain;
  } cases[] = {
      {AL_INVERSE_DISTANCE_CLAMPED, 1, 10, 1, 0.5f, 1.0f},
      {AL_INVERSE_DISTANCE_CLAMPED, 1, 10, 1, 4, 0.25f},
      {AL_INVERSE_DISTANCE_CLAMPED, 1, 10, 1, 100, 0.1f},
      {AL_INVERSE_DISTANCE, 1, 10, 1, 100, 0.01f},
      {AL_LINEAR_DISTANCE, 0, 10, 2, 10, 0.0f},  // -1, raised to the minimum gain 0
      {AL_LINEAR_DISTANCE_CLAMPED, 0, 10, 1, 5, 0.5f},
      {AL_EXPONENT_DISTANCE, 1, 10, 2, 4, 1.0f / 16},
      {AL_INVERSE_DISTANCE_FADED, 1, 10, 1, 10, 0.0f},
      {AL_EXPONENT_DISTANCE_FADED, 1, 10, 1, 10, 0.0f},
      {AL_INVERSE_DISTANCE_CLAMPED, 5, 2, 1, 50, 1.0f},  // maximum below reference
      {AL_INVERSE_DISTANCE_FADED, 5, 2, 1, 50, 1.0f},
      {0, 1, 10, 1, 100, 1.0f},
  };
  for (const Case& c : cases) {
    ALsource s;
    s.distance_model = c.model;
    s.reference_distance = c.r;
    s.max_distance = c.m;
    s.rolloff_factor = c.f;
    s.position[0] = c.dist;
    EXPECT_NEAR(Gain(s), c.gain, 1e-6) << std::hex << c.model << " at " << c.dist;
  }
}

TEST_F(MixParamsTest, ConeAndMinimumGain) {
  ALsource s;
  s.distance_model = 0;
  s.cone_inner_angle = 90;
  s.cone_outer_angle = 180;
  s.cone_outer_gain = 0.5f;
  s.position[2] = -1;  // in front of the listener (which looks down -z)
  s.direction[2] = -1;  // facing away: angle 180
  EXPECT_NEAR(Gain(s), 0.5f, 1e-6);
  s.direction[0] = 1;  // 135 degrees
  s.direction[2] = -1;
  EXPECT_NEAR(Gain(s), 0.75f, 1e-5);
  s.min_gain = 0.9f;
  EXPECT_NEAR(Gain(s), 0.9f, 1e-6);
}

TEST_F(MixParamsTest, SourceAtTheListenerAndNonSpatialSources) {
  ALsource s;
  SourceMixParams p = Params(s);
  EXPECT_FLOAT_EQ(p.channel_gains[0], 1 / std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(p.channel_gains[1], 1 / std::sqrt(2.0f));
  EXPECT_EQ(p.channel_gains[2], 0.0f);
  s.non_spatial = true;
  s.position[0] = 4;  // distance still applies (inverse clamped, reference 1)
  s.velocity[0] = -100;
  p = Params(s);
  EXPECT_FLOAT_EQ(p.channel_gains[0], 0.25f);
  EXPECT_FLOAT_EQ(p.channel_gains[1], 0.25f);
  EXPECT_EQ(p.pitch_factor, 1.0f);
}

TEST_F(MixParamsTest, Doppler) {
  ALsource s;
  s.position[2] = -10;
  const float ss = context_->speed_of_sound;
  context_->listener_velocity[2] = -ss / 2;  // listener moves toward the source
  EXPECT_NEAR(Params(s).pitch_factor, 1.5f, 1e-5);
  context_->listener_velocity[2] = 0;
  s.velocity[2] = 2 * ss;  // source moves toward the listener faster than sound: clamped
  EXPECT_NEAR(Params(s).pitch_factor, ss / (ss - (ss - 1)), 1e-2);
  s.doppler_factor = 0;
  EXPECT_EQ(Params(s).pitch_factor, 1.0f);
}

TEST_F(MixParamsTest, PanTablePositions) {
  EXPECT_EQ(Audio_PanTablePosition(1, 0), 0);
  EXPECT_EQ(Audio_PanTablePosition(0, 1), 128);
  EXPECT_EQ(Audio_PanTablePosition(-1, 0), 256);
  EXPECT_EQ(Audio_PanTablePosition(0, -1), 384);
  EXPECT_EQ(Audio_PanTablePosition(1, 1), 64);
  EXPECT_EQ(Audio_PanTablePosition(0, 0), 0);
  float v[3] = {3, 0, 4};
  EXPECT_EQ(Audio_Normalize3(v), 5.0f);
  EXPECT_FLOAT_EQ(v[2], 0.8f);
  float zero[3] = {0, 0, 0};
  EXPECT_EQ(Audio_Normalize3(zero), 0.0f);
}

}  // namespace
}  // namespace bw
