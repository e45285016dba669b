// `oEnemy_Rope`: always on the move along one of the four directions, walking or running by
// turns at random, turning to a free direction at walls, and running after a knock-back or stun.
// Its look per direction and level and its energy and reactions come from the shared tables.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::rope {

using species_frame::kRunning;
using species_frame::kWalking;

BW_VAR(Size);
BW_VAR(WalkSpeed);
BW_VAR(RunSpeed);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(State);
BW_VAR(Dir);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_WallCollisionNewDir);
BW_FUNCTION(Rope_UpdateDir);

BW_OBJECT_EVENT(oEnemy_Rope, Create, 0) {
  Call(event_inherited);
  Self(Size) = 0;
  Self(WalkSpeed) = 0.75;
  Self(RunSpeed) = 1.25;
  Self(CheckForWater) = true;
  Call(Enemy_UpdateState, Call(choose, kWalking, kRunning));
}

// The same mode may come again: it still takes a fresh direction.
BW_OBJECT_EVENT(oEnemy_Rope, Alarm, 0) { Call(Enemy_UpdateState, Call(choose, kWalking, kRunning)); }

BW_OBJECT_EVENT(oEnemy_Rope, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kRunning);
  if (species_frame::HoldStep(*this)) return;
  if (Self(State) == kWalking || Self(State) == kRunning) {
    if (Self(WallCollide_X).Truthy()) Call(Rope_UpdateDir, Call(Enemy_WallCollisionNewDir, 1));
    if (Self(WallCollide_Y).Truthy()) Call(Rope_UpdateDir, Call(Enemy_WallCollisionNewDir, 2));
  }
  const Value dir = Self(Dir);
  if (dir == 3 || dir == 4) Self(InWaterSprW) = 18;
  else if (dir == 1 || dir == 2) Self(InWaterSprW) = 16;
}

}  // namespace bw::game::rope
