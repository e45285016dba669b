// The snap dragon, in process: its two kinds by level, a series of hops on one diagonal and the
// stand after it, the wall rules (a corner included), and a fresh series after a knock-back.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"

namespace bw::game::snap_dragon_test {

BW_VAR(Size);
BW_VAR(Type);
BW_VAR(EnergyIndex);
BW_VAR(Attack);
BW_VAR(Speed);
BW_VAR(JumpSpeed);
BW_VAR(Gravity);
BW_VAR(Hops);
BW_VAR(Dir);
BW_VAR(LastImageSpeed);
BW_VAR(GravityStatus);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);

class SnapDragonSpecies : public test::SpeciesLzWorld {
 protected:
  // Runs until it stands; the number of landings on the way.
  static int HopsUntilItStands(CInstance* d) {
    int landings = 0;
    for (int i = 0; i < 200 && Var(d, State).Real() == 3; ++i) {
      const double before = Var(d, z).Real();
      EXPECT_EQ(Frame(d), "");
      if (before > 0 && Var(d, z).Real() == 0) ++landings;
    }
    return landings;
  }
};

TEST_F(SnapDragonSpecies, AboveLevelSevenItIsTheTougherFasterKind) {
  const struct {
    double level;
    int type, energyIndex;
    double attack, speed, jump;
  } kinds[] = {{7, 0, 5, 2, 0.75, 2.5}, {8, 1, 7, 2.75, 1, 2.75}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.level);
    SetLevelIndex(k.level);
    CInstance* d = Species(kSnapDragon, 100, 100);
    EXPECT_EQ(Var(d, Type).Real(), k.type);
    EXPECT_EQ(Var(d, EnergyIndex).Real(), k.energyIndex);
    EXPECT_EQ(Var(d, Attack).Real(), k.attack);
    EXPECT_EQ(Var(d, Speed).Real(), k.speed);
    EXPECT_EQ(Var(d, JumpSpeed).Real(), k.jump);
    EXPECT_EQ(Var(d, Size).Real(), 3);
    EXPECT_EQ(Var(d, Gravity).Real(), -0.4);
    // It starts hopping at once, on a diagonal at its speed on both axes, its animation stopped.
    EXPECT_EQ(Var(d, State).Real(), 3);
    EXPECT_EQ(Var(d, vz).Real(), k.jump);
    EXPECT_TRUE(Var(d, GravityStatus).Truthy());
    EXPECT_EQ(std::abs(Var(d, vx).Real()), k.speed);
    EXPECT_EQ(std::abs(Var(d, vy).Real()), k.speed);
    EXPECT_EQ(Var(d, LastImageSpeed).Real(), 0);
    const int hops = Var(d, Hops).Int();
    EXPECT_TRUE(hops >= 2 && hops <= 8) << hops;
    const int dir = Var(d, Dir).Int();
    EXPECT_EQ(Value(Var(d, sprite_index)).Real(), (dir == 1 || dir == 3) ? 287 : 285) << dir;
  }
}

TEST_F(SnapDragonSpecies, ASeriesHopsAlongOneDiagonalThenItStandsSixtySteps) {
  CInstance* d = Species(kSnapDragon, 300, 100);
  for (int hops : {2, 5}) {
    SCOPED_TRACE(hops);
    ASSERT_EQ(CallAs(d, "Enemy_UpdateState", {3}), "");
    Var(d, Hops) = hops;
    ASSERT_EQ(CallAs(d, "SnapDragon_UpdateDir", {4}), "");
    EXPECT_EQ(HopsUntilItStands(d), hops);
    EXPECT_EQ(Var(d, State).Real(), 2);
    EXPECT_EQ(Var(d, Hops).Real(), 0);
    EXPECT_EQ(Var(d, Dir).Real(), 4);
    EXPECT_EQ(Var(d, vx).Real(), 0);
    EXPECT_EQ(Var(d, alarm)[0].Real(), 60);
    EXPECT_EQ(Var(d, LastImageSpeed).Real(), 1);
    EXPECT_EQ(Value(Var(d, sprite_index)).Real(), 285);  // what the hops last showed
    for (int i = 0; i < 60; ++i) ASSERT_EQ(Frame(d), "");
    EXPECT_EQ(Var(d, State).Real(), 3);  // a new series
  }
}

TEST_F(SnapDragonSpecies, AWallSendsItOffOnADiagonalAwayFromIt) {
  // Each case hops into a wall on one side (or a corner): the diagonal it leaves on.
  const struct {
    int dir;
    bool right, below;  // walls to its right, below
    int after;
  } cases[] = {{4, true, false, 3}, {1, true, false, 3}, {3, false, false, -1}, {2, false, true, 1},
               {4, false, true, 1}, {4, true, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dir << (c.right ? " right" : "") << (c.below ? " below" : ""));
    CInstance* d = Species(kSnapDragon, 100, 100);
    std::vector<CInstance*> walls;
    if (c.right) walls.push_back(Wall(110, 40, 8, 120));
    if (c.below) walls.push_back(Wall(40, 110, 120, 8));
    Var(d, Hops) = 8;
    ASSERT_EQ(CallAs(d, "SnapDragon_UpdateDir", {c.dir}), "");
    int after = -1;
    for (int i = 0; i < 12 && after < 0; ++i) {
      ASSERT_EQ(Frame(d), "");
      if (Var(d, Dir).Real() != c.dir) after = Var(d, Dir).Int();
    }
    EXPECT_EQ(after, c.after);
    for (CInstance* w : walls) CallScript("instance_destroy", {w->id});
    CallScript("instance_destroy", {d->id});
  }
}

TEST_F(SnapDragonSpecies, AKnockBackEndingMidSeriesStartsAFreshOne) {
  CInstance* d = Species(kSnapDragon, 300, 100);
  Var(d, Hops) = 1;
  ASSERT_EQ(Frame(d), "");
  ASSERT_GT(Var(d, z).Real(), 0);
  EndingKnockBack(d);
  ASSERT_EQ(Frame(d), "");
  EXPECT_EQ(Var(d, State).Real(), 3);
  const int hops = Var(d, Hops).Int();
  EXPECT_TRUE(hops >= 2 && hops <= 8) << hops;
  EXPECT_EQ(Var(d, vz).Real(), 2.5);
}

}  // namespace bw::game::snap_dragon_test
