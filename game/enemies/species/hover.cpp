// `oEnemy_Hover`, the water creature that never leaves the water: it rests, then dashes straight
// at the hero, slowing every step until it stops. Any part of its motion that would carry it off
// the water of its floor is cancelled, so at the shore it slides along instead.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::hover {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Speed_Initial);
BW_VAR(FacingDir);
BW_VAR(SlowdownSpeed);
BW_VAR(TMID);
BW_VAR(FloorLevel);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(State);
BW_VAR(Speed);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(KnockBackDone);
BW_VAR(PushbackDone);
BW_VAR(StunDone);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(OnWaterTile);
BW_FUNCTION(choose);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);

constexpr int kWhite = 16777215;

BW_OBJECT_EVENT(oEnemy_Hover, Create, 0) {
  Call(event_inherited);
  Self(Size) = 0;
  Self(Speed_Initial) = 2;
  Self(FacingDir) = Call(choose, -1, 1);
  Self(SlowdownSpeed) = 0;
  Self(TMID) = Self(FloorLevel) == 1 ? Global(TMID_Water_Upper).Get() : Global(TMID_Water_Lower).Get();
  Call(Enemy_UpdateState, kStanding);
}

BW_OBJECT_EVENT(oEnemy_Hover, Alarm, 0) { Call(Enemy_UpdateState, kWalking); }

BW_OBJECT_EVENT(oEnemy_Hover, Step, 0) {
  // The water holds it on every step, the pause and the hit states included.
  if (!Call(OnWaterTile, Self(TMID).Get(), Self(x) + Self(vx), Self(y).Get()).Truthy()) Self(vx) = 0;
  if (!Call(OnWaterTile, Self(TMID).Get(), Self(x).Get(), Self(y) + Self(vy)).Truthy()) Self(vy) = 0;
  Call(event_inherited);
  // A knock-back, push-back or stun that ends leaves it resting, to dash again on its timer;
  // without this it would stay held in that state for good.
  if (Self(KnockBackDone).Truthy() || Self(PushbackDone).Truthy() || Self(StunDone).Truthy())
    Call(Enemy_UpdateState, kStanding);
  if (HoldStep(*this)) return;
  if (Self(State) != kWalking) return;
  Self(Speed) = Self(Speed).Real() - Self(SlowdownSpeed).Real();
  // Compared as a plain double: ten slowdowns of 0.2 leave a speed just above 0, which still moves
  // it one more step.
  if (Self(Speed).Real() <= 0) {
    Self(Speed) = 0;
    Call(Enemy_UpdateState, kStanding);
  } else {
    Self(vx) = Call(lengthdir_x, Self(Speed).Get(), Self(Dir).Get());
    Self(vy) = Call(lengthdir_y, Self(Speed).Get(), Self(Dir).Get());
  }
}

// Mirrored to the sense of its dash; no water overlay.
BW_OBJECT_EVENT(oEnemy_Hover, Draw, 0) {
  Call(Enemy_PixelRender);
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(),
       Self(FacingDir).Get(), 1, 0, kWhite, 1);
  Call(shader_reset);
}

}  // namespace bw::game::hover
