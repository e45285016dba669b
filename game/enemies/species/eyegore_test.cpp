// The Eyegore in process: shut and idle-delayed at first, woken by a visible hero within 30
// pixels, its eye opening into a 200-step walk at him with turns every 30 steps (none under the
// cape) and away from walls, its eye shutting again, and the walk after a knock-back or stun.

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::eyegore_test {

BW_VAR(Dir);
BW_VAR(IdleDelay);
BW_VAR(SaveVariables);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(LastImageSpeed);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);

class Eyegore : public test::SpeciesAWorld {
 protected:
  // Awake and walking, the hero to its right.
  CInstance* Walking() {
    CInstance* e = Species(kEyegore, 100, 80);
    Var(hero_, x) = 180;
    Var(hero_, y) = 80;
    EXPECT_EQ(CallAs(e, "Enemy_UpdateState", {3}), "");
    return e;
  }
};

TEST_F(Eyegore, ItStartsShutAndCannotBeWokenForSixtySteps) {
  CInstance* e = Species(kEyegore, 100, 80);
  EXPECT_EQ(Var(e, State).Real(), 0);
  EXPECT_EQ(Var(e, Dir).Real(), 2);
  EXPECT_TRUE(Var(e, IdleDelay).Truthy());
  EXPECT_EQ(Var(e, alarm)[2].Real(), 60);
  EXPECT_EQ(Var(e, image_speed).Real(), 0);
  EXPECT_EQ(Var(e, InWaterSprYOffset).Real(), -4);
  EXPECT_EQ(Var(e, SaveVariables)[0], Value("Type"));
  HeroAtGap(e, 0);
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 0);
}

TEST_F(Eyegore, AVisibleHeroWithinThirtyPixelsWakesItAndTheOpenEyeWalks) {
  struct Case {
    double gap;
    bool cape, wakes;
  } cases[] = {{30, false, true}, {31, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    CInstance* e = Species(kEyegore, 60, 80);
    ASSERT_EQ(AlarmOf(e, 2), "");
    HeroAtGap(e, c.gap);
    Var(hero_, Cape) = c.cape;
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, State).Real(), c.wakes ? 1 : 0) << c.gap << c.cape;
    CallScriptAs(e, "instance_destroy");
  }
  Var(hero_, Cape) = false;
  CInstance* e = Species(kEyegore, 60, 80);
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {1}), "");
  EXPECT_EQ(Var(e, image_index).Real(), 1);
  Var(e, image_index) = 2.85;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 1);
  Var(e, image_index) = 2.9;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 3);
  EXPECT_EQ(Var(e, alarm)[1].Real(), 200);
  EXPECT_EQ(Var(e, alarm)[0].Real(), 30);
  EXPECT_EQ(Var(e, Dir).Real(), 4);  // towards the hero
  EXPECT_EQ(Var(e, vx).Real(), 1);
}

TEST_F(Eyegore, ItTurnsTowardsTheHeroUnlessHeIsHiddenAndAwayFromWalls) {
  CInstance* e = Walking();
  Var(hero_, x) = 100;
  Var(hero_, y) = 150;
  Var(e, alarm)[0] = 0;
  ASSERT_EQ(AlarmOf(e, 0), "");
  EXPECT_EQ(Var(e, Dir).Real(), 2);
  EXPECT_EQ(Var(e, vy).Real(), 1);
  EXPECT_EQ(Var(e, alarm)[0].Real(), 30);
  Var(hero_, Cape) = true;
  Var(hero_, x) = 20;
  Var(e, alarm)[0] = 0;
  ASSERT_EQ(AlarmOf(e, 0), "");
  EXPECT_EQ(Var(e, Dir).Real(), 2);
  EXPECT_EQ(Var(e, alarm)[0].Real(), 0);  // not set again: it walks on
  // Walking right into a wall it takes another way.
  Var(hero_, Cape) = false;
  CInstance* w = Walking();
  Wall(108, 40, 8, 80);
  for (int s = 0; s < 20 && Var(w, Dir) == 4; ++s) ASSERT_EQ(StepOf(w), "");
  EXPECT_NE(Var(w, Dir).Real(), 4);
}

TEST_F(Eyegore, ItsWalkEndsInAShutEyeAndAKnockBackOrStunWalksAgain) {
  CInstance* e = Walking();
  ASSERT_EQ(AlarmOf(e, 1), "");
  EXPECT_EQ(Var(e, State).Real(), 8);
  EXPECT_EQ(Var(e, vx).Real(), 0);
  EXPECT_EQ(Var(e, Dir).Real(), 2);
  EXPECT_NEAR(Var(e, image_index).Real(), 2.99, 1e-6);
  EXPECT_EQ(Var(e, LastImageSpeed).Real(), -1);
  EXPECT_EQ(Var(e, alarm)[0].Real(), -1);
  Var(e, image_index) = 1.1;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 8);
  Var(e, image_index) = 1;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, State).Real(), 0);
  EXPECT_TRUE(Var(e, IdleDelay).Truthy());
  for (int held : {10, 13}) {
    CInstance* k = Species(kEyegore, 100, 80);
    Var(hero_, x) = 20;
    Var(hero_, y) = 80;
    EndsNextStep(k, held);
    ASSERT_EQ(StepOf(k), "");
    EXPECT_EQ(Var(k, State).Real(), 3) << held;
    EXPECT_EQ(Var(k, Dir).Real(), 3) << held;
    EXPECT_EQ(Var(k, alarm)[1].Real(), -1) << held;  // no walk timer: it walks on
    CallScriptAs(k, "instance_destroy");
  }
}

TEST_F(Eyegore, TheWaterOverlayFollowsTheFacing) {
  CInstance* e = Walking();
  struct Case {
    double dir, w;
  } cases[] = {{3, 18}, {4, 18}, {1, 22}, {2, 22}, {0, 22}};
  for (const Case& c : cases) {
    Var(e, Dir) = c.dir;
    Var(e, vx) = 0;
    Var(e, vy) = 0;
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, InWaterSprW).Real(), c.w) << c.dir;
  }
}

}  // namespace bw::game::eyegore_test
