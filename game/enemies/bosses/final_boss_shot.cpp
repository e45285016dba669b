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

void SetEnemyShot(RoutineFrame& f, double damage, double hitSpeed, double hitTime) {
  f.Self(OutsideRoomDestroy) = false;
  f.Self(OutsideCameraDestroy) = true;
  f.Self(Enemy) = true;
  f.Self(Damage) = damage;
  f.Self(HitV) = hitSpeed;
  f.Self(HitTime) = hitTime;
}

}  // namespace bw::game::final_boss_shot
