// A shop's set-up: the general shop's keeper, its look chosen by the level (level 10's own, level
// 12's special one for the first shop only, otherwise the next unused numbered keeper), pointed
// back at its shop; the torches only in a lit room outside the darkest challenge; the other kinds
// of shop without either; and the keeper and the dialogue's grid going with the shop.

#include "tests/fixtures/game/npcs/npc_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::shop_test {

using namespace npc_test;

BW_VAR(ShopW);
BW_VAR(ShopH);
BW_VAR(ShopType);
BW_VAR(RoomIndex);
BW_VAR(ShopKeeperInst);
BW_VAR(ShopInst);
BW_VAR(ShopkeeperMarlow);
BW_VAR(UnusedShopKeepers);
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(DB_Script);
BW_VAR(TileW);
BW_VAR(TileH);
BW_VAR(Slots);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);

class ShopSetUp : public NpcWorld {
 protected:
  std::vector<TestObject> MoreObjects() const override {
    return {{asset::oShop, "oShop", -1, -1, {{0, 0}, {1, 0}, {3, 0}, {12, 0}}},
            {asset::oShopKeeper, "oShopKeeper", -1, -1, {{0, 0}, {3, 0}, {8, 0}}}};
  }
  void SetUp() override {
    NpcWorld::SetUp();
    Glob(Challenges) = Zeros(12);
    Glob(ChallengeOptions) = Zeros(12);
    Glob(ShopkeeperMarlow) = false;
    Glob(UnusedShopKeepers) = CallScript("ds_list_create");
  }
  // A shop too narrow for stock, at (64, 40).
  CInstance* MakeShop(int type) {
    Value vars = Struct();
    Field(vars, RoomIndex) = 0;
    Field(vars, ShopW) = 24;
    Field(vars, ShopH) = 48;
    Field(vars, ShopType) = type;
    return Inst(CallScript("instance_create_layer", {64, 40, "ObjsFloor_Upper", asset::oShop, vars}));
  }
  static VariableRef Room() { return Field(Field(Glob(Level).Get(), Rooms).Get()[0], Lighting); }
  int Count(int32_t object) { return CallScript("instance_number", {object}).Int(); }
};

TEST_F(ShopSetUp, TheKeepersLookFollowsTheLevelAndTheUnusedList) {
  CallScript("ds_list_add", {Glob(UnusedShopKeepers).Get(), 5, 9});
  struct Case {
    const char* what;
    int level;
    double sprite;  // -2: the numbered keeper's, looked up by name
    bool marlowAfter;
    double listLeft;
  } cases[] = {
      {"level 10", 10, 669, false, 2},
      {"level 12's first", 12, 668, true, 2},
      {"level 12's second", 12, -2, true, 1},
      {"any other level", 3, -2, true, 0},
      {"the list used up: a random keeper", 3, -2, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Field(Glob(Level).Get(), Index) = c.level;
    CInstance* shop = MakeShop(0);
    const Value keeper = Var(shop, ShopKeeperInst).Get();
    ASSERT_TRUE(Exists(keeper));
    CInstance* k = Inst(keeper);
    EXPECT_EQ(Var(k, ShopInst).Get().Real(), double(shop->id));
    EXPECT_EQ(Var(k, x).Get().Real(), 64 + 12);
    EXPECT_EQ(Var(k, y).Get().Real(), 40 + 21);
    if (c.sprite != -2) { EXPECT_EQ(Var(k, sprite_index).Get().Real(), c.sprite); }
    EXPECT_EQ(Glob(ShopkeeperMarlow).Get().Truthy(), c.marlowAfter);
    EXPECT_EQ(CallScript("ds_list_size", {Glob(UnusedShopKeepers).Get()}).Real(), c.listLeft);
    if (c.listLeft == 1) {
      EXPECT_EQ(CallScript("ds_list_find_value", {Glob(UnusedShopKeepers).Get(), 0}).Real(), 9) << "the first went";
    }
    EXPECT_EQ(Var(shop, TileW).Get().Real(), 3);
    EXPECT_EQ(Var(shop, TileH).Get().Real(), 6) << "the counter wall is sized from it";
    EXPECT_EQ(Var(shop, Slots).Get().Real(), 0);
  }
}

TEST_F(ShopSetUp, TorchesOnlyInALitRoomAndNothingForTheOtherKinds) {
  struct Case {
    const char* what;
    int type;
    bool lit;
    double darkness;
    int keepers, torches;
  } cases[] = {
      {"a general shop in a lit room", 0, true, 0, 1, 2},
      {"in an unlit room", 0, false, 0, 1, 0},
      {"under the darkest challenge", 0, true, 3, 1, 0},
      {"a weapon shop", 1, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Instance_RoomRemoveAllActiveInstances(room_.get());
    Room() = c.lit;
    RValue_SetIndexed(Glob(ChallengeOptions).Get().Raw(), Value(c.darkness).Raw(), nullptr, 3);
    CInstance* shop = MakeShop(c.type);
    EXPECT_EQ(Count(asset::oShopKeeper), c.keepers);
    EXPECT_EQ(Count(asset::oTorch), c.torches);
    // Destroyed, the shop takes its keeper and its grid with it.
    const Value grid = Var(shop, DB_Script).Get();
    ASSERT_TRUE(CallScript("ds_exists", {grid, 5}).Truthy());
    CallScript("instance_destroy", {double(shop->id)});
    EXPECT_EQ(Count(asset::oShopKeeper), 0);
    EXPECT_FALSE(CallScript("ds_exists", {grid, 5}).Truthy());
  }
}

}  // namespace bw::game::shop_test
