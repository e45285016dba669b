// The dwarf worker and the frog: where a swing makes its spark and whether the spark may sound, the
// rest at the end of the swing and its end, the pause holding the swing, and the frog's frame 1
// for 30 steps of every 120.

#include "tests/fixtures/game/npcs/lone_figures_test_world.h"

namespace bw::game::dwarf_worker_test {

using namespace test;

BW_VAR(Flip);
BW_VAR(Spark);
BW_VAR(Pause);
BW_VAR(LastImageSpeed);
BW_VAR(PlaySound);
BW_VAR(Paused);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(layer);

constexpr const char* kStep = "bws_Object_oDwarfWorker_Step_0";

class DwarfWorker : public LoneFiguresWorld {
 protected:
  CInstance* Worker(bool flip, double x = 300) {
    Value init = Struct();
    Field(init, Flip) = flip;
    CInstance* w = Inst(CallScript("instance_create_layer", {x, 200, "Objs_Lower", asset::oDwarfWorker, init}));
    EXPECT_NE(w, nullptr);
    return w;
  }
  static std::vector<CInstance*> Sparks() {
    std::vector<CInstance*> out;
    for (int i = 0; i < Count(asset::oWallHit); ++i) out.push_back(Inst(CallScript("instance_find", {asset::oWallHit, i})));
    return out;
  }
};

TEST_F(DwarfWorker, TheSwingSparksBesideItOnceBetweenFramesThreeAndFiveAndRestsFromFrameSix) {
  struct Case {
    bool flip;
    double frame;
    double heroX;        // the hero stands at (heroX, 160); the worker at (300, 200)
    bool spark;
    double sparkX;       // the worker's x after its Create, plus or minus 22
    bool sound;
    bool rest;
  } cases[] = {
      {false, 3, 128, true, 300 + 22, true, false},
      {false, 4.9, 128, true, 300 + 22, true, false},
      {true, 3.5, 128, true, 324 - 22, true, false},  // mirrored: 24 further right, spark on the left
      {false, 3, 40, true, 300 + 22, false, false},    // the hero 220 or more away: a silent spark
      {false, 2.9, 128, false, 0, false, false},
      {false, 5, 128, false, 0, false, false},
      {false, 6, 128, false, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flip " << c.flip << " frame " << c.frame << " hero at " << c.heroX);
    CallScript("instance_destroy", {asset::oWallHit});
    Var(hero_, x) = c.heroX;
    CInstance* w = Worker(c.flip);
    EXPECT_EQ(Var(w, x).Get().Real(), c.flip ? 324 : 300);
    const double startFrame = Var(w, image_index).Get().Real();
    EXPECT_GE(startFrame, 0);
    EXPECT_LT(startFrame, 7) << "a random point of the swing before its last frame";
    Var(w, image_index) = c.frame;
    ASSERT_EQ(RunEvent(kStep, w), "");
    const std::vector<CInstance*> sparks = Sparks();
    ASSERT_EQ(sparks.size(), c.spark ? 1u : 0u);
    if (c.spark) {
      EXPECT_EQ(Var(sparks[0], x).Get().Real(), c.sparkX);
      EXPECT_EQ(Var(sparks[0], y).Get().Real(), 214);
      EXPECT_EQ(Var(sparks[0], PlaySound).Get().Truthy(), c.sound);
      EXPECT_EQ(FigureCalls("sound 104"), c.sound ? 1 : 0);
      // One spark a swing.
      ASSERT_EQ(RunEvent(kStep, w), "");
      EXPECT_EQ(Sparks().size(), 1u);
    }
    EXPECT_EQ(Var(w, Pause).Get().Truthy(), c.rest);
    if (c.rest) {
      EXPECT_EQ(Var(w, image_speed).Get().Real(), 0);
      const double rest = Value(Var(w, alarm)[0]).Real();
      EXPECT_GE(rest, 1);
      EXPECT_LE(rest, 10);
    }
    Figures().calls.clear();
    CallScript("instance_destroy", {double(w->id)});
  }
}

TEST_F(DwarfWorker, ARestEndsAtSpeedOneThePauseHoldsItAndTheSwingsEndReArmsBoth) {
  CInstance* w = Worker(false);
  Var(w, image_index) = 3;
  ASSERT_EQ(RunEvent(kStep, w), "");
  Var(w, image_index) = 6;
  ASSERT_EQ(RunEvent(kStep, w), "");
  ASSERT_TRUE(Var(w, Pause).Get().Truthy());
  Var(w, alarm)[0] = 2;
  // Paused: the rest stands still, no spark or rest begins.
  Glob(Paused) = true;
  for (int s = 0; s < 5; ++s) {
    ASSERT_EQ(RunEvent(kStep, w), "");
    Alarms(w, "oDwarfWorker");
  }
  EXPECT_EQ(Value(Var(w, alarm)[0]).Real(), 2);
  EXPECT_EQ(Var(w, image_speed).Get().Real(), 0);
  // Unpaused the resting worker stays at rest until its alarm ends it.
  Glob(Paused) = false;
  ASSERT_EQ(RunEvent(kStep, w), "");
  EXPECT_EQ(Var(w, image_speed).Get().Real(), 0);
  Alarms(w, "oDwarfWorker");
  Alarms(w, "oDwarfWorker");
  EXPECT_EQ(Var(w, image_speed).Get().Real(), 1);
  EXPECT_EQ(Var(w, LastImageSpeed).Get().Real(), 1);
  ASSERT_EQ(RunEvent("bws_Object_oDwarfWorker_Other_7", w), "");
  EXPECT_FALSE(Var(w, Spark).Get().Truthy());
  EXPECT_FALSE(Var(w, Pause).Get().Truthy());
  Var(w, image_index) = 3.5;
  ASSERT_EQ(RunEvent(kStep, w), "");
  EXPECT_EQ(Sparks().size(), 2u) << "the next swing sparks again";
}

class Frog : public DwarfWorker {};

// Alarm 3 is set by alarm 2's event and counts down in the same alarm phase (the runner takes the
// alarm indexes in turn), so frame 1 shows from step 90 through step 118, and alarm 3's event, coming
// after alarm 2's index, starts a rest that ends 90 steps later.
TEST_F(Frog, FrameOneShowsForAboutThirtyStepsOfEveryHundredAndTwenty) {
  CInstance* frog = Inst(Create(64, 64, "Objs_Lower", asset::oFrog));
  ASSERT_NE(frog, nullptr);
  std::vector<std::pair<int, int>> runs;  // first and last step of each frame-1 run
  for (int step = 1; step <= 360; ++step) {
    Alarms(frog, "oFrog");
    if (Var(frog, image_index).Get().Real() != 1) continue;
    if (runs.empty() || runs.back().second != step - 1) runs.push_back({step, step});
    runs.back().second = step;
  }
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{90, 118}, {209, 237}, {328, 356}}));
}

}  // namespace bw::game::dwarf_worker_test
