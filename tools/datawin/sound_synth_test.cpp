// Synthesised sounds: each family its own sound, a tune that starts and ends in silence so that
// it loops without a click, and the same samples every time; a tune written as Ogg Vorbis decodes
// to its own length and still joins its end to its start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "runner/audio/mixer/compressed_audio_stream.h"
#include "runner/audio/mixer/pcm_buffer.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "tools/datawin/sound_synth.h"

namespace bw::datawin::art {
namespace {

TEST(SoundSynth, FamiliesComeFromNamesAndMusicIsATune) {
  struct Case {
    const char* name;
    bool music;
    SoundFamily family;
  } cases[] = {{"sndSwordSwing", false, SoundFamily::Swing}, {"sndBombExplode", false, SoundFamily::Explosion},
               {"sndDoorOpen", false, SoundFamily::Door},     {"sndStairs", false, SoundFamily::Stairs},
               {"sndMenuSelect", false, SoundFamily::MenuSelect}, {"sndMenuCursor", false, SoundFamily::MenuMove},
               {"sndSplash", false, SoundFamily::Splash},     {"sndEnemyHit", false, SoundFamily::Hit},
               {"sndGetRupee", false, SoundFamily::Pickup},   {"sound12", true, SoundFamily::Tune}};
  for (const Case& c : cases) EXPECT_EQ(int(FamilyOfSound(c.name, c.music, 0)), int(c.family)) << c.name;
  // Unnamed effects take the families in turn.
  std::set<int> families;
  for (int i = 0; i < 9; ++i) families.insert(int(FamilyOfSound("sound" + std::to_string(i), false, i)));
  EXPECT_EQ(families.size(), 9u);
}

TEST(SoundSynth, EveryFamilySoundsDifferentAndTheSameEachTime) {
  std::set<std::vector<int16_t>> seen;
  for (int k = 0; k < int(SoundFamily::Count); ++k) {
    const std::vector<int16_t> s = SynthSound(SoundFamily(k), 3, 0.3);
    ASSERT_EQ(s.size(), size_t(0.3 * kSynthRate));
    int loud = 0;
    for (int16_t v : s) loud = std::max(loud, std::abs(int(v)));
    EXPECT_GT(loud, 2000) << SoundFamilyName(SoundFamily(k));
    EXPECT_TRUE(seen.insert(s).second) << SoundFamilyName(SoundFamily(k));
    EXPECT_EQ(SynthSound(SoundFamily(k), 3, 0.3), s);
  }
  EXPECT_NE(SynthSound(SoundFamily::Tune, 1, 0.5), SynthSound(SoundFamily::Tune, 2, 0.5)) << "each song its own tune";
  EXPECT_EQ(SynthSound(SoundFamily::Hit, 0, 0).size(), 1u);
}

TEST(SoundSynth, ATuneLoopsWithoutAClick) {
  for (double seconds : {0.5, 2.0}) {
    const std::vector<int16_t> s = SynthSound(SoundFamily::Tune, 7, seconds);
    EXPECT_LT(std::abs(int(s.front())), 300);
    EXPECT_LT(std::abs(int(s.back())), 300);
  }
}

// The looping voice plays the decoded frames end to start, so the decode itself must keep the
// tune's length (no padding that would add a gap at each join) and meet its start at its end.
TEST(SoundSynth, ATuneInOggVorbisKeepsItsLengthAndJoinsItsEndToItsStart) {
  for (uint32_t song : {1u, 6u, 25u}) {
    const std::vector<int16_t> tune = SynthSound(SoundFamily::Tune, song, 4.0);
    const std::vector<uint8_t> ogg = SamplesOgg(tune);
    ASSERT_GT(ogg.size(), 100u) << song;
    EXPECT_EQ(std::string(ogg.begin(), ogg.begin() + 4), "OggS");
    EXPECT_EQ(SamplesOgg(tune), ogg) << "the same bytes every time";
    PcmBuffer* pcm = Vorbis_DecodeMemory(ogg.data(), int64_t(ogg.size()));
    ASSERT_NE(pcm, nullptr) << song;
    EXPECT_EQ(pcm->SampleRate(), int32_t(kSynthRate));
    const auto* s = reinterpret_cast<const int16_t*>(pcm->Data());
    const int64_t frames = pcm->Used() / 4;
    EXPECT_EQ(frames, int64_t(tune.size())) << song;
    ASSERT_GT(frames, 1000);
    // The join: both ends quiet, so going from the last frame to the first is no jump.
    EXPECT_LT(std::abs(int(s[0])), 300) << song;
    EXPECT_LT(std::abs(int(s[(frames - 1) * 2])), 300) << song;
    EXPECT_LT(std::abs(int(s[0]) - int(s[(frames - 1) * 2])), 300) << song;
    // The decode follows the tune sample by sample, not shifted (the encoding is lossy: close
    // on average).
    double loud = 0, off = 0;
    for (int64_t i = 0; i < frames; ++i) {
      loud += std::abs(int(tune[size_t(i)]));
      off += std::abs(int(s[i * 2]) - int(tune[size_t(i)]));
    }
    EXPECT_LT(off, loud * 0.2) << song;
    Audio_Hooks().allocator.release(pcm->Data());
    delete pcm;
  }
}

}  // namespace
}  // namespace bw::datawin::art
