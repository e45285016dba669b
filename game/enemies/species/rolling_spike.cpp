// `oEnemy_RollingSpike`: a spiked bar of the size its spawner gives it, sliding along one axis and
// turning back at walls. The parent moves and reflects it. The bar builds its rectangular mask on
// its first Begin Step, once the spawner (or a room reset) has sized it, draws its sprite stretched
// over that rectangle, and releases what it holds when it goes: its mask sprite, and the wall list
// and light the parent's Destroy frees.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::rolling_spike {

BW_VAR(Speed);
BW_VAR(W);
BW_VAR(H);
BW_VAR(WallCollide_Bounce);
BW_VAR(Dir);
BW_VAR(MaskSprite);
BW_VAR(InitialVX);
BW_VAR(InitialVY);
BW_VAR(SaveVariables);
BW_VAR(Setup);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(RollingSpikes_SetMaskSprite);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(shader_reset);
BW_FUNCTION(sprite_delete);

BW_OBJECT_EVENT(oEnemy_RollingSpike, Create, 0) {
  Call(event_inherited);
  Self(Speed) = 1;
  Self(W) = 12;
  Self(H) = 12;
  Self(WallCollide_Bounce) = true;
  Self(Dir) = 1;
  Self(MaskSprite) = noone;
  Self(InitialVX) = 0;
  Self(InitialVY) = 0;
  Self(SaveVariables) =
      Array({"sprite_index", "W", "H", "vx", "vy", "InitialVX", "InitialVY", "Dir"});
  Self(Setup) = true;
  Call(Enemy_UpdateState, species_frame::kWalking);
}

// Begin Step: the size and velocity the creator set after Create are the ones taken.
BW_OBJECT_EVENT(oEnemy_RollingSpike, Step, 1) {
  if (!Self(Setup).Truthy()) return;
  Call(RollingSpikes_SetMaskSprite);
  Self(vx) = Self(InitialVX).Get();
  Self(vy) = Self(InitialVY).Get();
  Self(Setup) = false;
}

BW_OBJECT_EVENT(oEnemy_RollingSpike, Step, 0) {
  Call(event_inherited);
  species_frame::HoldStep(*this);
}

BW_OBJECT_EVENT(oEnemy_RollingSpike, Draw, 0) {
  Call(Enemy_PixelRender);
  Call(draw_sprite_stretched, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(),
       Self(W).Get(), Self(H).Get());
  Call(shader_reset);
}

// The parent's release of the wall list and the light first, then the mask sprite, which only this
// bar uses; a bar destroyed before its first Begin Step holds none.
BW_OBJECT_EVENT(oEnemy_RollingSpike, Destroy, 0) {
  Call(event_inherited);
  if (Self(MaskSprite) != noone) Call(sprite_delete, Self(MaskSprite).Get());
  Self(MaskSprite) = noone;
}

}  // namespace bw::game::rolling_spike
