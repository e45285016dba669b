// The maze shooter's hero around a level: placed just inside the door the level is entered by,
// facing into the level; his death (the death picture, the death sound and the cabinet's
// 150-frame wait before the next life or the end of the game); and the teardown that removes
// every object of a level and cancels a pending death.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::zedazid_hero_start {

using asset::oZedazid_Hero;
using asset::oZedazid_Laser;
using asset::oZedazid_MiniArcade;
using asset::oZedazid_Robot;
using asset::oZedazid_Robot_Destroyed;

BW_VAR(Arcade_ActiveInst);
BW_VAR(StartWallData);
BW_VAR(LevelCornersX);
BW_VAR(LevelCornersY);
BW_VAR(WallWidth);
BW_VAR(WallHeight);
BW_VAR(Dir);
BW_VAR(Dead);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);

namespace {

enum class Side { None, Top, Bottom, Right, Left };

Side DoorSide(const Value& door) {
  for (int n : {11, 12, 1})
    if (door == n) return Side::Top;
  for (int n : {5, 6, 7})
    if (door == n) return Side::Bottom;
  for (int n : {2, 3, 4})
    if (door == n) return Side::Right;
  for (int n : {8, 9, 10})
    if (door == n) return Side::Left;
  return Side::None;
}

}  // namespace

BW_SCRIPT(Zedazid_SetHeroStartPos) {
  const Value hero = Arg(0);
  const Side side = DoorSide(Arg(1));
  if (side == Side::None) return;
  // The door only chooses the side: the column or row comes from the start door's segment.
  const int64_t i = Self(StartWallData)[1].Get().Int();
  const Value cornersX = Self(LevelCornersX), cornersY = Self(LevelCornersY);
  if (side == Side::Top || side == Side::Bottom) {
    const int j = int(i % 3), k = int(i / 3);
    Member(hero, x) = cornersX[j] + Self(WallWidth)[j].Get() / 2 - 1;
    Member(hero, y) = cornersY[k] + (side == Side::Top ? 26 : -6);
  } else {
    const int j = int(i % 4), k = int(i / 4);
    Member(hero, x) = cornersX[j] + (side == Side::Right ? -12 : 13);
    Member(hero, y) = cornersY[k] + Self(WallHeight)[k].Get() / 2 + 4;
    Member(hero, Dir) = side == Side::Right ? -1 : 1;
  }
}

BW_SCRIPT(Zedazid_Hero_Death) {
  for (With w(*this, Value(oZedazid_Hero)); w.Next();) {
    Self(sprite_index) = Value::Asset(ASSET_SPRITE, asset::sZedazid_Hero_Death);
    Self(Dead) = true;
  }
  Member(Global(Arcade_ActiveInst), alarm)[2] = 150;
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, asset::sndZedazid_HeroDeath), 1, false);
}

BW_SCRIPT(Zedazid_Level_Destroy) {
  for (int32_t object : {oZedazid_Hero, oZedazid_Robot, oZedazid_Robot_Destroyed, oZedazid_Laser, oZedazid_MiniArcade})
    for (With w(*this, Value(object)); w.Next();) Call(instance_destroy, Self(id).Get());
  Call(audio_stop_sound, Value::Asset(ASSET_SOUND, asset::sndZedazid_HeroDeath));
  Self(alarm)[2] = -1;
}

}  // namespace bw::game::zedazid_hero_start
