// The Geldman in process: buried at its burrow, surfacing for a visible hero within 32 pixels
// once allowed, emerging into a straight walk at where he stood, sinking after its time or at a
// wall (even in the step it emerges), and back in its burrow; the walk after a knock-back or stun.

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::geldman_test {

BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(StartX);
BW_VAR(StartY);
BW_VAR(AllowSpawn);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);

class Geldman : public test::SpeciesAWorld {};

TEST_F(Geldman, AVisibleHeroWithinThirtyTwoPixelsMakesItSurfaceOnceAllowed) {
  CInstance* e = Species(kGeldman, 60, 80);
  EXPECT_EQ(Var(e, State).Real(), 0);
  EXPECT_EQ(Var(e, Size).Real(), 3);
  EXPECT_EQ(Var(e, Speed).Real(), 1.25);
  EXPECT_EQ(Var(e, StartX).Real(), 60);
  // Starting buried also arms alarm 2, and AllowSpawn stays false until that alarm fires.
  EXPECT_EQ(Var(e, alarm)[2].Real(), 60);
  EXPECT_EQ(Var(e, sprite_index), Sprite(131));
  // With no gap at all the distance test passes, so only AllowSpawn can keep it buried here.
  HeroAtGap(e, 0);
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 0);  // not allowed yet
  CallScriptAs(e, "instance_destroy");
  // The gaps sit on both sides of the limit: 32 passes because the check is `<=`, 33 fails, and
  // the cape blocks surfacing even at gap 0.
  struct Case {
    double gap;
    bool cape, surfaces;
  } cases[] = {{32, false, true}, {33, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    CInstance* g = Species(kGeldman, 60, 80);
    // Running the alarm event directly sets AllowSpawn without stepping through the 60-step wait.
    ASSERT_EQ(AlarmOf(g, 2), "");
    EXPECT_TRUE(Var(g, AllowSpawn).Truthy());
    HeroAtGap(g, c.gap);
    Var(hero_, Cape) = c.cape;
    ASSERT_EQ(StepOf(g), "");
    EXPECT_EQ(Var(g, State).Real(), c.surfaces ? 1 : 0) << c.gap << c.cape;
    if (c.surfaces) { EXPECT_EQ(Var(g, alarm)[0].Real(), 40); }
    CallScriptAs(g, "instance_destroy");
  }
}

TEST_F(Geldman, ItEmergesIntoAStraightWalkAtWhereTheHeroStoodThenSinksHome) {
  CInstance* e = Species(kGeldman, 60, 80);
  // The hero is due right at the same height, so the whole speed of 1.25 goes into vx and vy stays
  // 0.
  Var(hero_, x) = 160;
  Var(hero_, y) = 80;
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {1}), "");
  ASSERT_EQ(AlarmOf(e, 0), "");
  EXPECT_EQ(Var(e, State).Real(), 5);
  // Just short of the 0.8 at which emerging turns into the walk; the next step, at exactly 0.8,
  // must switch.
  Var(e, image_index) = 0.7;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 5);
  Var(e, image_index) = 0.8;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 3);
  EXPECT_NEAR(Var(e, vx).Real(), 1.25, 1e-6);
  EXPECT_EQ(Var(e, alarm)[1].Real(), 120);
  // It does not follow the hero once walking.
  Var(hero_, y) = 10;
  // Had it aimed again at the hero's new height, vy would turn negative during these steps.
  for (int s = 0; s < 5; ++s) ASSERT_EQ(StepOf(e), "");
  EXPECT_NEAR(Var(e, vx).Real(), 1.25, 1e-6);
  EXPECT_NEAR(Var(e, vy).Real(), 0, 1e-6);
  ASSERT_EQ(AlarmOf(e, 1), "");
  EXPECT_EQ(Var(e, State).Real(), 8);
  EXPECT_EQ(Var(e, vx).Real(), 0);
  // Sinking starts its animation from frame 0, so the 3.6 that ends it is counted from there.
  EXPECT_EQ(Var(e, image_index).Real(), 0);
  Var(e, image_index) = 3.5;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 8);
  Var(e, image_index) = 3.6;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 0);
  // The return to state 0 puts it back at its start and closes AllowSpawn again, so it must wait
  // for alarm 2 before it can resurface.
  EXPECT_EQ(Var(e, x).Real(), 60);
  EXPECT_EQ(Var(e, y_base).Real(), 80);
  EXPECT_FALSE(Var(e, AllowSpawn).Truthy());
  EXPECT_EQ(Var(e, alarm)[2].Real(), 60);
}

TEST_F(Geldman, AWallSendsItDownEvenInTheStepItEmergesAndCancelsItsWalkTimer) {
  for (bool emerging : {false, true}) {
    CInstance* e = Species(kGeldman, 100, 80);
    Var(hero_, x) = 180;
    Var(hero_, y) = 80;
    ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {emerging ? 5 : 3}), "");
    if (emerging) {
      // Speed and frame are set by hand: it moves at the wall while still in state 5, and 0.9 is
      // past 0.8, so the switch to walking and the wall check fall in one Step event.
      Var(e, vx) = 1.25;
      Var(e, image_index) = 0.9;
    }
    CInstance* wall = Wall(108, 40, 8, 80);
    // Twenty steps at 1.25 cover 25 pixels, well over the 8 between its x and the wall's.
    for (int s = 0; s < 20 && (Var(e, State) == 3 || Var(e, State) == 5); ++s) ASSERT_EQ(StepOf(e), "");
    SCOPED_TRACE(emerging);
    EXPECT_EQ(Var(e, State).Real(), 8);
    EXPECT_EQ(Var(e, alarm)[1].Real(), 0);  // runs out without firing
    CallScriptAs(e, "instance_destroy");
    CallScriptAs(wall, "instance_destroy");
  }
}

TEST_F(Geldman, AKnockBackOrStunWalksItAgainAtTheHeroAndFrozenItTurnsToSand) {
  for (int held : {10, 13}) {
    CInstance* e = Species(kGeldman, 100, 80);
    // The hero is straight above, so a fresh aim shows as vy -1.25.
    Var(hero_, x) = 100;
    Var(hero_, y) = 10;
    EndsNextStep(e, held);
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, State).Real(), 3) << held;
    EXPECT_NEAR(Var(e, vy).Real(), -1.25, 0.01) << held;
    EXPECT_EQ(Var(e, alarm)[1].Real(), 120) << held;
    CallScriptAs(e, "instance_destroy");
  }
  CInstance* e = Species(kGeldman, 100, 80);
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {15}), "");
  EXPECT_EQ(Var(e, sprite_index), Sprite(170));
}

}  // namespace bw::game::geldman_test
