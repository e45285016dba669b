// The items the hero collects by touch and the places that act when he stands on them: what is
// given and with which amount and message, the inventory-full notice while he stands on an item he
// cannot take, the boss crystal (also while he carries something that stands for no item), the
// castle-entrance message, floor switches and warps.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/game/hero/combat_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::item_pickups_test {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);
BW_VAR(State);
BW_VAR(CollidedObjList);
BW_VAR(StandingOnMap);
BW_VAR(StandingOnCompass);
BW_VAR(InventoryFullInst);
BW_VAR(ItemHolding);
BW_VAR(HoldBossCrystal);
BW_VAR(DB_Inst);
BW_VAR(ItemData);
BW_VAR(Type);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_VAR(Class);
BW_VAR(Spawning);
BW_VAR(Get_Allowed);
BW_VAR(ShopItem);
BW_VAR(Get_WhenTavinCollides);
BW_VAR(Get_ShowDialogue);
BW_VAR(From);
BW_VAR(Get_Sound);
BW_VAR(SpawnAnimation);
BW_VAR(SpawnAnimationFinish);
BW_VAR(MaxedOut);
BW_VAR(ItemInst);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Warp_DestRoomIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(AllowCastleEntranceWallCollide);
BW_VAR(Castle_EntranceWallInst);
BW_VAR(AllowFairy);
BW_VAR(Activated);
BW_VAR(RoomIndex);
BW_VAR(Warp_RoomIndex_From);
BW_VAR(Warp_RoomIndex_To);
BW_VAR(Cursed);

using test::CalledWith;
using test::FakeCallsOf;
using test::FakeCalls;

// Each test puts things under or near the hero, runs CheckItems or CheckSpecialItems as him, and
// then reads two kinds of result: the calls recorded by the fakes, and the variables left on the
// instances. The scripts run only when a test calls them, so one call stands for one step of the
// game.
class ItemPickups : public test::CombatWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Cursed"}; }
  void SetUp() override {
    // The base world has to be set up first, since every Glob, Make and Var below works on it.
    CombatWorld::SetUp();
    Glob(InventoryName) = Inventory();
    Value catalogue = Array({});
    // The catalogue covers classes 0 to 50. Only class 40 gets type 4, which is what lets its
    // amount of 0 through unchanged in the table below, while class 28 with type 0 is raised from
    // 0 to 1.
    for (int c = 0; c < 51; ++c) {
      Value record = Struct();
      Field(record, Type) = c == 40 ? 4 : 0;
      catalogue.Set(c, record);
    }
    Glob(ItemData) = catalogue;
    Value user = Struct();
    // The crystal test depends on this setting: with it the hero's alarm 10 is expected to be set
    // to 180.
    Field(user, Prefs) = Array({true, false});  // music off
    Glob(Users) = Array({user});
    Glob(UserIndex) = 0;
    // The value -4 stands for no instance, here and in ItemHolding and InventoryFullInst below.
    // Left at another value, DB_Inst would count as an open dialogue and CheckItems would give
    // nothing.
    Glob(DB_Inst) = -4;
    hero_ = Make(asset::oTavin, 200, 200);
    Var(hero_, FloorLevel) = 1;
    Var(hero_, State) = 1;
    Var(hero_, ItemHolding) = -4;
    Var(hero_, InventoryFullInst) = -4;
    Var(hero_, CollidedObjList) = CallScript("ds_list_create");
    Var(hero_, image_index) = 0;
  }
  // A collectible item on the hero's floor under his feet.
  CInstance* Item(double cls, double amount = 1, int32_t object = 160) {
    // The position overlaps the hero at 200, 200. The defaults below describe an item that is
    // given on touch with a message, so a test changes just the variable it is about.
    CInstance* i = Make(object, 192, 186);
    Var(i, FloorLevel) = 1;
    Var(i, Class) = cls;
    Var(i, Index) = 0;
    Var(i, Amount) = amount;
    Var(i, Spawning) = false;
    Var(i, Get_Allowed) = false;
    Var(i, ShopItem) = false;
    Var(i, Get_WhenTavinCollides) = true;
    Var(i, Get_ShowDialogue) = true;
    Var(i, From) = 2;
    Var(i, Get_Sound) = -4;
    return i;
  }
  // Call this last in a case. The tests still ask Alive about destroyed instances through their
  // pointers, and none of those pointers is used again after the purge.
  void Purge() { Instance_RoomPurgeDestroyedInstances(room_.get(), true); }
  CInstance* hero_ = nullptr;
};

TEST_F(ItemPickups, ATouchedItemIsGivenWithItsAmountAndMessage) {
  const struct {
    double cls, amount, from, state;
    bool spawning, allowed, shop, byTouch;
    const char* get;  // the Item_Get call, "" when not offered
    bool message;
  } cases[] = {
      {28, 1, 2, 1, false, false, false, true, "Item_Get(28, 0, 1)", true},
      {28, 0, 2, 1, false, false, false, true, "Item_Get(28, 0, 1)", true},   // at least one
      {40, 0, 2, 1, false, false, false, true, "Item_Get(40, 0, 0)", true},   // type 4: its own amount
      {28, 1, 20, 1, false, false, false, true, "Item_Get(28, 0, 1)", false}, // dropped for the hero
      {28, 1, 2, 13, false, false, false, true, "Item_Get(28, 0, 1)", false}, // during the spin
      {28, 1, 2, 1, true, false, false, true, "", false},                     // still appearing
      {28, 1, 2, 1, true, true, false, true, "Item_Get(28, 0, 1)", true},
      {28, 1, 2, 1, false, false, true, true, "", false},                     // on sale
      {28, 1, 2, 1, false, false, false, false, "", false},
  };
  for (const auto& c : cases) {
    // The fakes keep counting across calls, so without this the expected count of one would
    // include the earlier rows.
    FakeCalls().clear();
    Var(hero_, State) = c.state;
    CInstance* item = Item(c.cls, c.amount);
    Var(item, From) = c.from;
    Var(item, Spawning) = c.spawning;
    Var(item, Get_Allowed) = c.allowed;
    Var(item, ShopItem) = c.shop;
    Var(item, Get_WhenTavinCollides) = c.byTouch;
    CallScriptAs(hero_, "CheckItems");
    // An empty string has a zero first character, so *c.get is false for the rows where nothing
    // may be given.
    EXPECT_EQ(FakeCallsOf("Item_Get"), *c.get ? 1 : 0) << c.cls << " " << c.amount;
    if (*c.get) { EXPECT_TRUE(CalledWith(c.get)) << c.get; }
    // The message is separate from the giving: the rows with From 20 and with state 13 expect
    // Item_Get but no dialogue.
    EXPECT_EQ(FakeCallsOf("Item_GetDialogue"), c.message ? 1 : 0) << c.get << " from " << c.from;
    // A given item is destroyed, and one that was not offered must still be there.
    EXPECT_EQ(!Alive(item), *c.get != 0) << c.get;
    // The flag follows the class of the touched item, not whether it was given. The rows still
    // appearing, on sale and not taken by touch expect it true without an Item_Get, and the class
    // 40 row expects it false although the row before left it true.
    EXPECT_EQ(Var(hero_, StandingOnMap).Truthy(), c.cls == 28) << "the item processed decides: " << c.get;
    // Items that were not offered survive the call and would lie under the hero together with the
    // next row's item.
    if (Alive(item)) CallScript("instance_destroy", {Id(item)});
    Purge();
  }
  // Nothing while the inventory screen is open.
  CInstance* screen = Make(157, 0, 0);
  // This item is refused twice, first by the screen and then by the dialogue box, and must outlast
  // both.
  CInstance* item = Item(28);
  FakeCalls().clear();
  CallScriptAs(hero_, "CheckItems");
  EXPECT_EQ(FakeCallsOf("Item_Get"), 0);
  // With the screen gone, the open dialogue is the one thing left to hold the item back.
  CallScript("instance_destroy", {Id(screen)});
  Purge();
  // An open dialogue box stops the loop; the item waits for the next step.
  Glob(DB_Inst) = 100;
  CallScriptAs(hero_, "CheckItems");
  EXPECT_EQ(FakeCallsOf("Item_Get"), 0);
  EXPECT_TRUE(Alive(item));
}

TEST_F(ItemPickups, TheNoticeStaysWhileHeStandsOnWhatHeCannotTake) {
  // The fake Item_Get now refuses, so the item stays on the floor and the notice has a reason to
  // appear.
  test::Answers().itemGet = false;
  ItemState(1, Amount) = Array({40});  // counted by kind; the fake's limit
  CInstance* arrows = Item(1, 5);
  CallScriptAs(hero_, "CheckItems");
  CInstance* notice = Inst(Var(hero_, InventoryFullInst));
  // The lines below dereference the notice, so the test must stop here if there is none.
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->objectIndex, 158);
  EXPECT_EQ(Var(notice, ItemInst).Int(), arrows->id);
  EXPECT_TRUE(Var(notice, MaxedOut).Truthy());
  // One below the limit of 40: the item is still refused, but the count no longer explains it, so
  // the same notice has to drop its MaxedOut mark on the next check.
  ItemState(1, Amount) = Array({39});
  CallScriptAs(hero_, "CheckItems");
  EXPECT_EQ(Inst(Var(hero_, InventoryFullInst)), notice) << "one notice";
  EXPECT_FALSE(Var(notice, MaxedOut).Truthy());
  // Moving the item away ends the overlap just as moving the hero would.
  Var(arrows, x) = 900;  // he steps off
  CallScriptAs(hero_, "CheckItems");
  // Both halves matter: the hero's reference returns to -4 and the notice itself is destroyed. A
  // reference left behind would point at a dead instance.
  EXPECT_EQ(Var(hero_, InventoryFullInst).Real(), -4);
  EXPECT_FALSE(Alive(notice));
  CallScript("instance_destroy", {Id(arrows)});
  Purge();
  // Bombs too, by the kind he stands on.
  CInstance* bombs = Item(5, 1);
  // Index picks the element of the counts. With kind 1, {0, 40} is full, while {40, 3} is not,
  // even though kind 0 stands at 40 there.
  Var(bombs, Index) = 1;
  for (const auto& [counts, full] : {std::pair{Array({0, 40}), true}, std::pair{Array({40, 3}), false}}) {
    ItemState(5, Amount) = counts;
    CallScriptAs(hero_, "CheckItems");
    CInstance* shown = Inst(Var(hero_, InventoryFullInst));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Var(shown, MaxedOut).Truthy(), full);
  }
}

TEST_F(ItemPickups, TheBossCrystalIsHeldUpAndACarriedObjectWithoutAnItemDropsNothing) {
  // The first round has no item form for the pot, the second has one.
  for (double itemForm : {-4.0, 163.0}) {
    FakeCalls().clear();
    test::Answers().itemFromObj = itemForm;
    CInstance* pot = Make(255, 200, 182);
    Var(pot, Index) = 2;
    Var(hero_, ItemHolding) = Id(pot);
    // Cleared in each round, so that the 180 found later can only come from this call.
    Var(hero_, alarm)[10] = -1;
    CInstance* crystal = Item(11, 1, 172);
    // Placed far from the hero, so its removal comes from taking the crystal and not from a touch.
    CInstance* swept = Make(47, 0, 0);
    EXPECT_EQ(CallAsReporting(hero_, "CheckItems"), "");
    // No item stands for the pot: no drop is asked for a class of -1; one does: it drops as that item.
    EXPECT_EQ(FakeCallsOf("ItemDrop"), itemForm == -4 ? 0 : 1);
    if (itemForm != -4) { EXPECT_TRUE(CalledWith("ItemDrop(50, 60, 5, 2, 1, 20)")); }
    // The pot goes in both rounds, whether or not it dropped something, because the crystal takes
    // over ItemHolding.
    EXPECT_FALSE(Alive(pot));
    EXPECT_FALSE(Alive(swept));
    EXPECT_TRUE(CalledWith("Music_Stop()"));
    EXPECT_TRUE(CalledWith("UpdateState(9, undefined)"));
    EXPECT_EQ(Var(hero_, ItemHolding).Int(), crystal->id) << "held up";
    EXPECT_TRUE(Var(hero_, HoldBossCrystal).Truthy());
    EXPECT_EQ(Var(hero_, alarm)[10].Real(), 180) << "music off";
    // An alarm at -1 is not running.
    EXPECT_EQ(Var(hero_, alarm)[0].Real(), -1) << "no presentation alarm";
    EXPECT_FALSE(Var(crystal, SpawnAnimation).Truthy());
    EXPECT_TRUE(Var(crystal, SpawnAnimationFinish).Truthy());
    EXPECT_EQ(FakeCallsOf("Item_Get"), 0) << "not given here";
    // Unlike an item given on touch, the crystal stays alive as the thing held up, so it must be
    // removed before the next round makes another.
    CallScript("instance_destroy", {Id(crystal)});
    Purge();
  }
}

TEST_F(ItemPickups, SpecialPlacesActOnceAndOnHisFloor) {
  Value level = Struct();
  Field(level, Index) = 1;
  Value warpRoom = Struct();
  Field(warpRoom, Warp_DestRoomIndex) = 4;
  // The warp further down has RoomIndex 1 and so finds its destination 4 in the second entry. The
  // first is only a filler.
  Field(level, Rooms) = Array({Struct(), warpRoom});
  Glob(Level) = level;
  Glob(CurrentRoomIndex) = -1;
  Var(hero_, AllowCastleEntranceWallCollide) = true;
  Var(hero_, AllowFairy) = true;
  // The hero overlaps this wall at y 200 and is clear of it at y 100. The moves below switch
  // between the two.
  CInstance* entrance = Wall(190, 200, 24, 8);
  Var(hero_, Castle_EntranceWallInst) = Id(entrance);
  for (int step = 0; step < 3; ++step) CallScriptAs(hero_, "CheckSpecialItems");
  EXPECT_EQ(FakeCallsOf("MsgBox"), 1) << "once while he stays on the wall";
  Var(hero_, y) = 100;
  // This check while he is off the wall is needed: it is how the script can notice that he left
  // and allow the message again.
  CallScriptAs(hero_, "CheckSpecialItems");
  Var(hero_, y) = 200;
  CallScriptAs(hero_, "CheckSpecialItems");
  EXPECT_EQ(FakeCallsOf("MsgBox"), 2) << "again after he stepped off";
  // The count is not cleared, so an unchanged total of 2 means that this second visit added no
  // message.
  Field(Glob(Level), Index) = 2;
  Var(hero_, y) = 100;
  CallScriptAs(hero_, "CheckSpecialItems");
  Var(hero_, y) = 200;
  CallScriptAs(hero_, "CheckSpecialItems");
  EXPECT_EQ(FakeCallsOf("MsgBox"), 2) << "only on the first levels";

  Glob(CurrentRoomIndex) = 1;
  CInstance* lowerSwitch = Make(141, 192, 190);
  // The hero is on floor 1 and already overlaps the switch, so the floor alone keeps it from
  // acting until it is changed below.
  Var(lowerSwitch, FloorLevel) = 0;
  Var(lowerSwitch, Activated) = false;
  CallScriptAs(hero_, "CheckSpecialItems");
  EXPECT_FALSE(Var(lowerSwitch, Activated).Truthy());
  Var(lowerSwitch, FloorLevel) = 1;
  CallScriptAs(hero_, "CheckSpecialItems");
  EXPECT_TRUE(Var(lowerSwitch, Activated).Truthy());

  CInstance* warp = Make(340, 192, 190);
  Var(warp, FloorLevel) = 1;
  Var(warp, visible) = false;
  Var(warp, RoomIndex) = 1;
  // The counts from the entrance and the switch are dropped, so the zero below speaks for the warp
  // alone.
  FakeCalls().clear();
  CallScriptAs(hero_, "CheckSpecialItems");
  EXPECT_EQ(FakeCallsOf("UpdateState"), 0) << "an invisible warp does nothing";
  Var(warp, visible) = true;
  CallScriptAs(hero_, "CheckSpecialItems");
  EXPECT_TRUE(CalledWith("StopStar()"));
  EXPECT_TRUE(CalledWith("Mosaic(0)"));
  EXPECT_TRUE(CalledWith("UpdateState(25, undefined)"));
  EXPECT_TRUE(CalledWith("Dungeon_RoomActivate(4)"));
  // The current room and the warp's RoomIndex are both 1, and Rooms[1] leads to 4.
  EXPECT_EQ(Var(hero_, Warp_RoomIndex_From).Real(), 1);
  EXPECT_EQ(Var(hero_, Warp_RoomIndex_To).Real(), 4);
}

}  // namespace bw::game::item_pickups_test
