// Coins, chests, shops and vuderedos: coin values by source and level with their draws, images by
// value and the layout table; a chest's curse decision, the contents drawn at the opening and the
// empty chest; shop slots, stock and spacing; vuderedo colours and the float of a lying piece.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/game/items/items_test_world.h"

namespace bw::game::item_stores_test {

// Drives the shop, chest and coin scripts by name through CallScript, or through CallScriptAs when
// a script must run as a given instance, and judges them by return values, globals and instance
// fields. ItemStores resets the globals these scripts share, and each test then adds its own
// rooms, level and options. Blocks inside one test build on each other: what one writes to the
// level, the challenge options or the curse stays for the next unless it is put back. Tests on
// random results set the seed first, which makes them repeatable.
BW_VAR(ShowAmount);
BW_VAR(ContentsObj);
BW_VAR(ContentsFrom);
BW_VAR(StatsToAdd);
BW_VAR(ChallengeMaxArray_Curses);
BW_VAR(Xmas);
BW_VAR(Switch_Add);
BW_VAR(ShopType);
BW_VAR(ShopW);
BW_VAR(TileW);
BW_VAR(Slots);
BW_VAR(UnusedShopKeepers);
BW_VAR(BaseY);
BW_VAR(SpriteY);
BW_VAR(t);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(LimitCount);
BW_VAR(Switch);
BW_VAR(Rooms);
BW_VAR(HiddenObjInst);
BW_VAR(IsSwitchTreasure);
BW_VAR(ShopPriceMultiplier);
BW_VAR(ShopLargeMagicCreated);
BW_VAR(ShopBombsCreated);
BW_VAR(ShopOrbsCreated);
BW_VAR(ShopPopsCreated);
BW_VAR(Price);
BW_VAR(ShopItem);
BW_VAR_AS(ShopInventory, "Inventory");
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(x);

using test::items_world::Amount;
using test::items_world::ChallengeOptions;
using test::items_world::Challenges;
using test::items_world::Cursed;
using test::items_world::From;
using test::items_world::Index;
using test::items_world::Level;

// The base world is set up first and the stores' own globals are laid over it. StartingGear
// derives from this fixture too, so a change here reaches the gear test as well.
class ItemStores : public test::ItemsWorld {
 protected:
  void SetUp() override {
    ItemsWorld::SetUp();
    Glob(StatsToAdd) = Zeros(8);
    // Treasure_Create gives another sprite under Xmas and hides the chest under Switch_Add, so
    // both start off and a test raises them only around the calls that need them.
    Glob(Xmas) = false;
    Glob(Switch_Add) = false;
  }
  static double Pick(const Value& code) { return CallScript("Rupee_PickAmount", {code}).Real(); }
};

TEST_F(ItemStores, CoinValuesImagesAndLayouts) {
  // Bounds are inclusive. The level matters to code 2, which may reach 150 at level 2 and 300 at
  // level 3; the unlisted code 99 and an undefined code share the 1 to 20 of code 0.
  struct Range {
    Value code;
    int level;
    double low, high;
  } ranges[] = {{16, 2, 1, 10}, {19, 2, 1, 40}, {2, 2, 1, 150}, {2, 3, 1, 300}, {3, 2, 125, 250},
                {5, 2, 60, 80},  {8, 2, 150, 300}, {0, 2, 1, 20}, {99, 2, 1, 20}, {Value(), 2, 1, 20}};
  for (const Range& r : ranges) {
    // The level goes into the global before drawing, because Rupee_PickAmount is handed only the
    // code.
    Field(Glob(Level).Get(), Index) = r.level;
    CallScript("random_set_seed", {4});
    for (int i = 0; i < 200; ++i) {
      const double v = Pick(r.code);
      EXPECT_TRUE(v >= r.low && v <= r.high) << v;
    }
  }
  // Draws: none for code 22, two for a small chest, one otherwise.
  struct Draws {
    int code, draws;
  } draws[] = {{22, 0}, {2, 2}, {3, 1}, {16, 1}, {0, 1}};
  // Counts draws without looking inside the script. For code 2 the seed is set, two numbers are
  // thrown away and the third is kept; after reseeding and one pick, the next number must be that
  // third one. A draw too many or too few puts the two sequences out of step.
  for (const Draws& d : draws) {
    CallScript("random_set_seed", {8});
    for (int i = 0; i < d.draws; ++i) CallScript("random", {1});
    const double expected = CallScript("random", {1}).Real();
    CallScript("random_set_seed", {8});
    Pick(d.code);
    EXPECT_EQ(CallScript("random", {1}).Real(), expected) << d.code;
  }
  EXPECT_EQ(Pick(22), 1);
  // The values sit on both sides of each step: 4 gives image 0 and 5 gives 1, 19 gives 1 and 20
  // gives 2, and so on at 60, 100 and 200. Above 200 the image stays at 5, as 300 shows.
  const double values[] = {4, 5, 19, 20, 59, 60, 99, 100, 199, 200, 300};
  const double images[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(CallScript("Rupee_GetIndex", {values[i]}).Real(), images[i]) << values[i];
  EXPECT_TRUE(CallScript("Rupee_GetIndex").IsUndefined());
  const Value coin = CallScript("ItemSpawn", {40, 10, 10, 0, 0, 1});
  // The amount is displayed only above 5: a coin of 5 keeps it hidden, one of 6 shows it. Amount
  // itself is stored in both cases.
  for (double v : {5.0, 6.0}) {
    CallScriptAs(Inst(coin), "Rupee_Init", {v});
    EXPECT_EQ(Field(coin, ShowAmount).Truthy(), v > 5);
    EXPECT_EQ(Field(coin, Amount).Real(), v);
  }
  CallScript("RupeePatterns_Init");
  const Value patterns = Global("RupeePatterns");
  EXPECT_EQ(CallScript("array_length", {patterns}).Real(), 3);
  EXPECT_EQ(CallScript("array_length", {patterns[1]}).Real(), 25);
  EXPECT_EQ(CallScript("array_length", {patterns[2]}).Real(), 19);
  // Index 18 is the last of the 19 patterns in this group, so this also pins the end of the table.
  EXPECT_EQ(CallScript("array_length", {patterns[2][18]}).Real(), 7);
  EXPECT_EQ(std::string(patterns[1][22][0].Text()), "0...0");
  EXPECT_EQ(Global("RupeePatternSizeID")[3][7].Real(), 2);
}

TEST_F(ItemStores, ChestsDrawTheirContentsWhenOpenedAndMayBeCursed) {
  DungeonRoomWorld::Spawn(asset::oTavin, 0, 0, layers_[0]);
  const Value room = Struct();
  Field(room, Switch) = Struct();
  // The hidden chest below is recorded in the Switch struct of room 0, so the room and its Switch
  // have to exist before that chest is created.
  Field(Glob(Level).Get(), Rooms) = Array({room});
  Glob(ChallengeMaxArray_Curses) = Array({1000, 1000, 1000, 1000});
  for (int k = 0; k < 51; ++k) Field(Catalogue(k), LimitCount) = 0;

  // Built: at the cell's foot, with its look; hidden behind the room's switch when asked.
  const Value chest = CallScript("Treasure_Create", {0, 100, 100, -99, false});
  EXPECT_EQ(Field(chest, x).Real(), 108);
  EXPECT_EQ(Field(chest, sprite_index).Real(), 476);
  EXPECT_EQ(Field(chest, ContentsFrom).Real(), 2);
  // The same position with contents 20 instead of -99 changes the sprite from 476 to 472, and Xmas
  // turns that one into 475.
  EXPECT_EQ(Field(CallScript("Treasure_Create", {0, 100, 100, 20, false}), sprite_index).Real(), 472);
  Glob(Xmas) = true;
  EXPECT_EQ(Field(CallScript("Treasure_Create", {0, 100, 100, 20, false}), sprite_index).Real(), 475);
  Glob(Xmas) = false;
  Glob(Switch_Add) = true;
  const Value hidden = CallScript("Treasure_Create", {0, 100, 100, -99, false});
  // Lowered at once, or the chests created later in this test would be hidden behind the switch
  // too.
  Glob(Switch_Add) = false;
  EXPECT_FALSE(Field(hidden, visible).Truthy());
  EXPECT_TRUE(Field(hidden, IsSwitchTreasure).Truthy());
  EXPECT_EQ(Field(Field(room, Switch).Get(), HiddenObjInst).Get(), hidden);

  // The curse decision by option and level; a cursed hero, or fixed contents, are never cursed.
  struct Case {
    int option, level;
    bool heroCursed;
    Value contents;
    bool cursed;
  } cases[] = {{0, 2, false, -99, true},  {1, 1, false, -99, false}, {1, 6, false, -99, false},
               {2, 10, false, -99, true}, {3, 1, false, -99, true},  {3, 4, true, -99, false},
               {3, 4, false, 27, false}};
  for (const Case& c : cases) {
    Glob(ChallengeOptions)[8] = c.option;
    Field(Glob(Level).Get(), Index) = c.level;
    Glob(Cursed) = c.heroCursed;
    const Value box = CallScript("Treasure_Create", {0, 200, 200, c.contents, false});
    // Both counts are taken afresh for each row, so instances left by earlier rows do not matter.
    // A cursed chest must add one oCursed and no oItem; any other adds one oItem and no oCursed.
    const int curses = CallScript("instance_number", {asset::oCursed}).Int();
    const int items = CallScript("instance_number", {asset::oItem}).Int();
    Glob(StatsToAdd)[5] = 0;
    CallScript("Treasure_Open", {box});
    EXPECT_EQ(CallScript("instance_number", {asset::oCursed}).Int(), curses + (c.cursed ? 1 : 0))
        << c.option << "/" << c.level;
    EXPECT_EQ(CallScript("instance_number", {asset::oItem}).Int(), items + (c.cursed ? 0 : 1));
    EXPECT_EQ(Field(box, image_index).Real(), 1);
    // The statistic goes up by one per opening, whether the chest held an item or a curse.
    EXPECT_EQ(Glob(StatsToAdd)[5].Real(), 1);
    if (!c.cursed) { EXPECT_NE(Field(box, ContentsObj).Real(), -99) << "decided at the opening"; }
  }
  // Contents the rules refuse to create: the chest opens empty and says so.
  Glob(Cursed) = false;
  // Option 3 and level 4 are still set from the last row, but the fixed contents 13 keep the curse
  // out, so the opening gets as far as the refused item.
  Glob(test::items_world::TestSpawnIndex) = -1;
  const Value empty = CallScript("Treasure_Create", {0, 300, 300, 13, false});
  CallScript("Treasure_Open", {empty});
  EXPECT_EQ(Messages(), std::vector<std::string>{"Nothing inside"});
  EXPECT_EQ(Field(empty, image_index).Real(), 1);
  // A large chest draws from its own list and presents the item beside it.
  Glob(test::items_world::TestSpawnIndex) = 0;
  const Value large = Create(400, 400, "Objs_Upper", asset::oTreasureLarge);
  // This chest is created directly from its object and not by Treasure_Create, so the undecided
  // mark is set by hand.
  Field(large, ContentsObj) = -99;
  const int before = CallScript("instance_number", {asset::oItem}).Int();
  CallScript("TreasureLarge_Open", {large});
  EXPECT_EQ(CallScript("instance_number", {asset::oItem}).Int(), before + 1);
  EXPECT_EQ(Field(large, image_index).Real(), 1);
}

TEST_F(ItemStores, ShopsCountSlotsStockThemAndSpaceThem) {
  EXPECT_EQ(CallScript("GetShopType", {"Potions"}).Real(), 3);
  EXPECT_EQ(CallScript("GetShopType", {"Foods"}).Real(), 2);
  // The lookup is case-sensitive, and a name it does not know gives type 0.
  EXPECT_EQ(CallScript("GetShopType", {"potions"}).Real(), 0);
  CInstance* shop = DungeonRoomWorld::Spawn(kShop, 100, 100, layers_[0]);
  // Slots grow with width up to the 6 seen at 160 and 200, and a width of 25 has room for none.
  // The food ban empties type 2, the one GetShopType gives for "Foods", while type 1 keeps its 6.
  struct SlotCase {
    double width;
    int type;
    bool noFood;
    double slots;
  } slotCases[] = {{128, 0, false, 4}, {160, 0, false, 6}, {200, 0, false, 6}, {25, 0, false, 0}, {160, 2, true, 0},
               {160, 1, true, 6}};
  for (const SlotCase& s : slotCases) {
    Var(shop, ShopW) = s.width;
    // TileW has to follow ShopW: a width of 160 gives 20 tiles of 8.
    Var(shop, TileW) = s.width / 8;
    Var(shop, ShopType) = s.type;
    Glob(Challenges)[1] = s.noFood;
    EXPECT_EQ(CallScriptAs(shop, "Shop_GetSlotCount").Real(), s.slots) << s.width << " " << s.type;
  }
  Glob(Challenges)[1] = false;
  // A potion shop's stock: potions and large refills, priced in fives, on the shop's floor.
  const Value room = Struct();
  Field(room, ShopPriceMultiplier) = 1.3;
  Field(Glob(Level).Get(), Rooms) = Array({room});
  for (VariableName* c : {&ShopLargeMagicCreated, &ShopBombsCreated, &ShopOrbsCreated, &ShopPopsCreated})
    Field(Glob(Level).Get(), *c) = 0;
  Var(shop, ShopType) = 3;
  Var(shop, ShopW) = 128;
  // Set by hand to what the count above gives for a width of 128; the inventory array needs the
  // same length, as each created item is stored at its slot index.
  Var(shop, Slots) = 4;
  Var(shop, RoomIndex) = 0;
  Var(shop, test::items_world::FloorLevel) = 1;
  Var(shop, test::items_world::FloorLevelStr) = "Upper";
  Var(shop, ShopInventory) = Array({-4, -4, -4, -4});
  for (int i = 0; i < 4; ++i) {
    const Value item = CallScriptAs(shop, "Shop_CreateItem", {i});
    const double cls = Field(item, test::items_world::Class).Real();
    EXPECT_TRUE(cls == 36 || cls == 27) << cls;
    EXPECT_EQ(std::fmod(Field(item, Price).Real(), 5), 0);
    EXPECT_EQ(Field(item, From).Real(), 4);
    EXPECT_TRUE(Field(item, ShopItem).Truthy());
    EXPECT_EQ(Var(shop, ShopInventory)[i].Get(), item);
  }
  CallScriptAs(shop, "Shop_SpaceItems");
  // Neighbours are 27 apart and the row is centred on the shop: it stands at x 100 with a width of
  // 128, so its middle is 164, halfway between 123.5 and 204.5.
  const double centres[] = {123.5, 150.5, 177.5, 204.5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Field(Var(shop, ShopInventory)[i].Get(), x).Real(), centres[i]);
  CallScriptAs(shop, "Shop_DestroyItem", {1});
  // The slot is marked -1 and the array keeps its length, so the remaining items keep their
  // indices.
  EXPECT_EQ(Var(shop, ShopInventory)[1].Real(), -1);
  CallScriptAs(shop, "Shop_SpaceItems");  // the emptied slot is passed over
  // Spacing runs as the shop instance but moves the items, not the shop.
  EXPECT_EQ(Var(shop, x).Real(), 100);

  Glob(UnusedShopKeepers) = CallScript("ds_list_create");
  // The stray 99 shows that the reset empties the list before filling it: had it stayed, the
  // largest value below would be 99 and not 22.
  CallScript("ds_list_add", {Glob(UnusedShopKeepers).Get(), 99});
  CallScript("ResetUnusedShopKeeperList");
  std::set<int> keepers;
  for (int i = 0; i < CallScript("ds_list_size", {Glob(UnusedShopKeepers).Get()}).Int(); ++i)
    keepers.insert(CallScript("ds_list_find_value", {Glob(UnusedShopKeepers).Get(), i}).Int());
  EXPECT_EQ(keepers.size(), 23u);
  EXPECT_EQ(*keepers.rbegin(), 22);
}

TEST_F(ItemStores, VuderedoColoursAndTheFloatOfALyingPiece) {
  int counts[4] = {};
  CallScript("random_set_seed", {6});
  for (int i = 0; i < 2000; ++i) ++counts[CallScript("Vuderedo_PickIndex").Int()];
  // Expected shares are 50, 25, 15 and 10 percent of 2000 picks. Each tolerance is about four
  // standard deviations; for the first, the deviation is about 22 and the margin 90.
  EXPECT_NEAR(counts[0], 1000, 90);
  EXPECT_NEAR(counts[1], 500, 80);
  EXPECT_NEAR(counts[2], 300, 70);
  EXPECT_NEAR(counts[3], 200, 60);
  // The float: 72 steps to a cycle, highest at t 90.
  CInstance* piece = DungeonRoomWorld::Spawn(kShop, 0, 0, layers_[0]);
  Var(piece, BaseY) = 100;
  Var(piece, t) = 0;
  Var(piece, RoomIndex) = 0;
  Var(piece, LightIndex) = -1;  // no light: the lighting scripts do nothing
  // Each update adds 5 to t, so 18 of them reach 90.
  for (int i = 0; i < 18; ++i) CallScriptAs(piece, "Vuderedo_Update");
  EXPECT_EQ(Var(piece, t).Real(), 90);
  // One more update is needed to see the peak, since the height is worked out from t before t
  // advances. With BaseY 100 the top is 92, a rise of 8.
  CallScriptAs(piece, "Vuderedo_Update");
  EXPECT_DOUBLE_EQ(Var(piece, SpriteY).Real(), 92);
  // 18 + 1 + 53 makes 72 updates, and 72 times 5 is 360, which wraps to exactly 0.
  for (int i = 0; i < 53; ++i) CallScriptAs(piece, "Vuderedo_Update");
  EXPECT_EQ(Var(piece, t).Real(), 0);
  CallScriptAs(piece, "VuderedoMain_SetIndex", {3});
  EXPECT_EQ(Var(piece, Index).Real(), 3);
  EXPECT_EQ(Var(piece, image_index).Real(), 3);
}

TEST_F(ItemStores, NameTablesPendantsAndStartingGear) {
  EXPECT_EQ(std::string(Global("OrbNames")[1].Text()), "Ice");
  EXPECT_EQ(CallScript("array_length", {Global("PotionNames")}).Real(), 5);
  // The pendant curse hides every pendant without touching what is owned.
  Field(InventoryRecord(34), test::items_world::Owns)[6] = true;
  EXPECT_TRUE(CallScript("Pendant_Check", {6}).Truthy());
  Glob(Cursed) = true;
  // Being cursed is not enough: effect 3 leaves the pendant working, and only effect 8 of the two
  // hides it.
  Glob(test::items_world::CurseEffect) = 3;
  EXPECT_TRUE(CallScript("Pendant_Check", {6}).Truthy());
  Glob(test::items_world::CurseEffect) = 8;
  EXPECT_FALSE(CallScript("Pendant_Check", {6}).Truthy());
  EXPECT_FALSE(CallScript("Pendant_Check", {99}).Truthy()) << "no array read while cursed";
  Glob(Cursed) = false;
  // CurseEffect is still 8, but without Cursed it has no say: the ownership array is read again
  // and index 8 is reported as an error.
  EXPECT_NE(CallReporting("Pendant_Check", {8}), "");
}

// The gear table's "None" names the picture of no item (sprite 1014, which the data file test
// finds to be that picture), never the carried things' shadow (131).
class StartingGear : public ItemStores {
 protected:
  std::vector<std::string> GlobalScripts() const override {
    std::vector<std::string> scripts = ItemStores::GlobalScripts();
    // Added after the fixture's own list, which leaves the inherited scripts and their order as
    // they are.
    scripts.push_back("__StartingGear");
    return scripts;
  }
};

TEST_F(StartingGear, NoneShowsTheMarkOfNoItem) {
  std::set<int> sprites;
  // Every fourth entry is read, at 0, 4 and so on to 28. A set drops repeats, so a size of 8 means
  // no two of these sprites are equal.
  for (int g = 0; g < 8; ++g) sprites.insert(Value(Global("GearSprites")[4 * g]).Int());
  EXPECT_EQ(sprites.size(), 8u) << "every bonus item its own picture";
  EXPECT_EQ(Value(Global("GearSprites")[0]).Int(), 1014);
  EXPECT_EQ(sprites.count(131), 0u);
}

}  // namespace bw::game::item_stores_test
