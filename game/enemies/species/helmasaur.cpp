// `oEnemy_Helmasaur`, the charging lizard with the armoured head: after a short stand it runs at
// a heading it swings 3 degrees a step towards a target aimed at the hero every 10 to 40 steps,
// so it charges in wide curves. Its facing, which the hit rules read for the armoured front, is
// brought up to date with the heading only every 5 to 10 steps.

#include <cmath>

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::helmasaur {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(Angle);
BW_VAR(ChargeAngle);
BW_VAR(RotateSpeed);
BW_VAR(ChangeDirDelayMin);
BW_VAR(ChangeDirDelayMax);
BW_VAR(PushbackTimeLen);
BW_VAR(UpdateFacingSpriteDelayMin);
BW_VAR(UpdateFacingSpriteDelayMax);
BW_VAR(State);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(KnockBackDone);
BW_VAR(PushbackDone);
BW_VAR(StunDone);
BW_VAR(Cape);
BW_VAR(InDoor_Full);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(Helmasaur_UpdateDir);
BW_FUNCTION(DirFaceAngle);
BW_FUNCTION(angle_difference);
BW_FUNCTION(sign);
BW_FUNCTION(irandom_range);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);

constexpr int oHero = 218;

BW_OBJECT_EVENT(oEnemy_Helmasaur, Create, 0) {
  Call(event_inherited);
  Self(Size) = 1;
  Self(Speed) = 1;
  Self(Angle) = 0;
  Self(ChargeAngle) = 0;
  Self(RotateSpeed) = 3;
  Self(ChangeDirDelayMin) = 10;
  Self(ChangeDirDelayMax) = 40;
  Self(PushbackTimeLen) = 15;
  Self(UpdateFacingSpriteDelayMin) = 5;
  Self(UpdateFacingSpriteDelayMax) = 10;
  Self(alarm)[2] = Call(irandom_range, 15, 60);
  Call(Enemy_UpdateState, kStanding);
  Call(Helmasaur_UpdateDir);
}

// Entering its walk again aims at the hero anew and re-arms this alarm.
BW_OBJECT_EVENT(oEnemy_Helmasaur, Alarm, 0) { Call(Enemy_UpdateState, kWalking); }

BW_OBJECT_EVENT(oEnemy_Helmasaur, Alarm, 1) {
  Self(Dir) = Call(DirFaceAngle, Self(Angle).Get());
  Call(Enemy_UpdateSprite, Self(State).Get());
  Self(alarm)[1] = Call(irandom_range, Self(UpdateFacingSpriteDelayMin).Get(), Self(UpdateFacingSpriteDelayMax).Get());
}

// The first stand is over: the charge begins, its first facing update 10 steps on.
BW_OBJECT_EVENT(oEnemy_Helmasaur, Alarm, 2) {
  Call(Enemy_UpdateState, kWalking);
  Self(alarm)[1] = Self(UpdateFacingSpriteDelayMax).Get();
}

BW_OBJECT_EVENT(oEnemy_Helmasaur, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(PushbackDone).Truthy() || Self(StunDone).Truthy()) {
    Call(Enemy_UpdateState, kWalking);
    Self(alarm)[1] = 1;
  }
  if (HoldStep(*this)) return;
  if (Self(State) != kWalking) return;
  const bool cape = Member(oHero, Cape).Truthy();
  const Value speed = cape || Member(oHero, InDoor_Full).Truthy() ? Value(0) : Self(Speed).Get();
  const Value turn = cape ? Value(0) : Self(RotateSpeed).Get();
  const Value diff = Call(angle_difference, Self(ChargeAngle).Get(), Self(Angle).Get());
  Self(Angle) = std::fmod((Self(Angle) + Call(sign, diff) * turn).Real(), 360.0);
  if (Self(Angle) < 0) Self(Angle) = Self(Angle) + 360;
  Self(vx) = Call(lengthdir_x, speed, Self(Angle).Get());
  Self(vy) = Call(lengthdir_y, speed, Self(Angle).Get());
}

}  // namespace bw::game::helmasaur
