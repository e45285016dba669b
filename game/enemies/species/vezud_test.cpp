// The vezud, in process: it hovers 16 pixels up on the highest layer, flies 48 steps and hovers 24
// dropping one bomb (none under the cape), looks at the hero whatever way it flies, crosses walls,
// and starts a fresh flight after a knock-back or stun.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"

namespace bw::game::vezud_test {

using test::EnemyAnswers;

BW_VAR(IgnoreWalls);
BW_VAR(ContainInRoom);
BW_VAR(Speed);
BW_VAR(Dir);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);

class VezudSpecies : public test::SpeciesLzWorld {
 protected:
  static constexpr int kBomb = 126;
};

TEST_F(VezudSpecies, ItHoversOverTheRoomAndFliesFortyEightStepsAtATime) {
  CInstance* v = Species(kVezud, 100, 100);
  EXPECT_TRUE(Var(v, IgnoreWalls).Truthy());
  EXPECT_TRUE(Var(v, ContainInRoom).Truthy());
  EXPECT_EQ(Var(v, Speed).Real(), 0.75);
  EXPECT_EQ(Var(v, z).Real(), 16);
  EXPECT_EQ(Var(v, y).Real(), 84);
  EXPECT_EQ(Var(v, y_base).Real(), 100);
  EXPECT_EQ(Var(v, layer).Real(), LayerId("ObjsHighest"));
  EXPECT_EQ(Var(v, State).Real(), 3);
  EXPECT_EQ(Var(v, alarm)[0].Real(), 48);
  // Along its facing at its speed, with a sideways drift of -1, 0 or 1 times it.
  for (int flight = 0; flight < 12; ++flight) {
    ASSERT_EQ(CallAs(v, "Enemy_UpdateState", {3}), "");
    const int dir = Var(v, Dir).Int();
    const double along = dir <= 2 ? Var(v, vy).Real() : Var(v, vx).Real();
    const double drift = dir <= 2 ? Var(v, vx).Real() : Var(v, vy).Real();
    EXPECT_EQ(along, (dir == 1 || dir == 3) ? -0.75 : 0.75) << dir;
    EXPECT_TRUE(drift == 0 || std::abs(drift) == 0.75) << drift;
  }
}

TEST_F(VezudSpecies, ItHoversTwentyFourStepsDroppingOneBombButNoneUnderTheCape) {
  for (bool cape : {false, true}) {
    SCOPED_TRACE(cape ? "cape" : "seen");
    Var(hero_, Cape) = cape;
    CInstance* v = Species(kVezud, 100, 100);
    const int bombs = Count(kBomb);
    for (int i = 0; i < 48; ++i) ASSERT_EQ(Frame(v), "");
    ASSERT_EQ(Var(v, State).Real(), 7);
    EXPECT_EQ(Var(v, vx).Real(), 0);
    EXPECT_EQ(Var(v, vy).Real(), 0);
    EXPECT_EQ(Var(v, alarm)[0].Real(), -1);
    EXPECT_EQ(Count(kBomb), bombs + (cape ? 0 : 1));
    for (int i = 0; i < 24; ++i) ASSERT_EQ(Frame(v), "");
    EXPECT_EQ(Var(v, State).Real(), 3);
    EXPECT_EQ(Count(kBomb), bombs + (cape ? 0 : 1));
    CallScript("instance_destroy", {v->id});
  }
}

TEST_F(VezudSpecies, ItsLookFollowsTheHeroNotItsFlight) {
  // The hero to its right: the right-facing sprites whatever way it flies.
  CInstance* v = Species(kVezud, 100, 150);
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(CallAs(v, "Enemy_UpdateState", {3}), "");
    EXPECT_EQ(Value(Var(v, sprite_index)).Real(), 330) << Var(v, Dir).Real();
  }
  ASSERT_EQ(CallAs(v, "Enemy_UpdateState", {7}), "");
  EXPECT_EQ(Value(Var(v, sprite_index)).Real(), 325);
}

TEST_F(VezudSpecies, WallsNeverStopIt) {
  CInstance* v = Species(kVezud, 100, 100);
  Wall(108, 60, 8, 80);
  ASSERT_EQ(CallAs(v, "Enemy_UpdateState", {3}), "");
  Var(v, vx) = 0.75;
  Var(v, vy) = 0;
  for (int i = 0; i < 40; ++i) ASSERT_EQ(Frame(v), "");
  EXPECT_EQ(Var(v, x).Real(), 130);
}

TEST_F(VezudSpecies, AfterAKnockBackOrStunItStartsAFreshFlight) {
  for (bool stun : {false, true}) {
    CInstance* v = Species(kVezud, 100, 100);
    ASSERT_EQ(CallAs(v, "Enemy_UpdateState", {7}), "");
    if (stun) EndingStun(v);
    else EndingKnockBack(v);
    ASSERT_EQ(Frame(v), "");
    EXPECT_EQ(Var(v, State).Real(), 3);
    EXPECT_EQ(Var(v, alarm)[0].Real(), 48);
    EXPECT_NE(std::abs(Var(v, vx).Real()) + std::abs(Var(v, vy).Real()), 0);
    CallScript("instance_destroy", {v->id});
  }
}

}  // namespace bw::game::vezud_test
