// Items reaching the ground: the layer and opening of each spawn type, the validity check and the
// record of treasure, the scatter of coins, hearts and magic pushed off walls, the hero's drop spot
// and drop, and what holes, ponds, water and the upper floor's edge do to an item.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/items/items_test_world.h"

namespace bw::game::items_on_ground_test {

BW_VAR(SpawnType);
BW_VAR(Spawning);
BW_VAR(SpawnAnimationInit);
BW_VAR(Alpha);
BW_VAR(ShadowSpr);
BW_VAR(BlockItems);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(W);
BW_VAR(H);
BW_VAR(GID);
BW_VAR(RoomIndex);
BW_VAR(Paused);
BW_VAR(GemCombo);
BW_VAR(PalIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(visible);

using test::items_world::Amount;
using test::items_world::FloorLevel;
using test::items_world::FloorLevelStr;
using test::items_world::GemsInWater;
using test::items_world::Index;
using test::items_world::InWater;
using test::items_world::State;
using test::items_world::TestSpawnIndex;
using test::items_world::y_base;
using test::items_world::z;

class ItemsOnGround : public test::ItemsWorld {
 protected:
  static Value Spawn(std::vector<Value> args) { return CallScript("ItemSpawn", std::move(args)); }
  static int Count(int32_t object) { return CallScript("instance_number", {object}).Int(); }
  static Value LayerId(const char* name) { return CallScript("layer_get_id", {name}); }
  static void Floor(const char* tilemap, double px, double py, int cells, double word = 1) {
    CallScript("ClearTileBlock", {Global(tilemap), px, py, cells, cells, word});
  }
  static int Rows() { return CallScript("ds_grid_height", {Global("NonDuplicatableItemsThatExist")}).Int(); }
};

TEST_F(ItemsOnGround, SpawnTypesChooseLayerAndOpening) {
  struct Case {
    int type, floor;
    const char* layer;
    bool visible, spawning;
  } cases[] = {{0, 1, "ObjsHigher_Upper", false, false}, {1, 0, "ObjsHigher_Lower", false, true},
               {4, 1, "Objs_Upper", false, true},        {5, 0, "ObjsHighest", false, true},
               {6, 0, "Objs_Lower", false, true},        {9, 1, "ObjsHighest", true, true},
               {10, 1, "Objs_Upper", false, true},       {7, 1, "ObjsHigher_Upper", false, true}};
  for (const Case& c : cases) {
    const Value item = Spawn({40, 64, 64, 0, c.type, c.floor});
    ASSERT_NE(item.Real(), -4);
    CInstance* inst = Inst(item);
    EXPECT_EQ(Var(inst, layer).Get(), LayerId(c.layer)) << c.type;
    EXPECT_EQ(Var(inst, SpawnType).Real(), c.type);
    EXPECT_EQ(Var(inst, visible).Truthy(), c.visible) << c.type;
    EXPECT_EQ(Var(inst, Spawning).Truthy(), c.spawning) << c.type;
    EXPECT_EQ(Var(inst, FloorLevel).Real(), c.floor) << "set before the Create event";
    if (c.type == 10) { EXPECT_EQ(Var(inst, Alpha).Real(), 0); }
  }
}

TEST_F(ItemsOnGround, SpawningChecksTheVariantAndRecordsTreasureOnly) {
  // An indexed class made without a variant is refused and destroyed; the coin needs none.
  Glob(TestSpawnIndex) = -1;
  const int before = Count(asset::oItem);
  EXPECT_EQ(Spawn({13, 64, 64, 2, 9, 1}).Real(), -4);
  EXPECT_EQ(Count(asset::oItem), before);
  EXPECT_NE(Spawn({40, 64, 64, 2, 9, 1}).Real(), -4);
  EXPECT_NE(Spawn({13, 64, 64, 2, 9, 1, false}).Real(), -4);
  // A draw that gave no class makes nothing.
  EXPECT_EQ(Spawn({-1, 64, 64, 2, 9, 1}).Real(), -4);
  EXPECT_EQ(Rows(), 0);
  // Non-duplicatable gear from a treasure is recorded; from a pot or a shop's floor it is not.
  Glob(TestSpawnIndex) = 3;
  Spawn({44, 64, 64, 2, 9, 1});
  Spawn({44, 64, 64, 21, 9, 1});
  Spawn({44, 64, 64, 0, 4, 1});
  Spawn({1, 64, 64, 3, 9, 1});
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(CallScript("Item_NonDuplicatableList_Find", {44, 3}).Real(), 0);
}

TEST_F(ItemsOnGround, ScatteredCoinsAddUpAndEverythingIsPushedOffItemWalls) {
  for (int value : {1, 7, 20, 57, 133}) {
    for (int seed : {1, 2, 3}) {
      CallScript("random_set_seed", {seed});
      const int before = Count(204);
      CallScript("ItemExplosion", {300, 300, 1, 16, value});
      double total = 0;
      int coins = 0;
      for (int i = 0; i < CallScript("instance_number", {204}).Int(); ++i) {
        const Value coin = CallScript("instance_find", {204, i});
        if (i < before) continue;
        const double v = Field(coin, Amount).Real();
        EXPECT_TRUE(v == 1 || v == 5 || v == 10 || v == 20) << v;
        total += v;
        ++coins;
      }
      EXPECT_EQ(total, value) << "seed " << seed;
      EXPECT_GE(coins, 1);
      CallScript("instance_destroy", {204});
    }
  }
  CallScript("ItemExplosion", {300, 300, 1, 16, 0, 3, 2});
  EXPECT_EQ(Count(179), 3);
  EXPECT_EQ(Count(190), 2);
  EXPECT_EQ(Count(204), 0);

  // A wall to the left that blocks items moves the item right; one that lets items pass does not.
  const Value wall = Create(92, 400, "Objs_Upper", asset::oWall);
  const Value open = Create(92, 500, "Objs_Upper", asset::oWall);
  Field(open, BlockItems) = false;
  const Value a = Spawn({17, 100, 400, 0, 4, 1});
  Field(a, y_base) = 400;
  CallScript("ItemExplosionInst_CheckWalls", {a});
  EXPECT_EQ(Field(a, x).Real(), 105);
  const Value b = Spawn({17, 100, 500, 0, 4, 1});
  Field(b, y_base) = 500;
  CallScript("ItemExplosionInst_CheckWalls", {b});
  EXPECT_EQ(Field(b, x).Real(), 100);
  (void)wall;
}

TEST_F(ItemsOnGround, TheHeroDropsBesideHimOnAFreeFloorSpot) {
  CInstance* hero = DungeonRoomWorld::Spawn(asset::oTavin, 200, 200, layers_[0]);
  Var(hero, FloorLevel) = 1;
  auto drop = [] {
    const Value p = CallScript("Item_DropPos");
    return std::make_pair(p[0].Real(), p[1].Real());
  };
  EXPECT_EQ(drop(), std::make_pair(200.0, 200.0)) << "no floor anywhere: his own spot";
  Floor("TMID_Floor_Upper", 160, 160, 10);
  EXPECT_EQ(drop(), std::make_pair(180.0, 200.0));
  Create(180, 194, "Objs_Upper", asset::oWall);
  EXPECT_EQ(drop(), std::make_pair(220.0, 200.0));
  Spawn({17, 220, 194, 0, 0, 1});
  EXPECT_EQ(drop(), std::make_pair(200.0, 180.0)) << "an item 6 pixels up blocks too";

  // The drop lands on the normal layer of his floor with its variant, amount and shadow.
  const Value shield = CallScript("ItemDrop", {200, 180, 41, 0, 1, 20});
  EXPECT_EQ(Field(shield, layer).Get(), LayerId("Objs_Upper"));
  EXPECT_EQ(Field(shield, Index).Real(), 0);
  EXPECT_EQ(Field(shield, ShadowSpr).Real(), 649);
  EXPECT_EQ(CallScript("Item_NonDuplicatableList_Find", {41, 0}).Real(), 0);
  EXPECT_EQ(CallScript("ItemDrop", {200, 180, -1, 0, 1, 20}).Real(), -4) << "no class, no drop";
  const Value arrows = CallScript("ItemDrop", {200, 180, 1, 0, 25, 20});
  EXPECT_EQ(Field(arrows, Amount).Real(), 25);
  EXPECT_EQ(Rows(), 1);
}

TEST_F(ItemsOnGround, HolesPondsWaterAndTheUpperFloorsEdge) {
  // Over a hole of the lower floor the item falls and is gone.
  Floor("TMID_Floor_Lower", 0, 0, 8);
  const Value held = Spawn({17, 16, 16, 0, 0, 0});
  EXPECT_FALSE(CallScriptAs(Inst(held), "Item_OverHole").Truthy());
  const Value over = Spawn({17, 100, 100, 0, 0, 1});
  EXPECT_TRUE(CallScriptAs(Inst(over), "Item_OverHole").Truthy()) << "on the upper floor too";
  CallScriptAs(Inst(over), "Item_FallInHole");
  EXPECT_EQ(CallScript("instance_exists", {over}).Real(), 0);
  EXPECT_EQ(Count(asset::oSparkle), 1);

  // A gem pond takes gems; the second calls its responder with their combination.
  const Value pond = Create(300, 300, "Objs_Upper", asset::oGemPondWater);
  Field(pond, X2) = 340;
  Field(pond, Y2) = 340;
  Field(pond, W) = 40;
  Field(pond, H) = 40;
  Field(pond, GID) = 262;
  Field(pond, GemsInWater) = Zeros(10);
  auto gem = [&](double height, int kind) {
    const Value g = Create(310, 310, "Objs_Upper", asset::oGem);
    Field(g, z) = height;
    Field(g, Index) = kind;
    Field(g, FloorLevelStr) = "Upper";
    return std::make_pair(g, CallScriptAs(Inst(g), "Item_CheckPondWater").Truthy());
  };
  EXPECT_FALSE(gem(1, 3).second) << "still in the air";
  EXPECT_TRUE(gem(0.5, 3).second);
  EXPECT_EQ(Field(pond, GemsInWater)[3].Real(), 1);
  EXPECT_EQ(Count(asset::oRazi), 0);
  EXPECT_EQ(Count(asset::oWaterSplash), 1);
  EXPECT_TRUE(gem(0, 7).second);
  EXPECT_EQ(Count(asset::oRazi), 1);
  EXPECT_EQ(Calls().back(), "GetGemCombo(" + std::string(CallScript("string", {pond}).Text()) + ")");

  // A wishing stone in a wishing pond calls the fairy queen and pauses; a gem only splashes.
  CInstance* hero = DungeonRoomWorld::Spawn(asset::oTavin, 0, 0, layers_[0]);
  Var(hero, State) = 5;
  Glob(Paused) = false;
  Field(pond, GID) = 314;
  EXPECT_TRUE(gem(0, 1).second);
  EXPECT_EQ(Count(asset::oRazi), 1);
  const Value stone = Create(310, 310, "Objs_Upper", asset::oWishStone);
  Field(stone, z) = 0;
  Field(stone, FloorLevelStr) = "Upper";
  Field(stone, RoomIndex) = 4;
  EXPECT_TRUE(CallScriptAs(Inst(stone), "Item_CheckPondWater").Truthy());
  EXPECT_EQ(Count(asset::oFairy_Queen), 1);
  EXPECT_TRUE(Glob(Paused).Truthy());
  EXPECT_EQ(Var(hero, State).Real(), 0);
  const Value queen = CallScript("instance_find", {asset::oFairy_Queen, 0});
  EXPECT_EQ(Field(queen, RoomIndex).Real(), 4);
  EXPECT_EQ(Field(CallScript("instance_find", {asset::oWaterSplash, 3}), PalIndex).Real(), 1);
  // Outside every pond nothing happens.
  const Value dry = Spawn({17, 500, 500, 0, 0, 1});
  EXPECT_FALSE(CallScriptAs(Inst(dry), "Item_CheckPondWater").Truthy());

  // Water: lying in it is noted once; in the air or out of it, not.
  Floor("TMID_Water_Upper", 600, 600, 2, 86);
  const Value wet = Spawn({17, 604, 604, 0, 0, 1});
  Field(wet, y_base) = 604;
  struct Step {
    double z, x;
    bool inWater;
  } steps[] = {{3, 604, false}, {2, 604, true}, {0, 604, true}, {0, 640, false}};
  for (const Step& s : steps) {
    Field(wet, z) = s.z;
    Field(wet, x) = s.x;
    CallScriptAs(Inst(wet), "Item_CheckWater");
    EXPECT_EQ(Field(wet, InWater).Truthy(), s.inWater) << s.z << " " << s.x;
  }

  // The upper floor's edge: both points off it move the item down, not while high in the air.
  Floor("TMID_Floor_Upper", 800, 800, 2);
  const Value edge = Spawn({17, 900, 900, 0, 2, 1});
  Field(edge, y_base) = 900;
  Field(edge, z) = 14;
  CallScriptAs(Inst(edge), "Item_CheckFloorLevelSwitch");
  EXPECT_EQ(Field(edge, FloorLevel).Real(), 1);
  Field(edge, z) = 13;
  CallScriptAs(Inst(edge), "Item_CheckFloorLevelSwitch");
  EXPECT_EQ(Field(edge, FloorLevel).Real(), 0);
  EXPECT_EQ(std::string(Field(edge, FloorLevelStr).Get().Text()), "Lower");
  EXPECT_EQ(Field(edge, layer).Get(), LayerId("Objs_Lower"));
  const Value upper = Spawn({17, 802, 802, 0, 2, 1});
  Field(upper, y_base) = 802;
  CallScriptAs(Inst(upper), "Item_CheckFloorLevelSwitch");
  EXPECT_EQ(Field(upper, FloorLevel).Real(), 1);
  EXPECT_EQ(Field(upper, layer).Get(), LayerId("Objs_Upper")) << "leaves the higher layer";
}

}  // namespace bw::game::items_on_ground_test
