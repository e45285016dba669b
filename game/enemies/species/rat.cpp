// `oEnemy_Rat`: a fast ground enemy that stands for a while, then runs straight along one of the
// four directions, turning to a free side or back when it runs into a wall. Its phase timer is
// re-armed by every new direction, so a rat that keeps meeting walls keeps running.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::species_rat {

using species_frame::kStanding;
using species_frame::kWalking;

BW_VAR(Size);
BW_VAR(WalkSpeed);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprYOffset);
BW_VAR(InWaterSprW);
BW_VAR(Dir);
BW_VAR(State);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(RandomDir);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_WallCollisionNewDir);
BW_FUNCTION(Rat_UpdateDir);

BW_OBJECT_EVENT(oEnemy_Rat, Create, 0) {
  Call(event_inherited);
  Self(Size) = 0;
  Self(WalkSpeed) = 1.5;
  Self(CheckForWater) = true;
  Self(InWaterSprYOffset) = 2;
  Self(Dir) = Call(RandomDir);
  Call(Enemy_UpdateState, Call(choose, kStanding, kWalking, kWalking));
}

// The phase ends: a standing rat runs, a running one stops.
BW_OBJECT_EVENT(oEnemy_Rat, Alarm, 0) { Call(Enemy_UpdateState, Self(State) == kStanding ? kWalking : kStanding); }

BW_OBJECT_EVENT(oEnemy_Rat, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking);
  if (species_frame::HoldStep(*this)) return;
  if (Self(State) == kWalking) {
    if (Self(WallCollide_X).Truthy()) Call(Rat_UpdateDir, Call(Enemy_WallCollisionNewDir, 1));
    if (Self(WallCollide_Y).Truthy()) Call(Rat_UpdateDir, Call(Enemy_WallCollisionNewDir, 2));
  }
  const Value dir = Self(Dir);
  if (dir == 3 || dir == 4) Self(InWaterSprW) = 16;
  else if (dir == 1 || dir == 2) Self(InWaterSprW) = 14;
}

}  // namespace bw::game::species_rat
