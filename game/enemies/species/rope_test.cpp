// The rope, in process: walking or running from the start and at each alarm, the run after a
// knock-back or stun, the turn at a wall, its sprites by level, and its water overlay by facing.

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"

namespace bw::game::rope_test {

BW_VAR(Size);
BW_VAR(WalkSpeed);
BW_VAR(RunSpeed);
BW_VAR(Dir);
BW_VAR(InWaterSprW);
BW_VAR(LastImageSpeed);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);

class RopeSpecies : public test::SpeciesLzWorld {
 protected:
  // The speed along its facing, the other component 0.
  static double SpeedAlong(CInstance* r) {
    // Directions 1 to 4 are up, down, left and right, and y grows downward. A rope with Dir 1 and
    // vy -0.75 therefore gives 0.75, and a negative result means it moves against its facing.
    const double dx = Var(r, vx).Real(), dy = Var(r, vy).Real();
    const int dir = Var(r, Dir).Int();
    EXPECT_EQ(dir <= 2 ? dx : dy, 0) << dir;
    const double along = dir <= 2 ? dy : dx;
    return (dir == 1 || dir == 3) ? -along : along;
  }
};

TEST_F(RopeSpecies, ItWalksOrRunsFromTheStartAndAtEveryAlarm) {
  bool seen[2] = {};
  CInstance* rope = Species(kRope, 100, 100);
  // Round 0 checks what Create chose, and each later round fires alarm 0 by hand. Forty even draws
  // would miss one of the two modes about once in 2^39 runs.
  for (int i = 0; i < 40; ++i) {
    if (i > 0) { ASSERT_EQ(AlarmOf(rope, 0), ""); }
    const int state = Var(rope, State).Int();
    ASSERT_TRUE(state == 3 || state == 4) << state;
    seen[state - 3] = true;
    EXPECT_EQ(SpeedAlong(rope), state == 3 ? 0.75 : 1.25);
    EXPECT_EQ(Var(rope, LastImageSpeed).Real(), state == 3 ? 0.5 : 1);
    // Alarm 0 is what draws the next mode, so each draw has to arm it again or the rope would stay
    // in its last one.
    const double a = Var(rope, alarm)[0].Real();
    EXPECT_TRUE(a >= 30 && a <= 120) << a;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  EXPECT_EQ(Var(rope, Size).Real(), 0);
  EXPECT_EQ(Var(rope, WalkSpeed).Real(), 0.75);
  EXPECT_EQ(Var(rope, RunSpeed).Real(), 1.25);
}

TEST_F(RopeSpecies, AfterAKnockBackOrAStunItAlwaysRuns) {
  // The starting mode is random, and a rope that already runs would prove little, so four of each
  // kind of recovery are tried.
  for (int i = 0; i < 8; ++i) {
    CInstance* r = Species(kRope, 100, 100);
    if (i % 2) EndingStun(r);
    else EndingKnockBack(r);
    ASSERT_EQ(Frame(r), "");
    EXPECT_EQ(Var(r, State).Real(), 4);
    EXPECT_EQ(SpeedAlong(r), 1.25);
    CallScript("instance_destroy", {r->id});
  }
}

TEST_F(RopeSpecies, AtAWallItTurnsAndKeepsItsMode) {
  // Walking right into a wall with room above and below: it turns up, down or back, at walking speed.
  Wall(116, 60, 8, 80);
  for (int i = 0; i < 6; ++i) {
    CInstance* r = Species(kRope, 100, 100);
    // The mode goes first because entering it draws a fresh direction, which would overwrite the 4
    // set next.
    ASSERT_EQ(CallAs(r, "Enemy_UpdateState", {3}), "");
    ASSERT_EQ(CallAs(r, "Rope_UpdateDir", {4}), "");
    int turnedAt = -1;
    // Thirty steps at 0.75 cover 22.5 pixels, more than the 16 from the rope's x to the wall's
    // left edge.
    for (int s = 0; s < 30 && turnedAt < 0; ++s) {
      ASSERT_EQ(Frame(r), "");
      if (Var(r, Dir).Real() != 4) turnedAt = s;
    }
    ASSERT_GE(turnedAt, 0);
    const int dir = Var(r, Dir).Int();
    EXPECT_TRUE(dir == 1 || dir == 2 || dir == 3) << dir;
    // The wall rule changes the direction alone and never goes through Enemy_UpdateState, so the
    // mode must survive the turn.
    EXPECT_EQ(Var(r, State).Real(), 3);
    EXPECT_EQ(SpeedAlong(r), 0.75);
    const double a = Var(r, alarm)[0].Real();
    EXPECT_TRUE(a >= 30 && a <= 120) << a;  // the turn re-arms the stretch
    CallScript("instance_destroy", {r->id});
  }
}

TEST_F(RopeSpecies, ItsSpritesComeFromTheSecondSetOnLevelFourOnly) {
  // The second set is the first plus 4, as 271 against 267 for up. Levels 3 and 5 on either side
  // of 4 catch a test for a range of levels.
  const struct {
    double level;
    int dir, sprite;
  } cases[] = {{4, 1, 271}, {4, 2, 268}, {4, 3, 269}, {4, 4, 270},
               {3, 1, 267}, {3, 2, 264}, {3, 3, 265}, {5, 4, 266}};
  CInstance* r = Species(kRope, 100, 100);
  for (const auto& c : cases) {
    // The same rope serves every case, so the level has to be read at each change of direction,
    // not once at creation.
    SetLevelIndex(c.level);
    for (int state : {3, 4}) {
      ASSERT_EQ(CallAs(r, "Enemy_UpdateState", {state}), "");
      ASSERT_EQ(CallAs(r, "Rope_UpdateDir", {c.dir}), "");
      EXPECT_EQ(Value(Var(r, sprite_index)).Real(), c.sprite) << c.level << "/" << c.dir << "/" << state;
    }
  }
}

TEST_F(RopeSpecies, ItsWaterOverlayFollowsItsFacingOnActiveStepsOnly) {
  CInstance* r = Species(kRope, 100, 100);
  // The order matters, since one rope carries its width from case to case. In the paused case it
  // already faces 4 but keeps the 16 of the case before, because Step returns before it sets the
  // width.
  const struct {
    int dir;
    bool paused;
    double width;
  } cases[] = {{3, false, 18}, {1, false, 16}, {4, true, 16}, {4, false, 18}, {2, false, 16}};
  for (const auto& c : cases) {
    ASSERT_EQ(CallAs(r, "Rope_UpdateDir", {c.dir}), "");
    Glob(Paused) = c.paused;
    ASSERT_EQ(Frame(r), "");
    EXPECT_EQ(Var(r, InWaterSprW).Real(), c.width) << c.dir << (c.paused ? " paused" : "");
  }
}

}  // namespace bw::game::rope_test
