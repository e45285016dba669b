// Buying in a shop, through the real dialogue box: the price against the rupees in hand (not those
// the HUD still counts in), each refusal with the refusal sound and its text in the order the
// script checks them, the no-shopping curse before the item is named and the raised price the
// highest-prices curse leaves on the item; what a sale does once the box has closed (the HUD's
// pending change, the coupon, the hand-over and the count), Info then Buy; the keeper's sold-out
// sign; and the pop machine's own dialogue.

#include "tests/fixtures/game/npcs/npc_test_world.h"

namespace bw::game::shop_purchase_test {

using namespace npc_test;

BW_VAR(ShopW);
BW_VAR(ShopH);
BW_VAR(ShopType);
BW_VAR(RoomIndex);
BW_VAR(DB_Init);
BW_VAR(ItemsSold);
BW_VAR(Slots);
BW_VAR(ShopItemLook);
BW_VAR(Class);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Type);
BW_VAR(From);
BW_VAR(Price);
BW_VAR(Price_Max);
BW_VAR(Price_Modified);
BW_VAR(Price_CouponApplied);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(ChallengeMaxArray_Hearts);
BW_VAR(ChallengeOptions);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(ItemClass);
BW_VAR(AddRupees);
BW_VAR(ShopInst);
BW_VAR(SoldOut);
BW_VAR(Cans);
BW_VAR(Challenges);

constexpr int kRefusal = 94;
constexpr int32_t kTreasure = asset::oItem_Treasure;
constexpr int32_t kPop = 199;  // a can of pop

struct ShopRecord {
  bool cursed = false;
  double lockedSlot = 3;
  std::vector<std::string> calls;  // HoldUpItem(from[,sound]), Treasure_Open, Inventory_DeleteSlot(b,s), Inventory_Update
};
ShopRecord& Rec() {
  static ShopRecord r;
  return r;
}

RValue& CurseCheck(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_InitBool(&result, Rec().cursed);
  return result;
}
RValue& LockedSlot(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_InitReal(&result, Rec().lockedSlot);
  return result;
}
RValue& ItemNameStub(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  const std::string name = "Item" + std::to_string(Value(*args[0]).Int());
  RValue_InitString(&result, name.c_str());
  return result;
}
RValue& ItemInfoStub(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  const std::string info = "About " + std::to_string(Value(*args[0]).Int()) + ".";
  RValue_InitString(&result, info.c_str());
  return result;
}
RValue& HoldUp(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  std::string call = "HoldUpItem(";
  for (int i = 1; i < argc; ++i) call += (i > 1 ? "," : "") + std::to_string(Value(*args[i]).Int());
  Rec().calls.push_back(call + ")");
  return result;
}
RValue& TreasureOpen(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Rec().calls.push_back("Treasure_Open");
  return result;
}
RValue& DeleteSlot(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  const Value where(*args[0]);
  Rec().calls.push_back("Inventory_DeleteSlot(" + std::to_string(where[0].Int()) + "," + std::to_string(where[1].Int()) + ")");
  return result;
}
RValue& InventoryUpdate(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Rec().calls.push_back("Inventory_Update");
  return result;
}

class ShopPurchase : public NpcWorld {
 protected:
  std::vector<TestObject> MoreObjects() const override {
    return {{asset::oShop, "oShop", -1, -1, {{0, 0}, {1, 0}, {3, 0}, {12, 0}}},
            {asset::oShopKeeper, "oShopKeeper", -1, -1, {{0, 0}, {3, 0}, {8, 0}}},
            {asset::oPopMachine, "oPopMachine", -1, -1, {{0, 0}, {3, 0}, {8, 0}, {12, 0}}},
            {asset::oHUD, "oHUD", -1, -1, {}},
            {kTreasure, "oItem_Treasure", -1, -1, {}},
            {kPop, "oItem_Pop", -1, -1, {}}};
  }
  std::vector<CompiledRoutineEntry> MoreReplacements() const override {
    return {{"bws_Script_Curse_Check", &CurseCheck, nullptr},
            {"bws_Script_Inventory_FindLockedSlot", &LockedSlot, nullptr},
            {"bws_Script_Item_Name", &ItemNameStub, nullptr},
            {"bws_Script_Item_Info", &ItemInfoStub, nullptr},
            {"bws_Script_HoldUpItem", &HoldUp, nullptr},
            {"bws_Script_Treasure_Open", &TreasureOpen, nullptr},
            {"bws_Script_Inventory_DeleteSlot", &DeleteSlot, nullptr},
            {"bws_Script_Inventory_Update", &InventoryUpdate, nullptr}};
  }
  void SetUp() override {
    Rec() = ShopRecord();
    NpcWorld::SetUp();
    layers_.push_back(AddLayer("ObjsHigher_Upper"));
    layers_.push_back(AddLayer("ObjsHigher_Lower"));
    hud_ = Inst(Create(0, 0, "Instances", asset::oHUD));
    Var(hud_, AddRupees) = 0;
    // The player's records of the classes the cases use, the catalogue's types and the heart limit.
    Value player, catalogue;
    for (int cls = 49; cls >= 0; --cls) {
      const Value mine = Struct(), kind = Struct();
      Field(mine, Amount) = 0;
      Field(mine, Index) = -1;
      Field(mine, Owns) = Zeros(4);
      Field(kind, Type) = 0;
      RValue_SetIndexed(player.Raw(), mine.Raw(), nullptr, cls);
      RValue_SetIndexed(catalogue.Raw(), kind.Raw(), nullptr, cls);
    }
    const Value inventory = Struct();
    Field(inventory, ItemData) = player;
    Field(inventory, SlotEquiped) = Array({-1, -1});
    Field(inventory, Bags) = Array({Struct()});
    Glob(Inventory) = inventory;
    Glob(ItemData) = catalogue;
    Glob(ChallengeMaxArray_Hearts) = Array({16, 8, 6, 5});
    Glob(ChallengeOptions) = Array({0, 2, 0, 0});  // a heart limit of 6
    Glob(Challenges) = Zeros(12);
  }

  static Value Player(int cls) { return Field(Glob(Inventory).Get(), ItemData).Get()[cls]; }
  static Value Catalogue(int cls) { return Glob(ItemData).Get()[cls]; }

  // A shop too narrow for stock (its items are the test's), of a kind without a keeper.
  CInstance* MakeShop(int type = 1, double width = 8) {
    Value vars = Struct();
    Field(vars, RoomIndex) = 0;
    Field(vars, ShopW) = width;
    Field(vars, ShopH) = 48;
    Field(vars, ShopType) = type;
    return Inst(CallScript("instance_create_layer", {64, 40, "ObjsFloor_Upper", asset::oShop, vars}));
  }
  // An item for sale, the one the hero looks at.
  CInstance* ForSale(int cls, int index, double price, int32_t object = kItem) {
    CInstance* item = Inst(Create(72, 80, "Objs_Upper", object));
    Var(item, Class) = cls;
    Var(item, Index) = index;
    Var(item, Amount) = 1;
    Var(item, From) = 4;
    Var(item, Price) = price;
    Var(item, Price_Modified) = price;
    Var(item, Price_CouponApplied) = false;
    Var(hero_, ShopItemLook) = double(item->id);
    return item;
  }
  void SetRupees(double n) { Field(Player(40), Amount) = n; }

  // Asks the shop (or machine), answers the question `choice` places right of "Buy", and runs the
  // step after the box has closed; the pages shown.
  std::vector<std::string> Ask(CInstance* seller, int choice = 0) {
    Talk().shown.clear();
    Talk().sounds.clear();
    Var(seller, DB_Init) = true;
    EXPECT_EQ(GameStep(), "");
    EXPECT_NE(Box(), nullptr) << "the box opens in the step after the request";
    EXPECT_TRUE(TalkThrough(choice));
    EXPECT_EQ(GameStep(), "");
    return Talk().shown;
  }

  CInstance* hud_ = nullptr;
};

TEST_F(ShopPurchase, EachRefusalComesInItsTurnWithTheRefusalSound) {
  const std::string noMoney = "Sorry kid, you don't have enough rupees. Come back when you have more.";
  struct Case {
    const char* what;
    int cls, type, index, playerIndex;
    bool owns = false;
    double hearts = 0, lockedSlot = 3, rupees = 100, pending = 0, price = 50;
    const char* refusal = nullptr;  // nullptr: sold
  } cases[] = {
      {"exactly enough", 7, 0, 0, -1, false, 0, 3, 50, 0, 50},
      {"one short", 7, 0, 0, -1, false, 0, 3, 49, 0, 50, noMoney.c_str()},
      {"coins still counting in do not count", 7, 0, 0, -1, false, 0, 3, 49, 100, 50, noMoney.c_str()},
      {"owned at that level", 7, 2, 1, 1, false, 0, 3, 10, 0, 50, "You already own that item."},
      {"owned at a higher level", 7, 2, 0, 1, false, 0, 3, 100, 0, 50, "You can't downgrade your item."},
      {"a higher level", 7, 2, 2, 1, false, 0, 3, 100, 0, 50},
      {"owned by index", 9, 1, 2, -1, true, 0, 3, 100, 0, 50, "You already own that item."},
      {"hearts at the limit", 18, 0, 0, -1, false, 6, 3, 100, 0, 50, "You already have maximum heart containers."},
      {"hearts under it", 18, 0, 0, -1, false, 5, 3, 100, 0, 50},
      {"no locked slot left", 2, 0, 0, -1, false, 0, -1, 100, 0, 50, "You already have maximum inventory slots."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rec().calls.clear();
    Rec().lockedSlot = c.lockedSlot;
    Field(Catalogue(c.cls), Type) = c.type;
    Field(Player(c.cls), Index) = c.playerIndex;
    Field(Player(c.cls), Amount) = c.hearts;
    Field(Player(c.cls), Owns) = Array({false, false, c.owns, false});
    SetRupees(c.rupees);
    Var(hud_, AddRupees) = c.pending;
    CInstance* shop = MakeShop();
    ForSale(c.cls, c.index, c.price);
    const std::vector<std::string> shown = Ask(shop);
    const std::string name = "Item" + std::to_string(c.cls) + ": 50 rupees";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), name);
    if (c.refusal == nullptr) {
      EXPECT_EQ(Glob(DB_ExitCode).Get().Real(), 1);
      EXPECT_TRUE(Talk().sounds.empty());
      EXPECT_EQ(Var(hud_, AddRupees).Get().Real(), c.pending - c.price) << "taken through the HUD";
      EXPECT_EQ(Rec().calls, std::vector<std::string>{"HoldUpItem(4)"});
      EXPECT_TRUE(Glob(Paused).Get().Truthy());
      EXPECT_EQ(Var(shop, ItemsSold).Get().Real(), 1);
    } else {
      EXPECT_EQ(shown.back(), c.refusal);
      EXPECT_EQ(Glob(DB_ExitCode).Get().Real(), 0);
      EXPECT_EQ(Talk().sounds, std::vector<int>{kRefusal});
      EXPECT_EQ(Var(hud_, AddRupees).Get().Real(), c.pending) << "no money moves";
      EXPECT_TRUE(Rec().calls.empty());
      EXPECT_EQ(Var(shop, ItemsSold).Get().Real(), 0);
    }
    Glob(Paused) = false;
    CallScript("instance_destroy", {double(shop->id)});
  }
}

TEST_F(ShopPurchase, TheCursesRefuseBeforeTheNameOrRaiseThePriceCharged) {
  SetRupees(200);
  // No shopping: the refusal before anything is named.
  Rec().cursed = true;
  CInstance* shop = MakeShop();
  ForSale(7, 0, 50);
  EXPECT_EQ(Ask(shop), std::vector<std::string>{"Beat it kid!"});
  EXPECT_EQ(Talk().sounds, std::vector<int>{kRefusal});
  EXPECT_EQ(Glob(DB_ExitCode).Get().Real(), 0);
  // Highest prices: the item's own step charges its Price_Max; the shop names and takes that.
  Rec().cursed = false;
  CInstance* item = ForSale(7, 0, 50);
  Var(item, Price_Max) = 100;
  Var(item, Price_Modified) = 100;
  const std::vector<std::string> shown = Ask(shop);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "Item7: 100 rupees");
  EXPECT_EQ(Var(hud_, AddRupees).Get().Real(), -100);
}

TEST_F(ShopPurchase, InfoShowsTheDescriptionAndBuyThenRunsTheChecks) {
  SetRupees(10);
  CInstance* shop = MakeShop();
  ForSale(7, 0, 50);
  const std::vector<std::string> shown = Ask(shop, 2);
  EXPECT_EQ(shown, (std::vector<std::string>{"Item7: 50 rupees", "About 7.", "Item7: 50 rupees",
                                             "Sorry kid, you don't have enough rupees. Come back when you have more."}));
}

TEST_F(ShopPurchase, ASaleUsesTheCouponThatLoweredThePriceAndHandsAChestOverSilently) {
  struct Case {
    const char* what;
    double stack;
    bool applied;
    int32_t object;
    double left;
    std::vector<std::string> calls;
  } cases[] = {
      {"the last coupon", 1, true, kItem, 0, {"Inventory_DeleteSlot(0,0)", "Inventory_Update", "HoldUpItem(4)"}},
      {"one of three", 3, true, kItem, 2, {"Inventory_Update", "HoldUpItem(4)"}},
      {"a price the coupon did not lower", 3, false, kItem, 3, {"HoldUpItem(4)"}},
      {"a chest", 3, false, kTreasure, 3, {"HoldUpItem(4,0)", "Treasure_Open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rec().calls.clear();
    SetRupees(100);
    const Value coupon = Struct();
    Field(coupon, ItemClass) = 48;
    Field(coupon, Amount) = c.stack;
    const Value bag = Struct();
    Field(bag, Slots) = Array({coupon});
    Field(Glob(Inventory).Get(), Bags) = Array({bag});
    Field(Glob(Inventory).Get(), SlotEquiped) = Array({0, 0});
    CInstance* shop = MakeShop();
    CInstance* item = ForSale(7, 0, 40, c.object);
    Var(item, Price_CouponApplied) = c.applied;
    Ask(shop);
    EXPECT_EQ(Rec().calls, c.calls);
    EXPECT_EQ(Field(coupon, Amount).Real(), c.left);
    Glob(Paused) = false;
    CallScript("instance_destroy", {double(shop->id)});
  }
}

TEST_F(ShopPurchase, TheKeeperPutsUpItsSignOnceTheLastItemIsPutAway) {
  CInstance* keeper = Inst(Create(80, 60, "Objs_Upper", asset::oShopKeeper));
  CInstance* shop = MakeShop(1, 8);
  Var(keeper, ShopInst) = double(shop->id);
  Var(shop, Slots) = 1;
  ASSERT_EQ(GameStep(), "");
  EXPECT_FALSE(Var(keeper, SoldOut).Truthy());
  Var(shop, ItemsSold) = 1;
  Var(hero_, State) = 9;  // holding the last one up
  ASSERT_EQ(GameStep(), "");
  EXPECT_FALSE(Var(keeper, SoldOut).Truthy());
  Var(hero_, State) = 1;
  ASSERT_EQ(GameStep(), "");
  EXPECT_TRUE(Var(keeper, SoldOut).Truthy());
  // A shop with no slots is sold out from the first step.
  CInstance* empty = Inst(Create(80, 60, "Objs_Upper", asset::oShopKeeper));
  Var(empty, ShopInst) = double(MakeShop(1, 8)->id);
  ASSERT_EQ(GameStep(), "");
  EXPECT_TRUE(Var(empty, SoldOut).Truthy());
}

TEST_F(ShopPurchase, ThePopMachineSellsFiveCansAtFifteen) {
  struct Case {
    const char* what;
    double rupees, cans, pending;
    const char* refusal;
  } cases[] = {
      {"exactly fifteen", 15, 5, 40, nullptr},
      {"fourteen", 14, 5, 0, "You don't have enough rupees."},
      {"no cans: the money is not looked at", 0, 0, 0, "No more cans left."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rec().calls.clear();
    SetRupees(c.rupees);
    Var(hud_, AddRupees) = c.pending;
    Value vars = Struct();
    Field(vars, RoomIndex) = -1;  // no room lighting in this world
    CInstance* machine = Inst(CallScript("instance_create_layer", {120, 40, "Objs_Upper", asset::oPopMachine, vars}));
    Var(machine, Cans) = c.cans;
    const std::vector<std::string> shown = Ask(machine);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Pop: 15 rupees");
    EXPECT_TRUE(Talk().sounds.empty()) << "its refusals are plain text";
    if (c.refusal == nullptr) {
      EXPECT_EQ(Var(hud_, AddRupees).Get().Real(), -15) << "the price replaces the pending change";
      EXPECT_EQ(Var(machine, Cans).Get().Real(), c.cans - 1);
      EXPECT_EQ(Rec().calls, std::vector<std::string>{"HoldUpItem()"});
    } else {
      EXPECT_EQ(shown.back(), c.refusal);
      EXPECT_EQ(Var(hud_, AddRupees).Get().Real(), c.pending);
      EXPECT_EQ(Var(machine, Cans).Get().Real(), c.cans);
    }
    Glob(Paused) = false;
    CallScript("instance_destroy", {double(machine->id)});
  }
}

}  // namespace bw::game::shop_purchase_test
