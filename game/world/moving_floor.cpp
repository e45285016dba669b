// `oMovingFloor`: a conveyor strip of any size, its animated picture stretched over it. The hero
// controller does the pushing, reading the strip's `DirX` and `DirY`.

#include "game/core/routine.h"

namespace bw::game::moving_floor {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_VAR(W);
BW_VAR(H);
BW_VAR(DirX);
BW_VAR(DirY);
BW_VAR(FloorLevel);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(shader_reset);
BW_FUNCTION(PixelRender_Dim);

BW_OBJECT_EVENT(oMovingFloor, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(DirX) = 0;
  Self(DirY) = 0;
  // Scaled from the 16-pixel picture so that the mask covers the whole strip.
  Self(image_xscale) = Self(W).Get() / Value(16);
  Self(image_yscale) = Self(H).Get() / Value(16);
}

BW_OBJECT_EVENT(oMovingFloor, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_sprite_stretched, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(),
       Self(W).Get(), Self(H).Get());
  Call(shader_reset);
}

}  // namespace bw::game::moving_floor
