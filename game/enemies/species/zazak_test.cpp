// The zazak, in process: its patrol, the attack when the hero is ahead of its head (the facing, the
// head sprite, the fireball and the pause after it), the stop at a wall and the turn where it
// glanced, the quicker shot after a knock-back, and its water overlay by facing.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"

namespace bw::game::zazak_test {

BW_VAR(Size);
BW_VAR(Dir);
BW_VAR(HeadDir);
BW_VAR(HeadSpr);
BW_VAR(SightDist);
BW_VAR(SightOffset);
BW_VAR(Speed);
BW_VAR(CanShoot);
BW_VAR(InWaterSprW);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);

class ZazakSpecies : public test::SpeciesLzWorld {
 protected:
  static constexpr int kFireball = 83;
  // A zazak walking `dir` at (px, py).
  CInstance* Walking(double px, double py, int dir) {
    CInstance* z = Species(kZazak, px, py);
    // Create has already picked a random direction. Entering state 3 turns the body to HeadDir, so
    // the head is set first and the walk is then started again.
    Var(z, HeadDir) = dir;
    EXPECT_EQ(CallAs(z, "Enemy_UpdateState", {3}), "");
    return z;
  }
  static int Sprite(CInstance* e, VariableName& v) { return int(Value(Var(e, v)).Real()); }
};

TEST_F(ZazakSpecies, ItStartsWalkingWhereItsHeadLooks) {
  // The direction is random, so the checks are written to hold for whichever one comes up; eight
  // tries make it likely that several are seen.
  for (int i = 0; i < 8; ++i) {
    CInstance* z = Species(kZazak, 60, 40);
    EXPECT_EQ(Var(z, Size).Real(), 3);
    EXPECT_EQ(Var(z, SightDist).Real(), 100);
    EXPECT_EQ(Var(z, SightOffset).Real(), 10);
    EXPECT_EQ(Var(z, Speed).Real(), 0.75);
    EXPECT_TRUE(Var(z, CanShoot).Truthy());
    EXPECT_EQ(Var(z, State).Real(), 3);
    EXPECT_EQ(Var(z, HeadDir).Real(), Var(z, Dir).Real());
    // A straight walk moves on one axis only, so the sum equals Speed: going up gives 0 + 0.75. A
    // diagonal at the same speed would give about 1.06.
    EXPECT_EQ(std::abs(Var(z, vx).Real()) + std::abs(Var(z, vy).Real()), 0.75);
    const double a = Var(z, alarm)[1].Real();
    EXPECT_TRUE(a >= 30 && a <= 90) << a;
    // Both tables are indexed by direction, 1 up, 2 down, 3 left, 4 right; entry 0 only fills the
    // gap.
    const int body[] = {0, 322, 316, 317, 318}, head[] = {0, 295, 292, 293, 294};
    EXPECT_EQ(Sprite(z, sprite_index), body[Var(z, Dir).Int()]);
    EXPECT_EQ(Sprite(z, HeadSpr), head[Var(z, Dir).Int()]);
    CallScript("instance_destroy", {z->id});
  }
}

TEST_F(ZazakSpecies, WithTheHeroAheadOfItsHeadItFacesHimAndSpitsAFireballThenPauses) {
  // The hero (200, 150) ahead of each walker's head; the head sprite it attacks with.
  const struct {
    // Each start is 80 pixels from the hero along one axis, such as 200 - 120, which is within the
    // SightDist of 100.
    double px, py;
    int dir, head;
  } cases[] = {{120, 150, 4, 321}, {280, 150, 3, 320}, {200, 70, 2, 319}, {200, 230, 1, 295}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    CInstance* z = Walking(c.px, c.py, c.dir);
    const int balls = Count(kFireball);
    ASSERT_EQ(Frame(z), "");
    ASSERT_EQ(Var(z, State).Real(), 7);
    EXPECT_EQ(Var(z, Dir).Real(), c.dir);
    // Facing up, the attack uses the same head as the walk, 295; the other three directions change
    // theirs.
    EXPECT_EQ(Sprite(z, HeadSpr), c.head);
    EXPECT_EQ(Var(z, vx).Real(), 0);
    EXPECT_EQ(Var(z, vy).Real(), 0);
    EXPECT_EQ(Var(z, alarm)[0].Real(), -1);
    // The walk's timer has to be cleared, or alarm 1 would put it back to standing before the
    // shot.
    EXPECT_EQ(Var(z, alarm)[1].Real(), -1);
    EXPECT_EQ(Var(z, alarm)[2].Real(), 30);
    // Alarm 2 was set during Step, so it runs its full 30 frames: nothing after 29, the fireball
    // on the next.
    for (int i = 0; i < 29; ++i) ASSERT_EQ(Frame(z), "");
    EXPECT_EQ(Count(kFireball), balls);
    ASSERT_EQ(Frame(z), "");
    EXPECT_EQ(Count(kFireball), balls + 1);
    EXPECT_FALSE(Var(z, CanShoot).Truthy());
    // Alarm 3 is set inside alarm 2 and already counts down in that frame, so the pause of 30 ends
    // in the 29th of these. The last frame falls within the stand that follows.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Frame(z), "");
    EXPECT_EQ(Var(z, State).Real(), 2);
    EXPECT_TRUE(Var(z, CanShoot).Truthy());
    CallScript("instance_destroy", {z->id});
  }
}

TEST_F(ZazakSpecies, AWallEndsAWalkAndTheNextGoesWhereItsHeadGlanced) {
  CInstance* z = Walking(60, 40, 3);  // walking left, the hero nowhere ahead
  Wall(40, 20, 8, 40);
  int steps = 0;
  while (Var(z, State).Real() == 3 && steps++ < 30) ASSERT_EQ(Frame(z), "");
  ASSERT_EQ(Var(z, State).Real(), 2);
  const int glance = Var(z, HeadDir).Int();
  // The glance is to the side of the walk, so after walking left it can only be up or down.
  EXPECT_TRUE(glance == 1 || glance == 2) << glance;
  EXPECT_EQ(Var(z, vx).Real(), 0);
  EXPECT_EQ(Var(z, alarm)[0].Real(), 20);
  for (int n : {1, 2, 3}) EXPECT_EQ(Var(z, alarm)[n].Real(), -1) << n;
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Frame(z), "");
  EXPECT_EQ(Var(z, State).Real(), 3);
  EXPECT_EQ(Var(z, Dir).Real(), glance);
  // y grows downwards, so a walk up has a negative vy.
  EXPECT_EQ(Var(z, vy).Real(), glance == 1 ? -0.75 : 0.75);
}

TEST_F(ZazakSpecies, AtTheEndOfAStopItAttacksOnlyWithTheHeroAheadAndAShotReady) {
  for (bool ready : {true, false}) {
    CInstance* z = Species(kZazak, 120, 150);
    ASSERT_EQ(CallAs(z, "Enemy_UpdateState", {2}), "");
    // Entering the stand picks a glance of its own, so the head is set after the state change, not
    // before.
    Var(z, HeadDir) = 4;  // the hero lies that way
    Var(z, CanShoot) = ready;
    ASSERT_EQ(AlarmOf(z, 0), "");
    EXPECT_EQ(Var(z, Dir).Real(), 4);
    EXPECT_EQ(Var(z, State).Real(), ready ? 7 : 3) << ready;
    CallScript("instance_destroy", {z->id});
  }
}

TEST_F(ZazakSpecies, KnockedBackDuringThePauseAfterAShotItShootsAgainFifteenStepsLater) {
  CInstance* z = Species(kZazak, 120, 150);
  ASSERT_EQ(CallAs(z, "Enemy_UpdateState", {7}), "");
  ASSERT_EQ(AlarmOf(z, 2), "");
  ASSERT_FALSE(Var(z, CanShoot).Truthy());
  EndingKnockBack(z);
  // Counted after the first shot, so one more fireball can only be the answer to the hit.
  const int balls = Count(kFireball);
  ASSERT_EQ(Frame(z), "");
  // Step's reaction to a hit does not ask for CanShoot, so the unfinished pause does not hold the
  // attack back.
  EXPECT_EQ(Var(z, State).Real(), 7);
  EXPECT_EQ(Var(z, Dir).Real(), 4);  // turned on the hero
  EXPECT_EQ(Var(z, alarm)[2].Real(), 15);
  for (int i = 0; i < 15; ++i) ASSERT_EQ(Frame(z), "");
  EXPECT_EQ(Count(kFireball), balls + 1);
}

TEST_F(ZazakSpecies, ItsWaterOverlayFollowsItsFacingInEveryUnpausedStep) {
  CInstance* z = Species(kZazak, 60, 40);
  // A stand lasts 20 frames, so the five frames below end before it turns by itself.
  ASSERT_EQ(CallAs(z, "Enemy_UpdateState", {2}), "");
  const struct {
    int dir;
    bool paused;
    double width;
  } cases[] = {{3, false, 18}, {1, false, 22}, {4, true, 22}, {4, false, 18}, {2, false, 22}};
  // The order of the rows matters. The paused row faces right but keeps the 22 of the row before
  // it, since Step returns before it sets the width; the next row, the same facing unpaused, then
  // gets 18.
  for (const auto& c : cases) {
    Var(z, Dir) = c.dir;
    Glob(Paused) = c.paused;
    ASSERT_EQ(Frame(z), "");
    EXPECT_EQ(Var(z, InWaterSprW).Real(), c.width) << c.dir << (c.paused ? " paused" : "");
  }
}

}  // namespace bw::game::zazak_test
