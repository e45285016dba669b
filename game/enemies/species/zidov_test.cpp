// The Zidov in process: its defaults, the wake test on the box gap and the cape, the tint while it
// wakes, the hops after the hero, its return to hopping after a knock-back or stun; and, for all
// the species from the Zidov to the Geldman, the pause that holds every one of them.

#include <cmath>

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::zidov_test {

BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(JumpVZ);
BW_VAR(Gravity);
BW_VAR(GravityStatus);
BW_VAR(WakeColors);
BW_VAR(WakeColorFrame);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(LastImageSpeed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(y_base);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);

ENEMY_FAKE(SpeciesATest_InView) { Return(test::SpeciesACameraSeesAll()); }
ENEMY_FAKE(Lighting_UpdateLight_Visible) { test::RecordEnemyCall("Lighting_UpdateLight_Visible", *this); }

class Zidov : public test::SpeciesAWorld {};

TEST_F(Zidov, CreateStartsItDormantWithItsHopAndColours) {
  CInstance* e = Species(kZidov, 100, 80);
  EXPECT_EQ(Var(e, State).Real(), 0);
  EXPECT_EQ(Var(e, Size).Real(), 3);
  EXPECT_EQ(Var(e, Speed).Real(), 0.75);
  EXPECT_EQ(Var(e, JumpVZ).Real(), 2);
  EXPECT_EQ(Var(e, Gravity).Real(), -0.2);
  EXPECT_TRUE(Var(e, GravityStatus).Truthy());
  EXPECT_TRUE(Var(e, CheckForWater).Truthy());
  EXPECT_EQ(Var(e, InWaterSprW).Real(), 20);
  const double colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Var(e, WakeColors)[c][k].Real(), colours[c][k]) << c << "," << k;
}

TEST_F(Zidov, ItWakesOnlyForAVisibleHeroWithinTwentyFourPixels) {
  struct Case {
    double gap;
    bool cape, wakes;
  } cases[] = {{0, false, true}, {24, false, true}, {25, false, false}, {0, true, false}, {60, false, false}};
  for (const Case& c : cases) {
    CInstance* e = Species(kZidov, 60, 80);
    HeroAtGap(e, c.gap);
    Var(hero_, Cape) = c.cape;
    ASSERT_EQ(StepOf(e), "");
    SCOPED_TRACE(testing::Message() << "gap " << c.gap << " cape " << c.cape);
    EXPECT_EQ(Var(e, State).Real(), c.wakes ? 1 : 0);
    EXPECT_EQ(Var(e, alarm)[0].Real(), c.wakes ? 60 : -1);
    CallScriptAs(e, "instance_destroy");
  }
}

TEST_F(Zidov, WakingCyclesItsTintUntilTheAlarmAndThePauseFreezesBoth) {
  CInstance* e = Species(kZidov, 60, 80);
  Var(hero_, x) = 200;
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {1}), "");
  for (int expected : {1, 2, 0, 1}) {
    ASSERT_EQ(Frame(e), "");
    EXPECT_EQ(Var(e, WakeColorFrame).Real(), expected);
  }
  EXPECT_EQ(Var(e, alarm)[0].Real(), 56);
  Glob(Paused) = true;
  ASSERT_EQ(Frame(e), "");
  EXPECT_EQ(Var(e, WakeColorFrame).Real(), 1);
  EXPECT_EQ(Var(e, alarm)[0].Real(), 56);
  EXPECT_EQ(Var(e, image_speed).Real(), 0);
  Glob(Paused) = false;
  for (int s = 0; s < 56; ++s) ASSERT_EQ(Frame(e), "");
  EXPECT_EQ(Var(e, State).Real(), 3);
  EXPECT_EQ(Var(e, image_index).Real(), 1);
}

TEST_F(Zidov, WalkingHopsAfterTheHeroAndStandsHoppingWhileHeIsHidden) {
  CInstance* e = Species(kZidov, 100, 80);
  Var(hero_, x) = 200;
  Var(hero_, y) = 80;
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {3}), "");
  EXPECT_EQ(Var(e, vz).Real(), 2);
  // A hop of vz 2 under gravity -0.2 lands on its 19th step and the next one starts at once; the
  // heading is taken from the body in the air, at the hero's full speed.
  int landedAt = -1;
  for (int s = 1; s <= 30 && landedAt < 0; ++s) {
    ASSERT_EQ(StepOf(e), "");
    EXPECT_NEAR(std::hypot(Var(e, vx).Real(), Var(e, vy).Real()), 0.75, 1e-6) << s;
    EXPECT_GT(Var(e, vx).Real(), 0.7) << s;
    EXPECT_NEAR(Var(e, y).Real(), Var(e, y_base).Real() - Var(e, z).Real(), 1e-4);
    if (Var(e, z).Real() == 0) landedAt = s;
  }
  EXPECT_EQ(landedAt, 19);
  const bool landed = landedAt > 0;
  ASSERT_TRUE(landed);
  EXPECT_EQ(Var(e, vz).Real(), 2);
  EXPECT_TRUE(Var(e, GravityStatus).Truthy());
  // It steers every step, in the air too: the hero below it now.
  Var(hero_, x) = Var(e, x).Real();
  Var(hero_, y) = 180;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_NEAR(Var(e, vx).Real(), 0, 0.01);
  EXPECT_NEAR(Var(e, vy).Real(), 0.75, 0.01);
  Var(hero_, Cape) = true;
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, vx).Real(), 0);
  EXPECT_EQ(Var(e, vy).Real(), 0);
}

TEST_F(Zidov, TheEndOfAKnockBackOrStunStartsAHopEvenWhileWaking) {
  for (int held : {10, 13}) {
    CInstance* e = Species(kZidov, 60, 80);
    Var(hero_, x) = 200;
    ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {1}), "");
    EndsNextStep(e, held);
    Var(e, vz) = 0;
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, State).Real(), 3) << held;
    EXPECT_EQ(Var(e, vz).Real(), 2) << held;
    // The waking alarm still pending enters the walk once more.
    EXPECT_GT(Var(e, alarm)[0].Real(), 0) << held;
    CallScriptAs(e, "instance_destroy");
  }
}

// Every species stands still while the game is paused: no move, no state change, alarms held,
// the animation stopped; unpaused the animation speed comes back.
TEST_F(Zidov, ThePauseHoldsEverySpecies) {
  for (int object : {kZidov, kBari, kBeamos, kBubble, kBuzz, kBuzzBlob, kChicken, kCrab, kDelavant, kEyegore,
                     kGeldman}) {
    SCOPED_TRACE(object);
    CInstance* e = Species(object, 60, 80);
    Var(hero_, x) = 70;  // close enough to wake any of them
    Var(hero_, y) = 80;
    Var(e, vx) = 1;
    Var(e, vy) = 1;
    Var(e, alarm)[0] = 7;
    Var(e, LastImageSpeed) = 0.5;
    const double state = Var(e, State).Real();
    Glob(Paused) = true;
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, x).Real(), 60);
    EXPECT_EQ(Var(e, State).Real(), state);
    EXPECT_EQ(Var(e, alarm)[0].Real(), 8);
    EXPECT_EQ(Var(e, image_speed).Real(), 0);
    Glob(Paused) = false;
    Var(e, vx) = 0;
    Var(e, vy) = 0;
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, image_speed).Real(), Var(e, LastImageSpeed).Real());
    CallScriptAs(e, "instance_destroy");
  }
}

}  // namespace bw::game::zidov_test

namespace bw::game::zidov_test {

BW_VAR(Energy);
BW_VAR(EnemyData);
BW_VAR(TavinWeaponEffects);
BW_VAR(SpawnItem);

// A sword stroke that empties its energy kills every species through the parent's knock-back, and
// the death effect it leaves carries the item the enemy held. (The cannon and the Delavant have
// no row in the enemy data table, so the hero's weapons pass them by.)
TEST_F(Zidov, ASwordStrokeKillsEverySpeciesWithItsDrop) {
  for (int object : {kZidov, kBari, kBeamos, kBubble, kBuzz, kBuzzBlob, kChicken, kCrab, kEyegore, kGeldman}) {
    SCOPED_TRACE(object);
    Value effects = Field(Glob(EnemyData)[object].Get(), TavinWeaponEffects).Get();
    effects.Set(0, -10);
    Field(Glob(EnemyData)[object].Get(), TavinWeaponEffects) = effects;
    CInstance* e = Species(object, 60, 80);
    if (object == kEyegore || object == kGeldman || object == kZidov) {
      ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {3}), "");  // out of the ground, eye open, awake
    }
    Var(hero_, x) = 200;
    Var(hero_, y) = 150;
    Var(e, ItemHolding) = 23;
    Var(e, Energy) = 0.01;
    const int effectsBefore = Count(80);
    ASSERT_EQ(CallAs(e, "Enemy_TavinWeaponHit", {0, 0, e->id, 60, 80, 0}), "");
    for (int s = 0; s < 60 && Alive(e); ++s) ASSERT_EQ(Frame(e), "");
    EXPECT_FALSE(Alive(e));
    ASSERT_EQ(Count(80), effectsBefore + 1);
    CInstance* fx = Base_InstanceIdMapFind(CallScript("instance_find", {80, effectsBefore}).Int());
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(Var(fx, SpawnItem).Real(), 23);
  }
}

}  // namespace bw::game::zidov_test
