// Adding items, the slot search and the stack limits: where an item goes, what adding marks owned,
// the limits by class, and every way an add is refused.

#include "tests/fixtures/game/items/inventory/inventory_test_world.h"

namespace bw::game::adding_test {

using test::InventoryCalls;

class InventoryAdding : public test::InventoryWorld {
 protected:
  inline static BW_VAR(CheckPendentSecret);
  static Value Add(int cls, int index, Value amount = Value(), Value slot = Value()) {
    return CallScript("Inventory_Add", {cls, index, amount, slot});
  }
  static void GiveBag(int bagItem) { ASSERT_TRUE(Add(bagItem, 0).Truthy()) << bagItem; }
};

TEST_F(InventoryAdding, StacksStopAtTheirLimit) {
  struct Case {
    const char* what;
    int cls, index;
    double held, amount;
    bool result;
    std::string after;  // bag 5 slot 5
  };
  const Case cases[] = {
      {"five arrows onto 38", 1, 0, 38, 5, true, "1:0:40"},
      {"one arrow onto a full stack", 1, 0, 40, 1, false, "1:0:40"},
      {"spending the last arrow empties the slot", 1, 0, 1, -1, true, "-"},
      {"bombs stop at 8 without the bag", 5, 0, 7, 3, true, "5:0:8"},
      {"food stops at 99", 13, 1, 98, 5, true, "13:1:99"},
      {"a potion stack may be spent", 36, 2, 3, -1, true, "36:2:2"},
  };
  for (const Case& c : cases) {
    SetUp();
    Unlock(2);
    Put(5, 5, c.cls, c.index, c.held);
    EXPECT_EQ(Add(c.cls, c.index, c.amount, Array({int64_t{5}, 5})).Truthy(), c.result) << c.what;
    EXPECT_EQ(Holds(5, 5), c.after) << c.what;
    TearDown();
  }
  SetUp();
}

TEST_F(InventoryAdding, TheLimitsFollowTheQuiverTheBombBagAndTheRodCharges) {
  struct Case {
    int cls, index;
    int owned;  // an item class owned first (-1 none)
    double limit;
  };
  const Case cases[] = {{1, 0, -1, 40}, {1, 0, 0, 80}, {5, 0, -1, 8},  {5, 0, 4, 16},
                        {39, 0, -1, 20}, {39, 4, -1, 12}, {13, 0, -1, 99}, {44, 2, -1, 99}};
  for (const Case& c : cases) {
    SetUp();
    if (c.owned >= 0) ItemState(c.owned, Owns)[0] = true;
    EXPECT_EQ(CallScript("Inventory_MaxAmount", {c.cls, c.index}).Real(), c.limit) << c.cls << " owned " << c.owned;
    TearDown();
  }
  SetUp();
  EXPECT_EQ(CallScript("Inventory_MaxAmount", {1}).Real(), 40) << "the index defaults to 0";
}

TEST_F(InventoryAdding, ItemsGoToTheirOwnBagOnceItIsOwned) {
  Unlock(10);
  // Before the bags: bombs, food and gemstones lie in bag 5.
  ASSERT_TRUE(Add(5, 0, 3).Truthy());
  ASSERT_TRUE(Add(13, 1, 1).Truthy());
  EXPECT_EQ(Holds(5, 5), "5:0:3");
  EXPECT_EQ(Holds(5, 6), "13:1:1");
  // The bomb bag has its icon slot; tidying moves the bombs into bag 2 and closes the gap.
  GiveBag(4);
  EXPECT_EQ(Holds(5, 2), "4:0:0");
  EXPECT_TRUE(Field(Bag(2), Owns).Truthy());
  EXPECT_EQ(Holds(2, 0), "5:0:3");
  EXPECT_EQ(Holds(5, 5), "13:1:1");
  EXPECT_EQ(ItemState(5, Amount)[0].Real(), 3) << "recounted";
  // Bombs join the stack in bag 2; at its limit the add fails and nothing spills into bag 5.
  EXPECT_TRUE(Add(5, 0, 20).Truthy());
  EXPECT_EQ(Holds(2, 0), "5:0:16");
  EXPECT_FALSE(Add(5, 0, 1).Truthy());
  EXPECT_EQ(Holds(5, 6), "-");
  // The treasure bag takes the icon slot [5, 4]; gemstones then go to bag 4.
  EXPECT_EQ(Address(CallScript("Inventory_FindAvailableSlot", {15, 0})), "[5, 4]");
  GiveBag(15);
  ASSERT_TRUE(Add(14, 2, 1).Truthy());
  EXPECT_EQ(Holds(4, 0), "14:2:1");
  // Equipment always goes to bag 0.
  ASSERT_TRUE(Add(44, 1).Truthy());
  EXPECT_EQ(Holds(0, 0), "44:1:0");
}

TEST_F(InventoryAdding, TheFoodBagsOwnStackIsChosenFirstEvenWhenFull) {
  Unlock(10);
  GiveBag(49);
  Put(1, 0, 13, 0, 99);
  Put(1, 1, 35, 0, 1);
  Put(1, 2, 35, 1, 1);
  Put(5, 5, 13, 0, 4);
  EXPECT_EQ(Address(CallScript("Inventory_FindAvailableSlot", {13, 0})), "[1, 0]");
  EXPECT_FALSE(Add(13, 0, 1).Truthy());
  EXPECT_EQ(Holds(5, 5), "13:0:4");
  // Bag 1 has neither that food nor room: the stack in bag 5, else a free slot there.
  EXPECT_EQ(Address(CallScript("Inventory_FindAvailableSlot", {13, 2})), "[5, 6]");
  Field(SlotOf(1, 0), ItemIndex) = 3;
  EXPECT_EQ(Address(CallScript("Inventory_FindAvailableSlot", {13, 0})), "[5, 5]");
  // A potion joins no slot: index 4 goes to bag 1 only while it has room.
  Put(5, 6, 36, 2, 1);
  EXPECT_EQ(Address(CallScript("Inventory_FindAvailableSlot", {36, 2})), "[5, 7]");
  EXPECT_EQ(Address(CallScript("Inventory_FindAvailableSlot", {36, 4})), "[5, 7]");
  Field(SlotOf(1, 2), ItemClass) = -1;
  EXPECT_EQ(Address(CallScript("Inventory_FindAvailableSlot", {36, 4})), "[1, 2]");
}

TEST_F(InventoryAdding, OwnershipLevelsAndChargesFollowTheType) {
  Unlock(10);
  // A levelled item keeps its best level in its slot; the lower one leaves the world all the same.
  ASSERT_TRUE(Add(44, 2).Truthy());
  InventoryCalls().clear();
  ASSERT_TRUE(Add(44, 1).Truthy());
  EXPECT_EQ(Holds(0, 0), "44:2:0");
  EXPECT_EQ(ItemState(44, Index).Real(), 2);
  EXPECT_TRUE(ItemState(44, Owns).Truthy());
  EXPECT_EQ(InventoryCalls(), (std::vector<std::string>{"Item_NonDuplicatableList_Remove(44, 1)",
                                                        "Item_NonDuplicatableList_Remove(44, 2)",
                                                        "Tavin_UpdateAttackDefence()"}));
  // An owned-per-index item marks its index and remembers the last one added.
  ASSERT_TRUE(Add(34, 3).Truthy());
  EXPECT_TRUE(ItemState(34, Owns)[3].Truthy());
  EXPECT_EQ(ItemState(34, Index).Real(), 3);
  // A rod charges up to its limit and keeps its slot at no charge.
  ASSERT_TRUE(Add(39, 4, 30).Truthy());
  ASSERT_EQ(Address(CallScript("Inventory_FindItem", {39, 4})), "[5, 6]");
  EXPECT_EQ(Holds(5, 6), "39:4:12");
  ASSERT_TRUE(Add(39, 4, -40, Array({int64_t{5}, 6})).Truthy());
  EXPECT_EQ(Holds(5, 6), "39:4:0");
  EXPECT_TRUE(ItemState(39, Owns)[4].Truthy());
  // Only pendant 5 raises the HUD's pendant-secret check.
  CInstance* hud = Spawn(asset::oHUD);
  Var(hud, CheckPendentSecret) = false;
  ASSERT_TRUE(Add(34, 4).Truthy());
  EXPECT_FALSE(Var(hud, CheckPendentSecret).Truthy());
  ASSERT_TRUE(Add(34, 5).Truthy());
  EXPECT_TRUE(Var(hud, CheckPendentSecret).Truthy());
}

TEST_F(InventoryAdding, TheQuiverTurnsTheArrowStackIntoACounter) {
  Unlock(2);
  ASSERT_TRUE(Add(1, 0, 30).Truthy());
  EXPECT_EQ(ItemState(1, Amount)[0].Real(), 30);
  ASSERT_TRUE(Add(0, 0).Truthy());
  EXPECT_EQ(Holds(0, 0), "0:0:0");
  EXPECT_EQ(Address(CallScript("Inventory_FindItem", {1})), "[-1, -1]") << "no arrow slot is left";
  EXPECT_EQ(ItemState(1, Amount)[0].Real(), 30) << "the count carries over";
  EXPECT_EQ(CatalogueType(1).Real(), 0);
  EXPECT_EQ(CallScript("Inventory_MaxAmount", {1}).Real(), 80);
}

TEST_F(InventoryAdding, AnAddWithNowhereToGoChangesNothing) {
  EXPECT_FALSE(Add(-1, 0).Truthy());
  EXPECT_FALSE(Add(13, 0).Truthy()) << "every general slot locked";
  Unlock(1);
  ASSERT_TRUE(Add(36, 0).Truthy());
  EXPECT_FALSE(Add(36, 0).Truthy()) << "a potion joins no slot and none is free";
  EXPECT_EQ(Holds(5, 5), "36:0:1");
  EXPECT_EQ(Address(CallScript("Inventory_FindAvailableSlot", {36, 0})), "[5, -1]");
}

TEST_F(InventoryAdding, FindingLooksAtEveryBagInOrder) {
  Unlock(10);
  Put(0, 3, 44, 1);
  Put(5, 5, 44, 2);
  Put(5, 6, 13, 2, 3);
  Field(SlotOf(5, 6), Locked) = true;
  struct Case {
    int cls, index, bag;
    const char* found;
  };
  const Case cases[] = {{44, -1, -1, "[0, 3]"}, {44, -1, 5, "[5, 5]"}, {44, 2, -1, "[5, 5]"},
                        {13, 2, -1, "[5, 6]"},  {13, 1, -1, "[-1, -1]"}, {-1, -1, -1, "[-1, -1]"},
                        {44, -1, 9, "[-1, -1]"}};
  for (const Case& c : cases)
    EXPECT_EQ(Address(CallScript("Inventory_FindItem", {c.cls, c.index, c.bag})), c.found) << c.cls << " " << c.index;
  EXPECT_TRUE(CallScript("Inventory_ItemExists", {13}).Truthy()) << "a locked slot still holds its item";
  EXPECT_FALSE(CallScript("Inventory_ItemExists", {-1}).Truthy());
  EXPECT_EQ(CallScript("Inventory_FindEmptySlot", {5}).Real(), 7) << "locked and ignored slots are passed";
  EXPECT_EQ(CallScript("Inventory_FindEmptySlot", {-1}).Real(), -1);
}

}  // namespace bw::game::adding_test
