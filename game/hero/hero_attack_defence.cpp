// The hero's attack and defence points from the gear he owns (sword and gloves attack; tunic,
// shield and gloves defend), less the two curses that take 3 points off one of them; and the
// points the best gear in existence could give, which decide whether the item rules may still
// make stronger gear on a level. Runs with any self.

#include <utility>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::hero_attack_defence {

BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Index);
BW_VAR(NonDuplicatableItemsThatExist);
BW_VAR(Level);
BW_VAR(AttackPoints);
BW_VAR(DefensePoints);

BW_FUNCTION(Curse_Check);
BW_FUNCTION(ds_grid_height);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(max);
BW_FUNCTION(ATTACK);
BW_FUNCTION(DEFENSE);
BW_FUNCTION(Attack_GearPoints);
BW_FUNCTION(Defense_GearPoints);

constexpr int32_t kGloves = 16, kShield = 41, kSword = 44, kTunic = 46;

// The owned variant of an item class, -1 when none.
Value Owned(RoutineFrame& f, int32_t itemClass) {
  return f.Member(f.Member(f.Global(Inventory), ItemData)[itemClass].Get(), Index);
}
// The glove defence point: any gloves at all. An index that is no number counts as none.
Value GloveDefence(const Value& gloves) { return gloves >= 0 ? 1 : 0; }
Value Larger(RoutineFrame& f, const Value& a, const Value& b) { return f.Call(max, a, b); }

BW_SCRIPT(Attack_GearPoints) {
  Return((Owned(*this, kSword) + Value(1)) + Larger(*this, Owned(*this, kGloves), 0));
}

BW_SCRIPT(ATTACK) {
  Value points = Call(Attack_GearPoints);
  if (Call(Curse_Check, 9).Truthy()) points -= 3;
  Return(Larger(*this, points, 0));
}

BW_SCRIPT(Defense_GearPoints) {
  Return(Larger(*this, Owned(*this, kTunic), 0) + (Owned(*this, kShield) + Value(1)) +
         GloveDefence(Owned(*this, kGloves)));
}

BW_SCRIPT(DEFENSE) {
  Value points = Call(Defense_GearPoints);
  if (Call(Curse_Check, 10).Truthy()) points -= 3;
  Return(Larger(*this, points, 0));
}

// Raises each tracked class's best index to the indexes of the gear lying in the level or held.
void RaiseByExisting(RoutineFrame& f, std::initializer_list<std::pair<int32_t, Value*>> tracked) {
  const Value grid = f.Global(NonDuplicatableItemsThatExist);
  for (int32_t r = 0, n = f.Call(ds_grid_height, grid).Int(); r < n; ++r) {
    const Value itemClass = f.Call(ds_grid_get, grid, 0, r);
    for (auto [c, best] : tracked) {
      if (itemClass != c) continue;
      *best = Larger(f, *best, f.Call(ds_grid_get, grid, 1, r));
      break;
    }
  }
}

BW_SCRIPT(MaxAttackPointsThatExist) {
  Value sword = Owned(*this, kSword), gloves = Owned(*this, kGloves);
  RaiseByExisting(*this, {{kSword, &sword}, {kGloves, &gloves}});
  Return((sword + Value(1)) + Larger(*this, gloves, 0));
}

BW_SCRIPT(MaxDefensePointsThatExist) {
  Value gloves = Owned(*this, kGloves), shield = Owned(*this, kShield);
  Value tunic = Larger(*this, Owned(*this, kTunic), 0);
  RaiseByExisting(*this, {{kGloves, &gloves}, {kShield, &shield}, {kTunic, &tunic}});
  Return(GloveDefence(gloves) + (shield + Value(1)) + tunic);
}

BW_SCRIPT(AttackOrDefenseTooHigh) {
  const Value points = Arg(0);
  const Value level = Member(Global(Level), Index);
  if (level == 6) return Return(false);
  constexpr std::pair<int32_t, int32_t> kLimits[] = {{3, 3}, {4, 5}, {5, 7}, {6, 9}};
  for (auto [atLeast, upToLevel] : kLimits)
    if (points >= atLeast && level <= upToLevel) return Return(true);
  Return(false);
}

BW_SCRIPT(Tavin_UpdateAttackDefence) {
  for (With hero(*this, Value(asset::oTavin)); hero.Next();) {
    Self(AttackPoints) = Call(ATTACK);
    Self(DefensePoints) = Call(DEFENSE);
  }
}

}  // namespace bw::game::hero_attack_defence
