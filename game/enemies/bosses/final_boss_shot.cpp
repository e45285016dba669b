// The final boss's balls' shared projectile record (see final_boss_shot.h).

#include "game/enemies/bosses/final_boss_shot.h"

#include "game/core/routine.h"

namespace bw::game::final_boss_shot {

BW_VAR(OutsideRoomDestroy);
BW_VAR(OutsideCameraDestroy);
BW_VAR(Enemy);
BW_VAR(Damage);
BW_VAR(HitV);
BW_VAR(HitTime);
BW_VAR(Paused);
BW_VAR(LastImageSpeed);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_speed);
BW_FUNCTION(ObjPause);
BW_FUNCTION(ObjSetY);

void SetEnemyShot(RoutineFrame& f, double damage, double hitSpeed, double hitTime) {
  f.Self(OutsideRoomDestroy) = false;
  f.Self(OutsideCameraDestroy) = true;
  f.Self(Enemy) = true;
  f.Self(Damage) = damage;
  f.Self(HitV) = hitSpeed;
  f.Self(HitTime) = hitTime;
}

bool Fly(RoutineFrame& f) {
  // The caller's Step stops on the false: a paused energy ball gets no light update, no inherited
  // step and no wall check.
  if (f.Global(Paused).Truthy()) {
    f.Call(ObjPause);
    return false;
  }
  // Put back on each running step, so the end of a pause needs no handling of its own.
  f.Self(image_speed) = f.Self(LastImageSpeed).Get();
  f.Self(x) = f.Self(x) + f.Self(vx);
  f.Self(y) = f.Self(y) + f.Self(vy);
  // Comes after the move because it is handed the new y; called earlier it would pass a height one
  // step's vy behind.
  f.Call(ObjSetY, f.Self(y).Get());
  return true;
}

}  // namespace bw::game::final_boss_shot
