// The generation rules and their bookkeeping: Item_Allowed per source, rule group and limit; the
// treasure limits as presentations end; the record of non-duplicatable items; and the random item
// classes pinned with a fixed seed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/items/items_test_world.h"

namespace bw::game::item_rules_test {

BW_VAR(LimitCount);
BW_VAR(LimitMin);
BW_VAR(Cursed);
BW_VAR(CurseTask);
BW_VAR(CurseTaskItem);

using test::items_world::Amount;
using test::items_world::Challenges;
using test::items_world::ChallengeOptions;
using test::items_world::Index;
using test::items_world::Level;
using test::items_world::Owns;
using test::items_world::RoomsVistedPercent;
using test::items_world::ShopArrowsCreated;
using test::items_world::ShopKeysCreated;
using test::items_world::Swordless;
using test::items_world::TestMaxAttack;
using test::items_world::TestMaxDefense;

class ItemRules : public test::ItemsWorld {
 protected:
  void SetUp() override {
    ItemsWorld::SetUp();
    for (int k = 0; k < 51; ++k) Limit(k, 0);
  }
  static bool Allowed(std::vector<Value> args) { return CallScript("Item_Allowed", std::move(args)).Truthy(); }
  static void Limit(int cls, int count) { Field(Catalogue(cls), LimitCount) = count; }
  static void AddRow(int cls, int index) { CallScript("Item_NonDuplicatableList_Add", {cls, index}); }
  static int Rows() { return CallScript("ds_grid_height", {Global("NonDuplicatableItemsThatExist")}).Int(); }
  static std::vector<int> Draws(int source, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(CallScript("Probs_RandomItemClass", {source}).Int());
    return out;
  }
};

TEST_F(ItemRules, TheCatalogueHoldsEveryClassAndTheWeightedLists) {
  EXPECT_EQ(CallScript("array_length", {Global("ItemData")}).Int(), 51);
  const int sizes[14] = {137, 23, 95, 27, 85, 9, 8, 8, 9, 23, 27, 17, 13, 18};
  for (int s = 0; s < 14; ++s)
    EXPECT_EQ(CallScript("ds_list_size", {Global("PossibleItemLists")[s]}).Int(), sizes[s]) << "list " << s;
  int coins = 0;
  for (int i = 0; i < 137; ++i) coins += CallScript("ds_list_find_value", {Global("PossibleItemLists")[0], i}) == Value(40);
  EXPECT_EQ(coins, 49);
  // A base of 0 draws 0; a base of 7 draws 7 to 17 (the fixture cleared the start-up draws).
  CallScript("TreasureLimiter_Reset");
  for (int cls : {1, 3, 12, 40}) EXPECT_EQ(Field(Catalogue(cls), LimitCount).Real(), 0) << cls;
  for (int cls : {0, 4, 15, 49, 50}) {
    const double c = Field(Catalogue(cls), LimitCount).Real();
    EXPECT_TRUE(c >= 7 && c <= 17) << cls << " " << c;
  }
}

TEST_F(ItemRules, TheTreasureLimitHoldsAClassBackFromSmallChestsOnly) {
  Limit(36, 2);
  struct Case {
    Value source;
    bool allowed;
  } cases[] = {{2, false}, {6, true}, {7, true}, {3, true}, {4, true}, {5, true}, {13, true}, {Value(), true}};
  for (const Case& c : cases)
    EXPECT_EQ(Allowed({36, -1, c.source}), c.allowed) << CallScript("string", {c.source}).Text();
  Limit(36, 0);
  EXPECT_TRUE(Allowed({36, -1, 2}));
}

TEST_F(ItemRules, VariantClassesNeedAFreeVariantThatIsNeitherOwnedNorInTheLevel) {
  // Rings: four variants; owning three and one lying in the level leaves none.
  for (int v : {0, 1, 2}) Field(InventoryRecord(38), Owns)[v] = true;
  EXPECT_TRUE(Allowed({38}));
  EXPECT_TRUE(Allowed({38, 3, 2}));
  EXPECT_FALSE(Allowed({38, 1, 2}));
  AddRow(38, 3);
  EXPECT_FALSE(Allowed({38}));
  CallScript("Item_NonDuplicatableList_Remove", {38, 3});
  EXPECT_TRUE(Allowed({38}));

  // Pendants: Secrets (5) only from a store from level 6 on; Direction (4) not while the map is
  // hidden; Immunity (6) not under more curses.
  for (int v = 0; v < 8; ++v) Field(InventoryRecord(34), Owns)[v] = v != 4 && v != 5 && v != 6;
  struct Case {
    int index, source, level;
    bool mapHidden;
    int curses;
    bool allowed;
  } cases[] = {
      {5, 2, 9, false, 0, false}, {5, 4, 5, false, 0, false}, {5, 4, 6, false, 0, true},
      {4, 2, 2, false, 0, true},  {4, 2, 2, true, 0, false},  {6, 2, 2, false, 0, true},
      {6, 2, 2, false, 1, false}, {-1, 4, 4, true, 1, false}, {-1, 4, 6, true, 1, true},
  };
  for (const Case& c : cases) {
    Field(Glob(Level).Get(), Index) = c.level;
    Glob(Challenges)[0] = c.mapHidden;
    Glob(ChallengeOptions)[8] = c.curses;
    EXPECT_EQ(Allowed({34, c.index, c.source}), c.allowed)
        << "index " << c.index << " source " << c.source << " level " << c.level;
  }
}

TEST_F(ItemRules, MapAndCompassFollowTheLevelTheRoomsSeenAndThePendant) {
  struct Case {
    int level;
    double visited;
    bool direction;
    bool allowed;
  } cases[] = {{2, 0.6, false, true},  {2, 0.61, false, false}, {6, 0, false, false},
               {10, 0, false, false}, {3, 0, true, false},     {11, 0.2, false, true}};
  for (const Case& c : cases) {
    Field(Glob(Level).Get(), Index) = c.level;
    Field(Glob(Level).Get(), RoomsVistedPercent) = c.visited;
    Field(InventoryRecord(34), Owns)[4] = c.direction;
    for (int cls : {28, 10}) EXPECT_EQ(Allowed({cls}), c.allowed) << cls << " level " << c.level;
  }
}

TEST_F(ItemRules, GearNeedsAHigherLevelThanOwnedOrLyingAroundAndTheCaps) {
  // Bow: free while none is owned; once owned, no chest gives one, a store still does.
  EXPECT_TRUE(Allowed({7, -1, 2}));
  Held(7, Index) = 0;
  EXPECT_FALSE(Allowed({7, -1, 2}));
  EXPECT_FALSE(Allowed({7, -1, 8}));
  EXPECT_TRUE(Allowed({7, -1, 4}));
  EXPECT_TRUE(Allowed({7, 1, 4}));  // the index plays no part for gear
  Held(7, Index) = 1;
  EXPECT_FALSE(Allowed({7, -1, 4}));  // at its highest level

  // Sword: a swordless run refuses it; a level of it in the level at least as good as the hero's.
  EXPECT_TRUE(Allowed({44}));
  AddRow(44, 0);
  Held(44, Index) = 0;
  EXPECT_FALSE(Allowed({44}));
  Held(44, Index) = 1;
  EXPECT_TRUE(Allowed({44}));
  Glob(TestMaxAttack) = 5;
  EXPECT_FALSE(Allowed({44}));
  Glob(TestMaxAttack) = 1;
  Glob(Swordless) = true;
  EXPECT_FALSE(Allowed({44}));

  // Shield and tunic: the defence cap of the challenge, then the defence points.
  struct Case {
    int defense, option;
    bool allowed;
  } cases[] = {{3, 0, true}, {4, 1, false}, {3, 1, true}, {2, 3, false}, {5, 0, false}};
  for (const Case& c : cases) {
    Glob(TestMaxDefense) = c.defense;
    Glob(ChallengeOptions)[2] = c.option;
    for (int cls : {41, 46}) EXPECT_EQ(Allowed({cls}), c.allowed) << cls << " defence " << c.defense;
  }
  // Gloves: without gloves the defence decides, with gloves the attack.
  Glob(ChallengeOptions)[2] = 0;
  Glob(TestMaxDefense) = 5;
  Glob(TestMaxAttack) = 1;
  EXPECT_FALSE(Allowed({16}));
  Held(16, Index) = 0;
  EXPECT_TRUE(Allowed({16}));
  Glob(TestMaxAttack) = 5;
  EXPECT_FALSE(Allowed({16}));
}

TEST_F(ItemRules, CountedAndUsedUpClassesFollowTheChallengesAndTheShopCaps) {
  Glob(Challenges)[1] = true;
  for (int cls : {13, 35, 49}) EXPECT_FALSE(Allowed({cls})) << cls;
  EXPECT_TRUE(Allowed({14}));
  Glob(Challenges)[1] = false;

  // Spare keys: 8 held allowed, 9 refused everywhere; one stocked by a shop refuses source 4 only.
  Held(20, Amount) = 8;
  EXPECT_TRUE(Allowed({20, -1, 4}));
  Field(Glob(Level).Get(), ShopKeysCreated) = 1;
  EXPECT_FALSE(Allowed({20, -1, 4}));
  EXPECT_TRUE(Allowed({20, -1, 9}));
  Held(20, Amount) = 9;
  EXPECT_FALSE(Allowed({20, -1, 9}));

  // Heart containers against the challenge's heart limit.
  Glob(ChallengeOptions)[1] = 3;
  Held(18, Amount) = 5;
  EXPECT_FALSE(Allowed({18}));
  Held(18, Amount) = 4;
  EXPECT_TRUE(Allowed({18}));

  // Bag slots need a locked slot; arrows meet the shop cap only once they are used up on pickup.
  EXPECT_FALSE(Allowed({2}));
  Glob(test::items_world::TestLockedSlot) = 3;
  EXPECT_TRUE(Allowed({2}));
  Field(Glob(Level).Get(), ShopArrowsCreated) = 1;
  EXPECT_TRUE(Allowed({1, -1, 4}));
  Field(Catalogue(1), test::items_world::Type) = 0;
  EXPECT_FALSE(Allowed({1, -1, 4}));
  EXPECT_TRUE(Allowed({1, -1, 9}));
}

TEST_F(ItemRules, TheNonDuplicatableRecordKeepsOrderAndDuplicates) {
  for (int cls : {0, 7, 8, 39, 44}) EXPECT_TRUE(CallScript("Item_IsNonDuplicatableClassType", {cls}).Truthy()) << cls;
  for (int cls : {1, 2, 36, 40, 45}) EXPECT_FALSE(CallScript("Item_IsNonDuplicatableClassType", {cls}).Truthy()) << cls;
  EXPECT_EQ(CallScript("Item_NonDuplicatableList_Find", {44}).Real(), -1);
  AddRow(44, 2);
  AddRow(38, 1);
  AddRow(44, 2);
  AddRow(44, 0);
  EXPECT_EQ(CallScript("Item_NonDuplicatableList_Find", {44}).Real(), 0);
  EXPECT_EQ(CallScript("Item_NonDuplicatableList_Find", {44, -1}).Real(), 0);
  EXPECT_EQ(CallScript("Item_NonDuplicatableList_Find", {44, 0}).Real(), 3);
  CallScript("Item_NonDuplicatableList_Remove", {44, 2});
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(CallScript("Item_NonDuplicatableList_Find", {44, 2}).Real(), 1);
  EXPECT_EQ(CallScript("Item_NonDuplicatableList_Find", {38}).Real(), 0);
  CallScript("Item_NonDuplicatableList_Remove", {38, -1});
  CallScript("Item_NonDuplicatableList_Remove", {30, 0});  // nothing to remove
  EXPECT_EQ(Rows(), 2);
  const Value grid = Global("NonDuplicatableItemsThatExist");
  EXPECT_EQ(CallScript("ds_grid_get", {grid, 1, 0}).Real(), 2);
  EXPECT_EQ(CallScript("ds_grid_get", {grid, 1, 1}).Real(), 0);
}

TEST_F(ItemRules, TreasureLimitsCountDownAsPresentationsEndAndRedrawTheClassFound) {
  for (int k = 0; k < 51; ++k) Limit(k, k % 4);
  CallScript("TreasureLimiter_Update", {3});  // LimitMin 0: only lowered with the others
  for (int k = 0; k < 51; ++k) EXPECT_EQ(Field(Catalogue(k), LimitCount).Real(), k % 4 == 0 ? 0 : k % 4 - 1) << k;
  CallScript("TreasureLimiter_Update", {7});  // LimitMin 8: lowered, then redrawn 8 to 19
  const double bow = Field(Catalogue(7), LimitCount).Real();
  EXPECT_TRUE(bow >= 8 && bow <= 19) << bow;
  EXPECT_EQ(Field(Catalogue(3), LimitCount).Real(), 1);
  EXPECT_EQ(Field(Catalogue(6), LimitCount).Real(), 0);
  // A store's item counts only its own class, and a class with LimitMin 0 then changes nothing.
  CallScript("TreasureLimiter_Update", {34, false});
  EXPECT_EQ(Field(Catalogue(3), LimitCount).Real(), 1);
  const double pendant = Field(Catalogue(34), LimitCount).Real();
  EXPECT_TRUE(pendant >= 7 && pendant <= 17) << pendant;
  CallScript("TreasureLimiter_Update", {3, false});
  EXPECT_EQ(Field(Catalogue(3), LimitCount).Real(), 1);
  // The end of a run redraws every counter from its start base, one draw per class.
  CallScript("TreasureLimiter_Reset");
  EXPECT_EQ(Field(Catalogue(3), LimitCount).Real(), 0);
  const double quiver = Field(Catalogue(0), LimitCount).Real();
  EXPECT_TRUE(quiver >= 7 && quiver <= 17) << quiver;
  CallScript("random_set_seed", {5});
  for (int k = 0; k < 51; ++k) CallScript("random", {1});
  const double next = CallScript("random", {1}).Real();
  CallScript("random_set_seed", {5});
  CallScript("TreasureLimiter_Reset");
  EXPECT_EQ(CallScript("random", {1}).Real(), next);
}

TEST_F(ItemRules, RandomClassesArePinnedByTheSeedAndKeepToTheRules) {
  CallScript("random_set_seed", {42});
  const std::vector<int> first = Draws(2, 12);
  CallScript("random_set_seed", {42});
  EXPECT_EQ(Draws(2, 12), first);
  for (int source = 0; source < 14; ++source) {
    CallScript("random_set_seed", {source + 7});
    for (int cls : Draws(source, 20)) {
      EXPECT_TRUE(Allowed({cls, -1, source})) << "source " << source << " class " << cls;
      int n = 0;
      for (int i = 0; i < CallScript("ds_list_size", {Global("PossibleItemLists")[source]}).Int(); ++i)
        n += CallScript("ds_list_find_value", {Global("PossibleItemLists")[source], i}) == Value(cls);
      EXPECT_GT(n, 0) << "source " << source << " class " << cls;
    }
  }
  // Every piece of the fairy queen's gear owned at its best, no slot to unlock: Food all the same,
  // though Food is not in that list.
  for (int k = 0; k < 51; ++k) {
    const Value record = InventoryRecord(k);
    if (CallScript("variable_struct_exists", {record, "Owns"}).Truthy())
      for (int v = 0; v < CallScript("array_length", {Field(record, Owns).Get()}).Int(); ++v) Field(record, Owns)[v] = true;
    if (CallScript("variable_struct_exists", {record, "Index_Max"}).Truthy())
      Field(record, Index) = Field(record, test::items_world::Index_Max).Get();
  }
  EXPECT_EQ(CallScript("Probs_RandomItemClass", {13}).Real(), 13);
}

TEST_F(ItemRules, PotsMayHoldNothingOrTheHeartACurseTaskAsksFor) {
  // With a fixed seed the chance of an empty pot is drawn first, then the class's shuffle.
  int empty = 0;
  CallScript("random_set_seed", {3});
  for (int i = 0; i < 200; ++i) empty += CallScript("Probs_RandomItemClass_Pot").Real() == -1;
  EXPECT_GT(empty, 120);
  EXPECT_LT(empty, 185);
  for (int i = 0; i < 50; ++i) {
    const Value c = CallScript("Probs_RandomItemClass_Pot", {true});
    EXPECT_NE(c.Real(), -1);
    // The reduced list holds coins, hearts, magic, bombs and arrows only.
    EXPECT_TRUE(c == Value(40) || c == Value(17) || c == Value(26) || c == Value(5) || c == Value(1)) << c.Real();
  }
  Glob(Cursed) = true;
  Glob(CurseTask) = 3;
  Glob(CurseTaskItem) = 17;
  int hearts = 0;
  for (int i = 0; i < 400; ++i) hearts += CallScript("Probs_RandomItemClass_Pot").Real() == 17;
  EXPECT_GT(hearts, 20);  // empty pots too turn into hearts now and then
}

TEST_F(ItemRules, AnAvailableVariantIsDrawnAmongTheFreeOnes) {
  for (int v : {0, 2, 3}) Field(InventoryRecord(39), Owns)[v] = true;
  AddRow(39, 5);
  CallScript("random_set_seed", {9});
  for (int i = 0; i < 30; ++i) {
    const int v = CallScript("Item_PickAvailableIndex", {39}).Int();
    EXPECT_TRUE(v == 1 || v == 4) << v;
  }
  for (int v : {1, 4}) Field(InventoryRecord(39), Owns)[v] = true;
  CallScript("random_set_seed", {9});
  EXPECT_EQ(CallScript("Item_PickAvailableIndex", {39}).Real(), -1);
  // No shuffle was drawn for the empty choice.
  const double afterNothing = CallScript("random", {1}).Real();
  CallScript("random_set_seed", {9});
  EXPECT_EQ(CallScript("random", {1}).Real(), afterNothing);
}

}  // namespace bw::game::item_rules_test
