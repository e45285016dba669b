// The main loop's hold on audio: the game's end stops every voice at once.
#include <gtest/gtest.h>

#include "tests/fixtures/runner/audio/builtins/sound_engine_test_fixture.h"
#include "runner/main/main_loop.h"

namespace bw::main_loop_audio_test {

using testing_io::Num;

class MainLoopAudio : public SoundEngineTest {
 protected:
  // Sound 0: 480 stereo frames at (0.5, -0.25).
  void LoadGame() {
    LoadSoundChunks({{"snd_dc", 101, "", 1.0f, 0, 0, 0.01f}}, {"audiogroup_default"},
                    {DcWav(16384, -8192, 480)});
  }
  double Play(std::vector<RValue> args) { return Call("audio_play_sound", std::move(args)).real(); }
};

TEST_F(MainLoopAudio, TheGamesEndSilencesEveryVoiceAtOnce) {
  LoadGame();
  Start();
  const double voice = Play({Num(0), Num(0), Num(1)});
  EXPECT_NE(Mix(64)[0], 0.0f);
  Game_Teardown();
  const std::vector<float> out = Mix(64);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[127], 0.0f);
  EXPECT_EQ(Call("audio_is_playing", {Num(voice)}).real(), 0);
}

}  // namespace bw::main_loop_audio_test
