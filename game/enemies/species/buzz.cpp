// `oEnemy_Buzz`, the small hopper: it rests on the spot, then makes a burst of short hops or one
// long jump in one of the four directions, and turns when a hop carries it into a wall.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::species_buzz {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Gravity);
BW_VAR(WalkSpeed);
BW_VAR(JumpSpeed);
BW_VAR(Speed);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprYOffset);
BW_VAR(InWaterSprW);
BW_VAR(WallCollide_Bounce);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Hops);
BW_VAR(Dir);
BW_VAR(State);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(JumpLanded);
BW_VAR(GravityStatus);
BW_VAR(vz);
BW_VAR(z);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Buzz_UpdateDir);
BW_FUNCTION(RandomDir);
BW_FUNCTION(choose);

BW_OBJECT_EVENT(oEnemy_Buzz, Create, 0) {
  Call(event_inherited);
  Self(Size) = 0;
  Self(Gravity) = -0.2;
  Self(WalkSpeed) = 1.5;
  Self(JumpSpeed) = 2.25;
  Self(Speed) = 0;
  Self(CheckForWater) = true;
  Self(InWaterSprYOffset) = 1;
  Self(WallCollide_Bounce) = true;
  Self(Hops) = 0;
  Self(Dir) = Call(RandomDir);
  Call(Enemy_UpdateState, Call(choose, kStanding, kStanding, kWalking));
}

BW_OBJECT_EVENT(oEnemy_Buzz, Alarm, 0) { Call(Enemy_UpdateState, kWalking); }

BW_OBJECT_EVENT(oEnemy_Buzz, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kStanding);
  if (HoldStep(*this)) return;
  // It never keeps heading into the wall it hit: back, or one of the two sides.
  if (Self(WallCollide_X).Truthy()) {
    Call(Buzz_UpdateDir, Self(Dir) == 3 ? Call(choose, 4, 1, 2) : Call(choose, 3, 1, 2));
  } else if (Self(WallCollide_Y).Truthy()) {
    Call(Buzz_UpdateDir, Self(Dir) == 1 ? Call(choose, 2, 3, 4) : Call(choose, 1, 3, 4));
  }
  if (Self(State) == kWalking && Self(JumpLanded).Truthy()) {
    Self(Hops) -= 1;
    if (Self(Hops) <= 0) {
      Call(Enemy_UpdateState, kStanding);
    } else {
      Self(GravityStatus) = true;
      Self(vz) = 2;
    }
  }
  const Value dir = Self(Dir);
  if (dir == 3 || dir == 4) {
    Self(InWaterSprW) = 20;
    Self(InWaterSprYOffset) = 1;
  } else if (dir == 1) {
    Self(InWaterSprW) = 16;
    Self(InWaterSprYOffset) = 1;
  } else if (dir == 2) {
    Self(InWaterSprW) = 16;
    Self(InWaterSprYOffset) = 2;
  }
}

BW_OBJECT_EVENT(oEnemy_Buzz, Draw, 0) {
  if (Self(z) > 0) Call(Enemy_DrawShadow);
  Call(event_inherited);
}

}  // namespace bw::game::species_buzz
