// The rat in process: its Create defaults and first phase, the phase alarm, the turn at a wall
// (re-arming its phase), the run after a knock-back, the hold rule and the water overlay's width.

#include "tests/fixtures/game/enemies/species/species_test_world.h"

namespace bw::game::species_rat_test {

BW_VAR(Size);
BW_VAR(WalkSpeed);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprYOffset);
BW_VAR(InWaterSprW);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(KnockBackTime);
BW_VAR(Energy);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);

constexpr int kRat = 112;

class Rat : public test::SpeciesWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kRat, "oEnemy_Rat", 130, kBox}}; }
  // The rat's sprite for a state and facing.
  static int SpriteOf(int state, int dir) {
    static const int standing[] = {255, 252, 253, 254}, running[] = {259, 256, 257, 258};
    return (state == 2 ? standing : running)[dir - 1];
  }
  static void ExpectVelocityAlong(CInstance* e, double speed) {
    const int dir = Var(e, Dir).Int();
    EXPECT_EQ(Var(e, vx).Real(), dir == 3 ? -speed : dir == 4 ? speed : 0) << dir;
    EXPECT_EQ(Var(e, vy).Real(), dir == 1 ? -speed : dir == 2 ? speed : 0) << dir;
  }
};

TEST_F(Rat, StartsStandingOrRunningWithItsPhaseTimerAndSprite) {
  int standing = 0, running = 0;
  for (int seed = 1; seed <= 30; ++seed) {
    Seed(seed);
    CInstance* e = Create(kRat, 100, 100);
    EXPECT_EQ(Var(e, Size).Real(), 0);
    EXPECT_EQ(Var(e, WalkSpeed).Real(), 1.5);
    EXPECT_TRUE(Var(e, CheckForWater).Truthy());
    EXPECT_EQ(Var(e, InWaterSprYOffset).Real(), 2);
    const int state = Var(e, State).Int(), dir = Var(e, Dir).Int();
    ASSERT_TRUE(state == 2 || state == 3) << state;
    ASSERT_TRUE(dir >= 1 && dir <= 4) << dir;
    EXPECT_EQ(Var(e, sprite_index).Int(), SpriteOf(state, dir));
    const double a0 = Var(e, alarm)[0].Real();
    if (state == 2) {
      ++standing;
      ExpectVelocityAlong(e, 0);
      EXPECT_TRUE(a0 >= 30 && a0 <= 160) << a0;
    } else {
      ++running;
      ExpectVelocityAlong(e, 1.5);
      EXPECT_TRUE(a0 >= 30 && a0 <= 120) << a0;
    }
    CallScript("instance_destroy", {e->id});
  }
  EXPECT_GT(standing, 0);
  EXPECT_GT(running, standing);  // two chances in three
}

TEST_F(Rat, ItsPhaseAlarmSwitchesBetweenStandingAndRunning) {
  CInstance* e = Create(kRat, 100, 100);
  for (int from : {2, 3, 2}) {
    CallAs(e, "Enemy_UpdateState", {from});
    ASSERT_EQ(Run(e, "Alarm_0"), "");
    EXPECT_EQ(Var(e, State).Int(), from == 2 ? 3 : 2);
    ExpectVelocityAlong(e, from == 2 ? 1.5 : 0);
    EXPECT_EQ(Var(e, sprite_index).Int(), SpriteOf(Var(e, State).Int(), Var(e, Dir).Int()));
  }
}

TEST_F(Rat, ARunIntoAWallTurnsToAFreeSideOrBackAndRearmsThePhase) {
  // Running left into a wall with room above and below: up, down or back right.
  Wall(80, 60, 8, 80);
  for (int seed = 1; seed <= 12; ++seed) {
    Seed(seed);
    CInstance* e = Create(kRat, 97, 100);
    CallAs(e, "Enemy_UpdateState", {3});
    CallAs(e, "Rat_UpdateDir", {3});
    Var(e, alarm)[0] = 200;
    Steps(e, 3);
    const int dir = Var(e, Dir).Int();
    EXPECT_TRUE(dir == 1 || dir == 2 || dir == 4) << dir;
    ExpectVelocityAlong(e, 1.5);
    EXPECT_LE(Var(e, alarm)[0].Real(), 120);  // a new direction re-arms the phase
    EXPECT_EQ(Var(e, sprite_index).Int(), SpriteOf(3, dir));
    CallScript("instance_destroy", {e->id});
  }
  // Standing against the wall, the flag changes nothing.
  CInstance* still = Create(kRat, 96, 100);
  CallAs(still, "Enemy_UpdateState", {2});
  Var(still, Dir) = 3;
  Var(still, vx) = -1.5;  // pressed against the wall
  Var(still, alarm)[0] = 50;
  Steps(still, 1);
  EXPECT_EQ(Var(still, Dir).Int(), 3);
  EXPECT_EQ(Var(still, alarm)[0].Real(), 50);
}

TEST_F(Rat, AKnockBackEndsInARunEvenInAPausedStep) {
  for (bool paused : {false, true}) {
    CInstance* e = Create(kRat, 100, 100);
    CallAs(e, "Enemy_UpdateState", {2});
    CallAs(e, "Enemy_UpdateState", {10});
    Var(e, KnockBackTime) = 1;
    Var(e, Energy) = 1;
    Steps(e, 1);  // the knock-back ends
    EXPECT_EQ(Var(e, State).Int(), 3) << paused;
    // The flag stays up through a paused step, whose recovery still runs.
    Glob(Paused) = paused;
    CallAs(e, "Enemy_UpdateState", {2});
    Steps(e, 1);
    EXPECT_EQ(Var(e, State).Int(), paused ? 3 : 2) << paused;
    Glob(Paused) = false;
    CallScript("instance_destroy", {e->id});
  }
}

TEST_F(Rat, HeldStepsKeepItsTimerAndOverlayActiveStepsSetTheOverlayByFacing) {
  CInstance* e = Create(kRat, 100, 100);
  struct Case {
    bool paused;
    int state, dir;
    double width;
  } cases[] = {{false, 2, 1, 14}, {false, 2, 2, 14}, {false, 2, 3, 16}, {false, 2, 4, 16},
               {true, 2, 3, 99},  {false, 13, 3, 99}, {false, 15, 1, 99}};
  for (const Case& c : cases) {
    Glob(Paused) = c.paused;
    Var(e, State) = c.state;
    Var(e, Dir) = c.dir;
    Var(e, InWaterSprW) = 99;
    Var(e, alarm)[0] = 40;
    Var(e, vx) = 0;
    Var(e, vy) = 0;
    Steps(e, 1);
    SCOPED_TRACE(testing::Message() << "paused=" << c.paused << " state=" << c.state << " dir=" << c.dir);
    EXPECT_EQ(Var(e, InWaterSprW).Real(), c.width);
    EXPECT_EQ(Var(e, alarm)[0].Real(), c.width == 99 ? 41 : 40);  // held: ObjPause adds the step back
  }
  Glob(Paused) = false;
}

}  // namespace bw::game::species_rat_test
