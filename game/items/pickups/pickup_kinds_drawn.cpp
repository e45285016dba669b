// The pickup kinds whose item is drawn when they are made: pendants, rings and rods from what the
// item rules allow (none: Index -1), potions by the no-food challenge, orbs and coupons by where
// they come from, gems by their weights; and the moon pearl, which follows the switch-block colour.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::pickup_kinds_drawn {

BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(From);
BW_VAR(ShadowSpr);
BW_VAR(ShadowOffsetX);
BW_VAR(ShadowOffsetY);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprXOffset);
BW_VAR(InWaterSprYOffset);
BW_VAR(CanPickup);
BW_VAR(Palette);
BW_VAR(PaletteSpr);
BW_VAR(PaletteIndex);
BW_VAR(MaxRodCharge);
BW_VAR(Challenges);
BW_VAR(Level);
BW_VAR(SwitchBlock_ActiveColor);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(irandom);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(Item_PickAvailableIndex);
BW_FUNCTION(Coupon_PickIndex);
BW_FUNCTION(Gem_PickIndex);

constexpr int32_t kPendants = 34, kRings = 38, kRods = 39;
constexpr int32_t kThinShadow = 649;
constexpr int32_t kPearlPalette = 454;
constexpr int32_t kNoFood = 1;  // the challenge "No food items spawned"

// Index -1 until an allowed index is found; true when one was.
static bool AvailableIndex(RoutineFrame& f, int32_t cls, const Value& source) {
  f.Self(Index) = -1;
  const Value i = f.Call(Item_PickAvailableIndex, cls, source);
  if (i == -1) return false;
  f.Call(Item_SetIndex, i);
  return true;
}

BW_OBJECT_EVENT(oItem_Pendant, Create, 0) {
  Call(event_inherited);
  AvailableIndex(*this, kPendants, Self(From).Get());
  Self(ShadowOffsetY) = -1;
  Self(InWaterSprW) = 14;
}

BW_OBJECT_EVENT(oItem_Ring, Create, 0) {
  Call(event_inherited);
  AvailableIndex(*this, kRings, Value());
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Rod, Create, 0) {
  Call(event_inherited);
  if (AvailableIndex(*this, kRods, Value())) Self(Amount) = Global(MaxRodCharge)[Self(Index).Int()].Get();
  Self(ShadowSpr) = Value::Asset(ASSET_SPRITE, kThinShadow);
  Self(InWaterSprW) = 14;
}

BW_OBJECT_EVENT(oItem_Potion, Create, 0) {
  Call(event_inherited);
  Call(Item_SetIndex, Call(irandom, Global(Challenges)[kNoFood].Truthy() ? 3 : 4));
  Self(ShadowOffsetY) = -1;
  Self(InWaterSprYOffset) = -5;
}

BW_OBJECT_EVENT(oItem_Orb, Create, 0) {
  Call(event_inherited);
  Self(CanPickup) = true;
  Self(ShadowOffsetY) = -2;
  const Value from = Self(From);
  if (from == 11) {
    Call(Item_SetIndex, Call(choose, 0, 1));
  } else if (from == 10) {
    Call(Item_SetIndex, 2);
  } else {
    Call(Item_SetIndex, Call(choose, 0, 0, 0, 0, 1, 1, 1, 1, 2));
  }
  if (Self(Index) != 2) {
    if (from == 2 || from == 4 || from == 5 || from == 11) {
      Self(Amount) = Call(choose, 3, 3, 3, 4, 4, 5);
    } else {
      Self(Amount) = Call(choose, 1, 1, 1, 1, 1, 2);
    }
  }
}

BW_OBJECT_EVENT(oItem_Coupon, Create, 0) {
  Call(event_inherited);
  Call(Item_SetIndex, Call(Coupon_PickIndex, Self(From).Get()));
}

BW_OBJECT_EVENT(oItem_Gem, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetX) = 0.5;
  Self(ShadowOffsetY) = -1;
  Self(CanPickup) = true;
  Self(InWaterSprXOffset) = 0.5;
  Self(InWaterSprYOffset) = -5;
  Call(Item_SetIndex, Call(Gem_PickIndex));
}

BW_OBJECT_EVENT(oItem_MoonPearl, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
  Self(Palette) = true;
  Self(PaletteSpr) = Value::Asset(ASSET_SPRITE, kPearlPalette);
  Self(PaletteIndex) = Member(Global(Level), SwitchBlock_ActiveColor).Get();
}

BW_OBJECT_EVENT(oItem_MoonPearl, Step, 0) {
  Call(event_inherited);
  Self(PaletteIndex) = Member(Global(Level), SwitchBlock_ActiveColor).Get();
}

}  // namespace bw::game::pickup_kinds_drawn
