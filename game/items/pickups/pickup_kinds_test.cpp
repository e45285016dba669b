// The pickup kinds: what each draws or offers when it is made (levels, allowed indices, potions by
// the no-food challenge, orbs by source), the chest's defaults, the coin's value at the end of its
// first step, and the arrow and bomb amounts and pictures, with fixed seeds.

#include <set>

#include "tests/fixtures/game/items/pickups/pickup_test_world.h"

namespace bw::game::pickup_kinds_test {

using pickup_test::Answer;
using pickup_test::Called;
using pickup_test::CallsOf;

// Makes pickups of particular kinds and checks what their Create and End Step events settle on.
// Gear follows the hero's level set in the inventory, while random kinds are made hundreds of
// times and the set of values seen is compared with the full expected set. Such a test fails both
// on a value that should not occur and on one that never turns up. Seeds are fixed before the
// draws with several outcomes, so a run gives the same result each time.
class PickupKinds : public pickup_test::PickupWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override {
    // These tables are the game's own and not fakes, so the expected amounts and kinds below
    // follow their contents.
    return {"__Coupons", "__Gems", "__Bombs", "__Arrows", "__Bow", "__Rods"};
  }
  // The values of `v` over many pickups of the object made from `from`.
  std::set<double> Over(int32_t object, double from, VariableName& v, int n = 300) {
    std::set<double> seen;
    for (int i = 0; i < n; ++i) {
      CInstance* p = Pickup(object, 100, 50, from);
      // End Step has to run before the value is read, because coins, arrows and bombs get their
      // amount there and not in Create.
      EndStep(p);
      // The set drops repeats and order. With 300 draws, an outcome of one in nine, such as orb
      // index 2, is missed with a chance of (8/9)^300, practically zero.
      seen.insert(Num(p, v));
    }
    return seen;
  }
  inline static BW_VAR(Challenges);
  inline static BW_VAR(ShadowSpr);
  inline static BW_VAR(InWaterSprXOffset);
  inline static BW_VAR(ContentsFrom);
  inline static BW_VAR(ContentsObj);
  inline static BW_VAR(Get_WhenTavinCollides);
  inline static BW_VAR(Get_Sound);
  inline static BW_VAR(Setup);
  inline static BW_VAR(ShowAmount);
  inline static BW_VAR(Red);
  inline static BW_BUILTIN_VAR(image_index);
  inline static BW_BUILTIN_VAR(visible);
};

TEST_F(PickupKinds, GearOffersTheNextLevelUpToTheTop) {
  struct Case {
    // The offer is the smaller of had + 1 and the last frame. Shield: -1 gives 0, and 5 gives
    // min(6, 3) = 3, so a level above the top still offers the top.
    int32_t object, cls;
    double had, offered;
  } cases[] = {{166, 7, 0, 1}, {166, 7, -1, 0}, {166, 7, 3, 3}, {208, 44, 2, 3}, {205, 41, 5, 3}, {205, 41, -1, 0}};
  for (const Case& c : cases) {
    // The level is set before Pickup because Create reads it. A later change would not alter the
    // offer.
    ItemState(c.cls, Index) = c.had;
    CInstance* p = Pickup(c.object, 100, 50);
    EXPECT_EQ(Num(p, Index), c.offered) << c.object << " had " << c.had;
    EXPECT_EQ(Var(p, image_index).Real(), c.offered) << c.object << " had " << c.had;
  }
}

TEST_F(PickupKinds, TheShieldsShadowAndOverlayAndTheSwordsHalfPixel) {
  // The rows give the hero's level, not the item's: -1 offers shield 0 with the thin shadow, 0
  // offers 1 with the normal one, and 2 offers 3, the one level with the half-pixel overlay shift.
  for (auto [had, shadow, overlay] : {std::tuple{-1.0, 649, 0.0}, {0.0, 648, 0.0}, {2.0, 648, 0.5}}) {
    ItemState(41, Index) = had;
    CInstance* p = Pickup(205, 100, 50);
    EXPECT_EQ(Var(p, ShadowSpr).Int(), shadow) << had;
    EXPECT_EQ(Num(p, InWaterSprXOffset), overlay) << had;
  }
  EXPECT_EQ(Num(Pickup(208, 100, 50), x), 100.5);
}

TEST_F(PickupKinds, IndicesFromTheItemRulesOrNone) {
  for (double available : {-1.0, 3.0}) {
    Answer().availableIndex = available;
    // Without this, the call logged in the first round would satisfy Called in the second.
    pickup_test::Calls().clear();
    CInstance* rod = Pickup(203, 100, 50, 5);
    EXPECT_TRUE(Called("Item_PickAvailableIndex(39, undefined)")) << "the default source, not its own";
    EXPECT_EQ(Num(rod, Index), available);
    // With no index allowed, the charge table is not read and the amount stays at the parent's 1.
    // Index 3 takes its full charge of 16 from the table.
    EXPECT_EQ(Num(rod, Amount), available < 0 ? 1 : 16) << "a rod comes charged";
    CInstance* cane = Pickup(167, 100, 50, 5);
    EXPECT_TRUE(Called("Item_PickAvailableIndex(8, undefined)"));
    EXPECT_EQ(Num(cane, Index), available);
  }
}

TEST_F(PickupKinds, PotionsAndOrbsByChallengeAndSource) {
  CallScript("random_set_seed", {11});
  for (bool noFood : {false, true}) {
    // Only entry 1 is the no-food challenge. It lowers the top of the inclusive draw from 4 to 3,
    // which removes potion 4.
    Glob(Challenges) = Array({false, noFood, false});
    const std::set<double> want = noFood ? std::set<double>{0, 1, 2, 3} : std::set<double>{0, 1, 2, 3, 4};
    EXPECT_EQ(Over(200, 23, Index), want) << noFood;
  }
  // An orb of index 2 keeps the parent's amount of 1. That is why source 4 shows 1 beside its
  // drawn 3, 4 and 5, and source 10 shows nothing else.
  struct Case {
    double from;
    std::set<double> indices, amounts;
  } cases[] = {
      {10, {2}, {1}},
      {11, {0, 1}, {3, 4, 5}},
      {4, {0, 1, 2}, {1, 3, 4, 5}},
      {3, {0, 1, 2}, {1, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Over(196, c.from, Index), c.indices) << c.from;
    EXPECT_EQ(Over(196, c.from, Amount), c.amounts) << c.from;
  }
}

TEST_F(PickupKinds, AChestKeepsItsSourcesOrBecomesAPlainSmallChest) {
  // Spawn does not run Create, so the sources can be set first and Create raised by hand as event
  // 0, 0. This is the order a creator needs for its values to be kept.
  CInstance* given = Spawn(209, 100, 50, layers_["Objs_Upper"]);
  Var(given, From) = 8;
  Var(given, ContentsFrom) = 8;
  Var(given, FloorLevel) = 1;
  Event(given, 0, 0);
  EXPECT_EQ(Num(given, From), 8);
  EXPECT_EQ(Num(given, ContentsFrom), 8);
  CInstance* plain = Spawn(209, 100, 50, layers_["Objs_Upper"]);
  Event(plain, 0, 0);
  EXPECT_EQ(Num(plain, From), 2);
  EXPECT_EQ(Num(plain, ContentsFrom), 2);
  EXPECT_EQ(Num(plain, ContentsObj), -99);
  EXPECT_TRUE(Var(plain, visible).Truthy());
  EXPECT_FALSE(Var(plain, Get_WhenTavinCollides).Truthy());
  EXPECT_EQ(Num(plain, Get_Sound), -4);
}

TEST_F(PickupKinds, ACoinsValueIsDrawnOnceUnlessItsCreatorGaveOne) {
  CInstance* drawn = Pickup(204, 100, 50, 3);
  EndStep(drawn);
  // The second End Step must not draw again, or the coin's value would change while it lies there.
  EndStep(drawn);
  EXPECT_EQ(CallsOf("Rupee_PickAmount"), 1);
  EXPECT_TRUE(Called("Rupee_PickAmount(3)"));
  EXPECT_EQ(Num(drawn, Amount), 7);
  CInstance* given = Pickup(204, 100, 50, 3);
  Var(given, Amount) = 40;
  // Clearing Setup marks the amount as given. The call count stays at the 1 from the first coin.
  Var(given, Setup) = false;
  EndStep(given);
  EXPECT_EQ(Num(given, Amount), 40);
  EXPECT_EQ(CallsOf("Rupee_PickAmount"), 1);
}

TEST_F(PickupKinds, ArrowAndBombAmountsBySource) {
  CallScript("random_set_seed", {5});
  // The row with 4.0000001 gives the same amounts as 4, because GameMaker compares numbers with a
  // small tolerance. A plain exact comparison would send it to another source's amounts.
  struct Case {
    int32_t object;
    double from;
    std::set<double> amounts;
  } cases[] = {
      {160, 4, {20, 25, 30, 40, 50}},
      {160, 4.0000001, {20, 25, 30, 40, 50}},
      {160, 7, {10}},
      {160, 19, {5, 8, 10, 20}},
      {160, 16, {1, 2, 3, 4, 5}},
      {163, 19, {1, 2, 3}},
      {163, 2, {3, 4, 5, 6, 8}},
      {163, 7, {1}},
      {163, 18, {1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Over(c.object, c.from, Amount), c.amounts) << c.object << " from " << c.from;
  // Called with no source, both routines give a fixed amount, the same as for source 7.
  EXPECT_EQ(CallScript("Arrows_PickAmount").Real(), 10);
  EXPECT_EQ(CallScript("Bombs_PickAmount").Real(), 1);
  // The shop sets its own amount and clears Setup first.
  CInstance* shop = Pickup(160, 100, 50, 4);
  Var(shop, Setup) = false;
  Var(shop, Amount) = 33;
  EndStep(shop);
  EXPECT_EQ(Num(shop, Amount), 33);
}

TEST_F(PickupKinds, TheBombPictureFollowsItsAmountEveryStep) {
  // Frame 1 is the picture for three bombs, so it needs no number. Two bombs use the single
  // picture with the number shown, and red bombs use frame 2 whatever the amount.
  struct Case {
    double amount;
    bool red;
    double frame;
    bool shown;
  } cases[] = {{3, false, 1, false}, {2, false, 0, true}, {1, false, 0, false}, {3, true, 2, false}, {5, true, 2, false}};
  CInstance* p = Pickup(163, 100, 50, 2);
  // This first End Step uses up the one-time draw of the amount, which would otherwise replace the
  // value set in the first row.
  EndStep(p);
  for (const Case& c : cases) {
    Var(p, Amount) = c.amount;
    Var(p, Red) = c.red;
    EndStep(p);
    EXPECT_EQ(Var(p, image_index).Real(), c.frame) << c.amount << " " << c.red;
    EXPECT_EQ(Var(p, ShowAmount).Truthy(), c.shown) << c.amount << " " << c.red;
  }
}

TEST_F(PickupKinds, CouponsAndGemsDrawTheirKinds) {
  CallScript("random_set_seed", {9});
  struct Case {
    int32_t object;
    double from;
    std::set<double> kinds;
  } cases[] = {
      {171, 2, {1, 2, 3, 4}},
      {171, 16, {0, 1, 5}},
      {171, 19, {0, 1, 2, 3, 4, 5}},
      {171, 12, {0, 1}},
      {176, 23, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  // Twice the usual number of draws, as the kinds are weighted and there are up to ten of them.
  // The source given for gems has no effect, since Gem_PickIndex is called without one.
  for (const Case& c : cases) EXPECT_EQ(Over(c.object, c.from, Index, 600), c.kinds) << c.object << " from " << c.from;
}

}  // namespace bw::game::pickup_kinds_test
