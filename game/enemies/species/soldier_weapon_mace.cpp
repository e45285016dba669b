// The mace soldier's ball and chain: a ball that circles an anchor at the soldier's hand, let out
// to 52 pixels and pulled back in when the soldier swings, with four chain links drawn between
// anchor and ball. The soldier starts each swing; the mace tells it when the chain is back in.
// It flashes and tints as its soldier does.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::soldier_weapon_mace {

BW_VAR(Paused);
BW_VAR(TavinDead);
BW_VAR(LayerID_ObjsHighest);
BW_VAR(SoldierInst);
BW_VAR(CanHurtTavinWhenSoldierHurt);
BW_VAR(StartX);
BW_VAR(StartY);
BW_VAR(Spin);
BW_VAR(SpinSpeed);
BW_VAR(SpinAngle);
BW_VAR(SpinDistStart);
BW_VAR(SpinDistEnd);
BW_VAR(SpinDist);
BW_VAR(SpinExtend);
BW_VAR(SpinContract);
BW_VAR(SpinExtendSpeed);
BW_VAR(State);
BW_VAR(KnockBackColorFrame);
BW_VAR(StopWatch);
BW_VAR(IdleDelay);
BW_VAR(IdleLayer);
BW_VAR(ColorIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_exists);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);
BW_FUNCTION(Enemy_PixelRender);

namespace {
constexpr int kFrozen = 15, kBurning = 16, kStoned = 17;
constexpr int kSoldierPalette = 296, kChainLink = 706;
constexpr int kLinks = 4;
constexpr int kWhite = 16777215;
}  // namespace

BW_OBJECT_EVENT(oSoldierWeapon_Mace, Create, 0) {
  Call(event_inherited);
  Self(StartX) = Self(x).Get();
  Self(StartY) = Self(y).Get();
  Self(Spin) = false;
  Self(SpinSpeed) = 20;
  Self(SpinAngle) = 0;
  Self(SpinDistStart) = 16;
  Self(SpinDistEnd) = 52;
  Self(SpinDist) = 0;
  Self(SpinExtend) = false;
  Self(SpinContract) = false;
  Self(SpinExtendSpeed) = 1;
  Self(CanHurtTavinWhenSoldierHurt) = true;
  Self(State) = 0;
  Self(KnockBackColorFrame) = 0;
  Self(visible) = true;
}

BW_OBJECT_EVENT(oSoldierWeapon_Mace, Step, 0) {
  if (Global(Paused).Truthy()) return;
  const Value soldier = Self(SoldierInst);
  const Value soldierState = Member(soldier, State);
  // Held by the stopwatch, frozen, burning or stoned, the mace stands still; from then on it hurts
  // only while its soldier may.
  if (soldierState == kBurning || soldierState == kFrozen || soldierState == kStoned ||
      Member(soldier, StopWatch).Truthy()) {
    Self(CanHurtTavinWhenSoldierHurt) = false;
    return;
  }
  if (Self(SpinContract).Truthy()) {
    Self(SpinDist) = Self(SpinDist) - Self(SpinExtendSpeed);
    if (Self(SpinDist) <= 0) {
      Self(SpinDist) = 0;
      Self(SpinContract) = false;
      Member(soldier, alarm)[3] = Member(soldier, IdleDelay).Get();
    }
  }
  if (Self(SpinExtend).Truthy()) {
    Self(SpinDist) = Self(SpinDist) + Self(SpinExtendSpeed);
    if (Self(SpinDist) >= Self(SpinDistEnd)) {
      Self(SpinDist) = Self(SpinDistEnd).Get();
      Self(SpinExtend) = false;
      Self(SpinContract) = true;
    }
  }
  Self(Spin) = Self(SpinDist) != 0;
  Self(SpinAngle) = (Self(SpinAngle) + Self(SpinSpeed)) % 360;
  Self(layer) = Self(Spin).Truthy() ? Global(LayerID_ObjsHighest).Get() : Self(IdleLayer).Get();
}

// Before the frame is drawn: the soldier's state and flash frame, so the mace looks as it does.
BW_OBJECT_EVENT(oSoldierWeapon_Mace, Draw, 76) {
  const Value soldier = Self(SoldierInst);
  if (!Call(instance_exists, soldier).Truthy()) return;
  Self(State) = Member(soldier, State).Get();
  Self(KnockBackColorFrame) = Member(soldier, KnockBackColorFrame).Get();
}

BW_OBJECT_EVENT(oSoldierWeapon_Mace, Draw, 0) {
  if (Global(TavinDead).Truthy()) return;
  Call(Enemy_PixelRender, true, Value::Asset(ASSET_SPRITE, kSoldierPalette), Member(Self(SoldierInst), ColorIndex).Get());
  const Value angle = Self(SpinAngle);
  for (int i = 1; i <= kLinks; ++i) {
    const Value d = Value(i) * Self(SpinDist) / 5;
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, kChainLink), 0, Self(StartX) + Call(lengthdir_x, d, angle),
         Self(StartY) + Call(lengthdir_y, d, angle));
  }
  Call(draw_sprite_ext, Self(sprite_index).Get(), 0, Self(x).Get(), Self(y).Get(), 1, 1, 0, kWhite, 0.2);
  Call(shader_reset);
}

}  // namespace bw::game::soldier_weapon_mace
