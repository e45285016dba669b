// Work buffers that only grow, bus effect slots and the effect registry, and gain ramps on the
// clock.

#include "runner/audio/mixer/audio_bus.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/fixtures/runner/audio/mixer/audio_bus_test_fixture.h"
#include "runner/audio/mixer/gain_ramp.h"

namespace bw {
namespace {

TEST(AudioBufferTest, ResizeGrowsOnlyAndZeroesTheShape) {
  AudioBuffer b;
  b.Resize(0, 0);
  EXPECT_EQ(b.Channels(), 1);
  EXPECT_EQ(b.Frames(), 1);
  EXPECT_EQ(b.Get(0, 0), 0.0f);
  b.Resize(2, 8);
  b.Set(1, 7, 3.0f);
  EXPECT_EQ(b.Get(1, 7), 3.0f);
  EXPECT_EQ(b.Data()[1 + 7 * 2], 3.0f);
  const float* storage = b.Data();
  b.Resize(1, 4);
  EXPECT_EQ(b.Data(), storage);
  EXPECT_EQ(b.CapacityFrames(), 8);
  EXPECT_EQ(b.Get(0, 3), 0.0f);
  b.Set(1, 0, 5.0f);  // outside the shape: nothing
  EXPECT_EQ(b.Get(1, 0), 0.0f);
  EXPECT_EQ(b.Get(-1, 0), 0.0f);
}

TEST_F(AudioBusTest, EffectSlotsAndTheRegistry) {
  AudioBus* main = mixer_->GetMainBus();
  const double params[] = {0, 0.5};
  const int32_t id = mixer_->CreateEffect(kGainEffect, params);
  std::shared_ptr<AudioEffect> effect = mixer_->FindEffect(id);
  ASSERT_NE(effect, nullptr);
  main->SetEffect(8, effect);
  EXPECT_EQ(main->GetEffect(8), nullptr);
  main->SetEffect(-1, effect);
  main->SetEffect(7, effect);
  EXPECT_EQ(main->GetEffect(7), effect);
  mixer_->FreeEffect(id);
  EXPECT_EQ(mixer_->FindEffect(id), nullptr);
  std::weak_ptr<AudioEffect> watch = effect;
  effect.reset();
  // Freed from the registry but still in a slot: keeps processing.
  EXPECT_EQ(Process(1.0f, nullptr, 0)[0], 0.5f);
  main->SetEffect(7, nullptr);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(mixer_->CreateEffect(99, nullptr), -1);
}

TEST(GainRampTest, RampsOnTheClockAndJumpsForZeroDuration) {
  GainRamp r;
  r.Init(1.0f);
  r.StartAt(0.0f, 10.0f, 1000);  // 10 ms from t = 1000 ns
  EXPECT_EQ(ActiveGainRamps::Count(), 1);
  EXPECT_TRUE(r.UpdateAt(1000 + 5000000));
  EXPECT_NEAR(r.Value(), 0.5f, 1e-4);
  // A new ramp restarts from where this one got to.
  r.StartAt(1.0f, 10.0f, 1000 + 5000000);
  EXPECT_EQ(ActiveGainRamps::Count(), 1);
  EXPECT_NEAR(r.start, 0.5f, 1e-4);
  EXPECT_FALSE(r.UpdateAt(1000 + 15000000));
  EXPECT_EQ(r.Value(), 1.0f);
  r.StartAt(0.25f, 0.0f, 0);
  EXPECT_EQ(r.Value(), 0.25f);
  EXPECT_EQ(ActiveGainRamps::Count(), 0);
}

}  // namespace
}  // namespace bw
