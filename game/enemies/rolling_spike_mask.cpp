// The rolling spike block's collision mask: the block is as large as its
// spawner makes it, so no sprite of the data file fits; a rectangle sprite of
// its size is built at run time. The block owns one mask sprite at a time
// however often this runs.

#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::rolling_spike_mask {

BW_VAR(W);
BW_VAR(H);
BW_VAR(MaskSprite);
BW_BUILTIN_VAR(mask_index);

BW_FUNCTION(surface_create);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_free);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(sprite_create_from_surface);
BW_FUNCTION(sprite_collision_mask);
BW_FUNCTION(sprite_delete);
BW_FUNCTION(RollingSpikes_SetMaskSprite);
BW_VAR_AS(RollingSpikes_SetMaskSprite_global, "RollingSpikes_SetMaskSprite");

BW_GLOBAL_SCRIPT(_RollingSpikes) {
  Global(RollingSpikes_SetMaskSprite_global) = FunctionValue(RollingSpikes_SetMaskSprite);
}

// Run with the block as self.
BW_SCRIPT(RollingSpikes_SetMaskSprite) {
  const Value w = Self(W), h = Self(H);
  const Value surface = Call(surface_create, w, h);
  Call(surface_set_target, surface);
  Call(draw_clear_alpha, c_white, 1);
  Call(surface_reset_target);
  const Value old = Self(MaskSprite);
  Self(MaskSprite) = Call(sprite_create_from_surface, surface, 0, 0, w, h, false, false, 0, 0);
  Call(sprite_collision_mask, Self(MaskSprite).Get(), false, 0, 0, 0, w - Value(1), h - Value(1), 1, 0);
  Call(surface_free, surface);
  Self(mask_index) = Self(MaskSprite).Get();
  if (old != noone) Call(sprite_delete, old);
}

}  // namespace bw::game::rolling_spike_mask
