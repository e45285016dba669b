// Arrow and bomb pickups: how many one holds is drawn once, at the end of the step that made it,
// from where it came from (a creator that sets its own amount clears Setup first, as the shop
// does); a bomb pickup shows three bombs, a red bomb or a plain bomb by its amount every step.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::arrow_bomb_pickups {

BW_BUILTIN_VAR(image_index);
BW_VAR(ShadowSpr);
BW_VAR(ShadowOffsetX);
BW_VAR(ShadowOffsetY);
BW_VAR(Get_Sound);
BW_VAR(InWaterSprW);
BW_VAR(Setup);
BW_VAR(Amount);
BW_VAR(From);
BW_VAR(CanPickup);
BW_VAR(Red);
BW_VAR(ShowAmount);
BW_VAR_AS(Arrows_PickAmount_global, "Arrows_PickAmount");

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(Arrows_PickAmount);
BW_FUNCTION(Bombs_PickAmount);

constexpr int32_t kThinShadow = 649;
constexpr int32_t kGetSound = 107;

BW_GLOBAL_SCRIPT(__Arrows) { Global(Arrows_PickAmount_global) = FunctionValue(Arrows_PickAmount); }

// The first key equal to the source (the epsilon comparison, so 4.0000001 is 4) picks the list.
BW_SCRIPT(Arrows_PickAmount) {
  const Value from = Arg(0);
  if (from == 0 || from == 1 || from == 17) {
    Return(Call(choose, 1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 8, 10));
  } else if (from == 16) {
    Return(Call(choose, 1, 1, 1, 2, 2, 3, 3, 4, 5));
  } else if (from == 18) {
    Return(Call(choose, 3, 4, 4, 5, 5, 5, 5, 8, 8, 10, 10, 10));
  } else if (from == 19) {
    Return(Call(choose, 5, 5, 8, 8, 10, 10, 10, 10, 20));
  } else if (from == 2 || from == 5) {
    Return(Call(choose, 15, 20, 20, 25, 25, 30, 30, 40));
  } else if (from == 4 || from == 9) {
    Return(Call(choose, 20, 25, 30, 40, 50));
  } else {
    Return(10);
  }
}

BW_SCRIPT(Bombs_PickAmount) {
  const Value from = Arg(0);
  if (from == 16 || from == 17 || from == 0) {
    Return(Call(choose, 1, 1, 1, 1, 1, 2));
  } else if (from == 18) {
    Return(Call(choose, 1, 1, 1, 2));
  } else if (from == 19) {
    Return(Call(choose, 1, 1, 2, 3));
  } else if (from == 2 || from == 5) {
    Return(Call(choose, 3, 3, 4, 5, 6, 8));
  } else if (from == 4 || from == 9) {
    Return(Call(choose, 3, 4, 5, 6, 8, 10));
  } else {
    Return(1);
  }
}

BW_OBJECT_EVENT(oItem_Arrows, Create, 0) {
  Call(event_inherited);
  Self(ShadowSpr) = Value::Asset(ASSET_SPRITE, kThinShadow);
  Self(ShadowOffsetX) = -0.5;
  Self(Get_Sound) = Value::Asset(ASSET_SOUND, kGetSound);
  Self(InWaterSprW) = 14;
  Self(Setup) = true;
}

BW_OBJECT_EVENT(oItem_Arrows, Step, 2) {
  if (Self(Setup).Truthy()) {
    Self(Amount) = Call(Arrows_PickAmount, Self(From).Get());
    Self(Setup) = false;
  }
}

BW_OBJECT_EVENT(oItem_Bombs, Create, 0) {
  Call(event_inherited);
  Self(CanPickup) = true;
  Self(ShadowOffsetY) = -2;
  Self(Get_Sound) = Value::Asset(ASSET_SOUND, kGetSound);
  Self(Red) = false;
  Self(Setup) = true;
}

BW_OBJECT_EVENT(oItem_Bombs, Step, 2) {
  if (Self(Setup).Truthy()) {
    Self(Amount) = Call(Bombs_PickAmount, Self(From).Get());
    Self(Setup) = false;
  }
  if (Self(Red).Truthy()) {
    Self(image_index) = 2;
    Self(ShowAmount) = false;
  } else if (Self(Amount) == 3) {
    Self(image_index) = 1;
    Self(ShowAmount) = false;
  } else {
    Self(image_index) = 0;
    Self(ShowAmount) = Self(Amount) > Value(1);
  }
}

}  // namespace bw::game::arrow_bomb_pickups
