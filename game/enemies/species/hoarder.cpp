// `oEnemy_Hoarder`, the critter that wanders in smooth curves: its heading turns 3 to 7 degrees a
// step towards a target drawn every 10 to 30 steps, the hero himself when he is within 56 pixels
// and not under the cape. Once hit it moves faster until it loses interest in him.

#include <cmath>

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::hoarder {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(NormalSpeed);
BW_VAR(AngrySpeed);
BW_VAR(Speed);
BW_VAR(Angle);
BW_VAR(ChargeAngle);
BW_VAR(RotateSpeed);
BW_VAR(ChangeDirDelayMin);
BW_VAR(ChangeDirDelayMax);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(PushbackDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Hoarder_UpdateDir);
BW_FUNCTION(AngleCheck);
BW_FUNCTION(angle_difference);
BW_FUNCTION(sign);
BW_FUNCTION(choose);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);

BW_OBJECT_EVENT(oEnemy_Hoarder, Create, 0) {
  Call(event_inherited);
  Self(Size) = 0;
  Self(NormalSpeed) = 0.8;
  Self(AngrySpeed) = Self(NormalSpeed) + 0.25;
  Self(Speed) = Self(NormalSpeed).Get();
  Self(Angle) = Call(irandom, 360);
  Self(ChargeAngle) = Self(Angle).Get();
  Self(RotateSpeed) = 5;
  Self(ChangeDirDelayMin) = 10;
  Self(ChangeDirDelayMax) = 30;
  Call(Enemy_UpdateState, kWalking);
}

BW_OBJECT_EVENT(oEnemy_Hoarder, Alarm, 0) { Call(Hoarder_UpdateDir); }

BW_OBJECT_EVENT(oEnemy_Hoarder, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) {
    Call(Enemy_UpdateState, kWalking);
    Self(Speed) = Self(AngrySpeed).Get();
  } else if (Self(PushbackDone).Truthy()) {
    // A push-back ends in a new decision, without the anger of a blow that hurt.
    Call(Enemy_UpdateState, kWalking);
  }
  if (HoldStep(*this)) return;
  if (Self(State) != kWalking) return;
  if (Self(WallCollide_X).Truthy() || Self(WallCollide_Y).Truthy()) {
    const Value sense = Call(choose, 1, -1);
    const Value amount = Call(irandom_range, 90, 180);
    Self(Angle) = Self(Angle) + sense * amount;
    Self(Angle) = Call(AngleCheck, Self(Angle).Get());
    Call(Hoarder_UpdateDir);
  }
  const Value diff = Call(angle_difference, Self(ChargeAngle).Get(), Self(Angle).Get());
  const Value amount = Call(irandom_range, Self(RotateSpeed) - 2, Self(RotateSpeed) + 2);
  Self(Angle) = std::fmod((Self(Angle) + Call(sign, diff) * amount).Real(), 360.0);
  Self(Angle) = Call(AngleCheck, Self(Angle).Get());
  Self(vx) = Call(lengthdir_x, Self(Speed).Get(), Self(Angle).Get());
  Self(vy) = Call(lengthdir_y, Self(Speed).Get(), Self(Angle).Get());
}

}  // namespace bw::game::hoarder
