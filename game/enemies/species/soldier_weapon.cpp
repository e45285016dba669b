// The plain weapon an advanced or slasher soldier holds: a picture the soldier places, turns and
// draws within its own picture (so the weapon is drawn once a frame, through its soldier). It
// tests no hits itself; the hero's enemy test finds it and asks its soldier whether it may hurt.

#include "game/core/routine.h"

namespace bw::game::soldier_weapon {

BW_VAR(SoldierInst);
BW_VAR(FloorLevel);
BW_VAR(CanHurtTavinWhenSoldierHurt);
BW_VAR(TavinDead);
BW_FUNCTION(draw_self);

BW_OBJECT_EVENT(oSoldierWeapon, Create, 0) {
  Self(SoldierInst) = -4;
  Self(FloorLevel) = 1;
  Self(CanHurtTavinWhenSoldierHurt) = false;
}

BW_OBJECT_EVENT(oSoldierWeapon, Draw, 0) {
  if (!Global(TavinDead).Truthy()) Call(draw_self);
}

}  // namespace bw::game::soldier_weapon
