// `oZedazid_Laser`, one shot of the maze shooter, fired by the hero (`From` 0) or a robot (1). It
// keeps the velocity its shooter gave it until it leaves the level (marked, drawn once more and
// removed in the next frame), touches a wall (removed at once) or hits its target: a hero's shot
// scores and destroys a robot, a robot's shot kills the hero. Tested only at each new position.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::zedazid_laser {

using asset::oZedazid_Hero;
using asset::oZedazid_Laser;
using asset::oZedazid_Robot;

BW_VAR(Arcade_ActiveInst);
BW_VAR(GameSurface);
BW_VAR(Score);
BW_VAR(Points);
BW_VAR(Destroyed);
BW_VAR(Dead);
BW_VAR(From);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(instance_place);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(floor);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(Zedazid_InLevel);
BW_FUNCTION(Zedazid_WallCollisionX);
BW_FUNCTION(Zedazid_WallCollisionY);
BW_FUNCTION(Zedazid_Hero_Death);

namespace {

void MarkDestroyed(RoutineFrame& f) {
  f.Self(Destroyed) = true;
  f.Self(alarm)[0] = 1;
}

}  // namespace

BW_OBJECT_EVENT(oZedazid_Laser, Create, 0) { Self(Destroyed) = false; }

BW_OBJECT_EVENT(oZedazid_Laser, Step, 0) {
  Self(x) = Self(x) + Self(vx);
  Self(y) = Self(y) + Self(vy);
  if (Self(Destroyed).Truthy()) return;
  if (!Call(Zedazid_InLevel, Self(x).Get(), Self(y).Get()).Truthy()) {
    MarkDestroyed(*this);
    return;
  }
  const Value me = Self(id);
  if (Call(Zedazid_WallCollisionX, me).Truthy() || Call(Zedazid_WallCollisionY, me).Truthy()) {
    Call(instance_destroy);
    return;
  }
  const Value from = Self(From);
  if (from == 0) {
    const Value robot = Call(instance_place, Self(x).Get(), Self(y).Get(), oZedazid_Robot);
    if (robot != -4) {
      const Value cabinet = Global(Arcade_ActiveInst);
      Member(cabinet, Score) = Member(cabinet, Score) + Member(robot, Points);
      Member(robot, Destroyed) = true;
      MarkDestroyed(*this);
    }
  } else if (from == 1) {
    if (!Member(oZedazid_Hero, Dead).Truthy()) {
      const Value hero = Call(instance_place, Self(x).Get(), Self(y).Get(), oZedazid_Hero);
      if (hero != -4) {
        Call(Zedazid_Hero_Death);
        MarkDestroyed(*this);
      }
    }
  }
}

BW_OBJECT_EVENT(oZedazid_Laser, Alarm, 0) { Call(instance_destroy); }

BW_OBJECT_EVENT(oZedazid_Laser, Draw, 0) {
  Call(surface_set_target, Member(Global(Arcade_ActiveInst), GameSurface).Get());
  Call(draw_sprite, Self(sprite_index).Get(), Self(image_index).Get(), Call(floor, Self(x).Get()),
       Call(floor, Self(y).Get()));
  Call(surface_reset_target);
}

}  // namespace bw::game::zedazid_laser
