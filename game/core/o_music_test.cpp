// The music controller's own bookkeeping: fades end by their step count and only while a song
// plays, mute requests wait for a sound instance, and nothing starts without an asset.

#include <gtest/gtest.h>

#include "tests/fixtures/game/core/controller_test_world.h"

namespace bw::game::o_music_test {

constexpr int oMusic = 233;

BW_VAR(State);
BW_VAR(Fade);
BW_VAR(Fade_Frames);
BW_VAR(Fade_GainPerFrame);
BW_VAR(Fade_NextSongIndex);
BW_VAR(SongPlaying_Inst);
BW_VAR(SongPlaying_Index);
BW_VAR(MuteEnable);
BW_VAR(Mute);

class MusicController : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    AddObject(oMusic, "oMusic");
    music_ = Spawn(oMusic);
    ASSERT_EQ(RunEvent("bws_Object_oMusic_Create_0", music_), "");
  }
  // A failed ASSERT returns from this helper only; the test that called it goes on.
  void Step() { ASSERT_EQ(RunEvent("bws_Object_oMusic_Step_0", music_), ""); }
  CInstance* music_ = nullptr;
};

TEST_F(MusicController, AFadeRunsItsStepsOnlyWhileASongPlays) {
  EXPECT_EQ(Var(music_, SongPlaying_Index).Real(), -1);
  Var(music_, Fade) = true;
  // Two steps of -0.5 take the starting gain of 1 to 0. Fade_NextSongIndex is still -1 from
  // Create, so no other song is requested at the end.
  Var(music_, Fade_Frames) = 2;
  Var(music_, Fade_GainPerFrame) = -0.5;
  Step();
  EXPECT_EQ(Var(music_, Fade_Frames).Real(), 2) << "frozen while stopped";
  // SongPlaying_Intro is still false, so the step skips the intro switch and runs only the fade.
  // Fade_Frames then goes from 2 to 1 to 0.
  Var(music_, State) = 1;
  Step();
  EXPECT_TRUE(Var(music_, Fade).Truthy());
  Step();
  EXPECT_FALSE(Var(music_, Fade).Truthy()) << "ended by its step count";
  EXPECT_EQ(Var(music_, Fade_Frames).Real(), 0);
}

TEST_F(MusicController, AMuteRequestWaitsForASoundInstance) {
  Var(music_, Mute) = true;
  Var(music_, MuteEnable) = true;
  Step();
  EXPECT_TRUE(Var(music_, MuteEnable).Truthy());
  // Any value but noone will do. The mute part of the step does not look at State, which is still
  // 0, and it clears MuteEnable once the request is applied.
  Var(music_, SongPlaying_Inst) = 3;
  Step();
  EXPECT_FALSE(Var(music_, MuteEnable).Truthy());
}

TEST_F(MusicController, TheAlarmStartsNothingWithoutAnAsset) {
  ASSERT_EQ(RunEvent("bws_Object_oMusic_Alarm_0", music_), "");
  EXPECT_EQ(Var(music_, State).Real(), 0);
  // Still noone (-4) as Create left it: SongPlaying_Asset is noone too, so the alarm ends after
  // Music_Stop.
  EXPECT_EQ(Var(music_, SongPlaying_Inst).Real(), -4);
}

}  // namespace bw::game::o_music_test
