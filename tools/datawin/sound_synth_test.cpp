// Synthesised sounds: each family its own sound, a tune that starts and ends in silence so that
// it loops without a click, and the same samples every time; a tune written as Ogg Vorbis decodes
// to its own length and still joins its end to its start; nothing peaks above -1 dBFS.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/compressed_audio_stream.h"
#include "runner/audio/mixer/pcm_buffer.h"
#include "tools/datawin/sound_synth.h"

namespace bw::datawin::art {
namespace {

// -1 dBFS as a 16-bit sample.
const int kMinusOneDb = int(32767 * std::pow(10.0, -1.0 / 20));

TEST(SoundSynth, FamiliesComeFromNamesAndMusicIsATune) {
  struct Case {
    const char* name;
    bool music;
    SoundFamily family;
  } cases[] = {{"sndSwordSwing", false, SoundFamily::Swing}, {"sndBombExplode", false, SoundFamily::Explosion},
               {"sndDoorOpen", false, SoundFamily::Door},     {"sndStairs", false, SoundFamily::Stairs},
               {"sndMenuSelect", false, SoundFamily::MenuSelect}, {"sndMenuCursor", false, SoundFamily::MenuMove},
               {"sndSplash", false, SoundFamily::Splash},     {"sndEnemyHit", false, SoundFamily::Hit},
               {"sndGetRupee", false, SoundFamily::Pickup},   {"sound12", true, SoundFamily::Tune},
               {"sndRainLoop", false, SoundFamily::Ambient},  {"sndWaterLoop", false, SoundFamily::Ambient},
               {"sndRefuse", false, SoundFamily::Refuse},     {"sndAlertChime", false, SoundFamily::Chime},
               {"sndFanfareSword", false, SoundFamily::Jingle}, {"sndSecretDoor", false, SoundFamily::Jingle},
               {"sndMusic_Castle", true, SoundFamily::Tune}};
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

// Headroom: no sound of any family, short or long, whatever its seed, reaches above -1 dBFS, so
// that a lone sound never meets the mixer's limiter.
TEST(SoundSynth, NoSoundPeaksAboveMinusOneDecibel) {
  for (int k = 0; k < int(SoundFamily::Count); ++k) {
    for (uint32_t seed : {0u, 3u, 11u, 26u}) {
      for (double seconds : {0.05, 0.4, 2.0}) {
        int peak = 0;
        for (int16_t v : SynthSound(SoundFamily(k), seed, seconds)) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LE(peak, kMinusOneDb) << SoundFamilyName(SoundFamily(k)) << " seed " << seed << ", " << seconds << " s";
      }
    }
  }
}

TEST(SoundSynth, ATuneLoopsWithoutAClick) {
  for (double seconds : {0.5, 2.0}) {
    const std::vector<int16_t> s = SynthSound(SoundFamily::Tune, 7, seconds);
    EXPECT_LT(std::abs(int(s.front())), 300);
    EXPECT_LT(std::abs(int(s.back())), 300);
  }
}

// The loudness a listener hears: the root mean square over 100 ms windows, the loudest window.
double LoudestWindow(const std::vector<int16_t>& s, double gain = 1.0) {
  const size_t window = kSynthRate / 10;
  double best = 0;
  for (size_t from = 0; from < s.size(); from += window / 2) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i < std::min(s.size(), from + window); ++i, ++n) sum += double(s[i]) * s[i];
    if (n > 0) best = std::max(best, std::sqrt(sum / n) / 32768.0 * gain);
  }
  return best;
}

// A tune of a minute: bars grouped in sections, some coming back, and still no bar played twice
// alike, neither within a section nor where a section returns.
TEST(SoundSynth, AMinuteOfTuneHasSectionsAndNeverRepeatsABar) {
  for (uint32_t song : {7u, 25u, 38u}) {
    const TuneForm form = TuneFormOf(song, 64.0);
    ASSERT_GE(form.sections.size(), 16u) << song;
    std::set<char> letters(form.sections.begin(), form.sections.end());
    EXPECT_GE(letters.size(), 3u) << song << ": sections of their own";
    EXPECT_LT(letters.size(), form.sections.size() / 4) << song << ": sections come back";
    const std::vector<int16_t> s = SynthSound(SoundFamily::Tune, song, 64.0);
    ASSERT_EQ(s.size(), size_t(64.0 * kSynthRate));
    const size_t bar = form.barSamples, bars = form.sections.size();
    for (size_t a = 0; a < bars; ++a)
      for (size_t b = a + 1; b < bars; ++b) {
        double diff = 0, loud = 0;
        for (size_t i = 0; i < bar; ++i) {
          const double x = s[a * bar + i], y = s[b * bar + i];
          diff += (x - y) * (x - y);
          loud += x * x + y * y;
        }
        EXPECT_GT(diff, loud * 0.05) << song << ": bars " << a << " and " << b << " (sections " << form.sections[a]
                                     << ", " << form.sections[b] << ") sound alike";
      }
  }
}

// What the player hears over the music: a blast, a pickup, a menu blip, each louder than the
// loudest moment of a tune at the music group's default gain (0.7).
TEST(SoundSynth, EffectsStandAboveTheMusic) {
  double music = 0;
  for (uint32_t song : {7u, 25u, 27u}) music = std::max(music, LoudestWindow(SynthSound(SoundFamily::Tune, song, 64.0), 0.7));
  EXPECT_GT(music, 0.03) << "the tune is heard";
  const struct {
    SoundFamily family;
    double seconds, above;
  } effects[] = {{SoundFamily::Explosion, 1.2, 2.5}, {SoundFamily::Pickup, 0.25, 1.5}, {SoundFamily::MenuSelect, 0.2, 1.5},
                 {SoundFamily::Hit, 0.2, 1.5},       {SoundFamily::Jingle, 1.0, 1.5}};
  for (const auto& e : effects)
    EXPECT_GT(LoudestWindow(SynthSound(e.family, 107, e.seconds)), music * e.above) << SoundFamilyName(e.family);
}

// A rain loop a player hears for minutes: long, steady, and its end running into its start
// without a step or a dip that would mark the join.
TEST(SoundSynth, AnAmbientLoopJoinsItsEndToItsStartUnheard) {
  const std::vector<int16_t> s = SynthSound(SoundFamily::Ambient, 138, 12.0);
  ASSERT_EQ(s.size(), size_t(12 * kSynthRate));
  int step = 0;
  for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(int(s[i]) - int(s[i - 1])));
  EXPECT_LE(std::abs(int(s.back()) - int(s.front())), step) << "no larger a step at the join than within the loop";
  // The loudness just before and after the join is the loop's own.
  const size_t w = kSynthRate / 10;
  auto rms = [&](size_t from) {
    double sum = 0;
    for (size_t i = 0; i < w; ++i) sum += double(s[(from + i) % s.size()]) * s[(from + i) % s.size()];
    return std::sqrt(sum / w);
  };
  double mean = 0;
  for (size_t k = 0; k < 100; ++k) mean += rms(k * (s.size() / 100)) / 100;
  EXPECT_NEAR(rms(s.size() - w / 2), mean, mean * 0.35);
  EXPECT_GT(mean, 1000.0);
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
    int decodedPeak = 0;
    for (int64_t i = 0; i < frames * 2; ++i) decodedPeak = std::max(decodedPeak, std::abs(int(s[i])));
    EXPECT_LE(decodedPeak, kMinusOneDb) << song << ": the decoded tune peaks above -1 dBFS";
    bw::Audio_Hooks().allocator.release(pcm->Data());
    delete pcm;
  }
}

}  // namespace
}  // namespace bw::datawin::art
