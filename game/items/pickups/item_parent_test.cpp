// The pickup parent's life: each spawn presentation from its start values to rest (bounces, the
// fall from above and the pause, the rise out of a chest and its hand-over, the fade-in), holes
// and ponds by type, walls turning the motion, the water check, and shop prices under the price
// curse and coupons.

#include "tests/fixtures/game/items/pickups/pickup_test_world.h"

namespace bw::game::item_parent_test {

using pickup_test::Answer;
using pickup_test::Called;
using pickup_test::Calls;
using pickup_test::CallsOf;

// Drives single pickups through their spawn presentations and checks where they end up and which
// outside routines they called. Pickup makes an item with a source and a spawn type. Each Step
// advances it once, and Spawning turns false when the presentation is over. Holes, ponds, curses
// and the inventory are fakes: a test sets their replies in Answer() beforehand and afterwards
// reads the call log through Called and CallsOf. That log and the globals carry over between the
// cases of a loop, so loops that count calls clear the log first.
class ItemParent : public pickup_test::PickupWorld {
 protected:
  // Steps until the presentation is over (at most `limit`); the step it ended in, or -1.
  int StepUntilRest(CInstance* p, int limit = 1000) {
    // Alive is asked before Spawning, so an item destroyed during its presentation counts as
    // finished in that step. Running out of steps gives -1, which no finished run can return
    // because counting starts at 1.
    for (int s = 1; s <= limit; ++s) {
      Step(p);
      if (!Alive(p) || !Var(p, Spawning).Truthy()) return s;
    }
    return -1;
  }
  // The variable names are inline static members, so the tests share one set and need no
  // definitions outside the class.
  inline static BW_VAR(z);
  inline static BW_VAR(y_base);
  inline static BW_VAR(vx);
  inline static BW_VAR(Get_Allowed);
  inline static BW_VAR(Get_ShowDialogue);
  inline static BW_VAR(Alpha);
  inline static BW_VAR(Class);
  inline static BW_VAR(WallCollide_X);
  inline static BW_VAR(ShopItem);
  inline static BW_VAR(Price);
  inline static BW_VAR(Price_Max);
  inline static BW_VAR(Price_Modified);
  inline static BW_VAR(Price_Color);
  inline static BW_VAR(Price_CouponApplied);
  inline static BW_VAR(BlockItems);
  inline static BW_VAR(IsHole);
  inline static BW_VAR(CollidedWallList);
  inline static BW_VAR(CollidedObjList);
  inline static BW_VAR(InventoryFullInst);
  inline static BW_VAR(State);
  inline static BW_VAR(DB_Inst);
  inline static BW_VAR(ItemData);
  inline static BW_VAR(Type);
  inline static BW_BUILTIN_VAR(alarm);
  inline static BW_BUILTIN_VAR(image_xscale);
  inline static BW_BUILTIN_VAR(image_yscale);
};

TEST_F(ItemParent, CreateSetsTheDefaultsAndKeepsTheCreatorsFloorLevel) {
  // Pickup passes no spawn type here, so this is the resting form. Create takes y_base from the y
  // it was made at (50) but must leave a FloorLevel that is already set.
  CInstance* p = Pickup(184, 100, 50);
  EXPECT_EQ(Num(p, FloorLevel), 1) << "the creator's";
  EXPECT_EQ(Num(p, y_base), 50);
  EXPECT_EQ(Num(p, Class), 20);
  EXPECT_EQ(Num(p, Alpha), 1);
  EXPECT_EQ(Var(p, SpawnType).Get().Kind(), uint32_t(KIND_INT64));
  EXPECT_FALSE(Var(p, Get_Allowed).Truthy());
  EXPECT_TRUE(Var(p, Get_ShowDialogue).Truthy());
}

TEST_F(ItemParent, ADroppedItemHopsBouncesOnceAndRestsOnItsFloorsLayer) {
  CInstance* p = Pickup(184, 100, 50, 23, 1);
  int allowedAt = -1, rest = -1;
  // Both moments are caught in one run, since the item may be collected well before it rests. Step
  // 26 is the first landing and step 42 the second, so the item can be taken for 16 steps while
  // Spawning is still true.
  for (int s = 1; s <= 100 && rest < 0; ++s) {
    Step(p);
    if (allowedAt < 0 && Var(p, Get_Allowed).Truthy()) allowedAt = s;
    if (!Var(p, Spawning).Truthy()) rest = s;
  }
  EXPECT_EQ(allowedAt, 26) << "collectable from the first landing";
  EXPECT_EQ(rest, 42) << "at rest on the second landing";
  EXPECT_EQ(Num(p, z), 0);
  EXPECT_EQ(Num(p, y), 50);
  EXPECT_EQ(LayerOf(p), "Objs_Upper");
  EXPECT_EQ(CallsOf("Item_CheckPondWater"), 0) << "type 1 is never taken by holes or ponds";
}

TEST_F(ItemParent, AFallFromAboveStartsInTheCameraRoomAndHoldsWhilePaused) {
  // The place given here, (0, 0), does not matter: the first step moves the item to (640, 384),
  // even while paused. Only the fall itself waits for Paused to clear.
  CInstance* p = Pickup(184, 0, 0, 23, 5);
  Glob(Paused) = true;
  Step(p);
  EXPECT_EQ(Num(p, x), 512 + 128);
  EXPECT_EQ(Num(p, y_base), 256 + 128);
  EXPECT_EQ(Num(p, z), 128) << "no motion while paused";
  Glob(Paused) = false;
  int allowedAt = -1, rest = -1;
  // Steps are counted from the end of the pause, so 60 and 64 hold however long the pause lasted.
  // They would shift if the paused step had moved z.
  for (int s = 1; s <= 100 && rest < 0; ++s) {
    Step(p);
    if (allowedAt < 0 && Var(p, Get_Allowed).Truthy()) allowedAt = s;
    if (!Var(p, Spawning).Truthy()) rest = s;
  }
  EXPECT_EQ(allowedAt, 60);
  EXPECT_EQ(rest, 64);
  EXPECT_EQ(Num(p, y), 256 + 128);
}

TEST_F(ItemParent, AChestItemRisesIsHeldThenHandedOver) {
  // The rows cover an item the hero receives, one refused out of a treasure (dropped again), one
  // refused that is not from a treasure (no drop), and a key, class 20, which is received without
  // a message.
  struct Case {
    int32_t object, cls;
    bool got, treasure;
  } cases[] = {{196, 33, true, true}, {196, 33, false, true}, {196, 33, false, false}, {184, 20, true, true}};
  for (const Case& c : cases) {
    // Clearing the log keeps each row's counts its own. Without it, the ItemDrop call of the
    // second row would still be counted in the third and fourth.
    Calls().clear();
    Answer().itemGet = c.got;
    Answer().treasure = c.treasure;
    Make(218);
    CInstance* p = Pickup(c.object, 100, 50, 2, 9);
    Var(p, Amount) = 3;
    // The expected argument text is built now, because the index is read from the item and the
    // item is gone by the time the calls are checked.
    const std::string item = std::to_string(c.cls) + ", " + pickup_test::Text(Var(p, Index).Get());
    // The item sets Paused in the first of these steps and still goes on rising to z 8, unlike the
    // fall from above, which stands still during a pause.
    for (int s = 0; s < 32; ++s) Step(p);
    EXPECT_TRUE(Glob(Paused).Truthy()) << "paused from the first step";
    EXPECT_EQ(Num(p, z), 8);
    EXPECT_EQ(Var(p, alarm)[0].Real(), 60);
    Step(p);
    EXPECT_TRUE(Alive(p)) << "held while the alarm runs";
    EXPECT_EQ(CallsOf("Item_CheckWater"), 0) << "no water check while rising and held";
    // Event type 2, number 0 is Alarm 0. The test raises it by hand in place of waiting out the 60
    // steps, and the hand-over is checked after one more Step.
    Event(p, 2, 0);
    Step(p);
    EXPECT_FALSE(Alive(p));
    // A spare key from a treasure shows no message and is not counted.
    const bool message = c.treasure && c.cls != 20;
    EXPECT_EQ(Called("TreasureLimiter_Update(" + std::to_string(c.cls) + ")"), message) << item;
    EXPECT_EQ(Called("Item_GetDialogue(" + item + ", 3)"), message) << item;
    EXPECT_TRUE(Called("Item_Get(" + item + ", 3)")) << item;
    EXPECT_EQ(Called("Curse_GetItemUncurseMsg(" + item + ")"), c.got) << item;
    // The drop place (10, 20) is what the Item_DropPos fake returns, 3 is the amount set above and
    // the last 2 is the item's own source.
    EXPECT_EQ(Called("ItemDrop(10, 20, " + item + ", 3, 2)"), c.treasure && !c.got) << item;
    EXPECT_EQ(CallsOf("ItemDrop"), c.treasure && !c.got ? 1 : 0) << item;
    EXPECT_TRUE(Called("Curse_CheckTask(1)"));
    EXPECT_TRUE(Called("UpdateState(1)"));
    EXPECT_FALSE(Glob(Paused).Truthy());
  }
}

TEST_F(ItemParent, AChestItemLeftForTheDialogueBoxKeepsTheGamePaused) {
  // With an instance of object 64 present the item still goes away, but it neither calls
  // UpdateState nor clears Paused. That is the difference from the hand-over in the test before.
  Make(64);
  CInstance* p = Pickup(184, 100, 50, 2, 9);
  for (int s = 0; s < 32; ++s) Step(p);
  Event(p, 2, 0);
  Step(p);
  EXPECT_FALSE(Alive(p));
  EXPECT_EQ(CallsOf("UpdateState"), 0);
  EXPECT_TRUE(Glob(Paused).Truthy());
}

TEST_F(ItemParent, AFadeInTakesTwoHundredStepsBeforeAnythingElseRuns) {
  CInstance* p = Pickup(184, 100, 50, 23, 10);
  // Starting from 0 and reaching 1 on step 200 means 0.005 a step. The step that completes the
  // fade also goes on to the water check, hence the count of 1 after it and 0 before.
  Var(p, Alpha) = 0;
  for (int s = 0; s < 199; ++s) Step(p);
  EXPECT_TRUE(Var(p, Spawning).Truthy());
  EXPECT_EQ(CallsOf("Item_CheckWater"), 0);
  EXPECT_EQ(CallsOf("Item_CheckPondWater"), 0);
  Step(p);
  EXPECT_EQ(Num(p, Alpha), 1);
  EXPECT_FALSE(Var(p, Spawning).Truthy());
  EXPECT_EQ(CallsOf("Item_CheckWater"), 1);
}

TEST_F(ItemParent, HolesTakeOnlyThePresentationsThatMayFall) {
  struct Case {
    int64_t type;
    // Type 9 stands last because a chest item leaves Paused set, and that would carry over into
    // any row after it.
    bool falls;
  } cases[] = {{1, false}, {2, true}, {3, true}, {4, true}, {5, false}, {8, false}, {9, false}};
  for (const Case& c : cases) {
    Calls().clear();
    Answer().overHole = true;
    CInstance* p = Pickup(184, 100, 50, 23, c.type);
    const int end = StepUntilRest(p, 300);
    EXPECT_EQ(!Alive(p), c.falls) << "type " << c.type;
    EXPECT_EQ(CallsOf("Item_FallInHole"), c.falls ? 1 : 0) << "type " << c.type;
    // The hole is reported from the first step, yet the item is taken only when z is at most 1, so
    // one still high in the air passes over it.
    if (c.falls) { EXPECT_LE(Num(p, z), 1) << "type " << c.type; }
    // Type 9 is left out because it is held until its alarm event is raised, which this loop never
    // does.
    if (Alive(p) && c.type != 9) { EXPECT_GT(end, 0) << "type " << c.type; }
  }
}

TEST_F(ItemParent, APondEndsTheStepAndRestingPickupsAreLeftAlone) {
  // The pond fake destroys the item and returns true, and the step must stop there: a call to
  // Item_CheckWater would mean it went on with a destroyed item.
  Answer().pond = true;
  CInstance* p = Pickup(184, 100, 50, 23, 2);
  Step(p);
  EXPECT_FALSE(Alive(p));
  EXPECT_EQ(CallsOf("Item_CheckWater"), 0);
  // The log is not cleared, so the totals below cover both pickups: the spawning one made the pond
  // call, the resting one the water call.
  CInstance* resting = Pickup(184, 100, 50);
  Answer().overHole = true;
  Step(resting);
  EXPECT_TRUE(Alive(resting));
  EXPECT_EQ(CallsOf("Item_CheckPondWater"), 1) << "only the spawning one asked";
  EXPECT_EQ(CallsOf("Item_CheckWater"), 1);
}

TEST_F(ItemParent, AWallTurnsTheMotionBack) {
  // The scale of 8 stretches the wall down from y 0 past the item at y 50. It blocks because
  // BlockItems is set, IsHole is not and its floor matches the item's.
  CInstance* wall = Make(337, 120, 0);
  Var(wall, image_xscale) = 1;
  Var(wall, image_yscale) = 8;
  Var(wall, FloorLevel) = 1;
  Var(wall, BlockItems) = true;
  Var(wall, IsHole) = false;
  CInstance* p = Pickup(184, 100, 50, 23, 2);
  // A full move would take x from 100 to 106 and its right side, x + 15, to 121, past the wall at
  // 120. So the first step already has to turn it.
  Var(p, vx) = 6;
  Step(p);
  EXPECT_TRUE(Var(p, WallCollide_X).Truthy());
  EXPECT_EQ(Num(p, vx), -6);
  EXPECT_LT(Num(p, x) + 15, 120) << "stays out of the wall";
}

TEST_F(ItemParent, ATreasureChestGetsNoWaterCheck) {
  CInstance* chest = Pickup(209, 100, 50);
  Step(chest);
  EXPECT_EQ(CallsOf("Item_CheckWater"), 0);
}

TEST_F(ItemParent, ShopPricesFollowTheCurseAndTheEquippedCoupon) {
  // Colours are GameMaker's blue-green-red numbers: 16777215 is white, 255 red, 32768 green. The
  // curse replaces 10 by Price_Max, 20. Coupon kind 0 brings 10 down to 8, and kind 2 under the
  // curse gives 10 in the coupon's green, not the curse's red.
  struct Case {
    bool curse;
    int couponKind;  // -1: none equipped
    double price, priceMax;
    double modified, colour;
    bool coupon;
  } cases[] = {
      {false, -1, 10, 20, 10, 16777215, false},
      {true, -1, 10, 20, 20, 255, false},
      {false, 0, 10, 20, 8, 32768, true},
      {true, 2, 10, 20, 10, 32768, true},
      {false, 5, 10, 20, 10, 16777215, false},  // a chest voucher on a key
  };
  for (const Case& c : cases) {
    // A fresh inventory for each row, or the coupon equipped in one row would still apply in the
    // next.
    Glob(Inventory) = InventoryRecord();
    if (c.couponKind >= 0) Equip(48, c.couponKind);
    Answer().priceCurse = c.curse;
    CInstance* p = Pickup(184, 100, 50);
    Var(p, ShopItem) = true;
    Var(p, Price) = c.price;
    Var(p, Price_Max) = c.priceMax;
    Step(p);
    EXPECT_EQ(Num(p, Price_Modified), c.modified) << c.curse << " " << c.couponKind;
    EXPECT_EQ(Num(p, Price_Color), c.colour) << c.curse << " " << c.couponKind;
    EXPECT_EQ(Var(p, Price_CouponApplied).Truthy(), c.coupon) << c.curse << " " << c.couponKind;
  }
}

TEST_F(ItemParent, DestroyFreesTheWallList) {
  CInstance* p = Pickup(184, 100, 50);
  // The handle is read before the Destroy event. Type 2 in ds_exists means a list, and GameMaker
  // frees such lists only when told to, so each destroyed pickup has to free its own.
  const Value list = Var(p, CollidedWallList);
  EXPECT_TRUE(CallScript("ds_exists", {list, 2}).Truthy());
  Event(p, 1, 0);
  EXPECT_FALSE(CallScript("ds_exists", {list, 2}).Truthy());
}

// The hero's item check takes what the parent's variables allow: a resting pickup, a spawning one
// only once it may be taken, never shop stock or a chest.
TEST_F(ItemParent, TheHeroCollectsWhatThePickupAllows) {
  Value catalogue = Array({});
  // One record for each class from 0 to 50, so a lookup by class finds an entry. Type 0 gives no
  // class special treatment as a counted item.
  for (int c = 0; c < 51; ++c) {
    Value record = Struct();
    Field(record, Type) = 0;
    catalogue.Set(c, record);
  }
  Glob(ItemData) = catalogue;
  // -4 is GameMaker's noone: no dialogue box is open, and below, no inventory-full notice exists.
  Glob(DB_Inst) = -4;
  CInstance* hero = Make(218, 100, 50);
  Var(hero, CollidedObjList) = CallScript("ds_list_create");
  Var(hero, FloorLevel) = 1;
  Var(hero, State) = 1;
  Var(hero, InventoryFullInst) = -4;
  // All four pickups share the hero's place, (100, 50), so only their variables can decide which
  // are taken.
  CInstance* resting = Pickup(184, 100, 50);
  CInstance* early = Pickup(184, 100, 50, 23, 1);
  Step(early);  // in the air, not yet bounced
  CInstance* shop = Pickup(184, 100, 50);
  Var(shop, ShopItem) = true;
  CInstance* chest = Pickup(209, 100, 50);
  CallScriptAs(hero, "CheckItems");
  EXPECT_FALSE(Alive(resting));
  EXPECT_TRUE(Alive(early));
  EXPECT_TRUE(Alive(shop));
  EXPECT_TRUE(Alive(chest));
  EXPECT_EQ(CallsOf("Item_Get"), 1);
  EXPECT_TRUE(Called("Item_GetDialogue(20, 0, 1)")) << "its message";
  // Thirty steps are enough: the first landing comes on step 26 and one step has already run.
  for (int s = 0; s < 30 && !Var(early, Get_Allowed).Truthy(); ++s) Step(early);
  CallScriptAs(hero, "CheckItems");
  EXPECT_FALSE(Alive(early)) << "taken from its first bounce";
}

}  // namespace bw::game::item_parent_test
