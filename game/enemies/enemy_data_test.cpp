// The enemy balance table's shape: row 0 is row 1, energy index 14 cannot be worn down, a sword
// hit's damage makes the hits to kill exact, the records' fixed lengths and shared pairs, and the
// knock-back cycle.

#include <gtest/gtest.h>

#include "tests/fixtures/game/core/controller_test_world.h"

namespace bw::game::enemy_data_test {

BW_VAR(EnergyIndex);
BW_VAR(Attack);
BW_VAR(PackPoints);
BW_VAR(SpecialItem);
BW_VAR(TavinWeaponEffects);
BW_VAR(Levels);

class EnemyTable : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    LoadGame({});
    CallScript("Enemies_InitData");
  }
  static double Hits(int a, int e) { return Global("EnemyHitsToKill")[a][e].Real(); }
  static double Damage(int a, int e) { return Global("TavinSwordDamage")[a][e].Real(); }
  static int Length(const Value& v) { return CallScript("array_length", {v}).Int(); }
};

TEST_F(EnemyTable, HitsAndDamageHaveTheirShape) {
  ASSERT_EQ(Length(Global("EnemyHitsToKill")), 9);
  ASSERT_EQ(Length(Global("TavinSwordDamage")), 9);
  for (int a = 0; a <= 8; ++a) {
    EXPECT_EQ(Length(Global("EnemyHitsToKill")[a]), 15);
    EXPECT_EQ(Hits(a, 14), 999) << a;
    EXPECT_EQ(Hits(a, 9), Hits(a, 10)) << a;
    EXPECT_DOUBLE_EQ(Damage(a, 14), 1) << a;
  }
  for (int e = 0; e < 15; ++e) {
    EXPECT_EQ(Hits(0, e), Hits(1, e)) << e;
    EXPECT_DOUBLE_EQ(Damage(0, e), 1) << e;
    EXPECT_DOUBLE_EQ(Damage(1, e), 1) << e;
    // The maximum energy (row 0) falls in exactly the listed number of hits at every attack.
    for (int a = 1; a <= 8; ++a) EXPECT_NEAR(Damage(a, e) * Hits(a, e), Hits(0, e), 1e-9) << a << "/" << e;
  }
  struct Case {
    int a, e;
    double damage;
  } cases[] = {{2, 1, 2}, {8, 13, 24.0 / 13}, {3, 11, 14.0 / 12}, {8, 0, 1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Damage(c.a, c.e), c.damage) << c.a << "/" << c.e;
}

TEST_F(EnemyTable, RecordsByObjectWithFixedLengths) {
  const Value data = Global("EnemyData");
  EXPECT_EQ(Length(data), 130);
  int records = 0;
  for (int o = 0; o < 130; ++o) records += CallScript("is_struct", {data[o]}).Truthy();
  // The table's 55 and no other: none for the cannon (71), the Delavant (79), the foot soldier
  // (102) or the slasher soldier (121), which no floor places.
  EXPECT_EQ(records, 55);
  for (int o : {0, 26, 28, 34, 71, 79, 100, 102, 121}) EXPECT_FALSE(CallScript("is_struct", {data[o]}).Truthy()) << o;
  struct Case {
    int object;
    double energy, attack, pack, special;
  } cases[] = {{27, 10, 1, 0, 0}, {92, 9, 3.75, 6, 1}, {77, 14, 0, 0, 0}, {129, 2, 1.25, 3, 0}, {123, 14, 2, 0, 0},
               {104, 4, 2, 3, 1}};
  for (const Case& c : cases) {
    const Value r = data[c.object];
    EXPECT_EQ(Field(r, EnergyIndex).Real(), c.energy) << c.object;
    EXPECT_EQ(Field(r, Attack).Real(), c.attack) << c.object;
    EXPECT_EQ(Field(r, PackPoints).Real(), c.pack) << c.object;
    EXPECT_EQ(Field(r, SpecialItem).Real(), c.special) << c.object;
    EXPECT_EQ(Length(Field(r, TavinWeaponEffects).Get()), 11);
    EXPECT_EQ(Length(Field(r, Levels).Get()), 13);
  }
  // Pairs stay pairs; single codes are numbers.
  const Value zidov = Field(data[27], TavinWeaponEffects).Get();
  EXPECT_EQ(zidov[0][0].Real(), -10);
  EXPECT_EQ(zidov[0][1].Real(), -1);
  EXPECT_EQ(zidov[1].Real(), -1);
  EXPECT_EQ(Field(data[92], Levels)[12].Real(), 5);
  // The small worm is placed on the worm's lair alone.
  for (int level = 0; level < 13; ++level) EXPECT_EQ(Field(data[104], Levels)[level].Real(), level == 11 ? 4 : 0) << level;
  // A record keeps exactly 11 and 13 elements whatever it was given.
  CallScript("EnemyDataInit", {5, 1, 1, 0, 0, 0, Zeros(14), Zeros(20)});
  EXPECT_EQ(Length(Field(Global("EnemyData")[5], TavinWeaponEffects).Get()), 11);
  EXPECT_EQ(Length(Field(Global("EnemyData")[5], Levels).Get()), 13);
  EXPECT_NE(CallReporting("EnemyDataInit", {6, 1, 1, 0, 0, 0, Zeros(3), Zeros(13)}), "");
}

TEST_F(EnemyTable, TheKnockBackCycleRepeatsTwelveTintsTwice) {
  EXPECT_EQ(Global("KnockBackColorFrames").Real(), 24);
  const Value colours = Global("KnockBackColors");
  ASSERT_EQ(Length(colours), 24);
  for (int i = 0; i < 12; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(colours[i][c].Real(), colours[i + 12][c].Real()) << i;
  EXPECT_EQ(colours[4][0].Real(), -3);
  EXPECT_EQ(colours[8][2].Real(), -1);
  EXPECT_EQ(colours[1][0].Real(), 1);
}

}  // namespace bw::game::enemy_data_test
