// The intro's hand-over to play: the hero shown 40 pixels lower walking up for 40 steps, the HUD's
// level name, the first level's song 10 steps later and the rain's gain, with or without a hero,
// and a second call that moves the hero again but does not choose the song again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"

namespace bw::game::intro_hero_display_test {

constexpr int oHUD = 150;
constexpr int oTavin = 218;
constexpr int oMusic = 233;
constexpr int oIntro = 156;

BW_VAR(WalkSpeed);
BW_VAR(ShowLevelName);
BW_VAR(SongPlaying_Index);
BW_VAR(State);
BW_VAR(RainSound);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

std::vector<std::string> g_walks;
RValue& RecordAutoMove(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  std::string call = "Tavin_SetAutoMove(";
  for (int i = 0; i < argc; ++i) call += (i ? ", " : "") + test::RecordedArgText(Value(*args[i]));
  g_walks.push_back(call + ")");
  return result;
}

class IntroHeroDisplay : public test::ControllerWorld {
 protected:
  void SetUp() override {
    g_walks.clear();
    test::TestReplacements() = {{"bws_Script_Tavin_SetAutoMove", &RecordAutoMove, nullptr}};
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({"__Music", "__Intro"}));
    ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins({"audio_sound_gain", "audio_is_playing"}));
    for (auto [index, name] : {std::pair{oHUD, "oHUD"}, {oTavin, "oTavin"}, {oMusic, "oMusic"}, {oIntro, "oIntro"}})
      AddObject(index, name);
    ASSERT_EQ(CallReporting("Music_InitData"), "");
    music_ = Spawn(oMusic);
    ASSERT_EQ(RunEvent("bws_Object_oMusic_Create_0", music_), "");
    hud_ = Spawn(oHUD);
    Var(hud_, ShowLevelName) = false;
    intro_ = Spawn(oIntro, -100, -100);
  }
  void TearDown() override {
    test::RestoreBuiltins();
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  CInstance* music_ = nullptr;
  CInstance* hud_ = nullptr;
  CInstance* intro_ = nullptr;
};

TEST_F(IntroHeroDisplay, TheHeroWalksInTheLevelIsNamedAndTheFirstSongIsChosen) {
  EXPECT_EQ(Glob(RainSound).Real(), -4) << "no rain before the intro starts it";
  CInstance* hero = Spawn(oTavin, 128, 100);
  Var(hero, WalkSpeed) = 1.5;
  CallScriptAs(intro_, "Intro_ShowTavin");
  EXPECT_EQ(Var(hero, y).Real(), 140);
  EXPECT_EQ(g_walks, std::vector<std::string>{"Tavin_SetAutoMove(0, -1, 1.5, 40)"});
  EXPECT_TRUE(Var(hud_, ShowLevelName).Truthy());
  EXPECT_EQ(Var(music_, SongPlaying_Index).Real(), 1);
  EXPECT_EQ(Var(music_, alarm)[0].Real(), 10);
  EXPECT_TRUE(test::Recorder().Of("audio_sound_gain").empty()) << "no rain yet: no sound changes";
  EXPECT_EQ(Var(intro_, State).Get().Kind(), uint32_t(KIND_INT64));
  EXPECT_EQ(Var(intro_, State).Real(), 2);

  // Again, with the rain playing: the hero moves down and walks again, the rain settles, and song 1
  // is already chosen.
  Glob(RainSound) = 12;
  test::Recorder().AnswerReal("audio_is_playing", 1);
  Var(music_, alarm)[0] = 3;
  CallScriptAs(intro_, "Intro_ShowTavin");
  EXPECT_EQ(Var(hero, y).Real(), 180);
  EXPECT_EQ(g_walks.size(), 2u);
  EXPECT_EQ(Var(music_, alarm)[0].Real(), 3);
  EXPECT_EQ(test::Recorder().Of("audio_sound_gain"), std::vector<std::string>{"audio_sound_gain(12, 0.7, 200)"});
}

TEST_F(IntroHeroDisplay, WithoutAHeroTheRestStillHappens) {
  CallScriptAs(intro_, "Intro_ShowTavin");
  EXPECT_TRUE(g_walks.empty());
  EXPECT_TRUE(Var(hud_, ShowLevelName).Truthy());
  EXPECT_EQ(Var(music_, SongPlaying_Index).Real(), 1);
  EXPECT_EQ(Var(intro_, State).Real(), 2);
}

}  // namespace bw::game::intro_hero_display_test
