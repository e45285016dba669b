// The item rules the pickups and the hero call: the gem-pond pairs and prize table, the price
// after a coupon, the bomb blast's damage and knock-back by distance, and the bow's kind and shot.

#include <cmath>

#include "tests/fixtures/game/items/pickups/pickup_test_world.h"

namespace bw::game::pickup_rules_test {

using pickup_test::Answer;
using pickup_test::Called;
using pickup_test::Calls;
using pickup_test::CallsOf;

// These tests run the item scripts inside a fixture world and compare their results with tables of
// hand-picked cases. Most of them place the inputs on instances or in globals, call the script by
// name, then read the return value, the changed variables or the log of recorded calls. Instances
// and globals outlive a case within a test, so the loops reset whatever the next row depends on:
// the inventory record, the call log or the count of existing instances.
class PickupRules : public pickup_test::PickupWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override {
    return {"__Coupons", "__Gems", "__Bombs", "__Arrows", "__Bow", "__Rods", "__Collision"};
  }
  inline static BW_VAR(GemsInWater);
  inline static BW_VAR(GemCombo);
  inline static BW_VAR(GemPrize);
  inline static BW_VAR(MaxRodCharge);
  inline static BW_VAR(Class);
  inline static BW_VAR(BowSprite);
  inline static BW_VAR(BowArrow);
  inline static BW_VAR(Facing);
  inline static BW_VAR(vx);
  inline static BW_VAR(vy);
};

TEST_F(PickupRules, APondGivesUpItsTwoLowestGemsHigherKindFirst) {
  struct Case {
    std::vector<std::pair<int, int>> gems;  // (kind, count)
    // With fewer than two gems the script returns the plain number -1 instead of a pair.
    std::vector<double> combo;              // empty: -1
    // The lone gem of kind 3 is used up although it yields no pair. With two of kind 2 and one of
    // kind 8, the pair is (2, 2) and kind 8 keeps its one.
    std::vector<double> left;               // counters afterwards
  } cases[] = {
      {{}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{{3, 1}}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{{0, 1}, {9, 1}}, {9, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{{5, 2}}, {5, 5}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{{2, 2}, {8, 1}}, {2, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {{{7, 1}, {4, 1}}, {7, 4}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // One caller serves the whole table, so each successful case must overwrite the pair left in its
  // GemCombo by the one before.
  CInstance* caller = Make(218);
  for (const Case& c : cases) {
    CInstance* pond = Make(64);
    Value counters = Zeros(10);
    double total = 0;
    for (auto [kind, count] : c.gems) {
      counters.Set(kind, count);
      total += count;
    }
    Var(pond, GemsInWater) = counters;
    // The total has to be checked before GetGemCombo runs, because that call takes gems out of the
    // same counters.
    EXPECT_EQ(CallScript("GemsInPond", {Value(pond->id)}).Real(), total);
    const Value combo = CallScriptAs(caller, "GetGemCombo", {Value(pond->id)});
    if (c.combo.empty()) {
      EXPECT_EQ(combo.Real(), -1);
    } else {
      // This is an assertion because the next lines index the result, which makes sense only for
      // an array.
      ASSERT_EQ(combo.Kind(), uint32_t(KIND_ARRAY));
      EXPECT_EQ(combo[0].Real(), c.combo[0]);
      EXPECT_EQ(combo[1].Real(), c.combo[1]);
      EXPECT_EQ(Var(caller, GemCombo)[1].Real(), c.combo[1]) << "kept by the caller";
    }
    for (int k = 0; k < 10; ++k) EXPECT_EQ(Var(pond, GemsInWater)[k].Real(), c.left[k]) << "kind " << k;
  }
}

TEST_F(PickupRules, ThePrizeTableHasARowPerHigherGemAndCopiesTheRodCharges) {
  CallScript("InitGemPrizes");
  const Value table = Glob(GemPrize);
  // The table is triangular: row a holds columns 0 to a. A lookup therefore needs the higher kind
  // first, which is the order GetGemCombo returns.
  for (int a = 0; a < 10; ++a) EXPECT_EQ(CallScript("array_length", {table[a]}).Real(), a + 1) << "row " << a;
  struct Case {
    int a, b;
    double cls, index, amount;
  } cases[] = {{0, 0, 35, 0, 2}, {9, 0, 40, 0, 1}, {5, 5, 38, 1, 1}, {7, 4, 39, 4, 12},
               {8, 2, 39, 1, 16}, {7, 2, 39, 0, 20}, {9, 9, 44, 0, 1}, {3, 1, 1, 0, 60}};
  for (const Case& c : cases) {
    const Value r = table[c.a][c.b];
    EXPECT_EQ(Field(r, Class).Real(), c.cls) << c.a << "," << c.b;
    EXPECT_EQ(Field(r, Index).Real(), c.index) << c.a << "," << c.b;
    EXPECT_EQ(Field(r, Amount).Real(), c.amount) << c.a << "," << c.b;
  }
  // Raising the charge after the table is built must leave the prize for (7, 4) at 12. A table
  // holding a reference to the charges would now show 99.
  Glob(MaxRodCharge)[4] = 99;
  EXPECT_EQ(Field(table[7][4], Amount).Real(), 12) << "a copy, not a reference";
  // Every pendant once.
  std::set<double> pendants;
  // The set drops repeats, so eight entries for columns 1 to 8 prove that no two of them share an
  // index.
  for (int b = 1; b < 9; ++b) pendants.insert(Field(table[9][b], Index).Real());
  EXPECT_EQ(pendants.size(), 8u);
}

TEST_F(PickupRules, GemKindsFollowTheirWeights) {
  // A fixed seed makes the draws repeatable, so the tolerance below cannot fail by chance from run
  // to run.
  CallScript("random_set_seed", {21});
  int counts[10] = {};
  // The weights 13 down to 4 add up to 85, so 8500 draws give about 100 per unit of weight: 1300
  // for kind 0 and 400 for kind 9.
  const int n = 8500;
  for (int i = 0; i < n; ++i) {
    const int k = CallScript("Gem_PickIndex").Int();
    // Both bounds are assertions because k indexes the ten counters directly afterwards.
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 9);
    ++counts[k];
  }
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(counts[k], (13 - k) * 100, 90) << "kind " << k;
}

TEST_F(PickupRules, TheEquippedCouponSetsThePrice) {
  struct Case {
    int equippedClass, kind;  // class -1: nothing equipped
    // Kinds 0 to 2 lower the price, as when kind 0 turns 30 into 26. Kinds 3 to 5 make certain
    // goods free and leave others alone: kind 4 gives class 18 for 0 but keeps class 26 at 9. An
    // equipped item of class 5 changes nothing.
    double price, cls, index, expected;
  } cases[] = {
      {-1, 0, 10, 13, 0, 10}, {5, 0, 10, 13, 0, 10},  {48, 0, 10, 13, 0, 8},  {48, 0, 30, 13, 0, 26},
      {48, 1, 5, 1, 0, 4},    {48, 2, 7, 1, 0, 4},    {48, 2, 5, 1, 0, 2},    {48, 3, 9, 36, 0, 9},
      {48, 3, 9, 36, 2, 0},   {48, 4, 9, 36, 2, 0},   {48, 4, 9, 18, 0, 0},   {48, 4, 9, 26, 0, 9},
      {48, 5, 9, 45, 0, 0},   {48, 5, 9, 44, 0, 9},   {48, 6, 9, 45, 0, 9},   {48, 3, 9, 27, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh record removes the previous case's coupon, which the rows with nothing equipped rely
    // on.
    Glob(Inventory) = InventoryRecord();
    if (c.equippedClass >= 0) Equip(c.equippedClass, c.kind);
    const Value price = CallScript("Coupon_NewPrice", {c.price, c.cls, c.index});
    EXPECT_EQ(price.Real(), c.expected) << c.equippedClass << "/" << c.kind << " on " << c.cls << "," << c.index;
  }
  // Unchanged prices come back as they came in.
  EXPECT_STREQ(CallScript("Coupon_NewPrice", {"12", 13, 0}).Text(), "12");
}

TEST_F(PickupRules, TheBlastHurtsLessWithDistanceAndKnocksTheHeroAway) {
  struct Case {
    // Damage stays at 2 below distance 15, then loses 0.25 per 3 units until it settles at 0.5
    // from 30 on. The speed is the damage plus 0.5 in every row, and the rows 14.9 and 15 pin down
    // the first edge.
    double distance, damage, speed, time;
  } cases[] = {{0, 2, 2.5, 14},   {14.9, 2, 2.5, 14},  {15, 1.75, 2.25, 13}, {18, 1.5, 2, 12},
               {21, 1.25, 1.75, 11}, {24, 1, 1.5, 11}, {27, 0.75, 1.25, 10}, {30, 0.5, 1, 9}, {36, 0.5, 1, 9}};
  CInstance* hero = Make(218, 200, 200);
  Var(hero, FloorLevel) = 1;
  for (const Case& c : cases) {
    Calls().clear();
    // The distance is measured to a point 6 above the hero's origin. A blast at y 194 is level
    // with that point, so the horizontal offset is the exact distance.
    CInstance* blast = Make(15, 200 - c.distance, 194);
    CallScriptAs(blast, "Bomb_CheckTavinDamage", {1, 40});
    ASSERT_EQ(CallsOf("TavinHit"), 1) << c.distance;
    // Straight towards the hero's point: the direction the runtime gives for (d, 0).
    const std::string dir = pickup_test::Text(CallScript("point_direction", {200 - c.distance, 194, 200, 194}));
    char want[128];
    // The %g format drops trailing zeros, so 14.0 is written as 14, matching the text in the call
    // log.
    std::snprintf(want, sizeof want, "TavinHit(%s, %g, %g, %g, undefined)", dir.c_str(), c.speed, c.time, c.damage);
    EXPECT_TRUE(Called(want)) << c.distance << " got " << Calls().back();
  }
}

TEST_F(PickupRules, TheBlastSparesThePendantTheOtherFloorAndNoDamage) {
  CInstance* hero = Make(218, 200, 200);
  Var(hero, FloorLevel) = 1;
  CInstance* blast = Make(15, 205, 200);
  struct Case {
    bool pendant;
    double level;
    // An undefined maximum leaves the damage uncapped, zero prevents the hit altogether, and 0.25
    // cuts the damage from 2 to 0.25 and the speed to 0.75 with it.
    Value maxDamage;
    int hits;
    const char* call;
  } cases[] = {
      {true, 1, Value(), 0, ""},
      {false, 0, Value(), 0, ""},
      {false, 1, Value(0), 0, ""},
      {false, 1, Value(0.25), 1, "0.75, 8, 0.25, undefined)"},
      {false, 1, Value(), 1, "2.5, 14, 2, undefined)"},
  };
  for (const Case& c : cases) {
    Calls().clear();
    Answer().pendant = c.pendant;
    CallScriptAs(blast, "Bomb_CheckTavinDamage", {c.level, Value(), c.maxDamage});
    EXPECT_EQ(CallsOf("TavinHit"), c.hits) << c.pendant << " " << c.level;
    // Away from the blast at (205, 200) towards the point 6 above the hero's origin.
    const std::string dir = pickup_test::Text(CallScript("point_direction", {205, 200, 200, 194}));
    if (c.hits) { EXPECT_TRUE(Called("TavinHit(" + dir + ", " + c.call)) << Calls().back(); }
  }
}

TEST_F(PickupRules, TheBowKindFollowsTheEquippedIndex) {
  CInstance* hero = Make(218, 100, 100);
  struct Case {
    int equippedIndex;  // -1: nothing equipped
    int sprite;
    int64_t kind;
  } cases[] = {{-1, 83, 0}, {0, 83, 0}, {1, 82, 1}, {2, 83, 0}};
  for (const Case& c : cases) {
    Glob(Inventory) = InventoryRecord();
    if (c.equippedIndex >= 0) Equip(7, c.equippedIndex);
    CallScriptAs(hero, "Bow_Set");
    EXPECT_EQ(Var(hero, BowSprite).Int(), c.sprite) << c.equippedIndex;
    // The stored type is checked separately because reading the value as an integer would also
    // accept a real number.
    EXPECT_EQ(Var(hero, BowArrow).Get().Kind(), uint32_t(KIND_INT64));
    EXPECT_EQ(Var(hero, BowArrow).Int(), c.kind) << c.equippedIndex;
  }
}

TEST_F(PickupRules, ASpreadShotLeansTwoArrowsAcrossTheFacing) {
  struct Case {
    int64_t kind;
    double facing, floorLevel;
    // Two of the three arrows differ from (3, 0) by 1.25 on one axis: vy for facing 3, vx for
    // facing 1 (3 - 1.25 = 1.75). For facing 7 all three fly alike.
    std::vector<std::pair<double, double>> arrows;  // (vx, vy); index 2 for the spread
    const char* layer;
  } cases[] = {
      {1, 3, 1, {{3, 0}, {3, -1.25}, {3, 1.25}}, "ObjsHigher_Upper"},
      {1, 1, 1, {{3, 0}, {1.75, 0}, {4.25, 0}}, "ObjsHigher_Upper"},
      {1, 7, 0, {{3, 0}, {3, 0}, {3, 0}}, "ObjsHigher_Lower"},
      {0, 3, 0, {{3, 0}}, "ObjsHigher_Lower"},
  };
  CInstance* hero = Make(218, 100, 100);
  for (const Case& c : cases) {
    Var(hero, BowArrow) = c.kind;
    Var(hero, Facing) = c.facing;
    Var(hero, FloorLevel) = c.floorLevel;
    std::vector<CInstance*> before;
    // Arrows from earlier cases still exist, so the new ones are found by counting on from this
    // number.
    const int had = CallScript("instance_number", {15}).Int();
    CallScriptAs(hero, "Arrow_Create");
    const int now = CallScript("instance_number", {15}).Int();
    ASSERT_EQ(now - had, int(c.arrows.size())) << c.kind << " facing " << c.facing;
    for (size_t i = 0; i < c.arrows.size(); ++i) {
      CInstance* a = Base_InstanceIdMapFind(CallScript("instance_find", {15, had + int(i)}).Int());
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(Num(a, vx), c.arrows[i].first) << c.kind << " facing " << c.facing << " arrow " << i;
      EXPECT_EQ(Num(a, vy), c.arrows[i].second) << c.kind << " facing " << c.facing << " arrow " << i;
      if (c.kind == 1) {
        EXPECT_EQ(Num(a, Index), 2);
      } else {
        // A plain arrow must not have the variable at all, so its existence is tested instead of
        // its value.
        EXPECT_EQ(CallScript("variable_instance_exists", {Value(a->id), "Index"}).Truthy(), false);
      }
      EXPECT_EQ(LayerOf(a), c.layer);
    }
  }
}

}  // namespace bw::game::pickup_rules_test
