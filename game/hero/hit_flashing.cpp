// After a hit the hero is invincible for HitFlashingLength steps and flashes in phases of
// HitFlashingDelay steps, starting hidden; the hero object's alarms 4 and 5 run it. A screen that
// pauses the game holds both alarms each step and shows the hero steadily meanwhile.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::hit_flashing {

BW_BUILTIN_VAR(alarm);
BW_VAR(Invincible);
BW_VAR(HitFlashingStatus);
BW_VAR(HitFlashingLength);
BW_VAR(HitFlashingDelay);

BW_SCRIPT(TavinEnableFlashing) {
  Self(Invincible) = true;
  Self(HitFlashingStatus) = true;
  Self(alarm)[4] = Self(HitFlashingLength).Get();
  Self(alarm)[5] = Self(HitFlashingDelay).Get();
}

// An invincibility without its timer (alarm 4 off, as in the spin and the star) is left alone.
BW_SCRIPT(Tavin_PauseHitFlashingTimer) {
  for (With w(*this, Value(asset::oTavin)); w.Next();) {
    if (Self(Invincible).Truthy() && Self(alarm)[4].Get() != -1) {
      Self(alarm)[4] += 1;
      Self(alarm)[5] += 1;
      Self(HitFlashingStatus) = false;
    }
  }
}

}  // namespace bw::game::hit_flashing
