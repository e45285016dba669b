// The display name of an item (class, variant index, amount) and the health pendant's bonus
// suffix. Classes without a name, and listed classes given an index outside their list, read
// "Item Name Unavailable"; a class named from its index reads "Invalid name" for index -1.

#include "game/core/routine.h"

namespace bw::game::item_names {

// Builds display names from a class, a variant index and an amount. Item_Name looks in the
// constant tables first, then composes the rest from the global name arrays, with the index as
// position and the amount choosing singular or plural. Item_HealthBonusStr separately gives the
// text for the health pendant's extra hearts.
BW_FUNCTION(string);
BW_FUNCTION(string_format);
BW_FUNCTION(frac);
BW_FUNCTION(Pendant_Check);

BW_VAR(FoodNames);
BW_VAR(FoodNames_Plural);
BW_VAR(GemNames);
BW_VAR(OrbNames);
BW_VAR(PendantNames);
BW_VAR(PopNames);
BW_VAR(PotionNames);
BW_VAR(RingNames);
BW_VAR(RodNames);
BW_VAR(ShieldNames);
BW_VAR(SwordName);

namespace {

constexpr const char* kUnavailable = "Item Name Unavailable";

// Neither index nor amount changes these names, so one arrow still reads "Arrows".
struct Fixed {
  int cls;
  const char* name;
};
constexpr Fixed kFixed[] = {
    {0, "Arrow Quiver"},  {1, "Arrows"},           {2, "Extra Inventory Slot"}, {3, "The All-Donut Diet Book"},
    {4, "Bomb Bag"},      {5, "Bombs"},            {6, "Boomerang"},            {9, "Magic Cape"},
    {10, "Compass"},      {15, "Treasure Bag"},    {18, "Heart Container"},     {19, "Hookshot"},
    {20, "Spare Key"},    {21, "Master Key"},      {22, "Treasure Room Key"},   {25, "Deza's Letter"},
    {26, "Small Magic Refill"}, {27, "Large Magic Refill"}, {28, "Map"},        {29, "Bombos Medallion"},
    {30, "Mirror"},       {31, "Moon Pearl"},      {32, "Mushroom"},            {37, "Magic Powder"},
    {45, "Treasure Chest"}, {47, "Wishing Stone"}, {48, "Coupon"},              {49, "Food Bag"},
    {50, "Pendant Bag"},
};

// The position in names is the variant index. count must match the names given, since unused slots
// are null; class 23 fills all four.
struct Listed {
  int cls;
  const char* names[4];
  int count;
};
constexpr Listed kListed[] = {
    {7, {"Bow", "Spread Bow"}, 2},
    {16, {"Leather Gloves", "Power Gloves", "Super-Duper Gloves"}, 3},
    {23, {"Green Vuderedo Piece", "Blue Vuderedo Piece", "Red Vuderedo Piece", "Gold Vuderedo Piece"}, 4},
    {24, {"Candle", "Oil Lamp"}, 2},
};

// Classes whose name is built from the index.
constexpr int kBuilt[] = {13, 14, 33, 34, 35, 36, 38, 39, 41, 44, 46};

}  // namespace

BW_SCRIPT(Item_Name) {
  const Value cls = Arg(0);
  const Value index = Arg(1);
  // Without an amount the name is singular.
  const Value amount = Arg(2, 1);
  for (const Fixed& f : kFixed)
    if (cls == Value(f.cls)) return Return(f.name);
  for (const Listed& l : kListed) {
    if (cls != Value(l.cls)) continue;
    for (int i = 0; i < l.count; ++i)
      if (index == Value(i)) return Return(l.names[i]);
    return Return(kUnavailable);
  }
  int built = -1;
  for (int k : kBuilt)
    if (cls == Value(k)) built = k;
  // The class is settled before the index is looked at, so an unknown class with index -1 reads as
  // unavailable, not as invalid.
  if (built < 0) return Return(kUnavailable);
  // Must come before the arrays are read, as -1 is no position in them.
  if (index == Value(-1)) return Return("Invalid name");
  const int32_t i = index.Int();
  // Zero counts as singular. Only food, orbs and pops make use of this.
  const bool plural = amount > Value(1);
  switch (built) {
    case 13: return Return(plural ? Global(FoodNames_Plural)[i].Get() : Global(FoodNames)[i].Get());
    case 14: return Return(Global(GemNames)[i].Get() + Value(" Gemstone"));
    case 33: return Return(Global(OrbNames)[i].Get() + Value(plural ? " Orbs" : " Orb"));
    case 34: return Return(Value("Pendant of ") + Global(PendantNames)[i].Get());
    case 35: return Return(Value(plural ? "Cans of " : "Can of ") + Global(PopNames)[i].Get());
    case 36: return Return(Global(PotionNames)[i].Get());
    case 38: return Return(Value("Ring of ") + Global(RingNames)[i].Get());
    case 39: return Return(Value("Rod of ") + Global(RodNames)[i].Get());
    case 41: return Return(Global(ShieldNames)[i].Get() + Value(" Shield"));
    case 44: return Return(Global(SwordName)[i].Get() + Value(" Sword"));
    // Only class 46 arrives here, because built comes from kBuilt. A class added to that list
    // needs its own case, or it is named as a tunic. Index 0 reads "Level 1 Tunic".
    default: return Return(Value("Level ") + Call(string, index + Value(1)) + Value(" Tunic"));
  }
}

BW_SCRIPT(Item_HealthBonusStr) {
  // A quarter of the hearts passed in, the same share the pendant adds when healing.
  const Value b = Arg(0) * Value(0.25);
  // Empty without the pendant, so the result can be appended to a text as it is.
  if (!Call(Pendant_Check, 0).Truthy()) return Return("");
  // Whole bonuses show no decimals: 4 hearts give " (+1 bonus)", 2 hearts give " (+0.5 bonus)".
  const int decimals = Call(frac, b) != Value(0) ? 1 : 0;
  Return(Value(" (+") + Call(string_format, b, 1, decimals) + Value(" bonus)"));
}

}  // namespace bw::game::item_names
