// The Hoarder in process: its first values, the heading decision by the hero's distance and cape,
// the anger after a hit, the 3-to-7-degree turn towards the target, the turn away from a wall and
// the hold rule.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_events_test.h"

namespace bw::game::hoarder_test {

BW_VAR(Size);
BW_VAR(NormalSpeed);
BW_VAR(AngrySpeed);
BW_VAR(Speed);
BW_VAR(Angle);
BW_VAR(ChargeAngle);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);

constexpr int kHoarder = 93;

class Hoarder : public test::SpeciesGkWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kHoarder, "oEnemy_Hoarder", 130, kBox}}; }
  // A Hoarder on the hero's line whose box is `gap` pixels from his.
  CInstance* AtGap(double gap) {
    CInstance* h = Create(kHoarder, 100, 150);
    for (double px = 100; px < 200; px += 1) {
      Var(h, x) = px;
      if (CallScriptAs(h, "distance_to_object", {218}).Real() <= gap) break;
    }
    EXPECT_EQ(CallScriptAs(h, "distance_to_object", {218}).Real(), gap);
    return h;
  }
};

TEST_F(Hoarder, ItStartsWanderingAtItsNormalSpeed) {
  std::set<double> angles;
  for (int i = 0; i < 30; ++i) {
    CInstance* h = Create(kHoarder, 40, 40);
    EXPECT_EQ(Var(h, Size).Real(), 0);
    EXPECT_EQ(Var(h, NormalSpeed).Real(), 0.8);
    EXPECT_DOUBLE_EQ(Var(h, AngrySpeed).Real(), 1.05);
    EXPECT_EQ(Var(h, Speed).Real(), 0.8);
    EXPECT_EQ(Var(h, State).Real(), 3);
    EXPECT_GE(Var(h, Angle).Real(), 0);
    // The draw includes both ends, so 360 itself is a valid first heading.
    EXPECT_LE(Var(h, Angle).Real(), 360);
    EXPECT_GE(AlarmOf(h, 0), 10);
    EXPECT_LE(AlarmOf(h, 0), 30);
    angles.insert(Var(h, Angle).Real());
  }
  // Thirty draws from 361 whole degrees repeat now and then, so the test asks only for clear
  // variety.
  EXPECT_GT(angles.size(), 10u);
}

TEST_F(Hoarder, ADecisionAimsAtAHeroWithin56PixelsAndOtherwiseWandersCalmly) {
  struct Case {
    double gap;
    bool cape, aims;
  } cases[] = {{56, false, true}, {57, false, false}, {20, true, false}};
  for (const Case& c : cases) {
    Var(hero_, Cape) = c.cape;
    CInstance* h = AtGap(c.gap);
    // With heading 180 the two outcomes cannot be confused: aiming at the hero on the right gives
    // 0, while wandering stays within 90 degrees of the heading, from 90 to 270.
    Var(h, Angle) = 180;
    // Starts angry, so that the calming to 0.8 shows when it loses interest.
    Var(h, Speed) = 1.05;
    ASSERT_EQ(Ev(h, "Alarm", 0), "");
    SCOPED_TRACE(testing::Message() << c.gap << c.cape);
    if (c.aims) {
      EXPECT_EQ(Var(h, ChargeAngle).Real(), 0);
      EXPECT_EQ(Var(h, Speed).Real(), 1.05);  // an angry Hoarder stays angry near the hero
    } else {
      EXPECT_GE(Var(h, ChargeAngle).Real(), 90);
      EXPECT_LE(Var(h, ChargeAngle).Real(), 270);
      EXPECT_EQ(Var(h, Speed).Real(), 0.8);
    }
    EXPECT_GE(AlarmOf(h, 0), 10);
    EXPECT_LE(AlarmOf(h, 0), 30);
  }
}

TEST_F(Hoarder, AKnockBackOrStunMakesItAngryAPushBackOnlySetsItGoingAgain) {
  struct Case {
    Ending ending;
    double speed;
  } cases[] = {{Ending::KnockBack, 1.05}, {Ending::Stun, 1.05}, {Ending::PushBack, 0.8}};
  for (const Case& c : cases) {
    // Out of the hero's range a new decision resets the speed to normal. Step therefore has to set
    // the angry speed after it enters the walk again; the other order would lose the anger at
    // once.
    CInstance* h = Create(kHoarder, 40, 40);  // far from the hero
    // A stopped alarm can only reach 10 or more if entering the walk draws a new delay.
    Var(h, alarm)[0] = -1;
    EndsNextStep(h, c.ending);
    ASSERT_EQ(StepOf(h), "");
    EXPECT_EQ(Var(h, State).Real(), 3) << int(c.ending);
    EXPECT_DOUBLE_EQ(Var(h, Speed).Real(), c.speed) << int(c.ending);
    EXPECT_GE(AlarmOf(h, 0), 10) << int(c.ending);
  }
}

TEST_F(Hoarder, TheHeadingTurnsThreeToSevenDegreesTowardsItsTarget) {
  // From 350 towards 10 the difference is +20, so adding 3 to 7 gives 353 to 357. From 2 towards
  // 300 it is -62, so the result is -5 to -1, wrapped to 355 to 359. At the target the sign is 0
  // and no turn is made, and 360 becomes 0.
  struct Case {
    double angle, target, lo, hi;
  } cases[] = {{350, 10, 353, 357}, {10, 350, 3, 7}, {100, 100, 100, 100}, {360, 0, 0, 0}, {2, 300, 355, 359}};
  for (const Case& c : cases) {
    CInstance* h = Create(kHoarder, 40, 120);
    Var(h, Angle) = c.angle;
    Var(h, ChargeAngle) = c.target;
    ASSERT_EQ(StepOf(h), "");
    const double a = Var(h, Angle).Real();
    EXPECT_GE(a, c.lo) << c.angle << "->" << c.target;
    EXPECT_LE(a, c.hi) << c.angle << "->" << c.target;
    EXPECT_NEAR(Var(h, vx).Real(), 0.8 * std::cos(a * M_PI / 180), 1e-4);
    EXPECT_NEAR(Var(h, vy).Real(), -0.8 * std::sin(a * M_PI / 180), 1e-4);
  }
}

TEST_F(Hoarder, AWallTurnsItAwayAndRestartsItsDecisionTimer) {
  CInstance* h = Create(kHoarder, 40, 120);
  Wall(50, 80, 8, 80);
  Var(h, Angle) = 0;
  Var(h, ChargeAngle) = 0;
  Var(h, vx) = 0.8;
  Var(h, vy) = 0;
  // No decision draws more than 30, so 99 marks that none has been made yet. The loop ends on the
  // step that meets the wall, or after 20 steps, when the alarm check below fails.
  Var(h, alarm)[0] = 99;
  for (int s = 0; s < 20 && AlarmOf(h, 0) == 99; ++s) ASSERT_EQ(StepOf(h), "");
  const double a = Var(h, Angle).Real();
  // The smaller of a and 360 - a is the distance from the old heading 0 on either side. A turn of
  // 90 followed by 7 degrees back leaves 83, the least allowed.
  EXPECT_GE(std::min(a, 360 - a), 90 - 7);  // turned by 90 to 180, then up to 7 more
  EXPECT_LE(AlarmOf(h, 0), 30);
  Glob(Paused) = true;
  Var(h, Angle) = 45;
  ASSERT_EQ(StepOf(h), "");
  EXPECT_EQ(Var(h, Angle).Real(), 45);
}

}  // namespace bw::game::hoarder_test
