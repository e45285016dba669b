// What the Razi pays for a pond's two gems: the table's prize for the pair, or a purse of coins
// whose size grows with the gem kinds when the hero has the prize already, cannot use it or the
// run's challenges forbid it; then how the item it leaves on the ground is set up.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/fixtures/game/npcs/villager_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::razi_trade_test {

using test::LastVillagerCallOf;
using test::VillagerAnswers;

// Runs the Razi's prize choice and hand-over by firing its events by hand instead of waiting for
// its alarms. Choose puts one prize in the table, spawns a Razi with that gem pair and fires
// Create and Alarm 3, after which the tests read the result from the instance. The run's state
// lives in globals and the inventory, which Fresh resets before each test and the first test
// resets again for each case. The hand-over test goes on through Step and Alarm 4 to the item on
// the ground.
class RaziTrade : public test::VillagerWorld {
 protected:
  inline static BW_VAR(GemCombo);
  inline static BW_VAR(GemPrize);
  inline static BW_VAR(PrizeClass);
  inline static BW_VAR(PrizeIndex);
  inline static BW_VAR(Talking);
  inline static BW_VAR(Class);
  inline static BW_VAR(Index);
  inline static BW_VAR(Index_Max);
  inline static BW_VAR(Setup);
  inline static BW_VAR(ChallengeOptions);
  inline static BW_VAR(Challenges);
  inline static BW_VAR(ChallengeMaxArray_Hearts);
  inline static BW_VAR(ChallengeMaxArray_Defense);
  inline static BW_VAR(Swordless);
  inline static BW_VAR(PopFlavors);
  inline static BW_VAR(FloorLevel);
  inline static BW_VAR(Done);
  inline static BW_BUILTIN_VAR(alarm);
  inline static BW_BUILTIN_VAR(layer);

  void SetUp() override {
    VillagerWorld::SetUp();
    Fresh();
  }
  // A new run: no challenges, an empty inventory.
  void Fresh() {
    // This is what MaxDefensePointsThatExist answers; 0 lies below the defence limits set further
    // down, so that rule is off until a case raises it.
    VillagerAnswers().maxDefence = 0;
    ASSERT_EQ(CallReporting("Inventory_InitData"), "");
    // Nine entries, as the choice reads up to index 8. Zeros also pick the first entry of the two
    // limit arrays below, 20 for hearts and 12 for defence.
    Glob(ChallengeOptions) = Zeros(9);
    Glob(Challenges) = Array({false, false});
    Glob(ChallengeMaxArray_Hearts) = Array({20, 10, 5});
    Glob(ChallengeMaxArray_Defense) = Array({12, 6, 3});
    Glob(Swordless) = false;
    Glob(PopFlavors) = 27;
    Value table = Array({});
    // Gem kinds run from 0 to 9 here; Choose overwrites the one cell its Razi is about to read.
    for (int a = 0; a < 10; ++a) table.Set(a, Zeros(10));
    Glob(GemPrize) = table;
  }
  static bool Has(CInstance* inst, const char* variable) {
    return CallScript("variable_instance_exists", {inst->id, variable}).Truthy();
  }
  static Value Record(int cls, int index, int amount) {
    Value r = Struct();
    Field(r, Class) = cls;
    Field(r, Index) = index;
    Field(r, Amount) = amount;
    return r;
  }
  // Returns a reference into the hero's inventory entry for the class, so that cases can assign
  // through it. The global ItemData, where the choice looks up item types, is a different table.
  static VariableRef State(int cls, VariableName& field) { return Field(Field(Inv(), ItemData)[cls].Get(), field); }
  // A Razi of a pond whose gems are kinds a and b, past its surfacing: its choice made.
  CInstance* Choose(int a, int b, const Value& prize) {
    Glob(GemPrize)[a][b] = prize;
    CInstance* razi = Spawn(asset::oRazi, 200, 160);
    // Alarm 3 looks the prize up by this pair, so it has to be set before that event; Create
    // leaves it alone.
    Var(razi, GemCombo) = Array({a, b});
    EXPECT_EQ(Event(razi, "Create"), "");
    EXPECT_EQ(Event(razi, "Alarm", 3), "");
    return razi;
  }
  static int PrizeClassOf(CInstance* razi) { return Var(razi, PrizeClass).Int(); }
};

TEST_F(RaziTrade, APrizeTheHeroCannotTakeBecomesCoins) {
  // More than one rule can turn a prize into coins, so cases on a challenge rule for levelled
  // items set Index_Max to 9, which keeps the rule for an item at its top from deciding them.
  // Limits are tried on both sides: 20 hearts give coins and 19 do not, a defence of 12 does and
  // 11 does not.
  const struct {
    const char* what;
    int cls, index;
    std::function<void(RaziTrade*)> set;
    bool coins;
  } cases[] = {
      {"a plain prize", 30, 0, nullptr, false},
      {"coins from the table", 40, 0, nullptr, true},
      {"an owned item", 30, 0, [](RaziTrade*) { State(30, Owns)[0] = true; }, true},
      {"a levelled item below its top", 44, 0, [](RaziTrade*) { State(44, Index) = 0; State(44, Index_Max) = 2; }, false},
      {"a levelled item at its top", 44, 0, [](RaziTrade*) { State(44, Index) = 2; State(44, Index_Max) = 2; }, true},
      {"a heart container at the limit", 18, 0, [](RaziTrade*) { State(18, Amount) = 20; }, true},
      {"a heart container below it", 18, 0, [](RaziTrade*) { State(18, Amount) = 19; }, false},
      {"a lamp in the deepest dark", 24, 0, [](RaziTrade*) { Glob(ChallengeOptions)[3] = 3; State(24, Index_Max) = 9; }, true},
      {"a lamp in lesser dark", 24, 0, [](RaziTrade*) { Glob(ChallengeOptions)[3] = 2; State(24, Index_Max) = 9; }, false},
      {"direction pendant, map hidden", 34, 4, [](RaziTrade*) { Glob(Challenges)[0] = true; }, true},
      {"immunity pendant, cursed run", 34, 6, [](RaziTrade*) { Glob(ChallengeOptions)[8] = 1; }, true},
      {"another pendant, both challenges", 34, 5, [](RaziTrade*) { Glob(Challenges)[0] = true; Glob(ChallengeOptions)[8] = 1; }, false},
      {"a sword in a swordless run", 44, 0, [](RaziTrade*) { Glob(Swordless) = true; State(44, Index_Max) = 9; }, true},
      {"a shield at the defence limit", 41, 0, [](RaziTrade*) { VillagerAnswers().maxDefence = 12; State(41, Index_Max) = 9; }, true},
      {"a tunic below it", 46, 0, [](RaziTrade*) { VillagerAnswers().maxDefence = 11; State(46, Index_Max) = 9; }, false},
      {"first gloves at the limit", 16, 0, [](RaziTrade*) { VillagerAnswers().maxDefence = 12; State(16, Index) = -1; State(16, Index_Max) = 9; }, true},
      {"better gloves at the limit", 16, 0, [](RaziTrade*) { VillagerAnswers().maxDefence = 12; State(16, Index) = 0; State(16, Index_Max) = 9; }, false},
      {"food, no-food run", 13, 1, [](RaziTrade*) { Glob(Challenges)[1] = true; }, true},
      {"pop, no-food run", 35, 0, [](RaziTrade*) { Glob(Challenges)[1] = true; }, true},
      {"milk, no-food run", 36, 4, [](RaziTrade*) { Glob(Challenges)[1] = true; }, true},
      {"another potion, no-food run", 36, 2, [](RaziTrade*) { Glob(Challenges)[1] = true; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    if (c.set) c.set(this);
    CInstance* razi = Choose(2, 1, Record(c.cls, c.index, 1));
    EXPECT_TRUE(Var(razi, Talking).Truthy());
    EXPECT_EQ(PrizeClassOf(razi), c.coins ? 40 : c.cls);
    EXPECT_EQ(LastVillagerCallOf("MsgBox"), "MsgBox(Thank you for the gems.\\Here's an item.)");
  }
}

TEST_F(RaziTrade, ThePurseGrowsWithTheGemKinds) {
  const struct {
    // The lower bound is (a + 1) * (b + 1), but at least 25: kinds 3 and 4 give 20, raised to 25,
    // while kinds 5 and 6 give 42.
    int a, b, low;
  } cases[] = {{0, 0, 25}, {3, 4, 25}, {5, 6, 42}, {9, 9, 100}};
  for (const auto& c : cases) {
    int smallest = 1 << 30, largest = 0;
    for (int draw = 0; draw < 60; ++draw) {
      // Class 40 is replaced by a purse whatever the inventory holds. The 999 is no multiple of 5
      // and lies above the largest bound, 302, so a table amount passed through would fail.
      CInstance* razi = Choose(c.a, c.b, Record(40, 0, 999));
      const int n = Field(Var(razi, GemPrize).Get(), Amount).Int();
      EXPECT_EQ(n % 5, 0) << n;
      smallest = std::min(smallest, n), largest = std::max(largest, n);
    }
    // Rounding moves a whole number by 2 at most: for a bound of 42, a draw of 42 becomes 40 and
    // the top draw of 126 becomes 125.
    EXPECT_GE(smallest, c.low - 2) << c.a << "," << c.b;  // rounded to the nearest 5
    EXPECT_LE(largest, c.low * 3 + 2) << c.a << "," << c.b;
    EXPECT_GT(largest, smallest) << "a random size";
  }
}

TEST_F(RaziTrade, TheItemLeftOnTheGroundCarriesThePrize) {
  const struct {
    const char* what;
    int cls, index, amount;
    int index_after;    // the index the item is given, -1 when left to its own creation
    // Here and in index_after, -2 stands for a value known only after the draw: the purse itself
    // as the amount and a fifth of it as the index, so 50 gives index 10.
    int amount_after;
  } cases[] = {
      {"a counted item keeps the table's amount", 23, 2, 3, 2, 3},
      {"food gets its index from the food groups", 13, 1, 1, 101, 1},
      {"coins get the picture of their value", 40, 0, 1, -2, -2},
      {"a levelled item is left as made", 44, 1, 7, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CInstance* razi = Choose(1, 0, Record(c.cls, c.index, c.amount));
    // Step moves on only once the box is gone; it then sets Done and alarm 4, which is fired by
    // hand below.
    CloseBox(0);
    EXPECT_EQ(Event(razi, "Step"), "");
    EXPECT_TRUE(Var(razi, Done).Truthy());
    EXPECT_EQ(Var(razi, alarm)[4].Int(), 30);
    EXPECT_EQ(Event(razi, "Alarm", 4), "");
    CInstance* item = First(kItemObjects + c.cls);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(LastVillagerCallOf("ItemSpawn"), "ItemSpawn(" + std::to_string(c.cls) + ", 200, 160, 21, 8, 1, 0)");
    EXPECT_EQ(Var(item, layer).Real(), CallScript("layer_get_id", {"Objs_Upper"}).Real());
    const int purse = Field(Var(razi, GemPrize).Get(), Amount).Int();
    if (c.index_after == -1) {
      // Absence, rather than a value, shows that the hand-over left a levelled item's Index and
      // Setup alone.
      EXPECT_FALSE(Has(item, "Index"));
      EXPECT_FALSE(Has(item, "Setup"));
    } else {
      EXPECT_EQ(Var(item, Index).Int(), c.index_after == -2 ? purse / 5 : c.index_after);
      EXPECT_EQ(Var(item, Amount).Int(), c.amount_after == -2 ? purse : c.amount_after);
      EXPECT_FALSE(Var(item, Setup).Truthy());
    }
    EXPECT_EQ(Var(razi, alarm)[5].Int(), 40);
    CallScript("instance_destroy", {item->id});
    Instance_RoomPurgeDestroyedInstances(room_.get(), true);
  }
}

}  // namespace bw::game::razi_trade_test
