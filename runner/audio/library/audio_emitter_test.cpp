// Emitters as bus inputs: a bus runs its chain only while an emitter feeds it, moves carry the
// emitter's voices' sources, and voice slots are reused.
#include "runner/audio/library/audio_emitter.h"

#include <gtest/gtest.h>

#include "runner/audio/library/audio_noise.h"
#include "tests/fixtures/runner/audio/mixer/audio_bus_test_fixture.h"

namespace bw {
namespace {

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
  EXPECT_TRUE(mixer_->GetMainBus()->GetEmitters().empty());
  mixer_->FreeBus(bus);
  EXPECT_EQ(emitter.GetBus(), mixer_->GetMainBus());
  EXPECT_EQ(Find(voice.source_id)->bus, mixer_->GetMainBus());
  // The main bus lists the emitter it was given, so a later move takes it off that list again.
  const std::vector<AudioBusInput*> listed{&emitter};
  EXPECT_EQ(mixer_->GetMainBus()->GetEmitters(), listed);
  AudioBus* next = mixer_->FindBus(mixer_->CreateBus());
  mixer_->SetEmitterBus(&emitter, next);
  EXPECT_TRUE(mixer_->GetMainBus()->GetEmitters().empty());
  mixer_->SetEmitterBus(&emitter, mixer_->GetMainBus());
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

}  // namespace
}  // namespace bw
