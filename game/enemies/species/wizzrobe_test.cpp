// The wizzrobe, in process: its kinds by level, the whole cycle with its flicker and its one beam,
// the beam by facing, hiding on under the cape, and a knock-back that cuts a cast short.

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"

namespace bw::game::wizzrobe_test {

BW_VAR(Type);
BW_VAR(EnergyIndex);
BW_VAR(Attack);
BW_VAR(Visible);
BW_VAR(Dir);
BW_VAR(Damage);
BW_VAR(Hit_AllowedTimer);
BW_VAR(InView);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(layer);

BW_FUNCTION(WizzrobeTest_InView);
ENEMY_FAKE(WizzrobeTest_InView) { Return(true); }

class WizzrobeSpecies : public test::SpeciesLzWorld {
 protected:
  void SetUp() override {
    SpeciesLzWorld::SetUp();
    Var(camera_, InView) = RoutineFrame::FunctionValue(WizzrobeTest_InView);
  }
  static constexpr int kBeam = 17;
  CInstance* LastBeam() { return Base_InstanceIdMapFind(CallScript("instance_find", {kBeam, Count(kBeam) - 1}).Int()); }
};

TEST_F(WizzrobeSpecies, OnLevelTwelveItIsTheStrongerKind) {
  const struct {
    double level;
    int type, energyIndex;
    double attack;
  } kinds[] = {{11, 1, 4, 2.5}, {12, 0, 5, 3}, {13, 1, 4, 2.5}};
  for (const auto& k : kinds) {
    SetLevelIndex(k.level);
    CInstance* w = Species(kWizzrobe, 100, 100);
    EXPECT_EQ(Var(w, Type).Real(), k.type) << k.level;
    EXPECT_EQ(Var(w, EnergyIndex).Real(), k.energyIndex) << k.level;
    EXPECT_EQ(Var(w, Attack).Real(), k.attack) << k.level;
    EXPECT_EQ(Var(w, State).Real(), 0);
    EXPECT_FALSE(Var(w, Visible).Truthy());
    EXPECT_EQ(Var(w, alarm)[0].Real(), 60);
  }
}

TEST_F(WizzrobeSpecies, ItFlickersInFacingTheHeroCastsOneBeamAndFlickersOut) {
  CInstance* w = Species(kWizzrobe, 100, 150);  // the hero stands to its right
  for (int i = 0; i < 60; ++i) ASSERT_EQ(Frame(w), "");
  ASSERT_EQ(Var(w, State).Real(), 1);
  EXPECT_EQ(Var(w, Dir).Real(), 4);
  EXPECT_EQ(Value(Var(w, sprite_index)).Real(), 314);  // the second kind facing right
  // Appearing it shows every other step, from the first.
  for (int i = 0; i < 39; ++i) {
    EXPECT_EQ(Var(w, Visible).Truthy(), i % 2 == 0) << i;
    ASSERT_EQ(Frame(w), "");
  }
  ASSERT_EQ(Var(w, State).Real(), 7);
  EXPECT_TRUE(Var(w, Visible).Truthy());
  // 8 steps standing, then 25 in the casting pose, and the beam. An alarm set by an earlier alarm
  // of the same step counts that step too, as the runner's do: two steps fewer.
  const int beams = Count(kBeam);
  int steps = 0;
  while (Count(kBeam) == beams && steps < 100) {
    ASSERT_EQ(Frame(w), "");
    ++steps;
    if (Var(w, State).Real() == 7) { EXPECT_EQ(Var(w, image_index).Real(), steps < 7 ? 0 : 1) << steps; }
  }
  EXPECT_EQ(steps, 8 + 25 - 2);
  ASSERT_EQ(Count(kBeam), beams + 1);
  EXPECT_EQ(Var(LastBeam(), Damage).Real(), 2.5);
  EXPECT_EQ(Var(LastBeam(), image_index).Real(), 1);
  EXPECT_EQ(Var(LastBeam(), layer).Real(), LayerId("ObjsHigher_Upper"));
  // Vanishing it hides on the first step, then every other one, then sleeps again.
  ASSERT_EQ(Var(w, State).Real(), 8);
  EXPECT_EQ(Var(w, image_index).Real(), 0);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(Var(w, Visible).Truthy(), i % 2 == 1) << i;  // its first step came with the beam
    ASSERT_EQ(Frame(w), "");
  }
  EXPECT_EQ(Var(w, State).Real(), 0);
  EXPECT_FALSE(Var(w, Visible).Truthy());
  EXPECT_EQ(Count(kBeam), beams + 1);
}

TEST_F(WizzrobeSpecies, TheBeamLeavesFromItsFacingSide) {
  const struct {
    int dir;
    double bx, by, vx, vy, sprite, hitTimer;
  } casts[] = {{3, 92, 93, -2, 0, 50, 0}, {4, 108, 93, 2, 0, 51, 0}, {1, 100, 86, 0, -2, 52, 3}, {2, 100, 106, 0, 2, 49, 0}};
  for (const auto& c : casts) {
    SCOPED_TRACE(c.dir);
    CInstance* w = Species(kWizzrobe, 100, 100);
    Var(w, Dir) = c.dir;
    Var(w, Hit_AllowedTimer) = 0;
    ASSERT_EQ(AlarmOf(w, 3), "");
    CInstance* beam = LastBeam();
    EXPECT_EQ(Var(beam, x).Real(), c.bx);
    EXPECT_EQ(Var(beam, y).Real(), c.by);
    EXPECT_EQ(Var(beam, vx).Real(), c.vx);
    EXPECT_EQ(Var(beam, vy).Real(), c.vy);
    EXPECT_EQ(Value(Var(beam, sprite_index)).Real(), c.sprite);
    EXPECT_EQ(Var(w, Hit_AllowedTimer).Real(), c.hitTimer);
    EXPECT_EQ(Var(w, State).Real(), 8);
    CallScript("instance_destroy", {w->id});
  }
}

TEST_F(WizzrobeSpecies, UnderTheCapeItStaysHidden) {
  Var(hero_, Cape) = true;
  CInstance* w = Species(kWizzrobe, 100, 100);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(Frame(w), "");
    ASSERT_EQ(Var(w, State).Real(), 0) << i;
    ASSERT_FALSE(Var(w, Visible).Truthy()) << i;
  }
  const double a = Var(w, alarm)[0].Real();
  EXPECT_TRUE(a >= 1 && a <= 60) << a;
}

TEST_F(WizzrobeSpecies, AKnockBackOrStunEndingMidCastSendsItAwayWithoutItsBeam) {
  for (bool stun : {false, true}) {
    CInstance* w = Species(kWizzrobe, 100, 100);
    ASSERT_EQ(CallAs(w, "Enemy_UpdateState", {7}), "");
    ASSERT_EQ(AlarmOf(w, 2), "");
    ASSERT_EQ(Var(w, alarm)[3].Real(), 25);
    if (stun) EndingStun(w);
    else EndingKnockBack(w);
    const int beams = Count(kBeam);
    ASSERT_EQ(Frame(w), "");
    EXPECT_EQ(Var(w, State).Real(), 8);
    EXPECT_EQ(Var(w, alarm)[2].Real(), -1);
    EXPECT_EQ(Var(w, alarm)[3].Real(), -1);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(Frame(w), "");
    EXPECT_EQ(Count(kBeam), beams);
    CallScript("instance_destroy", {w->id});
  }
}

}  // namespace bw::game::wizzrobe_test
