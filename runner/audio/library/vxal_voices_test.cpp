// The voice entry points on the library fixture, read back from mixed blocks: ids that rise, voice
// stealing by priority (and never a decoded voice for a buffer sound), loop points in the mix,
// gain, pitch and position rules, pause counting as playing, and a voice-count change reporting
// every instance as stopped.

#include "runner/audio/library/vxal_voices.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "runner/audio/library/audio_noise.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/playback_event_queue.h"
#include "tests/fixtures/runner/audio/library/vxal_library_test_fixture.h"

namespace bw {
namespace {

using VxalVoicesTest = VxalLibraryTest;

// Left channel of the last frame of a block: the steady sum of what plays.
float Level(const std::vector<float>& block) { return block[block.size() - 2]; }

TEST_F(VxalVoicesTest, PlaysGiveRisingIdsAndTheMixCarriesEveryVoice) {
  const int32_t a = Dc(3000, 3000), b = Dc(6000, 6000);
  const int32_t va = Play(a);
  const int32_t vb = Play(b);
  EXPECT_GE(va, 400001);
  EXPECT_EQ(vb, va + 1);
  Mix(256);
  const float both = Level(Mix(256));
  VxAL_AudioStop(va);
  Mix(256);
  Mix(256);
  const float one = Level(Mix(256));
  EXPECT_NEAR(both / one, 9000.0 / 6000.0, 1e-3);
  int32_t playing = -1;
  EXPECT_EQ(VxAL_AudioIsPlaying(va, &playing), VxAL_Ok);
  EXPECT_EQ(playing, 0);
  EXPECT_EQ(VxAL_AudioIsPlaying(vb, &playing), VxAL_Ok);
  EXPECT_EQ(playing, 1);
}

TEST_F(VxalVoicesTest, StealingTakesTheFirstVoiceOfLowestPriorityOnly) {
  ASSERT_EQ(VxAL_EngineSetNumVoices(4), VxAL_Ok);
  const int16_t levels[] = {1000, 2000, 3000, 4000};
  int32_t voices[4];
  for (int i = 0; i < 4; ++i) voices[i] = Play(Dc(levels[i], levels[i]), 5);
  Mix(256);
  const float full = Level(Mix(256));

  EXPECT_EQ(Play(Dc(8000, 8000), 5), -1);  // equal priority steals nothing
  const int32_t thief = Play(Dc(8000, 8000), 6);
  ASSERT_NE(thief, -1);
  int32_t playing = -1;
  VxAL_AudioIsPlaying(voices[0], &playing);
  EXPECT_EQ(playing, 0);  // the first voice in list order went
  Mix(256);
  const float after = Level(Mix(256));
  EXPECT_NEAR(after / full, (2000 + 3000 + 4000 + 8000) / 10000.0, 1e-3);

  // A fading voice is the first candidate, whatever its old priority.
  VxAL_AudioStop(voices[2]);
  const int32_t next = Play(Dc(500, 500), 5.5);
  ASSERT_NE(next, -1);
  VxAL_AudioIsPlaying(voices[1], &playing);
  EXPECT_EQ(playing, 1);

  VxAL_Tick();
  std::vector<int32_t> stopped;
  PlaybackEvent e;
  while (VxAL_GetNextPlaybackEvent(&e) == VxAL_Ok)
    if (e.was_stopped) stopped.push_back(e.sound_instance_id);
  EXPECT_EQ(stopped, (std::vector<int32_t>{voices[0], voices[2]}));
}

TEST_F(VxalVoicesTest, DecodedVoicesAreNotStolenForBufferSounds) {
  ASSERT_EQ(VxAL_EngineSetNumVoices(1), VxAL_Ok);
  const int32_t v = Play(Dc(1000, 1000), 1);
  ASSERT_NE(v, -1);
  Audio_FindVoice(v)->compressed = true;  // as a voice decoded while playing
  EXPECT_EQ(Play(Dc(2000, 2000), 9), -1);
  Audio_FindVoice(v)->compressed = false;
  EXPECT_NE(Play(Dc(2000, 2000), 9), -1);
}

TEST_F(VxalVoicesTest, VoiceLoopPointsWrapTheMix) {
  // A ramp of 2,000 frames; the voice loops between frames 500 and 1,000.
  std::vector<int16_t> ramp(4000);
  for (int i = 0; i < 2000; ++i) ramp[size_t(i) * 2] = ramp[size_t(i) * 2 + 1] = int16_t(i * 10);
  const int32_t sound = Sound(ramp);
  const int32_t voice = Play(sound, 5, true);
  ASSERT_EQ(VxAL_LoopSetEnd(voice, 1000 / 48000.0), VxAL_Ok);
  ASSERT_EQ(VxAL_LoopSetStart(voice, 500 / 48000.0), VxAL_Ok);
  int32_t looping = 0;
  EXPECT_EQ(VxAL_LoopGetState(voice, &looping), VxAL_Ok);
  EXPECT_EQ(looping, 1);
  Mix(64);  // the first block starts the source without a ramp; what follows is steady
  const float scale = Mix(1)[0] / 640.0f;  // frame 64
  std::vector<float> frames;
  for (int b = 0; b < 20; ++b)
    for (size_t i = 0; i < 128; i += 2) frames.push_back(Mix(1)[0] / scale);
  // Frame 65 onward: 65..999, then 500..999, ...
  for (size_t k = 0; k < frames.size(); ++k) {
    const size_t f = 65 + k;
    const size_t expect = f < 1000 ? f : 500 + (f - 1000) % 500;
    ASSERT_NEAR(frames[k], float(expect * 10), 2.0f) << k;
  }
  EXPECT_EQ(VxAL_LoopSetState(sound, 1), VxAL_InvalidSoundInstance);
}

TEST_F(VxalVoicesTest, GainPitchAndPositionRules) {
  const int32_t sound = Dc(1000, 1000);
  const int32_t voice = Play(sound);
  EXPECT_EQ(VxAL_AudioSetGain(voice, -3, 0), VxAL_Ok);
  float gain = -1;
  EXPECT_EQ(VxAL_AudioGetGain(voice, &gain), VxAL_Ok);
  EXPECT_EQ(gain, 0.0f);
  EXPECT_EQ(VxAL_AudioSetGain(399999, 1, 0), VxAL_InvalidHandle);
  EXPECT_EQ(VxAL_AudioSetGain(499999, 1, 0), VxAL_InvalidSoundInstance);

  EXPECT_EQ(VxAL_AudioSetPitch(voice, 300), VxAL_Ok);
  float pitch = 0;
  Audio_VxalGetSourcef(Audio_FindVoice(voice)->source_id, AL_PITCH, &pitch);
  EXPECT_EQ(pitch, 256.0f);
  EXPECT_TRUE(Logged("Warning: Source pitch was clipped to 256.000000"));
  Audio_FindVoice(voice)->compressed = true;
  EXPECT_EQ(Audio_FindVoice(voice)->GetPitch(), 4.0f);
  EXPECT_TRUE(Logged("Note: Compressed sounds have a lower pitch limit"));
  Audio_FindVoice(voice)->compressed = false;
  VxAL_AudioSetPitch(voice, 0);
  EXPECT_EQ(Audio_FindVoice(voice)->GetPitch(), 1.0f / 256);

  AudioSoundDesc unknown;
  unknown.name = "unknown_length";
  unknown.duration = -1;
  int32_t id = 0;
  VxAL_AudioCreate(&unknown, &id);
  EXPECT_EQ(VxAL_AudioSetPlaybackPosition(id, 0.5), VxAL_InvalidValue);
  EXPECT_EQ(VxAL_AudioSetPlaybackPosition(sound, 0.5), VxAL_Ok);
  float position = 0;
  EXPECT_EQ(VxAL_AudioGetPlaybackPosition(sound, &position), VxAL_Ok);
  EXPECT_FLOAT_EQ(position, 0.5f);
}

TEST_F(VxalVoicesTest, PauseCountsAsPlayingAndUnknownVoicesAreRefused) {
  const int32_t voice = Play(Dc(1000, 1000));
  EXPECT_EQ(VxAL_AudioPause(voice), VxAL_Ok);
  int32_t flag = 0;
  VxAL_AudioIsPlaying(voice, &flag);
  EXPECT_EQ(flag, 1);
  VxAL_AudioIsPaused(voice, &flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(VxAL_AudioIsPaused(voice + 50, &flag), VxAL_InvalidSoundInstance);
  EXPECT_EQ(VxAL_AudioIsPlaying(voice + 50, &flag), VxAL_Ok);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(VxAL_AudioPause(voice + 50), VxAL_InvalidSoundInstance);
  EXPECT_EQ(VxAL_AudioResume(voice), VxAL_Ok);
  VxAL_AudioIsPaused(voice, &flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(VxalVoicesTest, ChangingTheVoiceCountReportsEveryInstanceAsStopped) {
  const int32_t a = Play(Dc(1000, 1000));
  const int32_t b = Play(Dc(1000, 1000));
  ASSERT_EQ(VxAL_EngineSetNumVoices(16), VxAL_Ok);
  EXPECT_TRUE(Logged("Setting audio channel count to 16"));
  std::vector<int32_t> ids;
  PlaybackEvent e;
  while (VxAL_GetNextPlaybackEvent(&e) == VxAL_Ok) {
    EXPECT_TRUE(e.was_stopped);
    ids.push_back(e.sound_instance_id);
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{a, b}));
  int32_t sources = 0;
  EXPECT_EQ(VxAL_EngineGetNumSources(&sources), VxAL_Ok);
  EXPECT_EQ(sources, 16);
  std::vector<VoiceDebugInfo> info(16);
  EXPECT_EQ(VxAL_EngineGetDebugInfo(info.data()), VxAL_Ok);
  EXPECT_EQ(info[0].state, 0);
}

}  // namespace
}  // namespace bw
