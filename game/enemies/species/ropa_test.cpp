// The ropa, in process: its two kinds by level, the wait and the leap at the hero (or anywhere
// under the cape) drawn over the room, the landing, and a knock-back that ends in the air.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"

namespace bw::game::ropa_test {

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(EnergyIndex);
BW_VAR(Attack);
BW_VAR(JumpDelay);
BW_VAR(Gravity);
BW_VAR(GravityStatus);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(WalkingLayer);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(layer);

class RopaSpecies : public test::SpeciesLzWorld {};

TEST_F(RopaSpecies, FromLevelElevenItIsTheTougherKind) {
  const struct {
    double level;
    int type, energyIndex;
    double attack, delay;
  } kinds[] = {{0, 0, 4, 1.75, 60}, {10, 0, 4, 1.75, 60}, {11, 1, 6, 2.5, 40}, {13, 1, 6, 2.5, 40}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.level);
    SetLevelIndex(k.level);
    CInstance* r = Species(kRopa, 100, 100);
    EXPECT_EQ(Var(r, Type).Real(), k.type);
    EXPECT_EQ(Var(r, EnergyIndex).Real(), k.energyIndex);
    EXPECT_EQ(Var(r, Attack).Real(), k.attack);
    EXPECT_EQ(Var(r, JumpDelay).Real(), k.delay);
    EXPECT_EQ(Var(r, State).Real(), 2);
    EXPECT_EQ(Var(r, alarm)[0].Real(), k.delay);
    EXPECT_EQ(Var(r, Size).Real(), 1);
    EXPECT_EQ(Var(r, Gravity).Real(), -0.125);
    EXPECT_TRUE(Var(r, CheckForWater).Truthy());
    EXPECT_EQ(Var(r, InWaterSprW).Real(), 18);  // its 16-pixel sprite and 2
    EXPECT_EQ(Var(r, InWaterSprYOffset).Real(), -4);
    EXPECT_EQ(Var(r, WalkingLayer).Real(), LayerId("Objs_Upper"));
  }
}

TEST_F(RopaSpecies, ItLeapsAtTheHeroOverTheRoomAndWaitsAgainWhereItLands) {
  Var(hero_, x) = 100;
  Var(hero_, y) = 160;
  for (bool cape : {false, true}) {
    SCOPED_TRACE(cape ? "cape" : "seen");
    Var(hero_, Cape) = cape;
    CInstance* r = Species(kRopa, 100, 100);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(Frame(r), "");
    ASSERT_EQ(Var(r, State).Real(), 5);  // after its 60-step wait
    EXPECT_TRUE(Var(r, GravityStatus).Truthy());
    EXPECT_NEAR(std::hypot(Var(r, vx).Real(), Var(r, vy).Real()), 1, 1e-6);
    if (!cape) { EXPECT_NEAR(Var(r, vy).Real(), 1, 1e-9); } // straight down at him
    const double vz0 = Var(r, vz).Real() + 0.125;  // at take-off, a step ago
    EXPECT_TRUE(vz0 == 1 || vz0 == 2 || vz0 == 3) << vz0;
    EXPECT_EQ(Var(r, layer).Real(), LayerId("ObjsHighest"));
    int steps = 0;
    while (Var(r, State).Real() == 5 && steps < 100) {
      ASSERT_EQ(Frame(r), "");
      ++steps;
    }
    EXPECT_EQ(1 + steps, 16 * vz0 - 1);  // 15, 31 or 47 steps in the air
    EXPECT_EQ(Var(r, State).Real(), 2);
    EXPECT_EQ(Var(r, z).Real(), 0);
    EXPECT_EQ(Var(r, vx).Real(), 0);
    EXPECT_EQ(Var(r, vy).Real(), 0);
    EXPECT_EQ(Var(r, alarm)[0].Real(), 60);
    EXPECT_EQ(Var(r, layer).Real(), LayerId("Objs_Upper"));
    CallScript("instance_destroy", {r->id});
  }
}

TEST_F(RopaSpecies, AKnockBackOrStunEndingInTheAirLeavesItWaitingOnTheHighLayer) {
  for (bool stun : {false, true}) {
    SCOPED_TRACE(stun ? "stun" : "knock-back");
    CInstance* r = Species(kRopa, 100, 100);
    ASSERT_EQ(AlarmOf(r, 0), "");
    ASSERT_EQ(Frame(r), "");
    ASSERT_GT(Var(r, z).Real(), 0);
    if (stun) EndingStun(r);
    else EndingKnockBack(r);
    ASSERT_EQ(Frame(r), "");
    EXPECT_EQ(Var(r, State).Real(), 2);
    EXPECT_EQ(Var(r, vx).Real(), 0);
    EXPECT_EQ(Var(r, vy).Real(), 0);
    EXPECT_EQ(Var(r, alarm)[0].Real(), 60);
    // It comes down where it is and stays on the high layer until a jump of its own lands.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Frame(r), "");
    EXPECT_EQ(Var(r, z).Real(), 0);
    EXPECT_EQ(Var(r, layer).Real(), LayerId("ObjsHighest"));
    CallScript("instance_destroy", {r->id});
  }
}

TEST_F(RopaSpecies, PausedItsJumpStandsStillInTheAir) {
  CInstance* r = Species(kRopa, 100, 100);
  ASSERT_EQ(AlarmOf(r, 0), "");
  ASSERT_EQ(Frame(r), "");
  const double at[] = {Var(r, x).Real(), Var(r, y).Real(), Var(r, z).Real()};
  Glob(Paused) = true;
  for (int i = 0; i < 10; ++i) ASSERT_EQ(Frame(r), "");
  EXPECT_EQ(Var(r, x).Real(), at[0]);
  EXPECT_EQ(Var(r, y).Real(), at[1]);
  EXPECT_EQ(Var(r, z).Real(), at[2]);
  EXPECT_EQ(Var(r, State).Real(), 5);
}

}  // namespace bw::game::ropa_test
