// What the Razi pays for the gems of its pond: the prize of the pair from the gem-prize table,
// unless the hero cannot use it or the run's challenges forbid it, when a purse of coins that
// grows with the gem kinds takes its place; then the item appears at the Razi's spot.

#include "game/core/routine.h"

namespace bw::game::razi_trade {

BW_VAR(Talking);
BW_VAR(GemCombo);
BW_VAR(GemPrize);
BW_VAR(PrizeClass);
BW_VAR(PrizeIndex);
BW_VAR(FloorLevel);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Index_Max);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Type);
BW_VAR(ItemData);
BW_VAR(Setup);
BW_VAR_AS(InventoryGlobal, "Inventory");
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(ChallengeMaxArray_Hearts);
BW_VAR(ChallengeMaxArray_Defense);
BW_VAR(Swordless);
BW_VAR(PopFlavors);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(MsgBox);
BW_FUNCTION(Inventory_FindLockedSlot);
BW_FUNCTION(MaxDefensePointsThatExist);
BW_FUNCTION(Food_PickItem);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(Rupee_GetIndex);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(max);
BW_FUNCTION(irandom_range);
BW_FUNCTION(irandom);
BW_FUNCTION(round);
BW_FUNCTION(audio_play_sound);

namespace {
constexpr int kSlot = 2, kFood = 13, kGloves = 16, kHeart = 18, kLamp = 24, kPendant = 34, kPop = 35, kPotion = 36,
              kCoins = 40, kShield = 41, kSword = 44, kTunic = 46, kFoodBag = 49;
constexpr int kLevelled = 2;
constexpr int kItemSource = 21, kSpawnType = 8;
constexpr int32_t sndHandOver = 62;
}  // namespace

// Whether the prize `p` is one the hero already has, cannot use or may not take.
bool CoinsInstead(RoutineFrame& f, const Value& p) {
  const Value cls = f.Member(p, Class);
  const Value type = f.Member(f.Global(ItemData)[cls.Int()], Type);
  const Value state = f.Member(f.Global(InventoryGlobal), ItemData)[cls.Int()];
  bool coins = false;
  if (type == 1 || type == 4) coins = f.Member(state, Owns)[f.Member(p, Index).Int()].Truthy();
  else if (type == kLevelled) coins = f.Member(state, Index).Get() >= f.Member(state, Index_Max);
  const int c = cls.Int();
  const Value options = f.Global(ChallengeOptions), challenges = f.Global(Challenges);
  auto defenceFull = [&] {
    return f.Call(MaxDefensePointsThatExist) >= f.Global(ChallengeMaxArray_Defense)[options[2].Int()];
  };
  bool rule = false;
  if (c == kCoins) rule = true;
  else if (c == kHeart) rule = f.Member(state, Amount).Get() >= f.Global(ChallengeMaxArray_Hearts)[options[1].Int()];
  else if (c == kLamp) rule = options[3] == 3;
  else if (c == kPendant) {
    const Value index = f.Member(p, Index);
    rule = index == 4 ? challenges[0].Truthy() : index == 6 ? options[8] > 0 : false;
  } else if (c == kSlot) rule = f.Call(Inventory_FindLockedSlot) == -1;
  else if (c == kSword) rule = f.Global(Swordless).Truthy();
  else if (c == kShield || c == kTunic) rule = defenceFull();
  else if (c == kGloves) rule = f.Member(state, Index) == -1 && defenceFull();
  else if (c == kFood || c == kPop || c == kFoodBag) rule = challenges[1].Truthy();
  else if (c == kPotion) rule = challenges[1].Truthy() && f.Member(p, Index) == 4;
  return coins || rule;
}

// The choice and the thank-you message.
BW_OBJECT_EVENT(oRazi, Alarm, 3) {
  Self(Talking) = true;
  const int a = Self(GemCombo)[0].Int(), b = Self(GemCombo)[1].Int();
  Self(GemPrize) = Global(GemPrize)[a][b];
  if (CoinsInstead(*this, Self(GemPrize))) {
    const Value low = Call(max, (b + 1) * (a + 1), 25);
    const Value n = Call(round, Call(irandom_range, low, low * Value(3)) / Value(5)) * Value(5);
    Value purse = NewStruct();
    Member(purse, Class) = kCoins;
    Member(purse, Index) = 0;
    Member(purse, Amount) = n;
    Self(GemPrize) = purse;
  }
  Self(PrizeClass) = Member(Self(GemPrize), Class);
  Self(PrizeIndex) = Member(Self(GemPrize), Index);
  if (Self(PrizeClass) == kFood) Self(PrizeIndex) = Call(Food_PickItem, Self(PrizeIndex));
  if (Self(PrizeClass) == kPop) Self(PrizeIndex) = Call(irandom, Global(PopFlavors) - Value(1));
  Call(MsgBox, "Thank you for the gems.\\Here's an item.");
}

// The hand-over, 30 steps after the message closed.
BW_OBJECT_EVENT(oRazi, Alarm, 4) {
  const Value cls = Self(PrizeClass);
  const Value item = Call(ItemSpawn, cls, Self(x), Self(y), kItemSource, kSpawnType, Self(FloorLevel), false);
  // A levelled item keeps the amount and index its own creation gave it.
  if (Member(Global(ItemData)[cls.Int()], Type) != kLevelled) {
    const Value amount = Member(Self(GemPrize), Amount);
    Member(item, Amount) = amount;
    const Value index = cls == kCoins ? Call(Rupee_GetIndex, amount) : Self(PrizeIndex).Get();
    for (With w(*this, item); w.Next();) Call(Item_SetIndex, index);
    Member(item, Setup) = false;
  }
  Member(item, layer) = Call(layer_get_id, Value("Objs_") + Call(GetFloorLevelString, Self(FloorLevel)));
  Self(image_index) = 2;
  Call(audio_play_sound, sndHandOver, 1, false);
  Self(alarm)[5] = 40;
}

}  // namespace bw::game::razi_trade
