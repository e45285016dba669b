// The Bari in process: its variant by level, the hidden light made in its Create, the circle it
// flies (negative angles included), the charge that stops it and lights it, and the way back to
// flying after a knock-back, stun or shock.

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::bari_test {

using test::EnemyAnswers;
using test::LastEnemyCallOf;

// The tests spawn a Bari, fire its events by hand and compare its variables with values worked out
// from the same formulas. Alarms are triggered directly instead of being waited for, so random
// delays are checked only against their ranges. Lighting calls are read back as recorded text,
// because their effect is not visible in the instance. The level must be set before the spawn,
// since Create picks the variant from it.
BW_VAR(Type);
BW_VAR(Attack);
BW_VAR(Speed);
BW_VAR(Size);
BW_VAR(EnergyIndex);
BW_VAR(LightIndex);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(CircleA);
BW_VAR(CircleDir);
BW_VAR(CircleV);
BW_VAR(CanShock);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(sprite_index);

class Bari : public test::SpeciesAWorld {};

TEST_F(Bari, CreateTakesItsVariantFromTheLevelAndFliesUncharged) {
  struct Case {
    int level;
    double type, energyIndex, attack, speed;
  } cases[] = {{11, 0, 3, 1.25, 0.25}, {12, 1, 5, 2.25, 0.65}, {13, 0, 3, 1.25, 0.25}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    CInstance* e = Species(kBari, 100, 80);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Var(e, Type).Real(), c.type);
    EXPECT_EQ(Var(e, EnergyIndex).Real(), c.energyIndex);
    EXPECT_EQ(Var(e, Attack).Real(), c.attack);
    EXPECT_EQ(Var(e, Speed).Real(), c.speed);
    EXPECT_EQ(Var(e, Size).Real(), 1);
    EXPECT_EQ(Var(e, z).Real(), 8);
    // ObjSetY subtracts z from the ground position: with y_base at 80, y is 72.
    EXPECT_EQ(Var(e, y).Real(), Var(e, y_base).Real() - 8);
    EXPECT_EQ(Var(e, State).Real(), 3);
    EXPECT_EQ(Var(e, sprite_index), Sprite(135));
    EXPECT_FALSE(Var(e, CanShock).Truthy());
    EXPECT_EQ(Var(e, LightIndex).Real(), -1);  // no light free: it flies without one
    EXPECT_GE(Var(e, alarm)[0].Real(), 120);
    // The first wait may last up to 300 steps, longer than the 120 to 200 that a later toggle
    // sets.
    EXPECT_LE(Var(e, alarm)[0].Real(), 300);
    EXPECT_GE(Var(e, alarm)[1].Real(), 20);
    EXPECT_LE(Var(e, alarm)[1].Real(), 120);
    // Type 1 circles 1.5 times as fast, so its value is divided back first: 1.875 becomes 1.25,
    // one of the five allowed steps.
    const double v = Var(e, CircleV).Real() / (c.type == 1 ? 1.5 : 1);
    EXPECT_TRUE(v == 1 || v == 1.25 || v == 1.5 || v == 1.75 || v == 2) << v;
  }
}

TEST_F(Bari, ItFliesItsCircleThroughNegativeAnglesToo) {
  CInstance* e = Species(kBari, 100, 80);
  struct Case {
    double a, dir, v, next;
  } cases[] = {{10, 1, 2, 12}, {359, 1, 2, 1}, {-1.5, -1, 1.5, -3}, {-359, -1, 2, -1}, {0, -1, 1.25, -1.25}};
  for (const Case& c : cases) {
    Var(e, CircleA) = c.a;
    Var(e, CircleDir) = c.dir;
    Var(e, CircleV) = c.v;
    ASSERT_EQ(StepOf(e), "");
    EXPECT_NEAR(Var(e, CircleA).Real(), c.next, 1e-6) << c.a;
    // The flight runs at right angles to the circle's angle, so angle 12 gives heading 102. The
    // sine below is negated because screen y grows downwards.
    const double heading = (c.next + 90) * M_PI / 180;
    EXPECT_NEAR(Var(e, vx).Real(), 0.25 * std::cos(heading), 1e-6) << c.a;
    EXPECT_NEAR(Var(e, vy).Real(), -0.25 * std::sin(heading), 1e-6) << c.a;
  }
  // A new circle turns the other way, by at most 90 degrees from the old angle.
  Var(e, CircleA) = 100;
  Var(e, CircleDir) = 1;
  ASSERT_EQ(AlarmOf(e, 1), "");
  EXPECT_EQ(Var(e, CircleDir).Real(), -1);
  // From 100, a shift of up to 90 either way stays within 10 to 190, so the wrap at 360 cannot
  // disturb these bounds.
  EXPECT_GE(Var(e, CircleA).Real(), 10);
  EXPECT_LE(Var(e, CircleA).Real(), 190);
}

TEST_F(Bari, TheChargeStopsItAndTheLightFollowsTheChargedBodyEvenWhilePaused) {
  CInstance* e = Species(kBari, 100, 80);
  // A velocity other than zero to start with, so that the zero below proves the alarm stopped it.
  Var(e, vx) = 0.2;
  ASSERT_EQ(AlarmOf(e, 0), "");
  EXPECT_TRUE(Var(e, CanShock).Truthy());
  EXPECT_EQ(Var(e, vx).Real(), 0);
  EXPECT_EQ(Var(e, sprite_index), Sprite(134));
  EXPECT_GE(Var(e, alarm)[0].Real(), 120);
  EXPECT_LE(Var(e, alarm)[0].Real(), 200);
  // Charged, the step gives it no velocity, and the End Step shows and moves its light, paused too.
  ASSERT_EQ(StepOf(e), "");
  EXPECT_EQ(Var(e, vx).Real(), 0);
  EXPECT_EQ(Var(e, vy).Real(), 0);
  Glob(Paused) = true;
  Var(e, x) = 130;
  Var(e, y) = 70;
  // Earlier events recorded lighting calls too; clearing them leaves only those of the End Step
  // under test.
  EnemyAnswers().calls.clear();
  ASSERT_EQ(Event(e, "Step", 2), "");
  EXPECT_EQ(LastEnemyCallOf(kShow), "Lighting_UpdateLight_Visible(0, -1, 1)");
  EXPECT_EQ(LastEnemyCallOf("Lighting_UpdateLight_Pos"), "Lighting_UpdateLight_Pos(0, -1, 130, 70)");
  const std::string radius = LastEnemyCallOf("Lighting_UpdateLight_Radius");
  // The radius is the last argument, so the number is parsed from after the final space; atof
  // stops at the closing bracket. The value is 0.7 with up to 0.1 either way.
  const double r = std::atof(radius.c_str() + radius.rfind(' ') + 1);
  EXPECT_GE(r, 0.6) << radius;
  EXPECT_LE(r, 0.8) << radius;
  Glob(Paused) = false;
  ASSERT_EQ(AlarmOf(e, 0), "");
  EXPECT_FALSE(Var(e, CanShock).Truthy());
  EXPECT_EQ(Var(e, sprite_index), Sprite(135));
  ASSERT_EQ(Event(e, "Step", 2), "");
  // Back in its flying sprite, the light is hidden again: visibility follows sprite_index, not
  // CanShock.
  EXPECT_EQ(LastEnemyCallOf(kShow), "Lighting_UpdateLight_Visible(0, -1, 0)");
}

TEST_F(Bari, AfterAKnockBackOrStunItRechargesSoonAfterAShockLater) {
  struct Case {
    int state;
    bool quickCharge;
  } cases[] = {{10, true}, {13, true}, {14, false}};
  for (const Case& c : cases) {
    CInstance* e = Species(kBari, 100, 80);
    ASSERT_EQ(AlarmOf(e, 0), "");
    if (c.state == 14) { ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {14}), ""); }
    // All three cases must start out charged, otherwise the return to the flying sprite below
    // would prove nothing.
    EXPECT_EQ(Var(e, sprite_index), Sprite(134));
    EndsNextStep(e, c.state);
    ASSERT_EQ(StepOf(e), "");
    SCOPED_TRACE(c.state);
    EXPECT_FALSE(Var(e, CanShock).Truthy());
    EXPECT_EQ(Var(e, State).Real(), 3);
    EXPECT_EQ(Var(e, sprite_index), Sprite(135));
    if (c.quickCharge) {
      EXPECT_EQ(Var(e, alarm)[0].Real(), 25);
    } else {
      EXPECT_GE(Var(e, alarm)[0].Real(), 120);
      EXPECT_LE(Var(e, alarm)[0].Real(), 300);
    }
    // Each case ends by removing its Bari, so the next one does not share the spot with it.
    CallScriptAs(e, "instance_destroy");
  }
}

}  // namespace bw::game::bari_test
