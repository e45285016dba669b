// The hero's attack and defence points by gear and curses, the best points the gear in existence
// could give, and the level table that holds back gear too strong for a level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/hero/hero_test_world.h"

namespace bw::game::hero_attack_defence_test {

// Calls the point scripts by name and compares the numbers they return for a given inventory, a
// scripted curse answer and a grid of items in the level. The curse tests read the inventory
// alone, the best-points tests add the grid that Existing builds, and the last test needs only the
// level number.
BW_VAR(AttackPoints);
BW_VAR(DefensePoints);
BW_VAR(NonDuplicatableItemsThatExist);
BW_VAR(Level);
BW_VAR(Index);

class HeroAttackDefence : public test::HeroWorld {
 protected:
  static double Points(const char* name, std::vector<Value> args = {}) { return CallScript(name, std::move(args)).Real(); }
  // The grid of non-duplicatable items that exist: one (class, index) row each.
  static void Existing(std::initializer_list<std::pair<int, int>> rows) {
    // Column 0 holds the class and column 1 the index, as the scripts read them. An empty list
    // gives no rows, so only the owned gear counts.
    const Value grid = CallScript("ds_grid_create", {2, int(rows.size())});
    int r = 0;
    for (auto [itemClass, index] : rows) {
      CallScript("ds_grid_set", {grid, 0, r, itemClass});
      CallScript("ds_grid_set", {grid, 1, r, index});
      ++r;
    }
    Glob(NonDuplicatableItemsThatExist) = grid;
  }
};

TEST_F(HeroAttackDefence, GearGivesThePointsAndTheCursesTakeThreeButNeverBelowZero) {
  // An index of -1 means not owned. In the last row attack is (5 + 1) + 1 = 7, less 3 is 4;
  // defence is 0 + (0 + 1) + 1 = 2, and less 3 it stops at 0.
  const struct {
    int sword, gloves, shield, tunic;
    bool cursed;
    double attackGear, defenceGear, attack, defence;
  } cases[] = {
      {-1, -1, -1, -1, false, 0, 0, 0, 0},  {0, -1, -1, -1, false, 1, 0, 1, 0}, {5, 2, -1, -1, false, 8, 1, 8, 1},
      {-1, 0, 2, 3, false, 0, 7, 0, 7},     {1, -1, 3, 1, true, 2, 5, 0, 2},    {5, 1, 0, 0, true, 7, 2, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("sword " + std::to_string(c.sword) + " gloves " + std::to_string(c.gloves) + " shield " +
                 std::to_string(c.shield) + " tunic " + std::to_string(c.tunic) + (c.cursed ? " cursed" : ""));
    SetInventory({{44, c.sword, 0}, {16, c.gloves, 0}, {41, c.shield, 0}, {46, c.tunic, 0}});
    test::RecorderResults()["Curse_Check"] = c.cursed;
    test::RecordedCalls().clear();
    EXPECT_EQ(Points("Attack_GearPoints"), c.attackGear);
    EXPECT_EQ(Points("Defense_GearPoints"), c.defenceGear);
    EXPECT_EQ(Points("ATTACK"), c.attack);
    EXPECT_EQ(Points("DEFENSE"), c.defence);
    // The gear scripts ask for no curse, so exactly two calls are recorded. This check has to come
    // before the update below, which runs ATTACK and DEFENSE again and would add two more.
    EXPECT_EQ(test::CallsOf("Curse_Check"), (std::vector<std::string>{"Curse_Check(9)", "Curse_Check(10)"}));
    ASSERT_EQ(CallReporting("Tavin_UpdateAttackDefence"), "");
    EXPECT_EQ(Num(AttackPoints), c.attack);
    EXPECT_EQ(Num(DefensePoints), c.defence);
  }
}

TEST_F(HeroAttackDefence, TheBestPointsCountTheGearLyingInTheLevelWithoutCurses) {
  // Both curses are on, so a best-points script that took them into account would come out 3
  // lower.
  test::RecorderResults()["Curse_Check"] = true;
  SetInventory({{44, 1, 0}, {16, -1, 0}, {41, 0, 0}, {46, -1, 0}});
  Existing({{44, 3}, {44, 0}, {16, 1}, {41, 2}, {46, 1}, {20, 9}});
  // The sword rises from 1 to 3 and gives 4, the gloves from -1 to 1 and give 1. The row of class
  // 20 matches no tracked class.
  EXPECT_EQ(Points("MaxAttackPointsThatExist"), 4 + 1);
  EXPECT_EQ(Points("MaxDefensePointsThatExist"), 1 + 3 + 1);
  // A lower sword in the level changes nothing; gloves of any index count the glove point.
  Existing({{44, 0}, {16, 0}});
  EXPECT_EQ(Points("MaxAttackPointsThatExist"), 2);
  EXPECT_EQ(Points("MaxDefensePointsThatExist"), 1 + 1 + 0);
  Existing({});
  EXPECT_EQ(Points("MaxDefensePointsThatExist"), 0 + 1 + 0);
}

TEST_F(HeroAttackDefence, PointsAreTooHighForALevelByTheTableButNeverOnLevelSix) {
  // Each limit is tried on its last blocked level and the one after it. Points 6 and 20 on level 6
  // would both be blocked by the table if that level were not let through first; 2 points lie
  // below the lowest limit.
  const struct {
    int points, level;
    bool tooHigh;
  } cases[] = {{3, 3, true},  {3, 4, false}, {4, 5, true}, {4, 6, false}, {5, 7, true}, {5, 8, false},
               {6, 9, true},  {6, 10, false}, {6, 6, false}, {20, 6, false}, {2, 0, false}, {2, 3, false}};
  for (const auto& c : cases) {
    Field(Glob(Level).Get(), Index) = c.level;
    EXPECT_EQ(CallScript("AttackOrDefenseTooHigh", {c.points}).Truthy(), c.tooHigh)
        << c.points << " points on level " << c.level;
  }
}

}  // namespace bw::game::hero_attack_defence_test
