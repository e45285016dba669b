// The poof's sound: its three sounds in order, each through the call that restarts a sound already
// playing, so a second poof in the same step restarts them rather than layering copies.

#include "tests/fixtures/game/enemies/enemy_test_world.h"

namespace bw::game::poof_sound_test {

class PoofSound : public test::EnemyWorld {
 protected:
  std::vector<std::string> SoundCalls() {
    std::vector<std::string> sounds;
    for (const std::string& call : test::EnemyAnswers().calls)
      if (call.rfind("audio_play_sound", 0) == 0) sounds.push_back(call);
    return sounds;
  }
};

TEST_F(PoofSound, TwoPoofsRestartTheSameThreeSoundsInOrder) {
  CallScript("PoofSound");
  CallScript("PoofSound");
  const std::vector<std::string> once = {"audio_play_sound_stopall(55)", "audio_play_sound_stopall(135)",
                                         "audio_play_sound_stopall(65)"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(SoundCalls(), twice);
}

}  // namespace bw::game::poof_sound_test
