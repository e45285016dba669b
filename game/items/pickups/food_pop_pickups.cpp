// The food, food bag and pop pickups: a food is drawn from the group its source yields and sets
// its water overlay by its picture at its first early step; a pop is a random flavour, several of
// them from chests and shops.

#include "game/core/routine.h"

namespace bw::game::food_pop_pickups {

BW_BUILTIN_VAR(id);
BW_VAR(From);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(ShadowOffsetY);
BW_VAR(InitWaterSpr);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprXOffset);
BW_VAR(InWaterSprYOffset);
BW_VAR(PopFlavors);

BW_FUNCTION(event_inherited);
BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(choose);
BW_FUNCTION(irandom);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(Food_PickItem);
BW_FUNCTION(Food_PickClass);

BW_OBJECT_EVENT(oItem_Food, Create, 0) {
  Call(event_inherited);
  Call(Item_SetIndex, Call(Food_PickItem, Call(Food_PickClass, Self(From).Get())));
  Self(ShadowOffsetY) = -1;
  Self(InitWaterSpr) = true;
}

// The water overlay of a food's picture; a value left out keeps the parent's.
BW_OBJECT_EVENT(oItem_Food, Step, 1) {
  if (!Self(InitWaterSpr).Truthy()) return;
  const Value i = Self(Index);
  if (i == 4 || i == 11) {
    Self(InWaterSprW) = 16;
    Self(InWaterSprXOffset) = -2;
  } else if (i == 5 || i == 14 || i == 25 || i == 28 || i == 29) {
    Self(InWaterSprW) = 14;
    Self(InWaterSprXOffset) = -2;
  } else if (i == 30 || i == 31) {
    Self(InWaterSprW) = 16;
    Self(InWaterSprXOffset) = -1;
  } else if (i == 6) {
    Self(InWaterSprW) = 16;
  } else if (i == 46) {
    Self(InWaterSprW) = 20;
  } else if (i == 12 || i == 37 || i == 44 || i == 50) {
    Self(InWaterSprXOffset) = -1;
  } else if (i == 48 || i == 49) {
    Self(InWaterSprW) = 20;
    Self(InWaterSprYOffset) = -5;
  } else if (i == 32 || i == 33) {
    Self(InWaterSprXOffset) = 2;
    Self(InWaterSprYOffset) = -5;
  } else {
    Self(InWaterSprW) = 18;
  }
  Self(InitWaterSpr) = false;
}

BW_OBJECT_EVENT(oItem_FoodBag, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Pop, Create, 0) {
  Call(event_inherited);
  Call(Item_SetIndex, Call(irandom, Global(PopFlavors).Get() - Value(1)));
  Self(ShadowOffsetY) = -2;
  if (Call(variable_instance_exists, Self(id).Get(), "From").Truthy()) {
    const Value from = Self(From);
    if (from == 2) {
      Self(Amount) = Call(choose, 1, 1, 1, 2, 2, 3);
    } else if (from == 4 || from == 5) {
      Self(Amount) = Call(choose, 2, 2, 3);
    }
  }
}

}  // namespace bw::game::food_pop_pickups
