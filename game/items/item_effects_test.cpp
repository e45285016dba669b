// Taking items and the meters behind them: health with the health pendant, the healing and drain
// curses, the bounds, death and the challenge's heart limit; magic refills and costs with the
// magic pendant and curse; coins with the wealth pendant and the worthless-coins curse; arrows,
// keys, potions, the stopwatch; and whether an item can be consumed or used now.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/items/items_test_world.h"

namespace bw::game::item_effects_test {

// Runs the item scripts by name against a small world with one hero and one HUD, then reads the
// results back from the inventory meters, the HUD's pending amounts, the hero's state and the
// record of calls. Most tests walk a table of cases, setting meters, curse and pendants anew for
// each row because all of them live in shared state. Later steps in a test often build on values
// left by earlier ones, so their order matters.
BW_VAR(CurseTreasure_HeartPiece);
BW_VAR(CurseTreasure_Rupees);
BW_VAR(CurseHealthDrainDelay);
BW_VAR(AddHealth);
BW_VAR(AddMagic);
BW_VAR(AddRupees);
BW_VAR(StatsToAdd);
BW_VAR(Invincible);
BW_BUILTIN_VAR(alarm);

using test::items_world::Amount;
using test::items_world::ChallengeOptions;
using test::items_world::Cursed;
using test::items_world::CurseEffect;
using test::items_world::Owns;
using test::items_world::State;

// The helpers write straight into the inventory records and globals, so preparing a case triggers
// none of the rules under test.
class ItemEffects : public test::ItemsWorld {
 protected:
  void SetUp() override {
    ItemsWorld::SetUp();
    hero_ = Spawn(asset::oTavin, 100, 100, layers_[0]);
    hud_ = Spawn(asset::oHUD, 0, 0, layers_[0]);
    // A neutral starting state, distinct from 3 (hit), 4 (dead) and 21 (star), which the tests
    // look for or set.
    Var(hero_, State) = 1;
    Var(hero_, Invincible) = false;
    // -1 means that nothing was written. A plain 0 would not do, since healing at full health does
    // write 0.
    Var(hud_, AddHealth) = -1;
    Var(hud_, AddMagic) = 0;
    Var(hud_, AddRupees) = 0;
    Glob(StatsToAdd) = Zeros(8);
    Glob(CurseTreasure_HeartPiece) = false;
    Glob(CurseTreasure_Rupees) = false;
    // The drain timer is expected to restart with exactly this value in the first test.
    Glob(CurseHealthDrainDelay) = 90;
    SetMeters(3, 5, 0);
  }
  static void SetMeters(double health, double maximum, double magic) {
    Held(17, Amount) = health;
    Held(18, Amount) = maximum;
    Held(26, Amount) = magic;
  }
  static double Health() { return Held(17, Amount).Real(); }
  static double Magic() { return Held(26, Amount).Real(); }
  // A negative effect clears Cursed; zero is a real curse, the one that makes coins worthless.
  static void Curse(int effect) {
    Glob(Cursed) = effect >= 0;
    Glob(CurseEffect) = effect;
  }
  // Index 0 is the health pendant, 1 the magic pendant and 7 the wealth pendant.
  static void Pendant(int index, bool owned) { Field(InventoryRecord(34), Owns)[index] = owned; }
  CInstance* hero_ = nullptr;
  CInstance* hud_ = nullptr;
};

TEST_F(ItemEffects, HealthArithmeticWithPendantCursesAndBounds) {
  // The returned value is the change really made, not the one asked for. With the pendant, 4
  // becomes 5, but from 3 of 5 only 2 fit, so 2 is returned. From 1 of 8, a heal of 2 becomes 2.5
  // and ends at 3.5.
  struct Case {
    const char* what;
    double health, maximum;
    int curse;
    bool pendant, heartPiece;
    std::vector<Value> args;
    double returned, after, shown;  // shown: the HUD's AddHealth (-1 untouched)
  } cases[] = {
      {"heals up to the maximum", 3, 5, -1, false, false, {4}, 2, 5, 2},
      {"the pendant's bonus is bounded too", 3, 5, -1, true, false, {4}, 2, 5, 2},
      {"the pendant adds a quarter", 1, 8, -1, true, false, {2}, 2.5, 3.5, 2.5},
      {"a small heal is not shown", 4.5, 5, -1, false, false, {1}, 0.5, 5, -1},
      {"full health heals nothing", 5, 5, -1, false, false, {2}, 0, 5, 0},
      {"the healing curse refuses", 3, 5, 2, false, false, {1}, 0, 3, -1},
      {"without modifiers the curse does not", 3, 5, 2, false, false, {1, false}, 1, 4, -1},
      {"a heart piece ignores the curse", 3, 5, 2, true, true, {1}, 1, 4, -1},
      {"damage goes down to zero", 1, 5, -1, false, false, {-2}, -2, 0, -1},
      {"the pendant does not grow damage", 3, 5, -1, true, false, {-1}, -1, 2, -1},
  };
  for (const Case& c : cases) {
    SetMeters(c.health, c.maximum, 0);
    Curse(c.curse);
    Pendant(0, c.pendant);
    Glob(CurseTreasure_HeartPiece) = c.heartPiece;
    // Back to the untouched mark, or a value shown in the previous row would pass for one written
    // in this row.
    Var(hud_, AddHealth) = -1;
    EXPECT_DOUBLE_EQ(CallScript("HealthAdd", c.args).Real(), c.returned) << c.what;
    EXPECT_DOUBLE_EQ(Health(), c.after) << c.what;
    EXPECT_DOUBLE_EQ(Var(hud_, AddHealth).Real(), c.shown) << c.what;
    // The exemption lasts for one call, so the flag must be down afterwards, also in the row that
    // raised it.
    EXPECT_FALSE(Glob(CurseTreasure_HeartPiece).Truthy()) << c.what;
  }
  // Reaching zero puts the hero into Dead; healing under the drain curse restarts its timer.
  Curse(-1);
  SetMeters(0.5, 5, 0);
  CallScript("HealthAdd", {-0.5});
  EXPECT_EQ(Var(hero_, State).Real(), 4);
  // The hero would otherwise stay in the dead state for the drain checks below.
  Var(hero_, State) = 1;
  SetMeters(3, 5, 0);
  Curse(5);
  CallScript("HealthAdd", {-1});
  // Damage leaves the drain timer alone; only the heal that follows sets it to the delay of 90.
  EXPECT_EQ(Var(hero_, alarm)[3].Real(), -1);
  CallScript("HealthAdd", {1});
  EXPECT_EQ(Var(hero_, alarm)[3].Real(), 90);
}

TEST_F(ItemEffects, HeartContainersStopAtTheChallengesHeartLimit) {
  // One is added to the maximum, then the option's limit applies. Option 3 lets 4 rise to 5 but
  // holds 5 at 5, and option 1 brings 9 down to 8.
  struct Case {
    int option;
    double maximum, expected;
  } cases[] = {{0, 5, 6}, {3, 4, 5}, {3, 5, 5}, {2, 6, 6}, {1, 9, 8}};
  for (const Case& c : cases) {
    Glob(ChallengeOptions)[1] = c.option;
    SetMeters(1, c.maximum, 0);
    CallScript("Item_Get", {18});
    EXPECT_EQ(Held(18, Amount).Real(), c.expected) << c.option << " " << c.maximum;
    EXPECT_EQ(Health(), c.expected) << "refilled";
  }
  EXPECT_EQ(Calls().front(), "Curse_CheckTask(3,18)");
  // Under the healing curse only the maximum rises.
  Glob(ChallengeOptions)[1] = 0;
  Curse(2);
  SetMeters(2, 5, 0);
  // Called directly here, without Item_Get, so only the script's own handling of the curse is
  // seen.
  CallScript("HeartPieceAdd");
  EXPECT_EQ(Held(18, Amount).Real(), 6);
  EXPECT_EQ(Health(), 2);
}

TEST_F(ItemEffects, MagicRefillsAndCostsWithPendantAndCurses) {
  // The pendant takes a quarter off and curse 4 doubles the cost: 8 becomes 6, 16, or 12 with
  // both. Too little magic pays 0 and leaves the meter as it was, while a meter that exactly
  // covers the cost is emptied.
  struct Case {
    int curse;
    bool pendant;
    double magic, cost, paid, after;
  } cases[] = {{-1, false, 6, 8, 0, 6}, {-1, true, 6, 8, 6, 0}, {4, false, 20, 8, 16, 4},
               {4, true, 20, 8, 12, 8},  {-1, false, 8, 8, 8, 0}};
  for (const Case& c : cases) {
    SetMeters(3, 5, c.magic);
    Curse(c.curse);
    Pendant(1, c.pendant);
    EXPECT_DOUBLE_EQ(CallScript("MagicUse", {c.cost}).Real(), c.paid) << c.curse << " " << c.pendant;
    EXPECT_DOUBLE_EQ(Magic(), c.after);
  }
  Curse(-1);
  SetMeters(3, 5, 50);
  CallScript("Item_Consume", {27});
  // 50 + 32 is cut to the full meter of 64, and the HUD is told of the 14 that fitted.
  EXPECT_EQ(Magic(), 64);
  EXPECT_EQ(Var(hud_, AddMagic).Real(), 14);
  Curse(1);
  SetMeters(3, 5, 10);
  CallScript("MagicAdd", {32});
  EXPECT_EQ(Magic(), 10);
  // Still the 14 from the refill before, which shows that the refused one did not write to the
  // HUD.
  EXPECT_EQ(Var(hud_, AddMagic).Real(), 14);
}

TEST_F(ItemEffects, CoinsCountWithTheWealthPendantAndTheWorthlessCurse) {
  // The bonus is a factor of 1.2 rounded up: 1 gives 1.2 and pays 2, while -3 gives -3.6 and still
  // costs 3. Under curse 0 the payout is 0 unless the rupees chest flag lifts it.
  struct Case {
    bool pendant;
    int curse;
    bool rupeesChest;
    double amount, added;
  } cases[] = {{false, -1, false, 10, 10}, {true, -1, false, 10, 12}, {true, -1, false, 1, 2},
               {true, -1, false, 5, 6},    {true, -1, false, -3, -3}, {true, 0, false, 10, 0},
               {true, 0, true, 10, 12}};
  for (const Case& c : cases) {
    Pendant(7, c.pendant);
    Curse(c.curse);
    Glob(CurseTreasure_Rupees) = c.rupeesChest;
    Var(hud_, AddRupees) = 0;
    Glob(StatsToAdd)[4] = 0;
    // Empties the call record so that its front entry belongs to this row.
    Glob(test::items_world::TestCalls) = Array({});
    EXPECT_TRUE(CallScript("Item_Get", {40, 0, c.amount}).Truthy());
    EXPECT_EQ(Var(hud_, AddRupees).Real(), c.added) << c.amount << " pendant " << c.pendant;
    EXPECT_EQ(Glob(StatsToAdd)[4].Real(), c.added);
    EXPECT_FALSE(Glob(CurseTreasure_Rupees).Truthy());
    // Reading the front of an empty vector is undefined, so the test must stop here if nothing was
    // recorded.
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().front().substr(0, 19), "Curse_CheckTask(3,4");  // the task counts the coins even when worthless
  }
  // The golden egg heals and pays 200 through the same rules.
  Pendant(7, true);
  Curse(-1);
  Var(hud_, AddRupees) = 0;
  CallScript("Item_Consume", {13, 51});
  // 200 times 1.2, since the egg's coins pass through the class 40 branch with the pendant owned.
  EXPECT_EQ(Var(hud_, AddRupees).Real(), 240);
}

TEST_F(ItemEffects, HeartsArrowsKeysPotionsAndTheRest) {
  // Hearts hurt under their curse, unless the hero cannot be hurt.
  Curse(3);
  SetMeters(3, 5, 0);
  CallScript("Item_Get", {17});
  EXPECT_EQ(Health(), 2.5);
  EXPECT_EQ(Var(hero_, State).Real(), 3);
  // The state change comes first and the bounce last, so the bounce is the newest entry.
  EXPECT_EQ(Calls().back(), "TavinBounceBack(0,0,10,0)");
  // In state 21 the curse's damage is skipped, and the heart does not heal either.
  Var(hero_, State) = 21;
  CallScript("Item_Get", {17});
  EXPECT_EQ(Health(), 2.5);
  Curse(-1);
  CallScript("Item_Get", {17});
  // The hero is still in state 21: once the curse is gone, that state no longer matters and the
  // heart heals 1.
  EXPECT_EQ(Health(), 3.5);

  // Arrows up to the stack limit; a full count refuses a refill; a shot lowers it.
  struct Arrow {
    // 38 + 5 stops at 40. Only a positive amount can be refused, so 45 with amount 0 succeeds and
    // is brought down to the limit of 40.
    double held, amount;
    bool result;
    double after;
  } arrows[] = {{38, 5, true, 40}, {40, 5, false, 40}, {40, -1, true, 39}, {45, 0, true, 40}};
  for (const Arrow& a : arrows) {
    Field(InventoryRecord(1), Amount)[0] = a.held;
    EXPECT_EQ(CallScript("Item_Consume", {1, 0, a.amount}).Truthy(), a.result) << a.held << " " << a.amount;
    EXPECT_EQ(Field(InventoryRecord(1), Amount)[0].Real(), a.after);
  }
  // Spare keys stay within 0 to 9.
  Held(20, Amount) = 8;
  CallScript("Item_Get", {20, 0, 3});
  // 8 + 3 would be 11 and is held at 9; below, 0 - 1 is held at 0.
  EXPECT_EQ(Held(20, Amount).Real(), 9);
  Held(20, Amount) = 0;
  CallScript("Item_Consume", {20, 0, -1});
  EXPECT_EQ(Held(20, Amount).Real(), 0);

  // Potions: the health potion refills to the challenge's limit; the antidote always speaks.
  SetMeters(1, 5, 10);
  // The refill asks for the challenge's limit, but the hero's own maximum of 5 still bounds it.
  CallScript("Item_Consume", {36, 2});
  EXPECT_EQ(Health(), 5);
  EXPECT_EQ(Magic(), 64);
  // No curse is active at this point, and the message appears all the same.
  CallScript("Item_Consume", {36, 3});
  EXPECT_EQ(Messages(), std::vector<std::string>{"Oof, tastes awful! You are now uncursed!"});
  // Neither class 30 nor class 5 has a consume effect, so the answer is false.
  EXPECT_FALSE(CallScript("Item_Consume", {30}).Truthy());
  EXPECT_FALSE(CallScript("Item_Consume", {5, 0, 1}).Truthy());

  // What is not used up on pickup goes to the inventory untouched.
  Glob(test::items_world::TestCalls) = Array({});
  EXPECT_TRUE(CallScript("Item_Get", {36, 4}).Truthy());
  // The amount defaults to 1, and the fourth argument is passed on as undefined.
  EXPECT_EQ(Calls(), std::vector<std::string>{"Inventory_Add(36,4,1,undefined)"});

  // The stopwatch freezes enemies but not one already burning or the wallmaster; guru bars always.
  CInstance* poe = Spawn(asset::oEnemy_Poe, 0, 0, layers_[0]);
  CInstance* burning = Spawn(asset::oEnemy_Poe, 0, 0, layers_[0]);
  CInstance* wallmaster = Spawn(asset::oEnemy_Wallmaster, 0, 0, layers_[0]);
  CInstance* bar = Spawn(asset::oEnemy_Guru_Bar, 0, 0, layers_[0]);
  CInstance* beamos = Spawn(asset::oEnemy_Beamos, 0, 0, layers_[0]);
  // The burning enemy gets its own state below and must keep it through the stopwatch.
  for (CInstance* e : {poe, wallmaster, bar, beamos}) Var(e, State) = 1;
  Var(burning, State) = 16;
  CallScript("Item_Get", {43});
  EXPECT_EQ(Var(poe, State).Real(), 15);
  EXPECT_EQ(Var(burning, State).Real(), 16);
  EXPECT_EQ(Var(wallmaster, State).Real(), 1);
  EXPECT_EQ(Var(bar, State).Real(), 15);
  EXPECT_EQ(Var(beamos, State).Real(), 15);
  // The lasers go after the freezing, which makes this the last recorded call.
  EXPECT_EQ(Calls().back(), "Beamos_DestroyLaserLights()");
}

TEST_F(ItemEffects, ConsumingAndUsingFollowTheMetersAndTheCurses) {
  // The maximum is 5 in every row, so health 5 is full. Food is refused at full health or under
  // the healing curse (2), except item 51. Potion 2 needs room in just one meter. Class 38 cannot
  // be consumed but can be used, and class -1 likewise passes only the second test.
  struct Case {
    int cls, index;
    double health, magic;
    int curse;
    bool canConsume, canUse;
  } cases[] = {
      {13, 5, 5, 0, -1, false, false}, {13, 5, 3, 0, -1, true, true},  {13, 51, 5, 0, -1, true, true},
      {13, 5, 3, 0, 2, false, false},  {36, 2, 5, 10, -1, true, true}, {36, 2, 5, 64, -1, false, false},
      {36, 3, 5, 0, -1, false, false}, {36, 3, 5, 0, 7, true, true},   {27, 0, 5, 64, -1, false, false},
      {48, 0, 3, 0, -1, false, false}, {38, 0, 3, 0, -1, false, true}, {-1, 0, 3, 0, -1, false, true},
  };
  for (const Case& c : cases) {
    SetMeters(c.health, 5, c.magic);
    Curse(c.curse);
    EXPECT_EQ(CallScript("Item_CanConsume", {c.cls, c.index}).Truthy(), c.canConsume) << c.cls << "/" << c.index;
    EXPECT_EQ(CallScript("Item_CanUse", {c.cls, c.index}).Truthy(), c.canUse) << c.cls << "/" << c.index;
  }
}

}  // namespace bw::game::item_effects_test
