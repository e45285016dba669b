// The coin pickup: its value is drawn once, at the end of the step that made it, from where it
// came from; a creator that gives it a value of its own clears Setup before then.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::rupee_pickup {

BW_VAR(Palette);
BW_VAR(PaletteSpr);
BW_VAR(ShadowSpr);
BW_VAR(ShadowOffsetY);
BW_VAR(Get_Sound);
BW_VAR(InWaterSprW);
BW_VAR(Setup);
BW_VAR(From);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Rupee_Init);
BW_FUNCTION(Rupee_PickAmount);

constexpr int32_t kCoinPalette = 465;
constexpr int32_t kSmallShadow = 651;
constexpr int32_t kCoinSound = 142;

BW_OBJECT_EVENT(oItem_Rupee, Create, 0) {
  Call(event_inherited);
  Self(Palette) = true;
  Self(PaletteSpr) = Value::Asset(ASSET_SPRITE, kCoinPalette);
  Self(ShadowSpr) = Value::Asset(ASSET_SPRITE, kSmallShadow);
  Self(ShadowOffsetY) = -1;
  Self(Get_Sound) = Value::Asset(ASSET_SOUND, kCoinSound);
  Self(InWaterSprW) = 14;
  Self(Setup) = true;
}

BW_OBJECT_EVENT(oItem_Rupee, Step, 2) {
  if (!Self(Setup).Truthy()) return;
  Call(Rupee_Init, Call(Rupee_PickAmount, Self(From).Get()));
  Self(Setup) = false;
}

}  // namespace bw::game::rupee_pickup
