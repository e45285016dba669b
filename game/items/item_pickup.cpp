// Giving the hero an item: classes used up on pickup take effect at once, every other goes to the
// inventory. The effects (coins, hearts, keys, refills, food, pop, potions, the stopwatch and the
// star), and the tests of whether an item may be consumed or used right now.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::item_pickup {

// Routes a picked-up item either to its immediate effect or to the inventory, and tells whether an
// item would be of use now. Item_Get chooses by the catalogue's Type; Item_Consume then carries
// out the effect, mostly through scripts such as HealthAdd and MagicAdd that apply their own
// limits and curses. Item_CanConsume and Item_CanUse only read the meters, curses and the hero's
// surroundings. All of them share the inventory records, which are indexed by item class.
BW_FUNCTION(Item_Consume);
BW_FUNCTION(Inventory_Add);
BW_FUNCTION(Inventory_DeleteItemClass);
BW_FUNCTION(Inventory_MaxAmount);
BW_FUNCTION(Pendant_Check);
BW_FUNCTION(Curse_Check);
BW_FUNCTION(Curse_CheckTask);
BW_FUNCTION(Curse_Done);
BW_FUNCTION(HealthAdd);
BW_FUNCTION(MagicAdd);
BW_FUNCTION(HeartPieceAdd);
BW_FUNCTION(AddInventorySlot);
BW_FUNCTION(FoodHearts);
BW_FUNCTION(UpdateState);
BW_FUNCTION(TavinBounceBack);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Beamos_DestroyLaserLights);
BW_FUNCTION(MsgBox);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(ceil);
BW_FUNCTION(min);

BW_VAR(ItemData);
BW_VAR(Inventory);
BW_VAR(Type);
BW_VAR(Amount);
BW_VAR(CurseTreasure_Rupees);
BW_VAR(StatsToAdd);
BW_VAR(AddRupees);
BW_VAR(Cursed);
BW_VAR(ChallengeOptions);
BW_VAR(ChallengeMaxArray_Hearts);
BW_VAR(State);
BW_VAR(Invincible);
BW_VAR(InDoor_Facing);
BW_VAR(InDoor_BlockItem);
BW_VAR(InDoor_House);
BW_VAR(InDoor_Aligned);
BW_VAR(ItemHolding);
BW_VAR(Index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(object_index);

using asset::oEnemy;
using asset::oEnemy_Beamos;
using asset::oEnemy_Guru_Bar;
using asset::oEnemy_Wallmaster;
using asset::oHUD;
using asset::oTavin;

namespace {

// The class numbers double as positions in the inventory records, so they serve both to compare
// and to index.
constexpr int kArrows = 1;
constexpr int kBombs = 5;
constexpr int kHealth = 17;
constexpr int kMaxHealth = 18;
constexpr int kSpareKeys = 20;
constexpr int kMagic = 26;
constexpr int kSpareKeyMax = 9;
constexpr int kFairySound = 95;
constexpr int kAntidoteSound = 53;
// Hero states; the two enemy states below belong to a separate numbering.
constexpr int kStateHit = 3;
constexpr int kStateDead = 4;
constexpr int kStateStar = 21;
constexpr int kEnemyFrozen = 15;
constexpr int kEnemyBurning = 16;

}  // namespace

BW_SCRIPT(Item_Get) {
  const Value cls = Arg(0);
  const Value index = Arg(1, 0);
  const Value amount = Arg(2, 1);
  // Type 0 marks a class that is used up on pickup. The answer of whichever script runs is passed
  // back, so a refused item reaches the caller as false.
  if (Member(Global(ItemData)[cls.Int()].Get(), Type).Get() == Value(0))
    return Return(Call(Item_Consume, cls, index, amount));
  Return(Call(Inventory_Add, cls, index, amount, Value()));
}

BW_SCRIPT(Item_Consume) {
  const Value cls = Arg(0);
  const Value index = Arg(1, 0);
  const Value amount = Arg(2, 1);
  // These are the hero's own records, not the global ItemData catalogue that Item_Get reads.
  const Value records = Member(Global(Inventory), ItemData);
  auto is = [&](int k) { return cls == Value(k); };
  // Asks for the challenge's full heart limit instead of the missing hearts and leaves the cut to
  // HealthAdd, which also applies the healing curse.
  auto healthRefill = [&] { Call(HealthAdd, Global(ChallengeMaxArray_Hearts)[Global(ChallengeOptions)[1].Int()].Get()); };
  bool result = true;
  if (is(40)) {
    const double multiplier = Call(Pendant_Check, 7).Truthy() ? 1.2 : 1;
    // Rounding up makes the bonus count for small sums, 1 becoming 2, and never makes a cost
    // larger: -3 stays -3.
    Value coins = Call(ceil, amount * Value(multiplier));
    // Comes before the curse zeroes the coins, so the task still counts them.
    Call(Curse_CheckTask, 3, 40, coins);
    if (Call(Curse_Check, 0).Truthy() && !Global(CurseTreasure_Rupees).Truthy()) coins = 0;
    // Cleared on every payout, cursed or not, so the exemption covers a single one.
    Global(CurseTreasure_Rupees) = false;
    for (With w(*this, oHUD); w.Next();) Self(AddRupees) += coins;
    Global(StatsToAdd)[4] += coins;
  } else if (is(kHealth)) {
    Call(Curse_CheckTask, 3, kHealth);
    if (Call(Curse_Check, 3).Truthy()) {
      for (With w(*this, oTavin); w.Next();) {
        // Here the heart neither hurts nor heals.
        if (Self(Invincible).Truthy() || Self(State).Get() == Value(kStateStar)) continue;
        Call(HealthAdd, -0.5);
        // The half heart may have been the last one. HealthAdd has then already made the hero
        // dead, and the hit state must not replace that.
        if (Self(State).Get() != Value(kStateDead)) {
          Call(UpdateState, kStateHit);
          Call(TavinBounceBack, 0, 0, 10, false);
        }
      }
    } else {
      Call(HealthAdd, 1);
    }
  } else if (is(2)) {
    Call(AddInventorySlot);
  } else if (is(kMaxHealth)) {
    Call(Curse_CheckTask, 3, kMaxHealth);
    Call(HeartPieceAdd);
  } else if (is(12)) {
    Call(HealthAdd, 8);
    Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kFairySound));
  } else if (is(kArrows)) {
    const Value max = Call(Inventory_MaxAmount, kArrows);
    const Value arrows = Member(records[kArrows], Amount);
    const Value count = arrows[0];
    // Only adding to a full count is refused; a negative amount, as for a shot, goes on to the sum
    // below.
    if (amount > Value(0) && count == max) return Return(false);
    Member(records[kArrows], Amount)[0] = Call(min, count + amount, max);
  } else if (is(kSpareKeys)) {
    const Value keys = records[kSpareKeys];
    Member(keys, Amount) += amount;
    // Added first and bounded afterwards: 8 + 3 ends at 9, and 0 - 1 ends at 0.
    if (Member(keys, Amount).Get() > Value(kSpareKeyMax)) Member(keys, Amount) = kSpareKeyMax;
    if (Member(keys, Amount).Get() <= Value(0)) Member(keys, Amount) = 0;
  } else if (is(22)) {
    Call(Inventory_DeleteItemClass, 22);
  } else if (is(kMagic)) {
    Call(MagicAdd, 4);
  } else if (is(27)) {
    Call(MagicAdd, 32);
  } else if (is(13)) {
    Call(HealthAdd, Call(FoodHearts, index));
    // Goes back through the coin branch so that the wealth pendant, the curse and the statistics
    // apply to these 200 as well.
    if (index == Value(51)) Call(Item_Consume, 40, 0, 200);
  } else if (is(35)) {
    Call(HealthAdd, 3);
  } else if (is(36)) {
    if (index == Value(0)) {
      healthRefill();
    } else if (index == Value(1)) {
      Call(MagicAdd, 64);
    } else if (index == Value(2)) {
      healthRefill();
      Call(MagicAdd, 64);
    } else if (index == Value(3)) {
      // Curse_Done is handed to the message box as a function value and not called here. No check
      // for a curse is made, so the message comes up either way.
      Call(MsgBox, "Oof, tastes awful! You are now uncursed!", false, Value::Asset(ASSET_SOUND, kAntidoteSound),
           FunctionValue(Curse_Done));
    } else if (index == Value(4)) {
      Call(HealthAdd, 8);
    }
  } else if (is(43)) {
    for (With w(*this, oEnemy); w.Next();) {
      if (Self(object_index).Get() == Value(oEnemy_Wallmaster)) continue;
      const Value state = Self(State);
      // Enemies already frozen are not frozen anew, and burning ones keep burning.
      if (state == Value(kEnemyFrozen) || state == Value(kEnemyBurning)) continue;
      Call(Enemy_UpdateState, kEnemyFrozen);
    }
    // No state check here, unlike the loop above: guru bars are set to frozen whatever they were
    // doing.
    for (With w(*this, oEnemy_Guru_Bar); w.Next();) Call(Enemy_UpdateState, kEnemyFrozen);
    for (With w(*this, oEnemy_Beamos); w.Next();) Call(Beamos_DestroyLaserLights);
  } else if (is(42)) {
    for (With w(*this, oTavin); w.Next();) Call(UpdateState, kStateStar);
  } else {
    // Classes without an effect of their own answer false.
    result = false;
  }
  Return(result);
}

BW_SCRIPT(Item_CanConsume) {
  const Value cls = Arg(0);
  const Value index = Arg(1);
  if (cls == Value(-1)) return Return(false);
  bool result = false, wantsHealth = false, wantsMagic = false;
  if (cls == Value(13)) {
    // It also pays coins, so it is worth eating at full health.
    if (index == Value(51)) return Return(true);
    wantsHealth = true;
  } else if (cls == Value(35)) {
    wantsHealth = true;
  } else if (cls == Value(27)) {
    wantsMagic = true;
  } else if (cls == Value(36)) {
    // Potion 2 raises both wishes, and room in either meter is then enough. The antidote depends
    // only on being cursed.
    if (index == Value(0) || index == Value(4)) wantsHealth = true;
    else if (index == Value(1)) wantsMagic = true;
    else if (index == Value(2)) wantsHealth = wantsMagic = true;
    else if (index == Value(3)) result = Global(Cursed).Truthy();
  }
  const Value records = Member(Global(Inventory), ItemData);
  // Under the healing curse (2) health would not rise, so missing hearts do not count.
  if (wantsHealth && Member(records[kHealth], Amount).Get() < Member(records[kMaxHealth], Amount).Get() &&
      !Call(Curse_Check, 2).Truthy())
    result = true;
  if (wantsMagic && Member(records[kMagic], Amount).Get() < Value(64)) result = true;
  Return(result);
}

BW_SCRIPT(Item_CanUse) {
  const Value cls = Arg(0);
  const Value index = Arg(1);
  const Value records = Member(Global(Inventory), ItemData);
  // The healing curse is treated like full health, which turns down all pure healing items with
  // one test.
  const bool healthFull =
      Member(records[kHealth], Amount).Get() == Member(records[kMaxHealth], Amount).Get() ||
      Call(Curse_Check, 2).Truthy();
  const bool magicFull = Member(records[kMagic], Amount).Get() == Value(64);
  // Whether the hero can put something down here: not in or facing a doorway that forbids it,
  // aligned, and holding nothing (-4). Without a hero the answer stays false.
  auto placement = [&] {
    bool ok = false;
    for (With w(*this, oTavin); w.Next();)
      ok = !Self(InDoor_Facing).Truthy() && !Self(InDoor_BlockItem).Truthy() && !Self(InDoor_House).Truthy() &&
           Self(InDoor_Aligned).Truthy() && Self(ItemHolding).Get() == Value(-4);
    return ok;
  };
  // For classes whose Amount is an array, such as arrows and bombs; the meters hold a single
  // number and are read directly.
  auto count = [&](int k) { return Member(records[k], Amount)[0].Get(); };
  if (cls == Value(48)) return Return(false);
  if (cls == Value(13)) return Return(index == Value(51) || !healthFull);
  if (cls == Value(35)) return Return(!healthFull);
  if (cls == Value(27)) return Return(!magicFull);
  if (cls == Value(36)) {
    if (index == Value(0) || index == Value(4)) return Return(!healthFull);
    if (index == Value(1)) return Return(!magicFull);
    // Refused only if both meters are full: health 5 of 5 with magic 10 can still be used.
    if (index == Value(2)) return Return(!(healthFull && magicFull));
    if (index == Value(3)) return Return(Global(Cursed).Truthy());
    return Return(true);
  }
  if (cls == Value(38)) {
    // Rings 0, 2 and 3 need room for what they produce: hearts, bombs or arrows. The others are
    // always usable.
    if (index == Value(0)) return Return(!healthFull);
    if (index == Value(2)) return Return(count(kBombs) < Call(Inventory_MaxAmount, kBombs));
    if (index == Value(3)) return Return(count(kArrows) < Call(Inventory_MaxAmount, kArrows));
    return Return(true);
  }
  // The bag puts down a bomb, so it needs one in stock as well as a free place.
  if (cls == Value(4)) return Return(count(kBombs) != Value(0) && placement());
  if (cls == Value(5) || cls == Value(33) || cls == Value(14) || cls == Value(47)) return Return(placement());
  // Everything without a rule is usable, even class -1, whereas Item_CanConsume answers false by
  // default.
  Return(true);
}

BW_SCRIPT(Item_SetIndex) {
  Self(Index) = Arg(0);
  // The frame follows the variant index, so both must change together.
  Self(image_index) = Self(Index).Get();
}

}  // namespace bw::game::item_pickup
