// The pickups of gear that comes in levels (gloves, lamp, shield, sword, tunic): each offers the
// level after the hero's, and the top level again to a hero who has it. The sprite holds one frame
// per level.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::pickup_kinds_by_level {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(image_number);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Index);
BW_VAR(Class);
BW_VAR(ShadowSpr);
BW_VAR(ShadowOffsetX);
BW_VAR(ShadowOffsetY);
BW_VAR(Get_Sound);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprXOffset);

BW_FUNCTION(event_inherited);
BW_FUNCTION(min);
BW_FUNCTION(Item_SetIndex);

constexpr int32_t kShadow = 648;
constexpr int32_t kThinShadow = 649;
constexpr int32_t kSwordSound = 110;

static void NextLevel(RoutineFrame& f) {
  const Value had =
      RoutineFrame::Member(RoutineFrame::Member(RoutineFrame::Global(Inventory), ItemData)[f.Self(Class).Int()].Get(),
                           Index);
  f.Call(Item_SetIndex, f.Call(min, had + Value(1), f.Self(image_number).Get() - Value(1)));
}

BW_OBJECT_EVENT(oItem_Gloves, Create, 0) {
  Call(event_inherited);
  NextLevel(*this);
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Lamp, Create, 0) {
  Call(event_inherited);
  NextLevel(*this);
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Shield, Create, 0) {
  Call(event_inherited);
  NextLevel(*this);
  Self(ShadowSpr) = Value::Asset(ASSET_SPRITE, Self(Index) == 0 ? kThinShadow : kShadow);
  Self(ShadowOffsetY) = -1;
  if (Self(Index) == 3) Self(InWaterSprXOffset) = 0.5;
}

BW_OBJECT_EVENT(oItem_Sword, Create, 0) {
  Call(event_inherited);
  NextLevel(*this);
  Self(ShadowSpr) = Value::Asset(ASSET_SPRITE, kThinShadow);
  Self(ShadowOffsetX) = -0.5;
  Self(x) += Value(0.5);
  Self(Get_Sound) = Value::Asset(ASSET_SOUND, kSwordSound);
  Self(InWaterSprW) = 14;
  Self(InWaterSprXOffset) = -0.5;
}

BW_OBJECT_EVENT(oItem_Tunic, Create, 0) {
  Call(event_inherited);
  NextLevel(*this);
  Self(ShadowOffsetY) = -1;
  Self(InWaterSprW) = 18;
}

}  // namespace bw::game::pickup_kinds_by_level
