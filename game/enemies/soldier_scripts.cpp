// What every soldier shares: the head that can look another way than the body walks, the turn
// that takes head, body sprite and velocity along, the run that aims straight at the hero while
// the sprite shows the nearest of the four facings, the weapon's sprite found by its name, and the
// simple soldier's glance to either side.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::soldier_scripts {

BW_VAR(SoldierWeaponStr);
BW_VAR(HeadDir);
BW_VAR(HeadSpr);
BW_VAR(Dir);
BW_VAR(State);
BW_VAR(Speed);
BW_VAR(Weapon);
BW_VAR(WeaponInst);
BW_VAR(Strafe);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR_AS(Soldier_UpdateHead_global, "Soldier_UpdateHead");
BW_VAR_AS(Soldier_Advanced_UpdateRunningDir_global, "Soldier_Advanced_UpdateRunningDir");
BW_VAR_AS(Soldier_UpdateDir_global, "Soldier_UpdateDir");
BW_VAR_AS(Soldier_UpdateWeaponSprite_global, "Soldier_UpdateWeaponSprite");
BW_VAR_AS(Soldier_Simple_LookSideDir_global, "Soldier_Simple_LookSideDir");
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(Soldier_UpdateHead);
BW_FUNCTION(Soldier_UpdateDir);
BW_FUNCTION(Soldier_Advanced_UpdateRunningDir);
BW_FUNCTION(Soldier_UpdateWeaponSprite);
BW_FUNCTION(Soldier_Simple_LookSideDir);
BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(Enemy_UpdateV);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(instance_exists);
BW_FUNCTION(choose);

namespace {
constexpr int kRunReaim = 20;  // steps between two aims of a running soldier
}  // namespace

BW_GLOBAL_SCRIPT(_Soldiers) {
  Global(SoldierWeaponStr) = Array({"Sword", "Spear", "Fork", "Stick"});
  Global(Soldier_UpdateHead_global) = FunctionValue(Soldier_UpdateHead);
  Global(Soldier_Advanced_UpdateRunningDir_global) = FunctionValue(Soldier_Advanced_UpdateRunningDir);
  Global(Soldier_UpdateDir_global) = FunctionValue(Soldier_UpdateDir);
  Global(Soldier_UpdateWeaponSprite_global) = FunctionValue(Soldier_UpdateWeaponSprite);
  Global(Soldier_Simple_LookSideDir_global) = FunctionValue(Soldier_Simple_LookSideDir);
}

// (dir): the head looks that way; a value outside 1-4 keeps the head sprite it had.
BW_SCRIPT(Soldier_UpdateHead) {
  const Value dir = Arg(0);
  Self(HeadDir) = dir;
  if (dir == 3) Self(HeadSpr) = Value::Asset(ASSET_SPRITE, 293);
  else if (dir == 4) Self(HeadSpr) = Value::Asset(ASSET_SPRITE, 294);
  else if (dir == 1) Self(HeadSpr) = Value::Asset(ASSET_SPRITE, 295);
  else if (dir == 2) Self(HeadSpr) = Value::Asset(ASSET_SPRITE, 292);
}

// (dir): facing, head, body sprite and the four-way velocity at the soldier's speed.
BW_SCRIPT(Soldier_UpdateDir) {
  Self(Dir) = Arg(0);
  Call(Soldier_UpdateHead, Self(Dir).Get());
  Call(Enemy_UpdateSprite, Self(State).Get());
  Call(Enemy_UpdateV, Self(Speed).Get());
}

// (updateWeapon = true): face the hero, run straight at him, and aim again in 20 steps.
BW_SCRIPT(Soldier_Advanced_UpdateRunningDir) {
  const bool updateWeapon = Arg(0, true).Truthy();
  Call(Soldier_UpdateDir, Call(DirFaceTavin));
  const Value angle = Call(point_direction, Self(x).Get(), Self(y).Get(), Member(asset::oTavin, x).Get(),
                           Member(asset::oTavin, y).Get());
  Self(vx) = Call(lengthdir_x, Self(Speed).Get(), angle);
  Self(vy) = Call(lengthdir_y, Self(Speed).Get(), angle);
  if (updateWeapon) Call(Soldier_UpdateWeaponSprite);
  Self(Strafe) = false;
  Self(alarm)[1] = kRunReaim;
}

BW_SCRIPT(Soldier_UpdateWeaponSprite) {
  const Value dir = Self(Dir).Get();
  const char* suffix = dir == 1 ? "_Up" : dir == 2 ? "_Down" : dir == 3 ? "_Left" : dir == 4 ? "_Right" : nullptr;
  if (suffix == nullptr) return;
  // A weapon already gone has no picture to turn.
  const Value weapon = Self(WeaponInst);
  if (!Call(instance_exists, weapon).Truthy()) return;
  const Value word = Global(SoldierWeaponStr)[Self(Weapon).Int()];
  const Value sprite = Call(asset_get_index, Value("sSoldierWeapon_") + word + Value(suffix));
  Member(weapon, sprite_index) = sprite;
}

// (dir): a random direction at right angles to dir; undefined for a value outside 1-4.
BW_SCRIPT(Soldier_Simple_LookSideDir) {
  const Value dir = Arg(0);
  if (dir == 3 || dir == 4) Return(Call(choose, 1, 2));
  else if (dir == 1 || dir == 2) Return(Call(choose, 3, 4));
  else Return(Value());
}

}  // namespace bw::game::soldier_scripts
