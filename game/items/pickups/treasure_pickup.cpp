// The treasure chest as a pickup: drawn by the engine, never collected by touch, silent; the chest
// code reads and writes its own variables. A chest made without source codes is a plain small
// chest.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::treasure_pickup {

BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(visible);
BW_VAR(From);
BW_VAR(ContentsFrom);
BW_VAR(ContentsObj);
BW_VAR(InSection);
BW_VAR(IsSwitchTreasure);
BW_VAR(Get_WhenTavinCollides);
BW_VAR(Get_Sound);
BW_VAR(WallInst);
BW_VAR(ShadowSpr);

BW_FUNCTION(event_inherited);
BW_FUNCTION(variable_instance_exists);

constexpr int32_t kSmallChest = 2;
constexpr int32_t kNoContents = -99;
constexpr int32_t kChestShadow = 131;

BW_OBJECT_EVENT(oItem_Treasure, Create, 0) {
  Call(event_inherited);
  if (!Call(variable_instance_exists, Self(id).Get(), "From").Truthy()) Self(From) = kSmallChest;
  if (!Call(variable_instance_exists, Self(id).Get(), "ContentsFrom").Truthy()) Self(ContentsFrom) = kSmallChest;
  Self(ContentsObj) = kNoContents;
  Self(InSection) = false;
  Self(IsSwitchTreasure) = false;
  Self(visible) = true;
  Self(Get_WhenTavinCollides) = false;
  Self(Get_Sound) = noone;
  Self(WallInst) = noone;
  Self(ShadowSpr) = Value::Asset(ASSET_SPRITE, kChestShadow);
}

BW_OBJECT_EVENT(oItem_Treasure, Draw, 0) { Call(event_inherited); }

}  // namespace bw::game::treasure_pickup
