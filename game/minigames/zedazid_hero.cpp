// `oZedazid_Hero`, the player's figure in the maze shooter: it walks in eight directions, shoots
// lasers in eight directions (standing still for 16 steps after each shot), dies when it touches
// a present wall or a robot, and starts the invaders game by walking onto the small cabinet. It
// acts and is drawn only while the cabinet plays the maze (state 4) or the invaders game (7).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::zedazid_hero {

using asset::oZedazid_Hero;
using asset::oZedazid_Laser;
using asset::oZedazid_MiniArcade;
using asset::oZedazid_MiniArcade_Game;
using asset::oZedazid_Robot;

BW_VAR(Arcade_ActiveInst);
BW_VAR(State);
BW_VAR(GameSurface);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Speed);
BW_VAR(Shooting);
BW_VAR(Dead);
BW_VAR(LaserV);
BW_VAR(MiniArcade);
BW_VAR(MiniAracdeInst);
BW_VAR(MiniArcadeCheck);
BW_VAR(From);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(input_check);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(input_clear_momentary);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(place_meeting);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(floor);
BW_FUNCTION(Zedazid_WallCollisionX);
BW_FUNCTION(Zedazid_WallCollisionY);
BW_FUNCTION(Zedazid_Hero_Death);

namespace {

Value Sprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }

bool CabinetPlaying(RoutineFrame& f) {
  const Value state = f.Member(f.Global(Arcade_ActiveInst), State);
  return state == 4 || state == 7;
}

// One row of the shot table: the keys it needs (+1 right or down, -1 left or up, 0 none), the
// hero's frame, the laser's frame, its direction per axis (times `LaserV`) and its start offset.
struct ShotRow {
  int keyX, keyY;
  int heroFrame, laserFrame;
  int dirX, dirY;
  int dx, dy;
};
// The first row whose keys are held wins: right before left, down before up. A vertical shot's
// x offset follows the facing (+2 facing right, -3 facing left).
constexpr ShotRow kShots[] = {
    {1, 1, 3, 1, 1, 1, 2, -11},  {1, -1, 1, 3, 1, -1, 2, -13}, {-1, 1, 3, 3, -1, 1, -3, -11},
    {-1, -1, 1, 1, -1, -1, -3, -13}, {1, 0, 2, 0, 1, 0, 4, -12},  {-1, 0, 2, 0, -1, 0, -5, -12},
    {0, -1, 0, 2, 0, -1, 0, -16}, {0, 1, 4, 2, 0, 1, 0, -7},
};

void Shoot(RoutineFrame& f, bool left, bool right, bool up, bool down) {
  f.Self(sprite_index) = Sprite(asset::sZedazid_Hero_Shoot);
  f.Call(audio_play_sound, Value::Asset(ASSET_SOUND, asset::sndZedazid_HeroShot), 0.5, false);
  f.Self(Shooting) = true;
  f.Self(alarm)[0] = 16;
  const bool facingRight = f.Self(Dir) == 1;
  ShotRow shot = facingRight ? ShotRow{0, 0, 2, 0, 1, 0, 4, -12} : ShotRow{0, 0, 2, 0, -1, 0, -5, -12};
  for (const ShotRow& row : kShots) {
    const bool xHeld = row.keyX == 0 || (row.keyX == 1 ? right : left);
    const bool yHeld = row.keyY == 0 || (row.keyY == 1 ? down : up);
    if (xHeld && yHeld) {
      shot = row;
      break;
    }
  }
  if (shot.keyX == 0 && shot.keyY != 0) shot.dx = facingRight ? 2 : -3;
  f.Self(image_index) = shot.heroFrame;
  const double v = f.Self(LaserV).Real();
  Value init = RoutineFrame::NewStruct();
  RoutineFrame::Member(init, image_index) = shot.laserFrame;
  RoutineFrame::Member(init, vx) = shot.dirX * v;
  RoutineFrame::Member(init, vy) = shot.dirY * v;
  RoutineFrame::Member(init, From) = 0;
  f.Call(instance_create_layer, f.Self(x) + shot.dx, f.Self(y) + shot.dy, f.Self(layer).Get(), oZedazid_Laser, init);
}

}  // namespace

BW_OBJECT_EVENT(oZedazid_Hero, Create, 0) {
  Self(Dir) = 1;
  Self(vx) = 0;
  Self(vy) = 0;
  Self(Speed) = 1;
  Self(Shooting) = false;
  Self(Dead) = false;
  Self(LaserV) = 4;
  Self(MiniArcade) = false;
  Self(MiniAracdeInst) = noone;
  Self(MiniArcadeCheck) = true;
}

BW_OBJECT_EVENT(oZedazid_Hero, Alarm, 0) { Self(Shooting) = false; }

BW_OBJECT_EVENT(oZedazid_Hero, Step, 0) {
  if (!CabinetPlaying(*this)) return;
  const Value cabinet = Global(Arcade_ActiveInst);
  Self(vx) = 0;
  Self(vy) = 0;
  if (Self(Shooting).Truthy() || Self(Dead).Truthy()) return;
  if (Self(MiniArcade).Truthy() && Member(oZedazid_MiniArcade_Game, State) == 1) {
    if (Call(input_check_pressed, "menu_access").Truthy()) {
      Call(input_clear_momentary, true);
      Call(instance_destroy, Self(MiniAracdeInst).Get());
      Self(MiniArcade) = false;
      Member(cabinet, State) = int64_t{4};
    }
    return;
  }
  const bool up = Call(input_check, "up").Truthy();
  const bool down = Call(input_check, "down").Truthy();
  const bool left = Call(input_check, "left").Truthy();
  const bool right = Call(input_check, "right").Truthy();
  const Value speed = Self(Speed);
  if (left) {
    Self(vx) = -speed.Real();
    Self(Dir) = -1;
  }
  if (right) {
    Self(vx) = speed;
    Self(Dir) = 1;
  }
  if (up) Self(vy) = -speed.Real();
  if (down) Self(vy) = speed;
  if (Call(input_check_pressed, "sword").Truthy()) {
    Shoot(*this, left, right, up, down);
    return;
  }
  if (Self(vx) == 0 && Self(vy) == 0) {
    Self(sprite_index) = Sprite(asset::sZedazid_Hero_Stand);
  } else {
    if (Self(vx) != 0 && Self(vy) != 0) {
      Self(vx) = Self(vx) * 0.8;
      Self(vy) = Self(vy) * 0.8;
    }
    Self(sprite_index) = Sprite(asset::sZedazid_Hero_Walk);
    Self(x) = Self(x) + Self(vx);
    Self(y) = Self(y) + Self(vy);
  }
  const Value me = Self(id);
  if (Call(Zedazid_WallCollisionX, me).Truthy() || Call(Zedazid_WallCollisionY, me).Truthy() ||
      Call(place_meeting, Self(x).Get(), Self(y).Get(), oZedazid_Robot).Truthy()) {
    Call(Zedazid_Hero_Death);
    return;
  }
  const bool onCabinet = Call(place_meeting, Self(x).Get(), Self(y).Get(), oZedazid_MiniArcade).Truthy();
  if (Self(MiniArcadeCheck).Truthy() && onCabinet) {
    Self(MiniAracdeInst) = Call(instance_create_layer, 0, 0, Self(layer).Get(), oZedazid_MiniArcade_Game);
    Member(Self(MiniAracdeInst), depth) = Self(depth) - 10;
    Self(MiniArcade) = true;
    Self(MiniArcadeCheck) = false;
    Self(sprite_index) = Sprite(asset::sZedazid_Hero_Stand);
    Member(cabinet, State) = int64_t{7};
  } else if (!Self(MiniArcadeCheck).Truthy() && !onCabinet) {
    if (Self(MiniAracdeInst) != noone) {
      Call(instance_destroy, Self(MiniAracdeInst).Get());
      Member(cabinet, State) = int64_t{4};
    }
    Self(MiniArcade) = false;
    Self(MiniArcadeCheck) = true;
  }
}

BW_OBJECT_EVENT(oZedazid_Hero, Draw, 0) {
  if (!CabinetPlaying(*this)) return;
  Call(surface_set_target, Member(Global(Arcade_ActiveInst), GameSurface).Get());
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Call(floor, Self(x).Get()),
       Call(floor, Self(y).Get()), Self(Dir).Get(), 1, 0, c_white, 1);
  Call(surface_reset_target);
}

}  // namespace bw::game::zedazid_hero
