// The species entries of the state machine that hold algorithms of their own: the Zol's drop
// onto the hero (bounded), the flyer's landing, the Zarav's free direction, the Vezud's dash and
// the chicken's throw.

#include <set>

#include "tests/fixtures/game/enemies/enemy_test_world.h"

namespace bw::game::enemy_state_entries_test {

using test::EnemyAnswers;

BW_VAR(State);
BW_VAR(Speed);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(IsHole);
BW_VAR(FloorLevel);
BW_VAR(SpeedThrow);
BW_VAR(PickedUp);
BW_VAR(WalkSpeed);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(mask_index);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);


class EnemyEntries : public test::EnemyWorld {};

TEST_F(EnemyEntries, TheZolDropsOntoTheHeroOrStopsShortOfAnotherZol) {
  CInstance* zol = Enemy(129, 20, 20);
  Var(hero_, x) = 100;
  Var(hero_, y) = 20;
  ASSERT_EQ(CallAs(zol, "Enemy_UpdateState", {1}), "");
  EXPECT_EQ(Var(zol, x).Real(), 100);
  EXPECT_EQ(Var(zol, y).Real(), 20);
  // Another Zol sits on the hero: it creeps up to it and stops short.
  CInstance* zol2 = Enemy(129, 20, 20);
  ASSERT_EQ(CallAs(zol2, "Enemy_UpdateState", {1}), "");
  EXPECT_EQ(Var(zol2, y).Real(), 20);
  EXPECT_GE(Var(zol2, x).Real(), 83);
  EXPECT_LT(Var(zol2, x).Real(), 85);
  // Started already touching, it does not move at all; nothing runs without end.
  CInstance* zol3 = Enemy(129, 95, 20);
  ASSERT_EQ(CallAs(zol3, "Enemy_UpdateState", {1}), "");
  EXPECT_EQ(Var(zol3, x).Real(), 95);
}

TEST_F(EnemyEntries, TheFlyerLandingOverAHoleTakesOffAgain) {
  for (const char* tm : {"TMID_Tiles_Ceiling", "TMID_Tiles_Highest", "TMID_Tiles_Higher", "TMID_Decor_Upper",
                         "TMID_Walls_Upper", "TMID_StairMonumentsDecor", "TMID_StairMonuments", "TMID_Decor_Lower",
                         "TMID_Walls_Lower", "TMID_Floor_Upper", "TMID_Floor_Lower"})
    CallScript("variable_global_set", {tm, -1});
  CInstance* keese = Enemy(95, 100, 80);
  CInstance* hole = Wall(96, 76, 8, 8);
  Var(hole, IsHole) = true;
  Var(keese, Speed) = 1;
  ASSERT_EQ(CallAs(keese, "Enemy_UpdateState", {2}), "");
  EXPECT_EQ(Var(keese, State).Real(), 3);
  EXPECT_EQ(Var(keese, FloorLevel).Real(), 2);
  EXPECT_NE(Var(keese, vx).Real() == 0 && Var(keese, vy).Real() == 0, true);  // flying off again
  // Over no hole and no tile it stays above both floors.
  Var(hole, IsHole) = false;
  ASSERT_EQ(CallAs(keese, "Enemy_UpdateState", {2}), "");
  EXPECT_EQ(Var(keese, State).Real(), 2);
  EXPECT_EQ(Var(keese, FloorLevel).Real(), 2);
  EXPECT_EQ(Var(keese, alarm)[0].Real(), 60);
}

TEST_F(EnemyEntries, TheZaravWalksOnlyWhereThereIsRoom) {
  CInstance* z = Enemy(92, 100, 80);
  Var(z, WalkSpeed) = 1;
  Var(z, mask_index) = kBox;  // its walking sprites are not in this world: keep the box mask
  Wall(84, 76, 4, 8);  // 12 pixels to its left
  std::set<double> seen;
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(CallAs(z, "Enemy_UpdateState", {3}), "");
    seen.insert(Var(z, Dir).Real());
  }
  EXPECT_EQ(seen, std::set<double>{4});
  EXPECT_EQ(Var(z, vx).Real(), 1);
}

TEST_F(EnemyEntries, TheVezudDashesAlongAnAxis) {
  CInstance* v = Enemy(128, 100, 80);
  Var(v, Speed) = 2;
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(CallAs(v, "Enemy_UpdateState", {3}), "");
    const double ax = std::abs(Var(v, vx).Real()), ay = std::abs(Var(v, vy).Real());
    EXPECT_TRUE((ax == 2 && (ay == 0 || ay == 2)) || (ay == 2 && ax == 0)) << ax << "," << ay;
    EXPECT_EQ(Var(v, alarm)[0].Real(), 48);
  }
}

TEST_F(EnemyEntries, TheThrownChickenFliesAlongTheHeroSFacing) {
  CInstance* c = Enemy(77, 10, 10);
  Var(c, SpeedThrow) = 3;
  Var(c, vx) = 0.5;
  Var(c, PickedUp) = true;
  Var(hero_, x) = 120;
  Var(hero_, y) = 90;
  Var(hero_, test::EnemyWorld::Facing) = 2;
  ASSERT_EQ(CallAs(c, "Enemy_UpdateState", {5}), "");
  EXPECT_EQ(Var(c, x).Real(), 120);
  EXPECT_EQ(Var(c, y_base).Real(), 89);
  EXPECT_EQ(Var(c, z).Real(), 18);
  EXPECT_EQ(Var(c, vy).Real(), 3);
  EXPECT_EQ(Var(c, vx).Real(), 0.5);  // across the facing it keeps its speed
  EXPECT_EQ(Var(c, Dir).Real(), 1);
  EXPECT_FALSE(Var(c, PickedUp).Truthy());
}

}  // namespace bw::game::enemy_state_entries_test
