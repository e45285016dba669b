#include "runner/audio/mixer/audio_bus.h"

#include <gtest/gtest.h>

#include <vector>

#include "runner/audio/library/audio_noise.h"
#include "runner/audio/mixer/audio_test_fixture.h"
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

class AudioBusTest : public AudioContextTest {
 protected:
  // One block of 2 frames through the buses with every bus buffer filled with the value.
  std::vector<float> Process(float main_value, AudioBus* other, float other_value) {
    mixer_->PrepareBuffers(2, 2, 2);
    for (int i = 0; i < 4; ++i) mixer_->GetMainBus()->GetBuffer().Data()[i] = main_value;
    if (other)
      for (int i = 0; i < 4; ++i) other->GetBuffer().Data()[i] = other_value;
    std::vector<float> out(4, 0.0f);
    mixer_->ProcessBuses(out.data(), 2, 2);
    return out;
  }
};

TEST_F(AudioBusTest, BusesRunTheirChainsAndReachTheOutputThroughTheMainBus) {
  AudioBus* bus = mixer_->FindBus(mixer_->CreateBus());
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(mixer_->FindBus(mixer_->GetMainBus()->GetId()), mixer_->GetMainBus());
  bus->SetGain(0.5);
  mixer_->GetMainBus()->SetGain(2.0);
  // No emitter on the bus: its gain is skipped, the main bus's applies.
  EXPECT_EQ(Process(0.25f, bus, 0.5f)[0], 1.5f);
  AudioEmitter emitter;
  mixer_->SetEmitterBus(&emitter, bus);
  EXPECT_EQ(Process(0.25f, bus, 0.5f)[0], 1.0f);
  bus->SetBypass(true);  // passes its input through unscaled
  EXPECT_EQ(Process(0.25f, bus, 0.5f)[0], 1.5f);
  mixer_->GetMainBus()->SetBypass(true);
  EXPECT_EQ(Process(0.25f, bus, 0.5f)[0], 0.75f);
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

TEST_F(AudioBusTest, FreeingABusMovesItsEmittersAndTheirSourcesToTheMainBus) {
  AudioBus* bus = mixer_->FindBus(mixer_->CreateBus());
  AudioEmitter emitter;
  EXPECT_EQ(emitter.GetBus(), mixer_->GetMainBus());
  AudioNoise voice;
  voice.source_index = 0;
  voice.source_id = Source();
  voice.active = true;
  emitter.AddVoice(&voice);
  mixer_->SetEmitterBus(&emitter, bus);
  EXPECT_EQ(Find(voice.source_id)->bus, bus);
  EXPECT_EQ(bus->GetEmitters().size(), 1u);
  mixer_->FreeBus(bus);
  EXPECT_EQ(emitter.GetBus(), mixer_->GetMainBus());
  EXPECT_EQ(Find(voice.source_id)->bus, mixer_->GetMainBus());
  mixer_->FreeBus(mixer_->GetMainBus());  // not listed: left alone
  EXPECT_NE(mixer_->GetMainBus(), nullptr);
  mixer_->SetEmitterBus(&emitter, nullptr);
}

TEST_F(AudioBusTest, EmitterVoiceSlotsAreReused) {
  AudioEmitter e;
  AudioNoise a, b, c;
  a.active = b.active = c.active = true;
  EXPECT_EQ(e.AddVoice(&a), 0);
  EXPECT_EQ(e.AddVoice(&b), 1);
  b.active = false;
  EXPECT_EQ(e.AddVoice(&c), 1);
  a.emitter = &e;
  e.RemoveVoice(&a);
  EXPECT_EQ(a.emitter, nullptr);
  EXPECT_EQ(e.voices[0], nullptr);
  mixer_->SetEmitterBus(&e, nullptr);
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
