/*
 * Turns a blocked run into a slide along the wall and back again, one step per call. With Strafe
 * off it checks for a wall on the axis of Dir, and a slide started there is steered in the same
 * call. All its state lives on the calling soldier, so the wall flags must be up to date
 * beforehand.
 */
#include "game/enemies/species/soldier_sidestep.h"

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::soldier_sidestep {

BW_VAR(Dir);
BW_VAR(Strafe);
BW_VAR(StrafeDir);
BW_VAR(StrafeTime);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_FUNCTION(Soldier_Advanced_UpdateRunningDir);

void WallSidestep(RoutineFrame& f, const Value& speed, const Value& updateWeapon) {
  const Value back = Value(0) - speed;
  const Value dir = f.Self(Dir);
  if (!f.Self(Strafe).Truthy()) {
    if ((dir == 1 || dir == 2) && f.Self(WallCollide_Y).Truthy()) {
      const bool right = f.Self(x) <= f.Member(asset::oTavin, x);
      f.Self(StrafeDir) = right ? 4 : 3;
      f.Self(vx) = right ? speed : back;
      f.Self(Strafe) = true;
    } else if ((dir == 3 || dir == 4) && f.Self(WallCollide_X).Truthy()) {
      const bool down = f.Self(y) <= f.Member(asset::oTavin, y);
      f.Self(StrafeDir) = down ? 2 : 1;
      f.Self(vy) = down ? speed : back;
      f.Self(Strafe) = true;
    }
    if (f.Self(Strafe).Truthy()) {
      // Alarm 1 limits the slide to StrafeTime, 60 steps for the slasher, whose handler aims again
      // and clears Strafe. Alarm 0 also aims again, so it is stopped to keep it from turning the
      // soldier mid-slide.
      f.Self(alarm)[1] = f.Self(StrafeTime).Get();
      f.Self(alarm)[0] = -1;
    }
  }
  if (!f.Self(Strafe).Truthy()) return;
  const Value side = f.Self(StrafeDir);
  if (side == 3 || side == 4) {
    if (!f.Self(WallCollide_Y).Truthy()) {
      f.Call(Soldier_Advanced_UpdateRunningDir, updateWeapon);
      f.Self(Strafe) = false;
      return;
    }
    if (f.Self(WallCollide_X).Truthy()) {
      const bool right = side == 3;
      f.Self(StrafeDir) = right ? 4 : 3;
      f.Self(vx) = right ? speed : back;
    }
    // Pressing on into the wall keeps WallCollide_Y set while there is wall left, so its loss
    // above means the way is open.
    f.Self(vy) = dir == 2 ? speed : back;
  } else if (side == 1 || side == 2) {
    if (!f.Self(WallCollide_X).Truthy()) {
      f.Call(Soldier_Advanced_UpdateRunningDir, updateWeapon);
      f.Self(Strafe) = false;
      return;
    }
    if (f.Self(WallCollide_Y).Truthy()) {
      const bool down = side == 1;
      f.Self(StrafeDir) = down ? 2 : 1;
      f.Self(vy) = down ? speed : back;
    }
    f.Self(vx) = dir == 4 ? speed : back;
  }
}

}  // namespace bw::game::soldier_sidestep
