// Audio tracks through the real audio engine: a key's sound starts on its own emitter at the
// offset the head is into the keyframe, restarts from the backwards offset when the head turns,
// stops outside the keyframe, and its emitter goes with the sequence instance.
#include "runner/sequence/audio_tracks.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/audio/builtins/sound_engine_test_fixture.h"
#include "runner/audio/engine/audio_bus_struct.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/base/frame_timing.h"
#include "runner/base/layers.h"
#include "runner/sequence/sequence_instance.h"
#include "tests/fixtures/runner/sequence/sequence_builders_test_support.h"
#include "runner/sequence/sequence_update.h"
#include "runner/sequence/track_eval_node.h"

namespace bw::audio_tracks_test {

using namespace bw::sequence_test;

class AudioTracks : public SoundEngineTest {
 protected:
  void SetUp() override {
    SoundEngineTest::SetUp();
    LoadSoundChunks({{"snd_long", 101, "", 1.0f, 0, 0, 2.0f}}, {"audiogroup_default"}, {DcWav(8000, 8000, 96000)});
    Start();
    sequence_ = Sequence_Create();
    sequence_->length = 200;
    sequence_->playbackSpeed = static_cast<float>(bw::Base_FrameTime().rate);  // one frame a game frame
    CSequenceBaseTrack* audio = NewTrack(2);
    auto* key = NewKey<CAudioTrackKey>(2);
    key->soundIndex = 0;
    AddKeyframe(audio, 100, 40, {key});
    sequence_->AddTrack(audio);
    instance_ = Sequence_CreateInstance();
    instance_->sequence = sequence_->index;
    element_.instance = instance_->index;
    element_.sequence = sequence_->index;
  }
  void TearDown() override {
    Sequence_DestroyInstance(instance_);
    Sequence_Destroy(sequence_);
    SoundEngineTest::TearDown();
  }
  // One update; the sound the track's node shows.
  int32_t Update() {
    Sequence_UpdateElement(&element_, false, nullptr);
    return instance_->activeTracks != nullptr ? instance_->activeTracks->soundIndex : -2;
  }
  float Seconds(float frames) const { return frames / sequence_->playbackSpeed; }

  CSequence* sequence_ = nullptr;
  CSequenceInstance* instance_ = nullptr;
  SequenceElement element_;
};

TEST_F(AudioTracks, ASoundPlaysWhileTheHeadCrossesItsKeyframe) {
  instance_->headPosition = 110;
  const int32_t sound = Update();  // head 111
  ASSERT_GE(sound, 0);
  EXPECT_TRUE(Audio_SoundIsPlaying(sound));
  const int32_t emitter = instance_->activeTracks->emitterIndex;
  EXPECT_TRUE(Audio_EmitterExists(emitter));
  EXPECT_NEAR(Audio_SoundGetPlaybackPosition(sound), Seconds(11), 0.01);
  EXPECT_EQ(Update(), sound) << "goes on playing";

  // Turning back at 130 (from 112): the sound starts again from the backwards offset,
  // 100 + 40 - 1 - 130 = 9 frames.
  instance_->headPosition = 131;
  instance_->headDirection = -1;
  const int32_t back = Update();
  ASSERT_GE(back, 0);
  EXPECT_NE(back, sound);
  EXPECT_FALSE(Audio_SoundIsPlaying(sound));
  EXPECT_NEAR(Audio_SoundGetPlaybackPosition(back), Seconds(9), 0.01);

  instance_->headPosition = 60;
  EXPECT_EQ(Update(), -1) << "outside the keyframe";
  EXPECT_FALSE(Audio_SoundIsPlaying(back));

  Sequence_DestroyInstance(instance_);
  EXPECT_FALSE(Audio_EmitterExists(emitter)) << "the emitter goes with the instance";
  instance_ = nullptr;
}

TEST_F(AudioTracks, PausingPausesTheSoundAndFinishingStopsIt) {
  instance_->headPosition = 120;
  const int32_t sound = Update();
  ASSERT_GE(sound, 0);
  SequenceInstance_Pause(instance_);
  EXPECT_TRUE(Audio_SoundIsPaused(sound));
  SequenceInstance_Resume(instance_);
  EXPECT_FALSE(Audio_SoundIsPaused(sound));
  instance_->headPosition = 199.5f;
  Update();
  EXPECT_TRUE(instance_->finished);
  EXPECT_FALSE(Audio_SoundIsPlaying(sound));
}

// Two effect tracks under the audio track take the bus's slots 7 and 6 in child order.
TEST_F(AudioTracks, EffectTracksFillTheTracksBusFromTheTop) {
  CSequenceBaseTrack* audio = sequence_->tracks;
  for (const char* name : {"audioEffect_gain", "audioEffect_lpf2"}) {
    CSequenceBaseTrack* effect = AddChild(audio, NewTrack(19, name));
    AddKeyframe(effect, 0, 200, {NewKey<CAudioEffectTrackKey>(19)});
  }
  instance_->headPosition = 120;
  ASSERT_GE(Update(), 0);
  AudioBusStruct* bus = static_cast<CSequenceAudioTrack*>(audio)->bus;
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->GetEffect(7), static_cast<CSequenceAudioEffectTrack*>(audio->tracks)->effect);
  EXPECT_EQ(bus->GetEffect(6), static_cast<CSequenceAudioEffectTrack*>(audio->tracks->next)->effect);
  EXPECT_EQ(bus->GetEffect(5), nullptr);
  EXPECT_EQ(Audio_EmitterGetBus(instance_->activeTracks->emitterIndex), bus);
}

}  // namespace bw::audio_tracks_test
