// The tektite, in process: standing or leaping from the start, one diagonal leap per jump over the
// room and back to its own layer, the bounce off a wall in the air, and the 30-step stand after a
// knock-back or stun.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"

namespace bw::game::tektite_test {

BW_VAR(Size);
BW_VAR(Gravity);
BW_VAR(JumpZ);
BW_VAR(Speed);
BW_VAR(Hops);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);

class TektiteSpecies : public test::SpeciesLzWorld {};

TEST_F(TektiteSpecies, ItStartsStandingOrLeaping) {
  bool seen[2] = {};
  for (int i = 0; i < 30; ++i) {
    CInstance* t = Species(kTektite, 100, 100);
    EXPECT_EQ(Var(t, Size).Real(), 3);
    EXPECT_EQ(Var(t, Gravity).Real(), -0.075);
    EXPECT_EQ(Var(t, JumpZ).Real(), 2);
    EXPECT_EQ(Var(t, Speed).Real(), 1.2);
    const int state = Var(t, State).Int();
    ASSERT_TRUE(state == 2 || state == 5) << state;
    seen[state == 5] = true;
    if (state == 2) {
      const double a = Var(t, alarm)[0].Real();
      EXPECT_TRUE(a >= 30 && a <= 90) << a;
      EXPECT_EQ(Value(Var(t, sprite_index)).Real(), 306);
    } else {
      EXPECT_EQ(Value(Var(t, sprite_index)).Real(), 305);
    }
    CallScript("instance_destroy", {t->id});
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(TektiteSpecies, EachJumpIsOneDiagonalLeapOverTheRoomBackToItsOwnLayer) {
  CInstance* t = Species(kTektite, 300, 100);
  for (int jump = 0; jump < 3; ++jump) {
    ASSERT_EQ(AlarmOf(t, 0), "");
    ASSERT_EQ(Var(t, State).Real(), 5);
    EXPECT_EQ(Var(t, Hops).Real(), 1);
    EXPECT_EQ(Var(t, vz).Real(), 2);
    EXPECT_EQ(std::abs(Var(t, vx).Real()), 1.2);
    EXPECT_EQ(std::abs(Var(t, vy).Real()), 1.2);
    EXPECT_EQ(Var(t, layer).Real(), LayerId("ObjsHighest"));
    int steps = 0;
    while (Var(t, State).Real() == 5 && steps++ < 100) ASSERT_EQ(Frame(t), "");
    EXPECT_EQ(Var(t, State).Real(), 2);
    EXPECT_EQ(Var(t, z).Real(), 0);
    EXPECT_EQ(Var(t, layer).Real(), LayerId("Objs_Upper"));
    EXPECT_EQ(Var(t, vx).Real(), 0);
    const double a = Var(t, alarm)[0].Real();
    EXPECT_TRUE(a >= 30 && a <= 90) << a;  // the next leap waits for its alarm
  }
}

TEST_F(TektiteSpecies, ALeapIntoAWallRebounds) {
  CInstance* t = Species(kTektite, 100, 100);
  Wall(112, 40, 8, 120);
  ASSERT_EQ(CallAs(t, "Enemy_UpdateState", {5}), "");
  ASSERT_EQ(CallAs(t, "Tektite_UpdateDir", {4}), "");  // down and right, into the wall
  double least = 1e9;
  while (Var(t, State).Real() == 5) {
    ASSERT_EQ(Frame(t), "");
    least = std::min(least, Var(t, vx).Real());
  }
  EXPECT_EQ(least, -1.2);
  EXPECT_LT(Var(t, x).Real(), 104);  // it lands where the rebound took it
}

TEST_F(TektiteSpecies, AfterAKnockBackOrStunItStandsExactlyThirtySteps) {
  for (bool stun : {false, true}) {
    CInstance* t = Species(kTektite, 300, 100);
    if (stun) EndingStun(t);
    else EndingKnockBack(t);
    ASSERT_EQ(Frame(t), "");
    EXPECT_EQ(Var(t, State).Real(), 2);
    EXPECT_EQ(Var(t, alarm)[0].Real(), 30);
    for (int i = 0; i < 29; ++i) ASSERT_EQ(Frame(t), "");
    EXPECT_EQ(Var(t, State).Real(), 2);
    ASSERT_EQ(Frame(t), "");
    EXPECT_EQ(Var(t, State).Real(), 5);
    CallScript("instance_destroy", {t->id});
  }
}

}  // namespace bw::game::tektite_test
