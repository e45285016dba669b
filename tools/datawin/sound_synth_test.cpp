// Synthesised sounds: each family its own sound, a tune that starts and ends in silence so that
// it loops without a click, and the same samples every time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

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

}  // namespace
}  // namespace bw::datawin::art
