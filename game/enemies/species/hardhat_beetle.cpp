// `oEnemy_HardhatBeetle`, the armoured beetle that crawls straight at the hero. A sword blow
// throws the hero back off its shell unless his sword is strong enough (level 5).

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::hardhat_beetle {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(PushbackDone);
BW_VAR(Hit_Started);
BW_VAR(Hit_TavinWeaponClass);
BW_VAR(StopWatch);
BW_VAR(Cape);
BW_VAR(InDoor_Full);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_width);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(SwordLevel);
BW_FUNCTION(TavinBounceBack);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);

constexpr int oHero = 218;
constexpr int kHeroStarPower = 21;

BW_OBJECT_EVENT(oEnemy_HardhatBeetle, Create, 0) {
  Call(event_inherited);
  Self(Size) = 2;
  Self(Speed) = 0.5;
  Self(CheckForWater) = true;
  Self(InWaterSprW) = Self(sprite_width) + 4;
  Call(Enemy_UpdateState, kWalking);
}

BW_OBJECT_EVENT(oEnemy_HardhatBeetle, Step, 0) {
  Call(event_inherited);
  // A push-back ends as a knock-back does: it crawls on, rather than staying held for good.
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy() || Self(PushbackDone).Truthy())
    Call(Enemy_UpdateState, kWalking);
  // The shell: tested on every step, the pause included.
  if (Self(Hit_Started).Truthy() && Self(Hit_TavinWeaponClass) == 0 && !Call(SwordLevel, 5).Truthy() &&
      !Self(StopWatch).Truthy() && Self(State) != kFrozen) {
    const Value d = Call(point_direction, Self(x).Get(), Self(y).Get(), Member(oHero, x).Get(), Member(oHero, y).Get());
    for (With w(*this, Value(oHero)); w.Next();)
      if (Self(State) != kHeroStarPower) Call(TavinBounceBack, d, 2.5, 8);
  }
  if (HoldStep(*this)) return;
  if (Self(State) != kWalking) return;
  const Value speed =
      Member(oHero, Cape).Truthy() || Member(oHero, InDoor_Full).Truthy() ? Value(0) : Self(Speed).Get();
  const Value d = Call(point_direction, Self(x).Get(), Self(y).Get(), Member(oHero, x).Get(), Member(oHero, y).Get());
  Self(vx) = Call(lengthdir_x, speed, d);
  Self(vy) = Call(lengthdir_y, speed, d);
}

}  // namespace bw::game::hardhat_beetle
