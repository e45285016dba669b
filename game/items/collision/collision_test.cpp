// The floor-level queries, the wall collision and the projectile hit test as the movers call them:
// what is reported for which floor, where the hero snaps and how far others creep, which walls stop
// which movers, and the order in which a projectile's targets take its hit.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fixtures/game/hero/combat_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::collision_test {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(y_base);
BW_VAR(z);
BW_VAR(ItemHolding);
BW_VAR(Success);
BW_VAR(HitCrystalSwitch);
BW_VAR(Hit);
BW_VAR(HitPause);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(Index);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Hidden);
BW_VAR(DestroyedByProjectile);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_bottom);

using test::CalledWith;
using test::FakeText;

class Collision : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    list_ = CallScript("ds_list_create");
  }
  // The ids in a list, in its order.
  std::vector<int32_t> Listed() const {
    std::vector<int32_t> ids;
    const int n = CallScript("ds_list_size", {list_}).Int();
    for (int i = 0; i < n; ++i) ids.push_back(CallScript("ds_list_find_value", {list_, i}).Int());
    return ids;
  }
  CInstance* Mover(int32_t object, double x0, double y0, double level = 1) {
    CInstance* m = Make(object, x0, y0);
    Var(m, FloorLevel) = level;
    Var(m, ItemHolding) = -4;
    Var(m, y_base) = y0;
    Var(m, z) = 0;
    return m;
  }
  Value Walls(CInstance* mover, double dx, double dy) {
    return CallScriptAs(mover, "WallCollision", {list_, dx, dy, asset::oWall});
  }
  Value list_;
};

TEST_F(Collision, FloorLevelQueriesReportOnlyTheAskedFloor) {
  CInstance* hero = Mover(100, 100, 100);  // the asking mover
  CInstance* lower = Mover(160, 100, 100, 0);
  CInstance* upper = Mover(160, 104, 100, 1);
  CInstance* both = Mover(160, 108, 100, 2);
  const struct {
    Value level;
    std::vector<CInstance*> found;
  } cases[] = {
      {Value(0), {lower, both}},
      {Value(1), {upper, both}},
      {Value(1.0000005), {upper, both}},  // within the comparison epsilon
      {Value(), {both}},                  // a missing level matches only both floors
  };
  for (const auto& c : cases) {
    CallScript("ds_list_add", {list_, 12345});  // whatever the list held goes
    EXPECT_TRUE(CallScriptAs(hero, "ObjCollision_List", {list_, 100, 100, 212, c.level}).IsUndefined());
    std::vector<int32_t> expected;
    for (CInstance* i : c.found) expected.push_back(i->id);
    std::vector<int32_t> got = Listed();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << FakeText(c.level);
    CallScriptAs(hero, "ObjCollision_Circle_List", {list_, 108, 108, 4, 212, c.level});
    got = Listed();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << "circle " << FakeText(c.level);
  }
  CallScriptAs(hero, "ObjCollision_List", {list_, 600, 600, 212, 1});
  EXPECT_TRUE(Listed().empty()) << "nothing there empties the list";

  // The single forms judge only the one instance the engine answers.
  EXPECT_EQ(CallScriptAs(hero, "ObjCollision", {100, 140, 212, 1}).Real(), -4);
  CInstance* alone = Mover(160, 100, 140, 0);
  EXPECT_EQ(CallScriptAs(hero, "ObjCollision", {100, 140, 212, 1}).Real(), -4);
  EXPECT_EQ(CallScriptAs(hero, "ObjCollision", {100, 140, 212, 0}).Int(), alone->id);
  EXPECT_EQ(CallScriptAs(hero, "ObjCollision_Position", {101, 141, 212, 0}).Int(), alone->id);
  EXPECT_EQ(CallScriptAs(hero, "ObjCollision_Position", {101, 141, 212, 1}).Real(), -4);
  EXPECT_TRUE(CallScriptAs(hero, "Collision_CheckFloorLevel", {0, Id(both)}).Truthy());
  EXPECT_FALSE(CallScriptAs(hero, "Collision_CheckFloorLevel", {0, Id(upper)}).Truthy());
  // The circle never reports its caller.
  EXPECT_EQ(CallScriptAs(alone, "ObjCollision_Circle", {108, 148, 2, 212, 0}).Real(), -4);
}

TEST_F(Collision, TheHeroSnapsFlushPerAxisOnHisFloor) {
  CInstance* hero = Mover(asset::oTavin, 100, 100);
  struct Case {
    double wx, wy, ww, wh;  // the wall
    double dx, dy;
    double wallLevel;
    bool listed;
  } cases[] = {
      {110, 80, 8, 24, 4, 0, 1, true},    // right: his right edge onto the wall's left
      {82, 80, 8, 24, -4, 0, 1, true},    // left: his left edge onto the wall's right
      {88, 102, 24, 8, 0, 4, 1, true},    // down
      {88, 74, 24, 8, 0, -4, 1, true},    // up
      {110, 80, 8, 24, 4, 0, 2, true},    // a wall on both floors
      {110, 80, 8, 24, 4, 0, 0, false},   // a wall on the other floor
      {110, 74, 8, 4, 4, 0, 1, false},    // a partial wall above his box's reach
      {110, 92, 8, 4, 4, 0, 1, true},     // a partial wall his box still meets
  };
  for (const Case& c : cases) {
    Var(hero, x) = 100;
    Var(hero, y) = 100;
    CInstance* wall = Wall(c.wx, c.wy, c.ww, c.wh, c.wallLevel);
    // Where his box lands: flush against the facing edge of the wall's box, whatever dx or dy was.
    double ex = 100, ey = 100;
    if (c.listed && c.dx > 0) ex = 100 - Var(hero, bbox_right).Real() + Var(wall, bbox_left).Real();
    if (c.listed && c.dx < 0) ex = 100 + Var(wall, bbox_right).Real() - Var(hero, bbox_left).Real();
    if (c.listed && c.dy > 0) ey = 100 - Var(hero, bbox_bottom).Real() + Var(wall, bbox_top).Real();
    if (c.listed && c.dy < 0) ey = 100 + Var(wall, bbox_bottom).Real() - Var(hero, bbox_top).Real();
    EXPECT_TRUE(Walls(hero, c.dx, c.dy).Truthy());
    EXPECT_EQ(Var(hero, x).Real(), ex) << c.wx << "," << c.wy << " level " << c.wallLevel;
    EXPECT_EQ(Var(hero, y).Real(), ey) << c.wx << "," << c.wy;
    EXPECT_EQ(Listed().size(), c.listed ? 1u : 0u) << c.wx << "," << c.wy << " level " << c.wallLevel;
    EXPECT_TRUE(Var(hero, Success).Truthy());
    CallScript("instance_destroy", {Id(wall)});
    Instance_RoomPurgeDestroyedInstances(room_.get(), true);
  }
}

TEST_F(Collision, WhichWallsStopWhichMovers) {
  enum Kind { kPlain, kHole, kNoFlags, kCarryOnly, kHiddenCarry };
  struct Case {
    int32_t mover;
    Kind wall;
    bool carrying;
    bool blocked;
  } cases[] = {
      {asset::oTavin, kPlain, false, true},        {asset::oTavin, kHole, false, false},
      {asset::oTavin, kCarryOnly, false, false},   {asset::oTavin, kCarryOnly, true, true},
      {asset::oTavin, kHiddenCarry, true, false},  {100, kPlain, false, true},
      {100, kHole, false, true},                   {184, kHole, false, true},  // the spare key
      {160, kHole, false, false},                  {160, kPlain, false, true},
      {269, kHole, false, false},                  {269, kPlain, false, true},
      {255, kPlain, false, true},                  {39, kNoFlags, false, true},  // the boss fits every wall
      {294, kPlain, false, false},                 // no rule: never stopped
  };
  for (const Case& c : cases) {
    CInstance* m = Mover(c.mover, 300, 300);
    Var(m, ItemHolding) = c.carrying ? 12345 : -4;
    // The hero's box hangs from his origin at its bottom middle; the others' start at theirs.
    CInstance* wall = c.mover == asset::oTavin ? Wall(310, 280, 8, 24) : Wall(318, 296, 8, 24);
    if (c.wall != kPlain) {
      for (VariableName* f : {&BlockTavin, &BlockTavinCarry, &BlockProjectiles, &BlockItems}) Var(wall, *f) = false;
      Var(wall, BlockEnemies) = c.wall == kHole;
      Var(wall, IsHole) = c.wall == kHole;
      Var(wall, BlockTavinCarry) = c.wall == kCarryOnly || c.wall == kHiddenCarry;
      Var(wall, IsHiddenObj) = c.wall == kHiddenCarry;
    }
    Walls(m, 4, 0);
    EXPECT_EQ(Listed().size(), c.blocked ? 1u : 0u) << "mover " << c.mover << " wall " << c.wall;
    CallScript("instance_destroy", {Id(wall)});
    CallScript("instance_destroy", {Id(m)});
    Instance_RoomPurgeDestroyedInstances(room_.get(), true);
  }
}

TEST_F(Collision, OtherMoversCreepUpToTheWallWithinTheirStepBudget) {
  CInstance* enemy = Mover(100, 100, 100);
  Wall(124, 96, 8, 24);  // 8 pixels beyond his right edge
  EXPECT_TRUE(Walls(enemy, 10, 0).Truthy());
  const double x1 = Var(enemy, x).Real();
  EXPECT_FALSE(CallScriptAs(enemy, "place_meeting", {x1, 100, asset::oWall}).Truthy());
  EXPECT_TRUE(CallScriptAs(enemy, "place_meeting", {x1 + 0.25, 100, asset::oWall}).Truthy());
  EXPECT_EQ(Listed().size(), 1u);
  // Against the wall already: no step at all.
  EXPECT_TRUE(Walls(enemy, 10, 0).Truthy());
  EXPECT_EQ(Var(enemy, x).Real(), x1);

  // 28 pixels away with dx 30: 101 quarter steps, then the budget is spent and the vertical
  // approach of the same wall fails at its first step.
  CInstance* far = Mover(100, 100, 300);
  Wall(144, 296, 8, 24);
  EXPECT_FALSE(Walls(far, 30, 0).Truthy());
  EXPECT_EQ(Var(far, x).Real(), 125.25);
  EXPECT_FALSE(Var(far, Success).Truthy());
  EXPECT_EQ(Listed().size(), 1u) << "the wall is still listed";

  // The vertical approach moves the ground position; the drawn one follows its height.
  CInstance* falling = Mover(100, 400, 500);
  Var(falling, z) = 3;
  Wall(396, 524, 24, 8);
  EXPECT_TRUE(Walls(falling, 0, 10).Truthy());
  EXPECT_GT(Var(falling, y_base).Real(), 507);
  EXPECT_EQ(Var(falling, y).Real(), Var(falling, y_base).Real() - 3);
}

// A mover that stands still among obstacles, as a statue inside its own wall does every step:
// those that stop it on its floor stay listed in the order they were met, the rest leave the
// list, and it does not move.
TEST_F(Collision, AStandingMoverKeepsTheObstaclesOfItsFloorInTheOrderMet) {
  CInstance* enemy = Mover(100, 200, 200);
  // Its box starts at its origin: all four overlap it where it stands.
  CInstance* own = Wall(200, 200, 16, 16);      // its floor
  Wall(204, 204, 8, 8, 0);                      // the floor below
  CInstance* every = Wall(202, 206, 8, 8, 2);   // on every floor
  CInstance* passable = Wall(208, 202, 8, 8);   // lets enemies through
  Var(passable, BlockEnemies) = false;
  CallScriptAs(enemy, "ds_list_clear", {list_});
  const int met = CallScriptAs(enemy, "instance_place_list", {200, 200, asset::oWall, list_, false}).Int();
  ASSERT_EQ(met, 4);
  std::vector<int32_t> expected;
  for (int32_t id : Listed())
    if (id == own->id || id == every->id) expected.push_back(id);
  EXPECT_TRUE(Walls(enemy, 0, 0).Truthy());
  EXPECT_EQ(Listed(), expected);
  EXPECT_EQ(Var(enemy, x).Real(), 200);
  EXPECT_EQ(Var(enemy, y_base).Real(), 200);
  EXPECT_TRUE(Var(enemy, Success).Truthy());
}

TEST_F(Collision, APushBlockInMidSlideOnlyStopsTheHeroAlone) {
  CInstance* hero = Mover(asset::oTavin, 100, 100);
  CInstance* block = Wall(110, 80, 8, 8);
  Var(block, Move_Start) = true;
  Walls(hero, 4, 0);
  EXPECT_EQ(Listed(), std::vector<int32_t>{block->id}) << "alone it blocks";
  Var(hero, x) = 100;
  CInstance* wall = Wall(110, 88, 8, 16);
  Walls(hero, 4, 0);
  EXPECT_EQ(Listed(), std::vector<int32_t>{wall->id});
  Var(block, Moved) = true;  // the slide is over: a wall like any other
  Var(hero, x) = 100;
  Walls(hero, 4, 0);
  EXPECT_EQ(Listed().size(), 2u);
  // Standing still lists what he overlaps and moves nothing.
  Var(hero, x) = 112;
  Walls(hero, 0, 0);
  EXPECT_EQ(Var(hero, x).Real(), 112);
  EXPECT_EQ(Listed().size(), 2u);
}

TEST_F(Collision, AProjectileHitsItsTargetsInPriorityOrder) {
  CInstance* shot = Mover(294, 200, 200);  // a sword beam
  Var(shot, HitCrystalSwitch) = false;
  Var(shot, Index) = 0;
  Var(shot, vx) = 0;
  Var(shot, vy) = -3;
  CInstance* enemy = Mover(100, 200, 200);
  Var(enemy, State) = 2;
  Var(enemy, Energy) = 4;
  CInstance* crystal = Mover(asset::oCrystalSwitch, 200, 200);
  Var(crystal, visible) = true;
  Var(crystal, HitPause) = false;
  EXPECT_EQ(CallScriptAs(shot, "CheckProjectileCollision", {1}).Int(), crystal->id);
  EXPECT_TRUE(Var(crystal, Hit).Truthy());
  // A switch takes one hit a projectile: then the enemy, with the direction of the shot's flight.
  EXPECT_EQ(CallScriptAs(shot, "CheckProjectileCollision", {1}).Int(), enemy->id);
  EXPECT_TRUE(CalledWith("Enemy_TavinWeaponHit(8, 0, " + std::to_string(enemy->id) + ", 200, 200, 90)"));

  // A dying enemy in front ends the test, whatever lies behind it.
  Var(enemy, Energy) = 0.05;
  EXPECT_EQ(CallScriptAs(shot, "CheckProjectileCollision", {1}).Real(), -4);
  Var(enemy, Energy) = 4;
  EXPECT_EQ(CallScriptAs(shot, "CheckProjectileCollision", {0}).Real(), -4) << "the enemy's floor only";

  // A breakable pot shields the enemy; a hidden one is only woken.
  CInstance* pot = Mover(255, 200, 200);
  Var(pot, Hidden) = false;
  Var(pot, DestroyedByProjectile) = true;
  Var(pot, State) = 0;
  Var(pot, visible) = true;
  EXPECT_EQ(CallScriptAs(shot, "CheckProjectileCollision", {1}).Int(), pot->id);
  EXPECT_EQ(Var(pot, State).Real(), 5);
  EXPECT_EQ(CallScriptAs(shot, "CheckProjectileCollision", {1}).Int(), enemy->id) << "a broken pot stops nothing";
  Var(pot, Hidden) = true;
  Var(pot, State) = 4;
  EXPECT_EQ(CallScriptAs(shot, "CheckProjectileCollision", {1}).Int(), enemy->id);
  EXPECT_EQ(Var(pot, State).Real(), 0);

  // A thrown object has no weapon class: it passes over enemies.
  CInstance* thrown = Mover(19, 200, 200);
  Var(thrown, HitCrystalSwitch) = true;
  Var(thrown, Index) = 0;
  Var(thrown, vx) = 0;
  Var(thrown, vy) = 0;
  Var(pot, State) = 5;
  Var(pot, Hidden) = false;
  EXPECT_EQ(CallScriptAs(thrown, "CheckProjectileCollision", {1}).Real(), -4);
}

}  // namespace bw::game::collision_test
