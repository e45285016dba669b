// `oEnemy_Crab`, the scuttler: it walks along one axis at a time, fast sideways and slowly up and
// down, takes a new axis and sense now and then, and rebounds off the walls.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::species_crab {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(WallCollide_Bounce);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_BUILTIN_VAR(sprite_width);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Crab_UpdateDir);

BW_OBJECT_EVENT(oEnemy_Crab, Create, 0) {
  Call(event_inherited);
  Self(Size) = 2;
  Self(Speed) = 0.5;
  Self(WallCollide_Bounce) = true;
  Self(CheckForWater) = true;
  Self(InWaterSprW) = Self(sprite_width) - 4;
  Call(Enemy_UpdateState, kWalking);
}

BW_OBJECT_EVENT(oEnemy_Crab, Alarm, 0) { Call(Crab_UpdateDir); }

BW_OBJECT_EVENT(oEnemy_Crab, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking);
  HoldStep(*this);
}

BW_OBJECT_EVENT(oEnemy_Crab, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(event_inherited);
}

}  // namespace bw::game::species_crab
