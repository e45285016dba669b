// `oEnemy_Zarav`, the big bomb thrower: it walks, stands, and after 40 steps decides to walk on,
// run at the hero or wind up and throw a bomb, the throw being likeliest with the hero near. Hit,
// it answers with a throw at once.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::zarav {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(WalkSpeed);
BW_VAR(RunSpeed);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprYOffset);
BW_VAR(State);
BW_VAR(Dir);
BW_VAR(Speed);
BW_VAR(FloorLevel);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(PushbackDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Cape);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_width);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(Enemy_WallCollisionNewDir);
BW_FUNCTION(Zarav_UpdateDir);
BW_FUNCTION(Zarav_Shoot);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(instance_number);
BW_FUNCTION(choose);

constexpr int oHero = 218, oWall = 337, oBomb = 19;
constexpr int kMaxBombs = 5;

BW_OBJECT_EVENT(oEnemy_Zarav, Create, 0) {
  Call(event_inherited);
  Self(Size) = 3;
  Self(WalkSpeed) = 0.5;
  Self(RunSpeed) = 1;
  Self(CheckForWater) = true;
  Self(InWaterSprW) = Self(sprite_width) - 8;
  Self(InWaterSprYOffset) = -4;
  Call(Enemy_UpdateState, kWalking);
}

BW_OBJECT_EVENT(oEnemy_Zarav, Alarm, 0) { Call(Enemy_UpdateState, kStanding); }

// The decision at the end of a stand.
BW_OBJECT_EVENT(oEnemy_Zarav, Alarm, 1) {
  const bool mayAttack = Self(FloorLevel) == Member(oHero, FloorLevel) && Call(distance_to_object, oWall) > 8 &&
                         Call(distance_to_object, oHero) < 128;
  if (mayAttack) {
    const Value next = !Member(oHero, Cape).Truthy() && Call(instance_number, oBomb) < kMaxBombs
                           ? Call(choose, kWalking, kRunning, kAttacking, kAttacking, kAttacking, kAttacking)
                           : Call(choose, kWalking, kRunning);
    Call(Enemy_UpdateState, next);
  } else {
    Call(Enemy_UpdateState, kWalking);
  }
}

// The throw; it stands again whether or not the cape kept the bomb in its hand.
BW_OBJECT_EVENT(oEnemy_Zarav, Alarm, 2) {
  if (!Member(oHero, Cape).Truthy()) Call(Zarav_Shoot);
  Call(Enemy_UpdateState, kStanding);
}

BW_OBJECT_EVENT(oEnemy_Zarav, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy() || Self(PushbackDone).Truthy()) {
    Call(Enemy_UpdateState, kAttacking);
    if (Self(State) == kAttacking) Self(alarm)[2] = 15;  // a frozen Zarav refused the change
  }
  if (HoldStep(*this)) return;
  const Value state = Self(State);
  if (state == kWalking || state == kRunning) {
    if (Self(WallCollide_X).Truthy()) Call(Zarav_UpdateDir, Call(Enemy_WallCollisionNewDir, 1), Self(Speed).Get());
    if (Self(WallCollide_Y).Truthy()) Call(Zarav_UpdateDir, Call(Enemy_WallCollisionNewDir, 2), Self(Speed).Get());
  } else if (state == kAttacking) {
    Self(Dir) = Call(DirFaceTavin);
    Call(Enemy_UpdateSprite, Self(State).Get());
  }
}

}  // namespace bw::game::zarav
