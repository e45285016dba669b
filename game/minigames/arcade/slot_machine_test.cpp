// The slot machine: the reel strip and its picture, the outcome table of a spin's one draw, a
// losing spin's targets, and whole spins played frame by frame: the stake paid first, the reels
// stopping left to right on their symbols' cells, the win paid and its jingle, the key lock after
// a result.

#include <gtest/gtest.h>

#include <map>

#include "tests/fixtures/game/minigames/arcade/arcade_test_world.h"

namespace bw::game::slot_machine_test {

using namespace test::arcade_world;
using test::Recorder;

BW_VAR(VespiraSlot_ReelSymbols);
BW_VAR(VespiraSlot_ReelIndexes);
BW_VAR(VespiraSlot_ReelSymbolCount);
BW_VAR(VespiraSlot_ReelH);
BW_VAR(VespiraSlot_ReelSprite);
BW_VAR(ReelPos);
BW_VAR(ReelSpin);
BW_VAR(ReelSpinResult);
BW_VAR(ReelSpinResultSymbols);
BW_VAR(Bet);
BW_VAR(WinAmount);
BW_VAR(GameState);
BW_VAR(GameReady);

constexpr const char* kStep[] = {"bws_Object_oArcades_Step_0", "bws_Object_oArcade_Vespira_Step_0"};

class SlotMachine : public test::ArcadeWorld {
 protected:
  void SetUp() override {
    ArcadeWorld::SetUp();
    // The spin's draw is irandom(10000); its delays (irandom(4)) and start cells give 0.
    irandom_ = {{10000, 9000}, {4, 0}, {52, 0}};
    ASSERT_NO_FATAL_FAILURE(RunGlobalScript("__VespiraSlot"));
    Recorder().calls.clear();
    c_ = Cabinet(asset::oArcade_Vespira, "oArcade_Vespira",
                 {"bws_Object_oArcades_Create_0", "bws_Object_oArcade_Vespira_Create_0"});
    PlaceHero(0, 6);
  }
  // One frame as the runner orders it: the alarms, the Step chain, the world cabinet's End Step.
  void Frame() {
    TickAlarms(c_, "oArcade_Vespira", {1, 2, 3, 4});
    for (const char* routine : kStep) ASSERT_EQ(RunEvent(routine, c_), "") << routine;
    ASSERT_EQ(RunEvent("bws_Object_oArcades_Step_2", c_), "");
  }
  // Frames until the result shows; the number of frames taken.
  int SpinToResult() {
    int frames = 0;
    for (; frames < 2000 && Var(c_, State).Real() != 5; ++frames) Frame();
    return frames;
  }
  CInstance* c_ = nullptr;
};

TEST_F(SlotMachine, TheStripAlternatesBlanksAndTwentySixSymbolsDrawnWithTheLastOnTop) {
  const Value strip = Glob(VespiraSlot_ReelSymbols);
  ASSERT_EQ(Glob(VespiraSlot_ReelIndexes).Real(), 52);
  EXPECT_EQ(Glob(VespiraSlot_ReelSymbolCount).Real(), 26);
  EXPECT_EQ(Glob(VespiraSlot_ReelH).Real(), 832);
  EXPECT_EQ(Glob(VespiraSlot_ReelSprite).Real(), 900);
  std::map<int, int> counts;
  for (int p = 0; p < 52; ++p) {
    if (p % 2 == 0) { EXPECT_EQ(strip[p].Real(), 0) << p; }
    ++counts[strip[p].Int()];
  }
  EXPECT_EQ(counts, (std::map<int, int>{{0, 26}, {1, 5}, {2, 5}, {3, 3}, {4, 4}, {5, 4}, {6, 5}}));
  EXPECT_EQ((std::vector<double>{strip[1].Real(), strip[3].Real(), strip[49].Real(), strip[51].Real()}),
            (std::vector<double>{1, 4, 2, 6}));
}

TEST_F(SlotMachine, TheStripPictureHasEachSymbolInTheBandOfItsPosition) {
  Recorder().calls.clear();
  CallScript("VespiraSlot_CreateReel");
  const std::vector<std::string> draws = Recorder().Of("draw_sprite");
  ASSERT_EQ(draws.size(), 26u);
  EXPECT_EQ(draws.front(), "draw_sprite(14, 0, 0, 32)") << "position 1 (symbol 1) at row 32";
  EXPECT_EQ(draws.back(), "draw_sprite(14, 5, 0, 0)") << "position 51 (symbol 6) at the top";
  const std::string surface = std::to_string(nextSurface_ - 1);
  EXPECT_EQ(Recorder().Of("sprite_create_from_surface"),
            std::vector<std::string>{"sprite_create_from_surface(" + surface + ", 0, 0, 48, 832, 0, 0, 0, 0)"});
  EXPECT_EQ(Recorder().Of("surface_free"), std::vector<std::string>{"surface_free(" + surface + ")"});
  EXPECT_TRUE(surfaces_.empty()) << "the drawing surface is freed";
  // Without a graphics device no target can be set: nothing is drawn, the strip stays -4.
  Recorder().AnswerReal("surface_set_target", 0);
  Recorder().calls.clear();
  Glob(VespiraSlot_ReelSprite) = -4;
  CallScript("VespiraSlot_CreateReel");
  EXPECT_EQ(Glob(VespiraSlot_ReelSprite).Real(), -4);
  EXPECT_TRUE(Recorder().Of("draw_sprite").empty());
  EXPECT_TRUE(surfaces_.empty());
}

TEST_F(SlotMachine, OneDrawDecidesTheOutcomeAndALosingSpinNeverShowsThreeEqualPictures) {
  const struct {
    double draw;
    int outcome;
  } cases[] = {{0, 6},    {15, 6},   {16, 5},   {100, 5},  {101, 4},   {275, 4},   {276, 3},
               {625, 3},  {626, 2},  {1125, 2}, {1126, 1}, {2725, 1},  {2726, 0},  {10000, 0}};
  for (const auto& k : cases) {
    irandom_[10000] = k.draw;
    SetCoins(1);
    Var(c_, State) = arcade::kStart;
    Frame();
    EXPECT_EQ(Var(c_, ReelSpinResult).Real(), k.outcome) << k.draw;
    const Value s = Var(c_, ReelSpinResultSymbols);
    if (k.outcome != 0) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(s[i].Real(), k.outcome) << k.draw;
    }
    EXPECT_EQ(Coins(), 0) << "the stake is paid at the start";
  }
  irandom_[10000] = 9000;
  for (int spin = 0; spin < 300; ++spin) {
    Var(c_, State) = arcade::kStart;
    Frame();
    const Value s = Var(c_, ReelSpinResultSymbols);
    const bool threeEqual = s[0].Real() == s[1].Real() && s[1].Real() == s[2].Real();
    EXPECT_FALSE(threeEqual && s[0].Real() != 0) << s[0].Real();
  }
}

TEST_F(SlotMachine, ATopPrizeSpinStopsTheReelsLeftToRightOnASixAndPaysTheStakeAHundredTimes) {
  Frame();
  EXPECT_EQ(Var(c_, State).Real(), 2) << "set up in the frame the hero arrived";
  EXPECT_EQ(Glob(Arcade_ActiveInst).Real(), c_->id);
  SetCoins(5);
  Var(c_, Bet) = 4;
  irandom_[10000] = 0;
  Verbs() = {"sword"};
  Frame();
  Verbs().clear();
  EXPECT_EQ(Var(c_, State).Real(), 4);
  EXPECT_EQ(Coins(), 0) << "a stake of all the coins is accepted";
  Recorder().calls.clear();
  const int frames = SpinToResult();
  EXPECT_GE(frames, 3 * 45);
  EXPECT_EQ(Var(c_, GameState).Real(), 2);
  EXPECT_EQ(Var(c_, WinAmount).Real(), 500);
  EXPECT_EQ(Coins(), 500);
  const Value strip = Glob(VespiraSlot_ReelSymbols);
  for (int i = 0; i < 3; ++i) {
    const double pos = Var(c_, ReelPos)[i].Get().Real();
    EXPECT_EQ(std::fmod(pos, 16), 0) << "on a cell's first row";
    EXPECT_EQ(strip[int(pos / 16)].Real(), 6) << i;
    EXPECT_FALSE(Var(c_, ReelSpin)[i].Truthy());
  }
  EXPECT_EQ(Recorder().Of("audio_play_sound"),
            (std::vector<std::string>{"audio_play_sound(150, 1, 0)", "audio_play_sound(151, 1, 0)",
                                      "audio_play_sound(152, 1, 0)", "audio_play_sound(156, 1, 0)"}));
  EXPECT_EQ(Recorder().Of("audio_stop_sound"), std::vector<std::string>{"audio_stop_sound(149)"});
  // The keys are dead for 10 frames after a result.
  EXPECT_FALSE(Var(c_, GameReady).Truthy());
  Verbs() = {"sword"};
  for (int i = 0; i < 9; ++i) Frame();
  EXPECT_EQ(Var(c_, State).Real(), 5);
  Frame();
  Frame();
  EXPECT_EQ(Var(c_, State).Real(), 4) << "the next spin";
  EXPECT_EQ(Recorder().Of("audio_stop_sound").back(), "audio_stop_sound(156)") << "the jingle stops";
}

TEST_F(SlotMachine, ALosingSpinPaysNothingAndPlaysNoJingle) {
  Frame();
  SetCoins(3);
  Var(c_, Bet) = 1;
  irandom_[10000] = 8000;
  Var(c_, State) = arcade::kStart;
  Frame();
  Recorder().calls.clear();
  SpinToResult();
  EXPECT_EQ(Var(c_, WinAmount).Real(), 0);
  EXPECT_EQ(Coins(), 1);
  EXPECT_EQ(Recorder().Of("audio_play_sound").size(), 3u) << "the three stop clicks only";
  // Walking away in the result closes the visit and stops the jingle.
  PlaceHero(0, 20);
  Frame();
  EXPECT_EQ(Var(c_, State).Real(), 0);
  EXPECT_FALSE(Glob(ArcadeVP_Show).Truthy());
}

}  // namespace bw::game::slot_machine_test
