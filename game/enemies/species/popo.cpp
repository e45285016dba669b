// `oEnemy_Popo`: a slow enemy that stands, then drifts in pulses (moving for `MoveDelay` steps,
// still for as many) in a random direction, reflected by walls; its animation switches between
// full and half speed at random intervals. It has no attack of its own.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::species_popo {

using species_frame::kStanding;
using species_frame::kWalking;

BW_VAR(Size);
BW_VAR(MaxSpeed);
BW_VAR(MoveDelay);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(WallCollide_Bounce);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vxold);
BW_VAR(vyold);
BW_VAR(State);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_width);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_DrawShadow);

BW_OBJECT_EVENT(oEnemy_Popo, Create, 0) {
  Call(event_inherited);
  Self(Size) = 1;
  Call(ObjSetImageSpeed, Call(choose, 1, 0.5));
  Self(alarm)[0] = Call(irandom_range, 90, 180);
  Self(MaxSpeed) = 0.4;
  Self(MoveDelay) = 10;
  Self(CheckForWater) = true;
  Self(InWaterSprW) = Self(sprite_width) + 2;
  Self(InWaterSprYOffset) = -4;
  Call(Enemy_UpdateState, Call(choose, kStanding, kWalking));
  Self(WallCollide_Bounce) = true;
  Self(vxold) = Self(vx).Get();
  Self(vyold) = Self(vy).Get();
}

// The animation speed toggles: full speed from anything else, half speed from full.
BW_OBJECT_EVENT(oEnemy_Popo, Alarm, 0) {
  Call(ObjSetImageSpeed, Self(image_speed) != 1 ? 1 : 0.5);
  Self(alarm)[0] = Call(irandom_range, 90, 180);
}

// The phase changes: a standing Popo drifts, a drifting one stands.
BW_OBJECT_EVENT(oEnemy_Popo, Alarm, 1) { Call(Enemy_UpdateState, Self(State) == kStanding ? kWalking : kStanding); }

// The move pulse: a drifting Popo stops, keeping its velocity, or moves on with the one it kept.
BW_OBJECT_EVENT(oEnemy_Popo, Alarm, 2) {
  if (Self(State) == kWalking) {
    if (Self(vx) != 0 || Self(vy) != 0) {
      Self(vxold) = Self(vx).Get();
      Self(vyold) = Self(vy).Get();
      Self(vx) = 0;
      Self(vy) = 0;
    } else {
      Self(vx) = Self(vxold).Get();
      Self(vy) = Self(vyold).Get();
    }
  }
  Self(alarm)[2] = Self(MoveDelay).Get();
}

BW_OBJECT_EVENT(oEnemy_Popo, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, Call(choose, kStanding, kWalking));
  species_frame::HoldStep(*this);
}

BW_OBJECT_EVENT(oEnemy_Popo, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(event_inherited);
}

}  // namespace bw::game::species_popo
