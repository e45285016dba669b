// The small Dozazid in process: its Create defaults, the turning alarm, the heading's bend and its
// signed remainder, the body and tail trailing at their distances, the heading taken from a
// knock-back and from a wall's reflection, and its drawing from three sections and two eyes.

#include <cmath>
#include <set>

#include "tests/fixtures/game/enemies/species/species_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"

namespace bw::game::species_dozazid_test {

BW_VAR(Size);
BW_VAR(WallCollide_Bounce);
BW_VAR(Dir);
BW_VAR(DirV);
BW_VAR(Speed);
BW_VAR(BodyX);
BW_VAR(BodyY);
BW_VAR(TailX);
BW_VAR(TailY);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Hit_DirX);
BW_VAR(Hit_DirY);
BW_VAR(KnockBackTime);
BW_VAR(Energy);
BW_VAR(IgnoreWalls);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

// The fixture registers the object under this index and each test creates it by the same one, so
// the two uses must stay in step.
constexpr int kDozazid = 104;

class Dozazid : public test::SpeciesWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kDozazid, "oEnemy_Dozazid", 130, kBox}}; }
  // The section is named by its two coordinate variables, so the distance is read from the
  // instance at the moment of the call.
  static double Gap(CInstance* e, VariableName& ax, VariableName& ay, double bx, double by) {
    return std::hypot(Var(e, ax).Real() - bx, Var(e, ay).Real() - by);
  }
};

TEST_F(Dozazid, StartsWalkingWithARandomHeadingAndItsSectionsOnOnePoint) {
  for (int seed = 1; seed <= 8; ++seed) {
    Seed(seed);
    CInstance* e = Create(kDozazid, 100, 90);
    const double dir = Var(e, Dir).Real();
    // The draw is a whole number with both ends included, so 360 is as valid a start as 0.
    EXPECT_TRUE(dir >= 0 && dir <= 360 && dir == std::floor(dir)) << dir;
    EXPECT_EQ(Var(e, Size).Real(), 2);
    EXPECT_TRUE(Var(e, WallCollide_Bounce).Truthy());
    EXPECT_EQ(Var(e, DirV).Real(), 0);
    EXPECT_EQ(Var(e, Speed).Real(), 1.5);
    for (VariableName* v : {&BodyX, &TailX}) EXPECT_EQ(Var(e, *v).Real(), 100);
    for (VariableName* v : {&BodyY, &TailY}) EXPECT_EQ(Var(e, *v).Real(), 90);
    EXPECT_EQ(Var(e, State).Real(), 3);
    const double a0 = Var(e, alarm)[0].Real();
    EXPECT_TRUE(a0 >= 20 && a0 <= 40) << a0;
    CallScript("instance_destroy", {e->id});
  }
}

TEST_F(Dozazid, ItsTurningAlarmTurnsTheOtherWayGoesStraightOrStartsATurn) {
  CInstance* e = Create(kDozazid, 100, 90);
  struct Case {
    double from;
    std::set<double> to;
  } cases[] = {{0, {-1, 1}}, {1, {-1, 0}}, {-1, {1, 0}}};
  for (const Case& c : cases) {
    std::set<double> seen;
    // Sixteen seeds give both outcomes of the choice a chance to turn up; the comparison below
    // fails on a missing outcome as well as on an extra one.
    for (int seed = 1; seed <= 16; ++seed) {
      Seed(seed);
      // The alarm overwrites the turn, so each draw has to start again from the case's value.
      Var(e, DirV) = c.from;
      ASSERT_EQ(Run(e, "Alarm_0"), "");
      seen.insert(Var(e, DirV).Real());
      const double a0 = Var(e, alarm)[0].Real();
      EXPECT_TRUE(a0 >= 20 && a0 <= 40) << a0;
    }
    EXPECT_EQ(seen, c.to) << c.from;
  }
}

TEST_F(Dozazid, TheHeadingBendsFiveDegreesAStepKeepingItsSign) {
  struct Case {
    double from, turn, after;
  } cases[] = {{0, -1, -5}, {2, -1, -3}, {358, 1, 3}, {-355, -1, 0}, {90, 0, 90}};
  for (const Case& c : cases) {
    CInstance* e = Create(kDozazid, 100, 90);
    Var(e, Dir) = c.from;
    Var(e, DirV) = c.turn;
    Steps(e, 1);
    SCOPED_TRACE(c.from);
    EXPECT_NEAR(Var(e, Dir).Real(), c.after, 1e-9);
    // The velocity follows the heading it had before the bend.
    EXPECT_NEAR(Var(e, vx).Real(), 1.5 * std::cos(c.from * M_PI / 180), 1e-5);
    // The sine is negated because y grows downwards: heading 90 gives a vy of -1.5, which is up.
    EXPECT_NEAR(Var(e, vy).Real(), -1.5 * std::sin(c.from * M_PI / 180), 1e-5);
    CallScript("instance_destroy", {e->id});
  }
  // A full turn the negative way never goes down to -360.
  CInstance* e = Create(kDozazid, 100, 90);
  Var(e, Dir) = 0;
  Var(e, DirV) = -1;
  // A wall contact would replace the heading with that of the reflected velocity and spoil the
  // count of turns.
  Var(e, IgnoreWalls) = true;
  double lowest = 0;
  // At -5 a step the heading reaches -355 after 71 steps and the 72nd wraps it to zero, so 80
  // steps take in the whole turn.
  for (int s = 0; s < 80; ++s) {
    Steps(e, 1);
    lowest = std::min(lowest, Var(e, Dir).Real());
  }
  EXPECT_GT(lowest, -360);
  EXPECT_NEAR(lowest, -355, 1e-9);
}

TEST_F(Dozazid, ItsBodyAndTailTrailAtNineAndSevenPixels) {
  CInstance* e = Create(kDozazid, 100, 90);
  Var(e, Dir) = 0;
  for (int s = 1; s <= 20; ++s) {
    Steps(e, 1);
    const double head = 100 + 1.5 * (s - 1);  // the first step only sets the velocity
    ASSERT_NEAR(Var(e, x).Real(), head, 1e-6);
    SCOPED_TRACE(s);
    // The gap is exactly 9 at step 7 (head at 109), which does not pull yet; step 8 puts the head
    // at 110.5 and drags the body to 101.5. The tail first moves at step 12, when the body reaches
    // 107.5.
    if (head - 100 <= 9) {
      EXPECT_EQ(Var(e, BodyX).Real(), 100);  // not yet pulled
    } else {
      EXPECT_NEAR(Gap(e, BodyX, BodyY, head, 90), 9, 1e-6);
    }
    const double body = Var(e, BodyX).Real();
    if (body - 100 <= 7) EXPECT_EQ(Var(e, TailX).Real(), 100);
    else EXPECT_NEAR(Var(e, TailX).Real(), body - 7, 1e-6);
  }
  // Turning back towards its body, the body stays until the head is more than 9 pixels from it.
  Var(e, Dir) = 180;
  Steps(e, 1);  // the step's move still uses the velocity of the step before
  const double body = Var(e, BodyX).Real();
  // The head goes from 130 back to 121, the body's own point, so the gap only shrinks and the body
  // is left alone.
  Steps(e, 6);
  EXPECT_LT(Var(e, x).Real(), body + 9);
  EXPECT_EQ(Var(e, BodyX).Real(), body);
}

TEST_F(Dozazid, AKnockBackSetsItsHeadingAndItWalksOnThatWay) {
  CInstance* e = Create(kDozazid, 100, 90);
  Var(e, Dir) = 0;
  Steps(e, 2);
  SwordHit(e);
  Var(e, Hit_DirX) = 0;
  Var(e, Hit_DirY) = 1;  // knocked down
  // A destroyed worm leaves its Step before it can walk again, so it needs energy to outlast the
  // blow.
  Var(e, Energy) = 10;
  Steps(e, 1);
  ASSERT_EQ(Var(e, State).Real(), 10);
  // Downward velocity reads as 270 degrees, since headings run anticlockwise on a y axis that
  // points down.
  EXPECT_NEAR(Var(e, Dir).Real(), 270, 1e-9);
  Var(e, KnockBackTime) = 1;
  Steps(e, 1);  // the knock-back ends
  EXPECT_EQ(Var(e, State).Real(), 3);
  // Walking is restored before the velocity is worked out, so the same step that ends the
  // knock-back already moves it at full speed along the new heading.
  EXPECT_NEAR(Var(e, vy).Real(), 1.5, 1e-6);
  EXPECT_NEAR(Var(e, vx).Real(), 0, 1e-6);
}

TEST_F(Dozazid, AWallReflectsItsHeading) {
  Wall(120, 40, 8, 100);
  CInstance* e = Create(kDozazid, 100, 90);
  Var(e, Dir) = 30;
  bool bounced = false;
  // Heading 30 covers about 1.3 pixels sideways a step, so 19 moves make some 24.7 pixels, more
  // than the 20 to the wall. The loop stops at the first leftward velocity, before another contact
  // could change the heading.
  for (int s = 0; s < 20 && !bounced; ++s) {
    Steps(e, 1);
    bounced = Var(e, vx) < 0;
  }
  ASSERT_TRUE(bounced);
  EXPECT_NEAR(Var(e, Dir).Real(), 150, 1e-4);  // the horizontal component reversed
}

TEST_F(Dozazid, DrawsItsTailBodyHeadAndTwoEyes) {
  CInstance* e = Create(kDozazid, 100, 90);
  Var(e, Dir) = 0;
  // Create puts all sections on one point; spreading them out lets each recorded call be told from
  // the others.
  Var(e, BodyX) = 91;
  Var(e, TailX) = 84;
  ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins({"draw_sprite", "draw_self", "shader_reset"}));
  ASSERT_EQ(Run(e, "Draw_0"), "");
  const double ex = 100 + 5 * std::cos(M_PI / 6), ey = 5 * std::sin(M_PI / 6);
  char eye1[64], eye2[64];
  std::snprintf(eye1, sizeof eye1, "draw_sprite(231, 0, %.10g, %.10g)", ex, 90 - ey);
  std::snprintf(eye2, sizeof eye2, "draw_sprite(231, 0, %.10g, %.10g)", ex, 90 + ey);
  const std::vector<std::string> calls = test::Recorder().calls;
  // The builtins go back before the count is asserted, because a failed assertion leaves the test
  // at once and would skip this.
  test::RestoreBuiltins();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0], "draw_sprite(233, 0, 84, 90)");
  EXPECT_EQ(calls[1], "draw_sprite(230, 0, 91, 90)");
  EXPECT_EQ(calls[2], "draw_self()");
  EXPECT_EQ(calls[3].substr(0, 18), std::string(eye1).substr(0, 18));
  EXPECT_EQ(calls[4].substr(0, 18), std::string(eye2).substr(0, 18));
  EXPECT_EQ(calls[5], "shader_reset()");
}

}  // namespace bw::game::species_dozazid_test
