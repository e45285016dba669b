// Tidying, deleting and clearing: gaps close past ignored and locked slots, items move into the
// bag of their kind, the equipped mark moves with its item, counts are recounted; deleting
// withdraws ownership by type, and clearing everything gives a new game's inventory.

#include "tests/fixtures/game/items/inventory/inventory_test_world.h"

namespace bw::game::tidying_test {

using test::InventoryCalls;
using test::InventoryCallsOf;

// Fills an inventory slot by slot, runs the scripts by name and compares the slots as text, where
// a held item reads class:index:amount and an empty slot a dash. Slots and item state are written
// directly, so the counted totals can disagree with the slots until a script recounts them. Where
// a side effect matters, the call log is emptied just before the script and read after it. Tests
// with a table set up the world anew for each row.
class InventoryTidying : public test::InventoryWorld {
 protected:
  inline static BW_VAR(BagCount);
  inline static BW_VAR(Index_Min);
  // The text starts at slot 5 because slots 0 to 4 are the icon row of the bag items.
  static std::string Bag5() {
    std::string text;
    for (int s = 5; s < 15; ++s) text += (s > 5 ? " " : "") + Holds(5, s);
    return text;
  }
};

// In the first row slot 5 takes the item of 6, then slot 6, now empty, takes the one of 9: a gap
// is filled by the nearest later item that may move, so the order holds. The results also depend
// on slots 0 to 4 being ignored or locked, or the items would go there first.
TEST_F(InventoryTidying, GapsCloseInOrderPastIgnoredAndLockedSlots) {
  struct Case {
    const char* what;
    std::vector<int> items;   // slot of bag 5 holding item index = slot
    std::vector<int> pinned;  // slots marked ignored (kept locked slots stay locked)
    int unlocked;
    const char* after;
  };
  const Case cases[] = {
      {"two items close up to the front", {6, 9}, {}, 10, "13:6:1 13:9:1 - - - - - - - -"},
      {"an ignored item stays and the others pass it", {5, 7, 9}, {6}, 10, "13:5:1 - 13:7:1 13:9:1 - - - - - -"},
      {"an ignored empty slot is never filled", {8}, {5}, 10, "- 13:8:1 - - - - - - - -"},
      {"a locked item stays in place", {5, 9}, {}, 3, "13:5:1 - - - 13:9:1 - - - - -"},
  };
  for (const Case& c : cases) {
    SetUp();
    Unlock(c.unlocked);
    for (int s : c.items) Put(5, s, 13, s, 1);
    for (int s : c.pinned) Field(SlotOf(5, s), Ignore) = true;
    CallScript("Inventory_Defrag");
    EXPECT_EQ(Bag5(), c.after) << c.what;
    TearDown();
  }
  SetUp();
  // A bag not owned is never packed.
  Put(1, 2, 13, 0, 1);
  CallScript("Inventory_Defrag");
  EXPECT_EQ(Holds(1, 2), "13:0:1");
}

TEST_F(InventoryTidying, TheFoodBagTakesTheFoodInSlotOrderAndTheEquippedMarkFollows) {
  Unlock(10);
  Put(5, 6, 13, 0, 2);
  Put(5, 8, 44, 1);
  Put(5, 10, 13, 1, 3);
  Field(Inv(), SlotEquiped) = Array({int64_t{5}, 10});
  Field(Inv(), SlotSelected) = Array({int64_t{5}, 10});
  Field(Bag(1), Owns) = true;
  // Both marks are needed: the search for a slot asks the item state of class 49, while packing
  // asks the bag itself.
  ItemState(49, Owns)[0] = true;
  // The transfer goes up from slot 6 to slot 10, so 13:0 takes slot 0 of bag 1 and 13:1 the next
  // one, and the equipped address goes from [5, 10] to [1, 1].
  CallScript("Inventory_Update");
  EXPECT_EQ(Holds(1, 0), "13:0:2");
  EXPECT_EQ(Holds(1, 1), "13:1:3");
  EXPECT_EQ(Holds(0, 0), "44:1:0") << "equipment leaves bag 5 too";
  EXPECT_EQ(Bag5(), "- - - - - - - - - -");
  EXPECT_EQ(Address(Field(Inv(), SlotEquiped)), "[1, 1]");
  EXPECT_EQ(Address(Field(Inv(), SlotSelected)), "[5, 10]") << "the cursor is a place";
  EXPECT_EQ(Field(SlotOf(5, 10), Enabled).Truthy(), true);

  // With the food bag full the rest stays in bag 5, in its order.
  Put(1, 2, 35, 0, 1);
  Put(5, 5, 13, 2, 1);
  Put(5, 6, 35, 1, 1);
  // Each search finds no match and no free slot in bag 1, then finds the item itself in bag 5, and
  // a destination in bag 5 means no move.
  CallScript("Inventory_Update");
  EXPECT_EQ(Bag5(), "13:2:1 35:1:1 - - - - - - - -");
}

TEST_F(InventoryTidying, StackTotalsAndBagCountsAreRecounted) {
  Unlock(10);
  Put(5, 5, 1, 0, 30);
  Put(5, 6, 1, 0, 30);
  Put(1, 0, 13, 2, 5);  // bag 1 not owned: not counted
  // The two stacks add up to 60, but without an owned class 0 the limit for class 1 is 40.
  CallScript("Inventory_Update");
  EXPECT_EQ(ItemState(1, Amount)[0].Real(), 40) << "never above the limit";
  EXPECT_EQ(ItemState(13, Amount)[2].Real(), 0);
  // Bag counts: a stack by its amount, anything else one per slot.
  Put(4, 0, 5, 0, 12);
  Put(4, 1, 44, 1);
  Put(4, 2, 36, 0, 3);
  // 12 for the stack and one each for the other two slots gives 14; the amount 3 of class 36 is
  // not used.
  EXPECT_EQ(CallScript("Inventory_CountBagItems", {4}).Real(), 14);
  // Only an open screen gets the counts.
  CallScript("Inventory_Update");
  CInstance* screen = Spawn(asset::oInventory);
  CallScript("Inventory_Update");
  EXPECT_EQ(Address(Var(screen, BagCount)), "[0, 5, 0, 0, 14]") << "a bag counts whether owned or not";
  EXPECT_EQ(CallScript("Inventory_FindLockedSlot").Real(), -1) << "every slot unlocked";
  Field(SlotOf(5, 12), Locked) = true;
  EXPECT_EQ(CallScript("Inventory_FindLockedSlot").Real(), 12);
}

TEST_F(InventoryTidying, MovingReplacesTheDestinationAndEmptiesTheSource) {
  Unlock(3);
  Put(5, 5, 13, 0, 2);
  Put(5, 6, 44, 3);
  Field(SlotOf(5, 5), Enabled) = false;
  CallScript("Inventory_MoveSlot", {Array({int64_t{5}, 5}), Array({int64_t{5}, 6})});
  EXPECT_EQ(Holds(5, 6), "13:0:2");
  EXPECT_EQ(Holds(5, 5), "-");
  EXPECT_TRUE(Field(SlotOf(5, 5), Enabled).Truthy());
  CallScript("Inventory_MoveSlot", {Array({int64_t{5}, 6}), Array({-1, -1})});
  EXPECT_EQ(Holds(5, 6), "13:0:2") << "a move to no slot does nothing";
}

TEST_F(InventoryTidying, DeletingWithdrawsWhatAddingMarked) {
  struct Case {
    const char* what;
    int cls, index;
    double amount;
  };
  const Case cases[] = {{"owned per index", 34, 2, 0}, {"levelled", 44, 2, 0}, {"charged", 39, 3, 5},
                        {"stacked, total still counted", 13, 1, 4}, {"stacked, total recounted", 13, 1, 4}};
  for (const Case& c : cases) {
    SetUp();
    Unlock(2);
    ASSERT_TRUE(CallScript("Inventory_Add", {c.cls, c.index, c.amount > 0 ? Value(c.amount) : Value()}).Truthy());
    const Value at = CallScript("Inventory_FindItem", {c.cls, c.index});
    Field(Inv(), SlotEquiped) = Array({at[0], at[1]});
    // Deletion judges a stack by the counted total, not by its slot: with the total left from
    // adding, the index stays owned, and with 0 it does not.
    if (std::string(c.what) == "stacked, total recounted") ItemState(13, Amount)[1] = 0;
    InventoryCalls().clear();
    CallScript("Inventory_DeleteSlot", {at});
    EXPECT_EQ(Holds(at[0].Int(), at[1].Int()), "-") << c.what;
    EXPECT_EQ(Address(Field(Inv(), SlotEquiped)), "[-1, -1]") << c.what;
    EXPECT_EQ(InventoryCallsOf("Tavin_UpdateAttackDefence"), 1) << c.what;
    if (c.cls == 34) { EXPECT_FALSE(ItemState(34, Owns)[2].Truthy()); }
    if (c.cls == 44) {
      EXPECT_FALSE(ItemState(44, Owns).Truthy());
      EXPECT_EQ(ItemState(44, Index).Real(), -1);
    }
    if (c.cls == 39) {
      EXPECT_FALSE(ItemState(39, Owns)[3].Truthy());
      EXPECT_EQ(ItemState(39, Amount)[3].Real(), 0);
    }
    if (c.cls == 13) {
      EXPECT_EQ(ItemState(13, Owns)[1].Truthy(), std::string(c.what) == "stacked, total still counted") << c.what;
    }
    // Deleting an empty slot changes nothing at all.
    InventoryCalls().clear();
    // Both calls return before the attack and defence update, this one on class -1 and the next on
    // the address.
    CallScript("Inventory_DeleteSlot", {at});
    CallScript("Inventory_DeleteSlot", {Array({-1, -1})});
    EXPECT_TRUE(InventoryCalls().empty()) << c.what;
    TearDown();
  }
  SetUp();
  // By item: the first slot of the class goes whole; spending is the negative add.
  Unlock(3);
  Put(5, 5, 1, 0, 30);
  Put(5, 6, 1, 1, 3);
  CallScript("Inventory_DeleteItemIndex", {1, 1});
  EXPECT_EQ(Holds(5, 6), "-");
  CallScript("Inventory_DeleteItemClass", {1});
  EXPECT_EQ(Holds(5, 5), "-");
  CallScript("Inventory_DeleteItemClass", {44});  // not held: nothing
}

TEST_F(InventoryTidying, ClearingASlotKeepsItsPlaceMarks) {
  // Unlock is not called, so slot 6 is locked from the start, which the Locked check below relies
  // on.
  Put(5, 6, 13, 0, 2);
  Field(SlotOf(5, 6), Enabled) = false;
  Field(SlotOf(5, 6), Ignore) = true;
  CallScript("Inventory_ClearSlot", {Array({int64_t{5}, 6})});
  EXPECT_EQ(Holds(5, 6), "-");
  EXPECT_TRUE(Field(SlotOf(5, 6), Locked).Truthy());
  EXPECT_TRUE(Field(SlotOf(5, 6), Ignore).Truthy());
  EXPECT_TRUE(Field(SlotOf(5, 6), Enabled).Truthy());
}

TEST_F(InventoryTidying, ClearingEverythingGivesANewGamesInventory) {
  Unlock(10);
  for (int bagItem : {49, 4, 50, 15, 0}) ASSERT_TRUE(CallScript("Inventory_Add", {bagItem, 0}).Truthy());
  ASSERT_TRUE(CallScript("Inventory_Add", {44, 1}).Truthy());
  ASSERT_TRUE(CallScript("Inventory_Add", {13, 0, 3}).Truthy());
  ItemState(20, Amount) = 3;
  ItemState(40, Amount) = 200;
  ItemState(26, Amount) = 30;
  ItemState(17, Amount) = 12;
  Field(Inv(), SlotSelected) = Array({int64_t{1}, 0});
  Field(Inv(), SlotEquiped) = Array({int64_t{0}, 1});
  InventoryCalls().clear();
  CallScript("Inventory_ClearAll");
  // Four bag items in the icon row, classes 0 and 44, and one stack of class 13 make 7 slots;
  // empty slots return before the update.
  EXPECT_EQ(InventoryCallsOf("Tavin_UpdateAttackDefence"), 7) << "once per slot that held an item";
  for (int b = 0; b < 6; ++b) {
    EXPECT_EQ(Field(Bag(b), Owns).Truthy(), b == 0 || b == 5) << b;
    for (int s = 0; s < Field(Bag(b), SlotCount).Int(); ++s) EXPECT_EQ(Holds(b, s), "-") << b << " " << s;
  }
  for (int s = 0; s < 15; ++s) EXPECT_EQ(Field(SlotOf(5, s), Locked).Truthy(), s >= 5) << s;
  // With 5 columns the second row starts at slot 5, where the cursor goes, and the two rows from
  // there, slots 5 to 14, are locked again.
  EXPECT_EQ(Address(Field(Inv(), SlotSelected)), "[5, 5]");
  EXPECT_EQ(Address(Field(Inv(), SlotEquiped)), "[-1, -1]");
  EXPECT_EQ(ItemState(20, Amount).Real(), 0);
  EXPECT_EQ(ItemState(40, Amount).Real(), 0);
  EXPECT_EQ(ItemState(26, Amount).Real(), 0);
  EXPECT_EQ(ItemState(17, Amount).Real(), 12) << "health is not the inventory's";
  // The types live in the catalogue, so emptying slots alone would not restore them.
  EXPECT_EQ(CatalogueType(1).Real(), 3);
  EXPECT_EQ(CatalogueType(5).Real(), 3);
}

}  // namespace bw::game::tidying_test
