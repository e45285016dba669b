// The slasher soldier: sword in hand, it runs at the hero from the moment it is made, aiming again
// every 20 steps and sliding along walls in its way. It has no guard, no sight and no cape test,
// and never gives up. Its colours and head are drawn at random and kept over a room reset.

#include "game/core/routine.h"
#include "game/enemies/species/soldier_sidestep.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::soldier_slasher {

using namespace species_frame;

BW_VAR(ColorIndex);
BW_VAR(HeadIndex);
BW_VAR(Weapon);
BW_VAR(Size);
BW_VAR(Dir);
BW_VAR(RunSpeed);
BW_VAR(HeadDir);
BW_VAR(HeadSpr);
BW_VAR(WeaponInst);
BW_VAR(SoldierInst);
BW_VAR(FloorLevel);
BW_VAR(Strafe);
BW_VAR(StrafeDir);
BW_VAR(StrafeTime);
BW_VAR(SaveVariables);
BW_VAR(State);
BW_VAR(KnockBackDone);
BW_VAR(PushbackDone);
BW_VAR(StunDone);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_FUNCTION(event_inherited);
BW_FUNCTION(event_perform);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(irandom);
BW_FUNCTION(RandomDir);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Soldier_UpdateDir);
BW_FUNCTION(Soldier_Advanced_UpdateRunningDir);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {
constexpr int kSoldierWeapon = 284;
constexpr int kSoldierPalette = 296, kShadow = 648, kRightOverlay = 700, kLeftOverlay = 701;
constexpr int kNoSprite = -4;
constexpr int kDrawEvent = 8;

// The weapon in the hand, by facing 1-4.
constexpr int kWeaponOffset[4][2] = {{-9, -14}, {7, -14}, {0, -11}, {0, -11}};

void DrawWeapon(RoutineFrame& f) {
  for (With w(f, f.Self(WeaponInst)); w.Next();) f.Call(event_perform, kDrawEvent, 0);
}
}  // namespace

BW_OBJECT_EVENT(oEnemy_Soldier_Slasher, Create, 0) {
  Call(event_inherited);
  Self(ColorIndex) = Call(irandom, 4);
  Self(HeadIndex) = Call(irandom, 3);
  Self(Weapon) = 0;
  Self(Size) = 3;
  Self(Dir) = Call(RandomDir);
  Self(RunSpeed) = 1.1;
  Self(HeadDir) = Self(Dir).Get();
  Self(HeadSpr) = kNoSprite;
  Self(WeaponInst) = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), kSoldierWeapon);
  Member(Self(WeaponInst).Get(), SoldierInst) = Self(id).Get();
  Member(Self(WeaponInst).Get(), FloorLevel) = Self(FloorLevel).Get();
  Self(Strafe) = false;
  Self(StrafeDir) = 3;
  Self(StrafeTime) = 60;
  Self(SaveVariables) = Array({"ColorIndex", "HeadIndex"});
  Call(Enemy_UpdateState, kRunning, Value());
}

BW_OBJECT_EVENT(oEnemy_Soldier_Slasher, Destroy, 0) {
  Call(event_inherited);
  Call(instance_destroy, Self(WeaponInst).Get());
}

BW_OBJECT_EVENT(oEnemy_Soldier_Slasher, Alarm, 0) { Call(Soldier_Advanced_UpdateRunningDir, Value()); }

// Aim again at the hero, ending any sidestep.
BW_OBJECT_EVENT(oEnemy_Soldier_Slasher, Alarm, 1) {
  Call(Soldier_Advanced_UpdateRunningDir, Value());
  Self(Strafe) = false;
}

BW_OBJECT_EVENT(oEnemy_Soldier_Slasher, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(PushbackDone).Truthy() || Self(StunDone).Truthy()) {
    Call(Enemy_UpdateState, kRunning);
    Call(Soldier_UpdateDir, Call(DirFaceTavin));
  }
  if (HoldStep(*this)) return;
  if (Self(State) == kRunning) soldier_sidestep::WallSidestep(*this, Self(RunSpeed).Get(), Value());
}

BW_OBJECT_EVENT(oEnemy_Soldier_Slasher, Step, 2) {
  const Value weapon = Self(WeaponInst);
  if (!Call(instance_exists, weapon).Truthy()) return;
  const int dir = int(Self(Dir).Real());
  if (dir < 1 || dir > 4) return;
  Member(weapon, x) = Self(x) + kWeaponOffset[dir - 1][0];
  Member(weapon, y) = Self(y) + kWeaponOffset[dir - 1][1];
}

BW_OBJECT_EVENT(oEnemy_Soldier_Slasher, Draw, 0) {
  Call(Enemy_PixelRender, true, Value::Asset(ASSET_SPRITE, kSoldierPalette), Self(ColorIndex).Get());
  Call(draw_sprite, Value::Asset(ASSET_SPRITE, kShadow), 0, Self(x).Get(), Self(y).Get());
  Call(draw_self);
  // Facing up the sword goes between body and head; otherwise in front of everything.
  const Value dir = Self(Dir);
  if (dir == 1) DrawWeapon(*this);
  if (Self(HeadSpr) != kNoSprite) Call(draw_sprite, Self(HeadSpr).Get(), Self(HeadIndex).Get(), Self(x).Get(), Self(y) - 8);
  if (dir == 3) Call(draw_sprite, Value::Asset(ASSET_SPRITE, kLeftOverlay), 0, Self(x).Get(), Self(y) - 6);
  if (dir == 4) Call(draw_sprite, Value::Asset(ASSET_SPRITE, kRightOverlay), 0, Self(x).Get(), Self(y) - 6);
  if (dir != 1) DrawWeapon(*this);
  Call(shader_reset);
}

}  // namespace bw::game::soldier_slasher
