// The hero's walk by himself (door passages, room scrolls, stairs, the level's opening walk and the
// intro): a direction, a speed and a number of steps (-1: until the caller ends it). He faces the
// way he walks, the vertical direction winning on a diagonal.

#include "game/core/routine.h"

namespace bw::game::auto_move {

BW_VAR(AutoMoveDirX);
BW_VAR(AutoMoveDirY);
BW_VAR(AutoMoveSpeed);
BW_VAR(AutoMoveFrames);
BW_VAR(Facing);

BW_FUNCTION(UpdateState);

// (dx, dy, speed, frames = -1)
BW_SCRIPT(Tavin_SetAutoMove) {
  Self(AutoMoveDirX) = Arg(0);
  Self(AutoMoveDirY) = Arg(1);
  Self(AutoMoveSpeed) = Arg(2);
  Self(AutoMoveFrames) = Arg(3, -1);
  if (Self(AutoMoveDirX).Get() < 0) Self(Facing) = 3;
  if (Self(AutoMoveDirX).Get() > 0) Self(Facing) = 4;
  if (Self(AutoMoveDirY).Get() < 0) Self(Facing) = 1;
  if (Self(AutoMoveDirY).Get() > 0) Self(Facing) = 2;
  Call(UpdateState, 5, Value());
}

}  // namespace bw::game::auto_move
