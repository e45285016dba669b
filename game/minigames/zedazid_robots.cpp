// `oZedazid_Robot`, the maze shooter's enemy: it stands, then walks straight at the hero, sliding
// along the walls one axis at a time, and fires a laser along the compass direction nearest the
// hero's, the pause between shots shortening as the cabinet's level rises. A hero's laser marks
// it destroyed, and its next step leaves `oZedazid_Robot_Destroyed` in its place: an explosion
// that plays once and, when it ends with no robot left, opens the level's exit door.

#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::zedazid_robots {

using asset::oArcade_Zedazid;
using asset::oZedazid_Hero;
using asset::oZedazid_Laser;
using asset::oZedazid_Robot;
using asset::oZedazid_Robot_Destroyed;

BW_VAR(Arcade_ActiveInst);
BW_VAR(GameSurface);
BW_VAR(State);
BW_VAR(EndWallData);
BW_VAR(Level);
BW_VAR(Dead);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Walk);
BW_VAR(WalkSpeed);
BW_VAR(HeroDir);
BW_VAR(Points);
BW_VAR(LaserV);
BW_VAR(Destroyed);
BW_VAR(From);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(mask_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_exists);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(irandom_range);
BW_FUNCTION(min);
BW_FUNCTION(ceil);
BW_FUNCTION(round);
BW_FUNCTION(floor);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(draw_self);
BW_FUNCTION(DirFaceAngle);
BW_FUNCTION(Zedazid_WallCollisionX);
BW_FUNCTION(Zedazid_WallCollisionY);

namespace {

Value Sprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }

// The launch table by aim (0, 45, ... 315 degrees): the start offset, the velocity per axis in
// units of `LaserV` and the laser frame.
struct Launch {
  int dx, dy;
  double dirX, dirY;
  int frame;
};
constexpr Launch kLaunches[8] = {
    {4, -10, 1, 0, 4},        {3, -11, 0.75, -0.75, 7}, {0, -13, 0, -1, 6},      {-3, -11, -0.75, -0.75, 5},
    {-4, -10, -1, 0, 4},      {-3, -8, -0.75, 0.75, 7}, {0, -4, 0, 1, 6},         {2, -8, 0.75, 0.75, 5},
};

// The walking sprite for the facing DirFaceAngle gives (1 up, 2 down, 3 left, 4 right).
int32_t WalkSprite(const Value& facing) {
  if (facing == 1) return asset::sZedazid_Robot_Up;
  if (facing == 2) return asset::sZedazid_Robot_Down;
  if (facing == 3) return asset::sZedazid_Robot_Left;
  return asset::sZedazid_Robot_Right;
}

bool TouchesWall(RoutineFrame& f) {
  const Value me = f.Self(id);
  return f.Call(Zedazid_WallCollisionX, me).Truthy() || f.Call(Zedazid_WallCollisionY, me).Truthy();
}

}  // namespace

BW_OBJECT_EVENT(oZedazid_Robot, Create, 0) {
  Call(event_inherited);
  Self(vx) = 0;
  Self(vy) = 0;
  Self(Walk) = false;
  Self(WalkSpeed) = 0.2;
  Self(HeroDir) = 0;
  Self(Points) = 100;
  Self(LaserV) = 2;
  Self(Destroyed) = false;
}

BW_OBJECT_EVENT(oZedazid_Robot, Alarm, 1) { Self(Walk) = true; }

BW_OBJECT_EVENT(oZedazid_Robot, Alarm, 0) {
  if (Member(oZedazid_Hero, Dead).Truthy()) return;
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, asset::sndZedazid_RobotShot), 0.5, false);
  const double k = Call(ceil, Member(oArcade_Zedazid, Level) / 3).Real();
  const double low = 60 - Call(min, 2 + 2 * k, 30).Real();
  const double high = 150 - Call(min, 5 + 5 * k, 100).Real();
  Self(alarm)[0] = Call(irandom_range, low, high);
  const double aim = std::fmod(Call(round, Self(HeroDir) / 45).Real() * 45, 360);
  const Launch& l = kLaunches[int(aim / 45) & 7];
  const double v = Self(LaserV).Real();
  Value init = RoutineFrame::NewStruct();
  Member(init, image_index) = l.frame;
  Member(init, vx) = l.dirX * v;
  Member(init, vy) = l.dirY * v;
  Member(init, From) = 1;
  Call(instance_create_layer, Self(x) + l.dx, Self(y) + l.dy, Self(layer).Get(), oZedazid_Laser, init);
}

BW_OBJECT_EVENT(oZedazid_Robot, Step, 0) {
  if (Self(Destroyed).Truthy()) {
    Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), oZedazid_Robot_Destroyed);
    Call(instance_destroy);
    return;
  }
  const Value hero = oZedazid_Hero;
  Self(HeroDir) = Call(point_direction, Self(x).Get(), Self(y).Get(), Member(hero, x).Get(), Member(hero, y).Get());
  if (Self(Walk).Truthy() && !Member(hero, Dead).Truthy()) {
    Self(sprite_index) = Sprite(WalkSprite(Call(DirFaceAngle, Self(HeroDir).Get())));
    Self(vx) = Call(lengthdir_x, Self(WalkSpeed).Get(), Self(HeroDir).Get());
    Self(vy) = Call(lengthdir_y, Self(WalkSpeed).Get(), Self(HeroDir).Get());
    const Value mask = Self(mask_index);
    Self(mask_index) = Sprite(asset::sZedazid_Robot_Mask);
    Self(x) = Self(x) + Self(vx);
    if (TouchesWall(*this)) Self(x) = Self(x) - Self(vx);
    Self(y) = Self(y) + Self(vy);
    if (TouchesWall(*this)) Self(y) = Self(y) - Self(vy);
    Self(mask_index) = mask;
  } else {
    Self(sprite_index) = Sprite(asset::sZedazid_Robot_Stand);
  }
}

BW_OBJECT_EVENT(oZedazid_Robot, Draw, 0) {
  const Value cabinet = Global(Arcade_ActiveInst);
  if (Member(cabinet, State) != 4) return;
  Call(surface_set_target, Member(cabinet, GameSurface).Get());
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Call(floor, Self(x).Get()),
       Call(floor, Self(y).Get()), 1, 1, 0, c_white, 1);
  Call(surface_reset_target);
}

BW_OBJECT_EVENT(oZedazid_Robot_Destroyed, Create, 0) {
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, asset::sndZedazid_Explosion), 0.7, false);
}

BW_OBJECT_EVENT(oZedazid_Robot_Destroyed, Other, 7) {
  Call(instance_destroy);
  if (!Call(instance_exists, oZedazid_Robot).Truthy()) {
    const Value pair = Member(Global(Arcade_ActiveInst), EndWallData);
    Value walls = pair[0];
    walls.Set(pair[1].Int(), 0);
  }
}

BW_OBJECT_EVENT(oZedazid_Robot_Destroyed, Draw, 0) {
  Call(surface_set_target, Member(Global(Arcade_ActiveInst), GameSurface).Get());
  Call(draw_self);
  Call(surface_reset_target);
}

}  // namespace bw::game::zedazid_robots
