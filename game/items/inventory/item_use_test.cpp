// Using an item: what each class does, what counts as a refusal (the refusal sound and false), and
// what a use that the world does not allow right now leaves alone.

#include "runner/instance/instance_ties.h"
#include "tests/fixtures/game/items/inventory/inventory_test_world.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"

namespace bw::game::item_use_test {

using test::InvAnswers;
using test::InventoryCalls;
using test::InventoryCallsOf;

// Runs Inventory_UseItem against a test world and checks its answer, the logged calls, the slots,
// the item states and the objects it puts down. Each test fills slots of bag 5, sets the magic,
// arrows or canned answers the branch reads, then calls Use. The table tests run SetUp and
// TearDown by hand for each row, so a row starts afresh. A last SetUp after such a loop gives the
// framework's own TearDown a world to take down.
class InventoryUse : public test::InventoryWorld {
 protected:
  inline static BW_VAR(RodInserted);
  inline static BW_VAR(InventoryInst);
  inline static BW_BUILTIN_VAR(alarm);
  inline static BW_BUILTIN_VAR(x);
  inline static BW_BUILTIN_VAR(y);
  // Returns the raw Value, because the script has three outcomes: true, false and no value at all.
  // fromScreen changes the result for bombs only.
  static Value Use(int bag, int slot, bool fromScreen = false) {
    return CallScript("Inventory_UseItem", {Array({int64_t(bag), slot}), fromScreen});
  }
  // Inventory_UseItem plays its success sounds through audio_play_sound, so a logged stopall call
  // means the refusal sound.
  static bool Refused() { return InventoryCallsOf("audio_play_sound_stopall") > 0; }
};

TEST_F(InventoryUse, EachClassEitherActsDoesNothingOrIsRefused) {
  struct Case {
    const char* what;
    int cls, index;
    double amount;  // in the slot
    double magic;
    int spawn;  // an object that exists (-1 none)
    double arrows;
    bool canUse;
    bool result;
    std::string state;  // the hero's state change, "" for none
  };
  // The magic rows sit at the edge of each cost: powder takes 3, so 3 passes and 2 is refused; the
  // medallion takes 16, so 15 is refused. Objects 23 and 148 are the boomerang and hookshot
  // already in flight, which give true with no state change.
  const Case cases[] = {
      {"bow without arrows", 7, 0, 0, 0, -1, 0, true, false, ""},
      {"bow with arrows", 7, 0, 0, 0, -1, 3, true, true, "UpdateState(15)"},
      {"boomerang", 6, 0, 0, 0, -1, 0, true, true, "UpdateState(16)"},
      {"boomerang already out", 6, 0, 0, 0, 23, 0, true, true, ""},
      {"hookshot", 19, 0, 0, 0, -1, 0, true, true, "UpdateState(17)"},
      {"hookshot already out", 19, 0, 0, 0, 148, 0, true, true, ""},
      {"rod without charge", 39, 1, 0, 0, -1, 0, true, false, ""},
      {"powder", 37, 0, 0, 3, -1, 0, true, true, "UpdateState(19)"},
      {"powder without magic", 37, 0, 0, 2, -1, 0, true, false, ""},
      {"medallion without magic", 29, 0, 0, 15, -1, 0, true, false, ""},
      {"cape without magic", 9, 0, 0, 0, -1, 0, true, false, ""},
      {"item its rules refuse", 36, 0, 2, 0, -1, 0, false, false, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    Unlock(1);
    Put(5, 5, c.cls, c.index, c.amount);
    // Class 26's amount is the magic that MagicUse draws on.
    ItemState(26, Amount) = c.magic;
    if (c.spawn >= 0) Spawn(c.spawn);
    // The bow reads its arrows from the state of class 1, not from its own slot, whose amount is 0
    // in both bow rows.
    ItemState(1, Amount)[0] = c.arrows;
    InvAnswers().canUse = c.canUse;
    EXPECT_EQ(Use(5, 5).Truthy(), c.result) << c.what;
    EXPECT_EQ(Refused(), !c.result) << c.what;
    std::string state;
    // The log keeps each call as text with its arguments, so the prefix finds the call and the
    // whole string checks the state number.
    for (const std::string& call : InventoryCalls())
      if (call.rfind("UpdateState", 0) == 0) state = call;
    EXPECT_EQ(state, c.state) << c.what;
    if (!c.result) { EXPECT_EQ(ItemState(26, Amount).Real(), c.magic) << c.what << ": no magic spent"; }
    TearDown();
  }
  SetUp();
  // An address of -1 returns false before the refusal sound is reached, so the Refused check below
  // holds for this call too.
  EXPECT_FALSE(Use(-1, -1).Truthy());
  EXPECT_TRUE(Use(5, 6).Truthy()) << "an empty slot";
  EXPECT_FALSE(Refused());
}

TEST_F(InventoryUse, ARodSpendsOneChargeUnlessAChargerHoldsARod) {
  Unlock(1);
  Put(5, 5, 39, 2, 1);
  CInstance* charger = Spawn(273);
  Var(charger, RodInserted) = true;
  // The charger check comes before the charge is looked at and leaves with a bare return, hence
  // undefined rather than false.
  EXPECT_TRUE(Use(5, 5).IsUndefined());
  EXPECT_EQ(Holds(5, 5), "39:2:1");
  EXPECT_TRUE(InventoryCalls().empty());
  Var(charger, RodInserted) = false;
  EXPECT_TRUE(Use(5, 5).Truthy());
  EXPECT_EQ(Holds(5, 5), "39:2:0") << "the rod keeps its slot at no charge";
  EXPECT_EQ(Var(hero_, State).Real(), 18);
}

TEST_F(InventoryUse, RingsPayMagicAndGiveItBackWhenRefused) {
  struct Case {
    const char* what;
    int index;
    double magic;
    bool healthAdds, consume, holderOwned;
    bool result;
    double magicAfter;
    const char* dropped;  // "" none
  };
  // A ring costs 8 magic: 20 becomes 12 when it works, and the 8 is added back when its effect is
  // refused. With 7 nothing is paid, so the refund adds 0. Arrows or bombs that do not fit are
  // dropped, which still counts as a use and keeps the 8.
  const Case cases[] = {
      {"health at full health", 0, 20, false, true, false, false, 20, ""},
      {"health", 0, 20, true, true, false, true, 12, ""},
      {"too little magic", 0, 7, true, true, false, false, 7, ""},
      {"rupees refused", 1, 20, true, false, false, false, 20, ""},
      {"arrows at their limit, quiver owned", 3, 20, true, false, true, true, 12, "ItemDrop(50, 60, 1, 0, 5, 20)"},
      {"bombs, bomb bag owned", 2, 20, true, false, true, true, 12, "ItemDrop(50, 60, 5, 0, 1, 20)"},
      {"arrows into the inventory", 3, 20, true, true, false, true, 12, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    Unlock(2);
    Put(5, 5, 38, c.index);
    ItemState(26, Amount) = c.magic;
    InvAnswers().healthAdded = c.healthAdds ? 1 : 0;
    InvAnswers().consume = c.consume;
    // With the holder owned the units go through Item_Consume, which the consume answer controls;
    // without it they go through Inventory_Add into a slot.
    if (c.holderOwned) ItemState(c.index == 2 ? 4 : 0, Owns)[0] = true;
    EXPECT_EQ(Use(5, 5).Truthy(), c.result) << c.what;
    EXPECT_EQ(ItemState(26, Amount).Real(), c.magicAfter) << c.what;
    EXPECT_EQ(Refused(), !c.result) << c.what;
    std::string dropped;
    for (const std::string& call : InventoryCalls())
      if (call.rfind("ItemDrop", 0) == 0) dropped = call;
    EXPECT_EQ(dropped, c.dropped) << c.what;
    if (std::string(c.what) == "arrows into the inventory") { EXPECT_EQ(Holds(5, 6), "1:0:5"); }
    EXPECT_EQ(Holds(5, 5), "38:" + std::to_string(c.index) + ":0") << c.what << ": a ring stays";
    TearDown();
  }
  SetUp();
}

TEST_F(InventoryUse, CarriedItemsArePutDownInFrontOfTheHero) {
  struct Case {
    const char* what;
    int cls, object, facing;
    bool fromScreen;
    double x, y;
    bool held;
  };
  // The hero stands at (100, 100): left gives 100 - 14 = 86, right 114, down 112. Facing up uses
  // the top of his box, 100 - 14 = 86, less 1, so 85.
  const Case cases[] = {
      {"bomb through the verb, facing left", 5, 19, 3, false, 86, 100, false},
      {"bomb from the screen, facing right", 5, 19, 4, true, 114, 100, true},
      {"gemstone, facing up: just above his box", 14, 144, 1, false, 100, 85, true},
      {"orb, facing down", 33, 239, 2, false, 100, 112, true},
      {"wishing stone from the screen", 47, 344, 2, true, 100, 112, true},
  };
  // Declared outside the loop so the mask sprites outlive every row's TearDown; entry 876 is
  // cleared at the end, before they are freed.
  std::vector<std::unique_ptr<CSprite>> masks;
  for (const Case& c : cases) {
    SetUp();
    Unlock(1);
    // An amount of 2 leaves one behind, so the slot can still be read after the use.
    Put(5, 5, c.cls, 1, 2);
    Var(hero_, Facing) = c.facing;
    // His collision box: 12 across, from 14 above his feet down to them.
    Sprite_PutTestBox(masks, 876, 12, 15, 6, 14);
    Instance_SetMaskIndex(hero_, 876);
    EXPECT_TRUE(Use(5, 5, c.fromScreen).Truthy()) << c.what;
    CInstance* put = First(c.object);
    ASSERT_NE(put, nullptr) << c.what;
    EXPECT_EQ(Var(put, x).Real(), c.x) << c.what;
    EXPECT_EQ(Var(put, y).Real(), c.y) << c.what;
    EXPECT_EQ(Var(put, Index).Real(), 1) << c.what;
    EXPECT_EQ(Var(put, FloorLevel).Real(), 1) << c.what;
    // A held object's alarm stays at -1, not running; only the bomb used through the verb gets 50.
    EXPECT_EQ(Var(put, alarm)[0].Real(), c.held ? -1 : 50) << c.what;
    EXPECT_EQ(Var(hero_, State).Real(), c.held ? 6 : 1) << c.what;
    EXPECT_EQ(Holds(5, 5), std::to_string(c.cls) + ":1:1") << c.what << ": one less";
    TearDown();
  }
  SetUp();
  // In a house doorway nothing happens and the item stays.
  Unlock(1);
  Put(5, 5, 14, 0, 1);
  Var(hero_, InDoor_House) = true;
  // A blocked doorway is not a refusal: the result is true, and the item is taken off only inside
  // the branch that puts it down.
  EXPECT_TRUE(Use(5, 5).Truthy());
  EXPECT_EQ(Count(144), 0);
  EXPECT_EQ(Holds(5, 5), "14:0:1");
  Sprite_TablePut(876, nullptr);
}

TEST_F(InventoryUse, TheMedallionAndTheCapeCloseAnOpenScreen) {
  Unlock(2);
  Put(5, 5, 29, 0);
  Put(5, 6, 9, 0);
  ItemState(26, Amount) = 40;
  CInstance* screen = Spawn(asset::oInventory);
  // The screen counts as open when the instance stored here exists; the fromScreen argument plays
  // no part in closing it.
  Glob(InventoryInst) = screen->id;
  Field(Bag(5), Status) = int64_t{2};
  EXPECT_TRUE(Use(5, 5, true).Truthy());
  EXPECT_EQ(Field(Bag(5), Status).Real(), 3);
  EXPECT_EQ(Count(222), 1);
  // 40 - 16 = 24. The cape below takes 1 and gives it back, so 24 stands.
  EXPECT_EQ(ItemState(26, Amount).Real(), 24);
  EXPECT_EQ(Holds(5, 5), "29:0:0") << "the medallion stays";
  // The cape toggles without cost; with the star it only comes off.
  Field(Bag(5), Status) = int64_t{2};
  EXPECT_TRUE(Use(5, 6, true).Truthy());
  EXPECT_EQ(Field(Bag(5), Status).Real(), 3);
  EXPECT_EQ(Count(47), 1);
  EXPECT_EQ(ItemState(26, Amount).Real(), 24);
  Var(hero_, StarActive) = true;
  // A worn cape is removed before the star is considered, so this use takes it off and the next
  // one does nothing.
  EXPECT_TRUE(Use(5, 6).Truthy());
  EXPECT_EQ(Count(47), 0);
  EXPECT_TRUE(Use(5, 6).Truthy());
  EXPECT_EQ(Count(47), 0) << "never put on under the star";
  EXPECT_FALSE(Refused());
}

TEST_F(InventoryUse, OtherItemsTakeEffectAndStackedOnesAreUsedUp) {
  Unlock(2);
  Put(5, 5, 36, 1, 1);  // a potion (no item state)
  Put(5, 6, 30, 0);     // an owned-per-index item
  EXPECT_TRUE(Use(5, 5).Truthy());
  // The amount falls from 1 to 0, the slot is deleted and the item from slot 6 moves up, so the
  // next use of slot 5 acts on class 30.
  EXPECT_EQ(Holds(5, 5), "30:0:0") << "the potion is gone and the bag packed";
  EXPECT_EQ(InventoryCalls().front(), "Item_Consume(36, 1, undefined)");
  EXPECT_TRUE(Use(5, 5).Truthy());
  EXPECT_EQ(Holds(5, 5), "30:0:0") << "a type 1 item stays in its slot";
}

}  // namespace bw::game::item_use_test
