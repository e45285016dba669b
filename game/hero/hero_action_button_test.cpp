// The action button: states in which it does nothing, throwing, chests, what can be lifted (and a
// bomb's fuse), consuming from the inventory-full notice, the Simon frogs and the machines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/hero/hero_test_world.h"
#include "runner/instance/object_table.h"

namespace bw::game::hero_action_button_test {

using test::CallsOf;

// Runs the hero's Interact script against small hand-built scenes and checks his state, the fields
// of the target and the recorded script calls. SetUp registers the object types and the scripted
// answers for a test. For each case Ready then makes the hero and empties the call record, InFront
// places a target and remembers it, and Clear destroys the remembered targets. Without that last
// step the target of one case would still stand in front of him in the next.
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(mask_index);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(State);
BW_VAR(Facing);
BW_VAR(ItemHolding);
BW_VAR(InDoor_Facing);
BW_VAR(InDoor_Aligned);
BW_VAR(InventoryFullInst);
BW_VAR(Hidden);
BW_VAR(z);
BW_VAR(Bounces);
BW_VAR(Red);
BW_VAR(CanConsume);
BW_VAR(CanPickup);
BW_VAR(ItemInst);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(Get_Sound);
BW_VAR(PlayNote);
BW_VAR(PlayNoteInit);
BW_VAR(DB_Init);
BW_VAR(Challenges);
BW_VAR(Level);
BW_VAR(SaveLevel);

class HeroActionButton : public test::HeroWorld {
 protected:
  static constexpr int32_t kBomb = 19, kChest = 209, kNotice = 158, kItemGem = 176, kVendingMachine = 254,
                           kSimonFrogs = 282, kGemLiftable = 144;

  void SetUp() override {
    HeroWorld::SetUp();
    // The bomb and the gem are registered on top of the liftable object, the plain objects in the
    // loop below are not. The gem still has to be refused by the lifting test.
    ObjectAsset* liftable = ObjectTable_Find(kLiftable);
    AddObject(kBomb, "oBomb", liftable);
    AddObject(kGemLiftable, "oGem", liftable);
    for (auto [index, name] : {std::pair{kChest, "oTreasure"}, {kNotice, "oInventoryFull"}, {kItemGem, "oItem_Gem"},
                               {kVendingMachine, "oVendingMachine"}, {kSimonFrogs, "oSimonFrogs"}})
      AddObject(index, name);
    Glob(Challenges) = Array({false, false, false});
    Glob(SaveLevel) = false;
    // -4 is the runner's "no instance", so the pickup check finds nothing and a press goes on to
    // the other things the button can do.
    test::RecorderResults()["CheckPickupItem"] = -4;
  }
  // The hero at (200, 200) facing up: his box spans x 192-207, y 184-199.
  void Ready(int state = 1) {
    CreateHero();
    Var(hero_, mask_index) = Value::Asset(ASSET_SPRITE, kFeetBox);
    Var(hero_, x) = 200;
    Var(hero_, y) = 200;
    Var(hero_, State) = state;
    // Cleared last, so that calls made while the hero is created do not count as effects of the
    // button.
    test::RecordedCalls().clear();
  }
  // An instance in front of him (above his box) with a 16 x 16 or a 64 x 16 box.
  CInstance* InFront(int32_t object, double ox = 192, double oy = 170, int32_t box = kHeroBox) {
    CInstance* i = Spawn(object, float(ox), float(oy), layers_[0]);
    Var(i, mask_index) = Value::Asset(ASSET_SPRITE, box);
    made_.push_back(i);
    return i;
  }
  // Destroys by id, then forgets the pointers, so that a second Clear has nothing left to destroy.
  void Clear() {
    for (CInstance* i : made_) CallScript("instance_destroy", {i->id});
    made_.clear();
  }
  // Targets placed by InFront since the last Clear. Instances made directly with Spawn, such as
  // the pot and the notice, are not in it.
  std::vector<CInstance*> made_;
};

TEST_F(HeroActionButton, ThrowsWhatHeCarriesExceptInStatesThatIgnoreTheButton) {
  CInstance* pot = Spawn(kLiftable, 0, 0, layers_[0]);
  // In state 1 he throws only with InDoor_Facing false and InDoor_Aligned true; changing either
  // one blocks the throw. State 2 throws as state 1 does, and the last four states ignore the
  // button under the same door values that allow a throw.
  const struct {
    int state;
    bool facingAlong, aligned;
    bool throws;
  } cases[] = {{1, false, true, true},  {2, false, true, true},  {1, true, true, false}, {1, false, false, false},
               {13, false, true, false}, {14, false, true, false}, {21, false, true, false}, {3, false, true, false}};
  for (const auto& c : cases) {
    Ready(c.state);
    // The same pot serves all cases, so it is handed to him again before each press.
    Var(hero_, ItemHolding) = pot->id;
    Var(hero_, InDoor_Facing) = c.facingAlong;
    Var(hero_, InDoor_Aligned) = c.aligned;
    ASSERT_EQ(HeroReporting("Interact"), "");
    EXPECT_EQ(Num(State), c.throws ? 10 : c.state) << c.state;
    EXPECT_EQ(CallsOf("TavinThrow").size(), c.throws ? 1u : 0u) << c.state;
    // Stricter than the throw count: in these states the press may not call any recorded script at
    // all. The two door cases are left out because they promise only that nothing is thrown.
    if (c.state == 13 || c.state == 14 || c.state == 21 || c.state == 3) {
      EXPECT_TRUE(test::RecordedCalls().empty()) << "nothing at all in state " << c.state;
    }
  }
}

TEST_F(HeroActionButton, AChestIsOpenedFacingItWhenClosedVisibleAndOpenable) {
  // The first row opens the chest, and each later row changes one value of it: the facing, the
  // visibility, the sprite or the frame. A row that fails therefore names the condition that
  // broke.
  const struct {
    int facing;
    bool visible;
    int sprite, frame;
    bool opens;
  } cases[] = {{1, true, 0, 0, true}, {3, true, 0, 0, false}, {1, false, 0, 0, false}, {1, true, 477, 0, false},
               {1, true, 0, 1, false}};
  for (const auto& c : cases) {
    Ready();
    Var(hero_, Facing) = c.facing;
    CInstance* chest = InFront(kChest);
    Var(chest, visible) = c.visible;
    Var(chest, sprite_index) = Value::Asset(ASSET_SPRITE, c.sprite);
    Var(chest, image_index) = c.frame;
    ASSERT_EQ(HeroReporting("Interact"), "");
    // State 8 goes with the one Treasure_Open call; a refused chest leaves him in state 1.
    EXPECT_EQ(Num(State), c.opens ? 8 : 1);
    EXPECT_EQ(CallsOf("Treasure_Open").size(), c.opens ? 1u : 0u)
        << c.facing << " " << c.visible << " " << c.sprite << " " << c.frame;
    Clear();
  }
}

TEST_F(HeroActionButton, ALiftableObjectIsLiftedUnlessFixedHiddenOrInFlight) {
  // The last three rows show that state 4 refuses only when both limits are passed: height 3 with
  // 2 bounces is refused, while height 2 with 2 bounces and height 3 with 1 bounce are lifted.
  // State 5 refuses even at height 0.
  const struct {
    int object;
    bool hidden;
    int state;
    double height, bounces;
    bool lifted;
  } cases[] = {{kLiftable, false, 0, 0, 0, true},  {kGemLiftable, false, 0, 0, 0, false},
               {kLiftable, true, 0, 0, 0, false},  {kLiftable, false, 5, 0, 0, false},
               {kLiftable, false, 4, 3, 2, false}, {kLiftable, false, 4, 2, 2, true},
               {kLiftable, false, 4, 3, 1, true}};
  for (const auto& c : cases) {
    Ready();
    CInstance* thing = InFront(c.object);
    Var(thing, Hidden) = c.hidden;
    Var(thing, State) = c.state;
    Var(thing, z) = c.height;
    Var(thing, Bounces) = c.bounces;
    ASSERT_EQ(HeroReporting("Interact"), "");
    // A refusal must leave -4, nothing held, and not merely a different instance.
    EXPECT_EQ(Num(ItemHolding), c.lifted ? thing->id : -4) << c.object << " state " << c.state << " z " << c.height;
    EXPECT_EQ(Num(State), c.lifted ? 6 : 1);
    Clear();
  }
  // A lifted bomb's fuse stops, except a red one and any on the last level.
  for (auto [red, level, stops] : {std::tuple{false, 2, true}, {true, 2, false}, {false, 13, false}}) {
    Ready();
    // The level number is a field of the struct in the global Level, so it is written there and
    // not to the global itself.
    Field(Glob(Level).Get(), Index) = level;
    CInstance* bomb = InFront(kBomb);
    Var(bomb, Hidden) = false;
    Var(bomb, State) = 0;
    Var(bomb, Red) = red;
    // A running fuse. No step passes between this line and the check, so a fuse that is left alone
    // still reads exactly 40.
    Var(bomb, alarm)[0] = 40;
    ASSERT_EQ(HeroReporting("Interact"), "");
    // The bomb is lifted in all three rows; only what happens to its fuse differs.
    EXPECT_EQ(Num(ItemHolding), bomb->id);
    EXPECT_EQ(Var(bomb, alarm)[0].Real(), stops ? -1 : 40) << red << " level " << level;
    Clear();
  }
}

TEST_F(HeroActionButton, TheInventoryFullNoticeIsConsumedOnePressAtATime) {
  for (auto [itemClass, index] : {std::pair{17, 0}, {36, 3}}) {
    Ready();
    CInstance* item = Spawn(kItemGem, 0, 0, layers_[0]);
    Var(item, Class) = itemClass;
    Var(item, Index) = index;
    // Three pieces make three presses: the first two leave the notice open, the third uses up the
    // item, closes the notice and clears the hero's reference to it.
    Var(item, Amount) = 3;
    Var(item, Get_Sound) = 5;
    CInstance* notice = Spawn(kNotice, 0, 0, layers_[0]);
    Var(notice, CanConsume) = true;
    Var(notice, CanPickup) = false;
    Var(notice, ItemInst) = item->id;
    for (int press = 1; press <= 3; ++press) {
      // Only the first press sets the reference. Later presses write back what the script left
      // there, so a reference dropped too early is not repaired and fails the check below.
      Var(hero_, InventoryFullInst) = press == 1 ? Value(notice->id) : Var(hero_, InventoryFullInst).Get();
      ASSERT_EQ(HeroReporting("Interact"), "");
      // The record is not cleared between presses, so the count equals the number of presses so
      // far.
      EXPECT_EQ(CallsOf("Item_Consume").size(), size_t(press));
      EXPECT_EQ(Count(kNotice), press < 3 ? 1 : 0) << press;
      EXPECT_EQ(Num(InventoryFullInst), press < 3 ? notice->id : -4) << press;
    }
    EXPECT_EQ(Count(kItemGem), 0);
    EXPECT_EQ(CallsOf("Item_Consume")[0], "Item_Consume(" + std::to_string(itemClass) + ", " + std::to_string(index) +
                                              ", undefined)");
    EXPECT_EQ(Num(item, Get_Sound), itemClass == 36 ? -4 : 5) << "the antidote is taken without a sound";
  }
}

TEST_F(HeroActionButton, TheFrogsPlayTheNoteInFrontOfHimAndAMachineOutOfOrderSaysSo) {
  // At 160 the 64 wide box starts 40 to the left of his x of 200, and note 2 is expected. At 205
  // it still overlaps his box, which reaches 207, but his x lies left of it, so no note is chosen
  // and the index is -1.
  for (auto [frogsX, note] : {std::pair{160.0, 2}, {205.0, -1}}) {
    Ready();
    CInstance* frogs = InFront(kSimonFrogs, frogsX, 165, kWideBox);
    Var(frogs, PlayNote) = false;
    Var(frogs, PlayNoteInit) = false;
    ASSERT_EQ(HeroReporting("Interact"), "");
    EXPECT_EQ(Num(frogs, Index), note) << frogsX;
    // The flag is raised for index -1 too, so the press reaches the frogs in both cases.
    EXPECT_TRUE(Var(frogs, PlayNoteInit).Truthy());
    Clear();
  }
  for (bool outOfOrder : {false, true}) {
    Ready();
    // The second entry is the one that puts the machine out of order; SetUp leaves it false.
    Glob(Challenges) = Array({false, outOfOrder, false});
    CInstance* machine = InFront(kVendingMachine, 192, 185);
    Var(machine, DB_Init) = false;
    ASSERT_EQ(HeroReporting("Interact"), "");
    // The two outcomes exclude each other: a working machine gets DB_Init and no message, a broken
    // one gets the message and keeps DB_Init false.
    EXPECT_EQ(Var(machine, DB_Init).Truthy(), !outOfOrder);
    EXPECT_EQ(CallsOf("MsgBox"), outOfOrder ? std::vector<std::string>{"MsgBox(\"\\Out of Order\", undefined, undefined, "
                                                                       "undefined, undefined, 1)"}
                                            : std::vector<std::string>{});
    Clear();
  }
}

}  // namespace bw::game::hero_action_button_test
