// The single gate for generated items: may this class (and variant) come from this source now?
// The treasure limit holds a class back from small chests; then the class's catalogue Type picks
// the rules: variants already owned or lying in the level, the highest gear level, attack and
// defence caps, the challenges, and the once-per-level shop caps. The first refusal answers.

#include "game/core/routine.h"

namespace bw::game::item_allowed {

// Answers whether a class, or one variant of it, may be generated from a given source, and changes
// no state itself. Two arrays named ItemData meet here: the catalogue's gives the type and
// treasure count, the inventory's what the hero holds. The type then picks one block. Types 1 to 4
// return inside theirs, so the rules by class at the end are reached only with another type.
BW_FUNCTION(FromAnySmallTreasure);
BW_FUNCTION(FromAnyLargeTreasure);
BW_FUNCTION(FromAnyStore);
BW_FUNCTION(FromAnyVuderedo);
BW_FUNCTION(Item_NonDuplicatableList_Find);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(array_length);
BW_FUNCTION(is_array);
BW_FUNCTION(AttackOrDefenseTooHigh);
BW_FUNCTION(MaxAttackPointsThatExist);
BW_FUNCTION(MaxDefensePointsThatExist);
BW_FUNCTION(Inventory_FindLockedSlot);

BW_VAR(ItemData);
BW_VAR(Inventory);
BW_VAR(Type);
BW_VAR(LimitCount);
BW_VAR(Owns);
BW_VAR(Index);
BW_VAR(Index_Max);
BW_VAR(Amount);
BW_VAR(Level);
BW_VAR(RoomsVistedPercent);
BW_VAR(ShopBagSlotsCreated);
BW_VAR(ShopHeartPiecesCreated);
BW_VAR(ShopKeysCreated);
BW_VAR(ShopArrowsCreated);
BW_VAR(Challenges);
BW_VAR(ChallengeOptions);
BW_VAR(ChallengeMaxArray_Hearts);
BW_VAR(ChallengeMaxArray_Defense);
BW_VAR(Swordless);
BW_VAR(NonDuplicatableItemsThatExist);

namespace {

constexpr int kPendant = 34;
constexpr int kSpareKeyCap = 9;
constexpr double kMapCutOff = 0.6;

}  // namespace

// (class, variant = -1, source = 23) -> whether the item may come. Variant -1 asks whether at
// least one variant is free; outside types 1 and 4 the variant plays no part.
BW_SCRIPT(Item_Allowed) {
  const Value k = Arg(0);
  const Value i = Arg(1, -1);
  const Value s = Arg(2, 23);
  const int32_t cls = k.Int();
  const Value record = Global(ItemData)[cls];

  // A count above 0 refuses the class, unless the source also counts as a vuderedo one.
  if (Call(FromAnySmallTreasure, s).Truthy() && Member(record, LimitCount).Get() > Value(0) &&
      !Call(FromAnyVuderedo, s).Truthy())
    return Return(false);

  const Value owned = Member(Global(Inventory), ItemData)[cls];
  const Value type = Member(record, Type);
  if (type == Value(1) || type == Value(4)) {
    const Value challenges = Global(Challenges);
    // The same flag refuses classes 13 and 35 further down, the ones that go into this item's bag.
    if (cls == 49 && challenges[1].Truthy()) return Return(false);
    if (cls == 28 || cls == 10) {
      const Value level = Global(Level);
      const Value levelIndex = Member(level, Index);
      if (Member(level, RoomsVistedPercent).Get() > Value(kMapCutOff) ||
          Member(Member(Global(Inventory), ItemData)[kPendant].Get(), Owns)[4].Truthy() || challenges[0].Truthy() ||
          levelIndex == Value(6) || levelIndex == Value(10))
        return Return(false);
    }
    const Value owns = Member(owned, Owns);
    // A class without variant flags has no candidate, also when an index is asked for.
    if (!Call(is_array, owns).Truthy()) return Return(false);
    int32_t first = 0;
    int32_t last = Call(array_length, owns).Int() - 1;
    // With variant 2 the loop runs for 2 alone; with -1 it covers the whole array, and an empty
    // array gives last = -1 and so a refusal.
    if (i != Value(-1)) first = last = i.Int();
    for (int32_t index = first; index <= last; ++index) {
      if (cls == kPendant) {
        // A variant barred here is only skipped, so another may still be allowed.
        if (index == 4 && challenges[0].Truthy()) continue;
        if (index == 5 && !(Call(FromAnyStore, s).Truthy() && Member(Global(Level), Index).Get() >= Value(6))) continue;
        if (index == 6 && Global(ChallengeOptions)[8].Get() > Value(0)) continue;
      }
      if (!owns[index].Truthy() && Call(Item_NonDuplicatableList_Find, cls, index) == Value(-1)) return Return(true);
    }
    return Return(false);
  }

  if (type == Value(2)) {
    const Value level = Member(owned, Index);
    if (level == Member(owned, Index_Max).Get()) return Return(false);
    const Value row = Call(Item_NonDuplicatableList_Find, cls);
    // The held level must be above the one in column 1 of the list: holding 0 with 1 listed is
    // refused, since 0 <= 1, while holding 2 passes.
    if (row != Value(-1) && level <= Call(ds_grid_get, Global(NonDuplicatableItemsThatExist), 1, row))
      return Return(false);
    auto defenseCap = [&] { return Global(ChallengeMaxArray_Defense)[Global(ChallengeOptions)[2].Int()].Get(); };
    if (cls == 44) {
      if (Global(Swordless).Truthy()) return Return(false);
      if (Call(AttackOrDefenseTooHigh, Call(MaxAttackPointsThatExist)).Truthy()) return Return(false);
    } else if (cls == 41 || cls == 46) {
      const Value d = Call(MaxDefensePointsThatExist);
      if (d >= defenseCap()) return Return(false);
      if (Call(AttackOrDefenseTooHigh, d).Truthy()) return Return(false);
    } else if (cls == 16) {
      const Value d = Call(MaxDefensePointsThatExist);
      Value p;
      // Level -1 means none is held, and the first one is judged as defence, cap included; from
      // level 0 up it is judged by attack and the defence cap is not asked.
      if (level == Value(-1)) {
        if (d >= defenseCap()) return Return(false);
        p = d;
      } else {
        p = Call(MaxAttackPointsThatExist);
      }
      if (Call(AttackOrDefenseTooHigh, p).Truthy()) return Return(false);
    } else if (cls == 7) {
      // The first one may come from a treasure; once one is held, the next may not.
      if (level >= Value(0) && (Call(FromAnySmallTreasure, s).Truthy() || Call(FromAnyLargeTreasure, s).Truthy()))
        return Return(false);
    }
    return Return(true);
  }

  if (type == Value(3)) {
    if ((cls == 13 || cls == 35) && Global(Challenges)[1].Truthy()) return Return(false);
    return Return(true);
  }

  if (cls == 2) {
    if (Call(Inventory_FindLockedSlot) == Value(-1)) return Return(false);
    if (Call(FromAnyStore, s).Truthy() && Member(Global(Level), ShopBagSlotsCreated).Get() > Value(0))
      return Return(false);
  } else if (cls == 18) {
    const Value limit = Global(ChallengeMaxArray_Hearts)[Global(ChallengeOptions)[1].Int()];
    if (Member(owned, Amount).Get() >= limit) return Return(false);
    if (Call(FromAnyStore, s).Truthy() && Member(Global(Level), ShopHeartPiecesCreated).Get() > Value(0))
      return Return(false);
  } else if (cls == 20) {
    // Holding 8 still passes, 9 does not. The shop cap on the next line applies to source 4 alone,
    // where the two classes above ask for any store.
    if (Member(owned, Amount).Get() >= Value(kSpareKeyCap)) return Return(false);
    if (s == Value(4) && Member(Global(Level), ShopKeysCreated).Get() > Value(0)) return Return(false);
  } else if (cls == 1) {
    // Class 1 starts with type 3, which returns earlier, so this is reached only while its
    // catalogue type has been changed.
    if (s == Value(4) && Member(Global(Level), ShopArrowsCreated).Get() > Value(0)) return Return(false);
  }
  // Classes without a rule pass, such as 40 with type 0, or 36 and 45 with type 5.
  Return(true);
}

}  // namespace bw::game::item_allowed
