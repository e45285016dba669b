// The Delavant in process: hidden and unable to rise at first, the mound it breaks open for a
// hero within 48 pixels, its rise, the volley of four red balls, the pull of a hero right next to
// it, its sinking behind the closing mound, the volley restarted by a knock-back or stun, and the
// mound that goes with it.

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::delavant_test {

BW_VAR(FloorLevelStr);
BW_VAR(Size);
BW_VAR(Index);
BW_VAR(AllowSpawn);
BW_VAR(KnockBackEnabled);
BW_VAR(DirtInst);
BW_VAR(ShootCounter);
BW_VAR(Visible);
BW_VAR(SaveVariables);
BW_VAR(StopWatch);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_number);

class Delavant : public test::SpeciesAWorld {
 protected:
  static constexpr int kMound = 60, kBall = 265;
  // One whose mound is open, 80 steps from rising.
  CInstance* WithMound() {
    CInstance* e = Species(kDelavant, 100, 80);
    EXPECT_EQ(AlarmOf(e, 1), "");
    HeroAtGap(e, 20);
    EXPECT_EQ(StepOf(e), "");
    return e;
  }
  static CInstance* Mound(CInstance* e) { return Base_InstanceIdMapFind(Var(e, DirtInst).Get().Int()); }
  // Risen and in its volley.
  CInstance* Attacking() {
    CInstance* e = WithMound();
    EXPECT_EQ(AlarmOf(e, 0), "");
    Var(e, image_index) = 3.95;
    EXPECT_EQ(StepOf(e), "");
    return e;
  }
};

TEST_F(Delavant, ItStartsHiddenAndMayRiseSixtyStepsLater) {
  CInstance* e = Species(kDelavant, 100, 80);
  EXPECT_EQ(Var(e, State).Real(), 0);
  EXPECT_EQ(Var(e, FloorLevelStr), Value("Upper"));
  EXPECT_EQ(Var(e, Size).Real(), 3);
  EXPECT_TRUE(Var(e, Index) == 0 || Var(e, Index) == 1);
  EXPECT_FALSE(Var(e, KnockBackEnabled).Truthy());
  EXPECT_FALSE(Var(e, Visible).Truthy());
  EXPECT_EQ(Var(e, SaveVariables)[0], Value("Index"));
  EXPECT_EQ(Var(e, alarm)[1].Real(), 60);
  HeroAtGap(e, 0);
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Count(kMound), 0);  // not allowed yet
}

TEST_F(Delavant, AHeroWithinFortyEightPixelsBreaksTheMoundOpenOnce) {
  struct Case {
    double gap;
    bool mound;
  } cases[] = {{48, true}, {49, false}, {0, true}};
  for (const Case& c : cases) {
    CInstance* e = Species(kDelavant, 100, 80);
    ASSERT_EQ(AlarmOf(e, 1), "");
    HeroAtGap(e, c.gap);
    ASSERT_EQ(StepOf(e), "");
    SCOPED_TRACE(c.gap);
    EXPECT_EQ(Count(kMound), c.mound ? 1 : 0);
    if (c.mound) {
      CInstance* m = Mound(e);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(Var(m, x).Real(), 100);
      EXPECT_EQ(Var(m, layer), Var(e, layer).Get());
      EXPECT_EQ(Var(m, depth).Real(), Var(e, depth).Real() + 5);
      EXPECT_EQ(Var(e, alarm)[0].Real(), 80);
      EXPECT_FALSE(Var(e, AllowSpawn).Truthy());
      ASSERT_EQ(StepOf(e), "");
      EXPECT_EQ(Count(kMound), 1);  // never a second one
    }
    CallScriptAs(e, "instance_destroy");
    EXPECT_EQ(Count(kMound), 0);  // the mound goes with it
  }
}

TEST_F(Delavant, ItRisesFiresFourBallsSinksBehindItsMoundAndHidesAgain) {
  CInstance* e = WithMound();
  CInstance* m = Mound(e);
  ASSERT_EQ(AlarmOf(e, 0), "");
  EXPECT_EQ(Var(e, State).Real(), 1);
  EXPECT_TRUE(Var(e, Visible).Truthy());
  Var(e, image_index) = 3.85;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 1);
  EXPECT_EQ(Var(m, State).Real(), 1);  // the mound shows its state
  Var(e, image_index) = 3.9;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 7);
  EXPECT_EQ(Count(kBall), 1);  // the first ball at once
  EXPECT_EQ(Var(e, alarm)[2].Real(), 60);
  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(AlarmOf(e, 2), "");
    EXPECT_EQ(Count(kBall), 1 + k);
  }
  EXPECT_EQ(Var(e, State).Real(), 8);
  EXPECT_EQ(Var(e, image_index).Real(), 3);
  EXPECT_EQ(Var(m, image_index).Real(), Var(m, image_number).Real() - 1);
  // Its own animation ends first: it is no longer drawn, and waits for the mound to close.
  Var(e, image_index) = 0.1;
  Var(m, image_index) = 0.5;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_FALSE(Var(e, Visible).Truthy());
  EXPECT_EQ(Var(e, State).Real(), 8);
  Var(m, image_index) = 0.1;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Count(kMound), 0);
  EXPECT_EQ(Var(e, State).Real(), 0);
  EXPECT_EQ(Var(e, alarm)[1].Real(), 60);
}

TEST_F(Delavant, AStoppedClockEndsTheVolleyAndAKnockBackOrStunRestartsIt) {
  CInstance* e = Attacking();
  Var(e, StopWatch) = true;
  Var(e, alarm)[2] = 0;
  ASSERT_EQ(AlarmOf(e, 2), "");
  EXPECT_EQ(Count(kBall), 1);
  EXPECT_EQ(Var(e, alarm)[2].Real(), 0);
  Var(e, StopWatch) = false;
  for (int held : {10, 13}) {
    ASSERT_EQ(AlarmOf(e, 2), "");
    EXPECT_EQ(Var(e, ShootCounter).Real(), 1);
    const int before = Count(kBall);
    EndsNextStep(e, held);
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, State).Real(), 7) << held;
    EXPECT_EQ(Var(e, ShootCounter).Real(), 0) << held;
    EXPECT_EQ(Count(kBall), before + 1) << held;
  }
  // The mound follows even a held state.
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {15}), "");
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(Mound(e), State).Real(), 15);
}

TEST_F(Delavant, ItPullsAHeroRightNextToItWhileItAttacksPausedOrNot) {
  struct Case {
    double gap;
    bool paused, attacking, pulled;
  } cases[] = {{16, false, true, true}, {16, true, true, true}, {17, false, true, false}, {16, false, false, false}};
  for (const Case& c : cases) {
    CInstance* e = Attacking();
    if (!c.attacking) Var(e, State) = 8;
    HeroAtGap(e, c.gap);
    Var(hero_, y) = 86;  // the pull aims from 6 pixels above his origin: straight left
    const double hx = Var(hero_, x).Real();
    Glob(Paused) = c.paused;
    ASSERT_EQ(Event(e, "Step", 1), "");
    Glob(Paused) = false;
    SCOPED_TRACE(testing::Message() << c.gap << c.paused << c.attacking);
    EXPECT_NEAR(Var(hero_, x).Real(), c.pulled ? hx - 0.2 : hx, 1e-4);
    EXPECT_NEAR(Var(hero_, y).Real(), 86, 1e-4);
    CallScriptAs(e, "instance_destroy");
  }
}

TEST_F(Delavant, StruckFromUnderTheFloorItFiresAndSinksWithoutAMound) {
  CInstance* e = Species(kDelavant, 100, 80);
  EndsNextStep(e, 13);
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 7);
  for (int k = 0; k < 3; ++k) ASSERT_EQ(AlarmOf(e, 2), "");
  EXPECT_EQ(Var(e, State).Real(), 8);
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 0);
}

}  // namespace bw::game::delavant_test
