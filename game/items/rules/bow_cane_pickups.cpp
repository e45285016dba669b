// The bow and cane pickups (and __Cane, the canes' names): a bow pickup offers the bow one above
// the one the player has, at most the last of its pictures; a cane pickup offers a cane the item
// rules allow, or none (Index -1) when none is.

#include "game/core/routine.h"

namespace bw::game::bow_cane_pickups {

BW_BUILTIN_VAR(image_number);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Index);
BW_VAR(Class);
BW_VAR(ShadowOffsetX);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprXOffset);
BW_VAR(CaneNames);

BW_FUNCTION(event_inherited);
BW_FUNCTION(min);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(Item_PickAvailableIndex);

constexpr int32_t kCanes = 8;

BW_GLOBAL_SCRIPT(__Cane) { Global(CaneNames) = Array({"Rupees", "Bombs", "Hearts"}); }

BW_OBJECT_EVENT(oItem_Bow, Create, 0) {
  Call(event_inherited);
  const Value had = Member(Member(Global(Inventory), ItemData)[Self(Class).Int()].Get(), Index);
  Call(Item_SetIndex, Call(min, had + Value(1), Self(image_number).Get() - Value(1)));
  Self(ShadowOffsetX) = 1;
  Self(InWaterSprW) = 16;
  Self(InWaterSprXOffset) = 1;
}

BW_OBJECT_EVENT(oItem_Cane, Create, 0) {
  Call(event_inherited);
  Self(Index) = -1;
  const Value i = Call(Item_PickAvailableIndex, kCanes, Value());
  if (i != -1) Call(Item_SetIndex, i);
}

}  // namespace bw::game::bow_cane_pickups
