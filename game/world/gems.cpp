// Gems the hero throws (`oGem`, back to a gem item once it lands), the gem and fairy ponds that
// take what comes down in them, and gem rocks, which only stand and look one way or the other.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::gems {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_xscale);
BW_VAR(State);
BW_VAR(Speed);
BW_VAR(vz_Init);
BW_VAR(InWaterSprXOffset);
BW_VAR(InWaterSprYOffset);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(W);
BW_VAR(H);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(GID);
BW_VAR(GemsInWater);
BW_VAR(Palette);

BW_FUNCTION(event_inherited);
BW_FUNCTION(array_create);
BW_FUNCTION(choose);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(PixelRender);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(PickupObj_ResetToItem);

namespace {
constexpr int64_t kLanded = 6;
constexpr int32_t kFairyPond = 314;
constexpr int32_t kPondPalette = 362;
}  // namespace

BW_OBJECT_EVENT(oGem, Create, 0) {
  Call(event_inherited);
  Self(Speed) = 2;
  Self(vz_Init) = 1.5;
  Self(InWaterSprXOffset) = 0.5;
  Self(InWaterSprYOffset) = -5;
}

BW_OBJECT_EVENT(oGem, Step, 0) {
  Call(event_inherited);
  if (Self(State).Get() == Value(kLanded)) Call(PickupObj_ResetToItem, asset::oItem_Gem);
}

BW_OBJECT_EVENT(oGemPondWater, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(X2) = Self(x).Get() + Self(W).Get() - Value(1);
  Self(Y2) = Self(y).Get() + Self(H).Get() - Value(1);
  Self(GemsInWater) = Call(array_create, 10, 0);
  // A pond of another kind would have no palette row to draw with: it takes the gem pond's.
  Self(Palette) = Self(GID).Get() == Value(kFairyPond) ? 1 : 0;
}

BW_OBJECT_EVENT(oGemPondWater, Draw, 0) {
  Call(PixelRender, true, true, true, Value::Asset(ASSET_SPRITE, kPondPalette), Self(Palette).Get(), false, Array({}),
       Value(), Value());
  Call(draw_sprite_stretched, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(),
       Self(W).Get(), Self(H).Get());
  Call(shader_reset);
}

BW_OBJECT_EVENT(oGemRock, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(image_xscale) = Call(choose, -1, 1);
}

BW_OBJECT_EVENT(oGemRock, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(),
       Self(image_xscale).Get(), 1, 0, 0xFFFFFF, 1);
  Call(shader_reset);
}

}  // namespace bw::game::gems
