// The Buzz in process: its start at rest or hopping, the rest that ends in a burst of hops or one
// long jump, each landing counting a hop, the turn at a wall, the water overlay by facing, and
// the rest that follows a knock-back or stun.

#include <set>

#include "tests/fixtures/game/enemies/species/zidov_geldman_test_world.h"

namespace bw::game::buzz_test {

// Checks the hopper by forcing a situation, stepping it and reading its variables back. Starts,
// bursts and wall turns are random, so those tests repeat 30 times and collect what they saw,
// which checks both that the outcomes are allowed and that the expected ones turn up. State 2 is
// the rest and 3 the hopping.
BW_VAR(Size);
BW_VAR(Gravity);
BW_VAR(WalkSpeed);
BW_VAR(JumpSpeed);
BW_VAR(Speed);
BW_VAR(Hops);
BW_VAR(Dir);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(GravityStatus);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);

class Buzz : public test::SpeciesAWorld {};

TEST_F(Buzz, ItStartsAtRestOrHoppingAndRestsUntilItsAlarm) {
  std::set<double> states;
  // Create chooses rest two times in three, so 30 starts that all rest have a chance of about 5 in
  // a million.
  for (int k = 0; k < 30; ++k) {
    CInstance* e = Species(kBuzz, 100, 80);
    EXPECT_EQ(Var(e, Size).Real(), 0);
    EXPECT_EQ(Var(e, Gravity).Real(), -0.2);
    EXPECT_EQ(Var(e, WalkSpeed).Real(), 1.5);
    EXPECT_EQ(Var(e, JumpSpeed).Real(), 2.25);
    EXPECT_GE(Var(e, Dir).Real(), 1);
    EXPECT_LE(Var(e, Dir).Real(), 4);
    states.insert(Var(e, State).Real());
    if (Var(e, State) == 2) {
      EXPECT_EQ(Var(e, vx).Real(), 0);
      EXPECT_GE(Var(e, alarm)[0].Real(), 30);  // the one-step rest is the 0.3 draw, answered no
      EXPECT_LE(Var(e, alarm)[0].Real(), 90);
    }
    CallScriptAs(e, "instance_destroy");
  }
  EXPECT_EQ(states, (std::set<double>{2, 3}));
}

TEST_F(Buzz, ABurstIsShortHopsOrOneLongJumpAndEachLandingCountsAHop) {
  bool sawShort = false, sawLong = false;
  for (int k = 0; k < 30; ++k) {
    CInstance* e = Species(kBuzz, 100, 80);
    // The alarm asks for walking whatever the state, so a burst begins here even if this Buzz
    // started at rest.
    ASSERT_EQ(AlarmOf(e, 0), "");
    ASSERT_EQ(Var(e, State).Real(), 3);
    const double hops = Var(e, Hops).Real(), speed = Var(e, Speed).Real(), vz0 = Var(e, vz).Real();
    // A speed equal to JumpSpeed marks the long jump; a short hop moves at another speed.
    const bool isLong = speed == 2.25;
    (isLong ? sawLong : sawShort) = true;
    EXPECT_EQ(vz0, isLong ? 3 : 2);
    if (isLong) EXPECT_EQ(hops, 1);
    else EXPECT_TRUE(hops >= 1 && hops <= 4) << hops;
    // Movement is along one axis, so one term is zero and the sum is the speed itself.
    EXPECT_EQ(std::abs(Var(e, vx).Real()) + std::abs(Var(e, vy).Real()), speed);
    // Land each hop in turn: the next short hop starts at vz 2, the last landing rests.
    for (double left = hops; left > 0; --left) {
      // Just above the floor with no upward speed, gravity lands it within one step. With 3 hops
      // the landings leave 2, 1 and 0, and the one that leaves 0 brings the rest checked after the
      // loop.
      Var(e, GravityStatus) = true;
      Var(e, z) = 0.1;
      Var(e, vz) = 0;
      Var(e, vx) = 0;
      Var(e, vy) = 0;
      ASSERT_EQ(StepOf(e), "");
      EXPECT_EQ(Var(e, Hops).Real(), left - 1);
      if (left > 1) {
        EXPECT_EQ(Var(e, State).Real(), 3);
        EXPECT_EQ(Var(e, vz).Real(), 2);
      }
    }
    EXPECT_EQ(Var(e, State).Real(), 2);
    CallScriptAs(e, "instance_destroy");
  }
  EXPECT_TRUE(sawShort && sawLong);
}

TEST_F(Buzz, AWallTurnsItBackOrAsideNeverOnIntoTheWall) {
  // Each case lists the direction of travel, a matching velocity and the three other directions.
  // Direction 4 is right, 3 left, 1 up and 2 down.
  struct Case {
    int dir;
    double vx, vy;
    std::set<double> allowed;
  } cases[] = {{4, 1.5, 0, {3, 1, 2}}, {3, -1.5, 0, {4, 1, 2}}, {1, 0, -1.5, {2, 3, 4}}, {2, 0, 1.5, {1, 3, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    std::set<double> seen;
    for (int k = 0; k < 30; ++k) {
      CInstance* e = Species(kBuzz, 100, 80);
      // Resting keeps the hop logic out of the way. Velocity is set after this call because
      // entering the rest clears it.
      ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {2}), "");
      Var(e, Dir) = c.dir;
      Var(e, vx) = c.vx;
      Var(e, vy) = c.vy;
      // The wall's near face lies 8 from the Buzz on the side it moves towards: 108 to the right,
      // 84 + 8 = 92 to the left, 88 below and 64 + 8 = 72 above.
      CInstance* wall = c.vx != 0 ? Wall(c.vx > 0 ? 108 : 84, 40, 8, 80) : Wall(60, c.vy > 0 ? 88 : 64, 80, 8);
      // If no turn comes within 20 steps, the old direction goes into `seen` and the comparison
      // fails.
      for (int step = 0; step < 20 && Var(e, Dir) == c.dir; ++step) ASSERT_EQ(StepOf(e), "");
      seen.insert(Var(e, Dir).Real());
      CallScriptAs(e, "instance_destroy");
      CallScriptAs(wall, "instance_destroy");
    }
    EXPECT_EQ(seen, c.allowed);
  }
}

TEST_F(Buzz, TheWaterOverlayFollowsTheFacing) {
  CInstance* e = Species(kBuzz, 100, 80);
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {2}), "");
  // The order of the cases matters. Direction 0 matches no branch in Step, so the last case
  // expects the 16 and 2 left over from direction 2.
  struct Case {
    double dir, w, offset;
  } cases[] = {{3, 20, 1}, {4, 20, 1}, {1, 16, 1}, {2, 16, 2}, {0, 16, 2}};
  for (const Case& c : cases) {
    Var(e, Dir) = c.dir;
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, InWaterSprW).Real(), c.w) << c.dir;
    EXPECT_EQ(Var(e, InWaterSprYOffset).Real(), c.offset) << c.dir;
  }
}

TEST_F(Buzz, AKnockBackOrStunEndsInARest) {
  for (int held : {10, 13}) {
    CInstance* e = Species(kBuzz, 100, 80);
    // Starts it hopping, so the rest seen below comes from the ending and not from a start at
    // rest.
    ASSERT_EQ(AlarmOf(e, 0), "");
    EndsNextStep(e, held);
    ASSERT_EQ(StepOf(e), "");
    EXPECT_EQ(Var(e, State).Real(), 2) << held;
    EXPECT_GE(Var(e, alarm)[0].Real(), 30) << held;
    CallScriptAs(e, "instance_destroy");
  }
}

}  // namespace bw::game::buzz_test
