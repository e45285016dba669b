// `oEnemy_Dozazid`: a small worm. Its head crawls at a steady speed along a heading in degrees that
// keeps bending left or right; a body and a tail section trail behind on fixed distances. It
// bounces off walls and turns to the way it is knocked. It draws itself from its three sections
// and two eyes.

#include <cmath>

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_dozazid {

using species_frame::kWalking;

BW_VAR(Size);
BW_VAR(WallCollide_Bounce);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Dir);
BW_VAR(DirV);
BW_VAR(Speed);
BW_VAR(BodyX);
BW_VAR(BodyY);
BW_VAR(TailX);
BW_VAR(TailY);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(State);
BW_VAR(Hit_Started);
BW_VAR(Destroyed);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(point_direction);
BW_FUNCTION(point_distance);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_PixelRender);

namespace {

constexpr double kBodyDistance = 9, kTailDistance = 7, kTurnStep = 5, kEyeOffset = 5, kEyeAngle = 30;
constexpr int sprBody = 230, sprEye = 231, sprTail = 233;

Value Sprite(int index) { return Value::Asset(ASSET_SPRITE, index); }

// The section at (sx, sy) is pulled along the line towards (lx, ly) until it is `gap` away; nearer
// than that it stays.
void Follow(RoutineFrame& f, VariableName& sx, VariableName& sy, const Value& lx, const Value& ly, double gap) {
  if (f.Call(point_distance, f.Self(sx).Get(), f.Self(sy).Get(), lx, ly) <= gap) return;
  const Value d = f.Call(point_direction, lx, ly, f.Self(sx).Get(), f.Self(sy).Get());
  f.Self(sx) = lx + f.Call(lengthdir_x, gap, d);
  f.Self(sy) = ly + f.Call(lengthdir_y, gap, d);
}

}  // namespace

BW_OBJECT_EVENT(oEnemy_Dozazid, Create, 0) {
  Call(event_inherited);
  Self(Size) = 2;
  Self(WallCollide_Bounce) = true;
  Self(Dir) = Call(irandom, 360);
  Self(DirV) = 0;
  Self(Speed) = 1.5;
  Self(BodyX) = Self(x).Get();
  Self(TailX) = Self(x).Get();
  Self(BodyY) = Self(y).Get();
  Self(TailY) = Self(y).Get();
  Call(Enemy_UpdateState, kWalking);
  Self(alarm)[0] = Call(irandom_range, 20, 40);
}

// The turning changes: a turning worm turns the other way or goes straight, a straight one turns.
BW_OBJECT_EVENT(oEnemy_Dozazid, Alarm, 0) {
  if (Self(DirV) != 0) Self(DirV) = Call(choose, -Self(DirV).Real(), 0);
  else Self(DirV) = Call(choose, -1, 1);
  Self(alarm)[0] = Call(irandom_range, 20, 40);
}

BW_OBJECT_EVENT(oEnemy_Dozazid, Step, 0) {
  Call(event_inherited);
  if (Self(Hit_Started).Truthy()) Self(Dir) = Call(point_direction, 0, 0, Self(vx).Get(), Self(vy).Get());
  Follow(*this, BodyX, BodyY, Self(x).Get(), Self(y).Get(), kBodyDistance);
  Follow(*this, TailX, TailY, Self(BodyX).Get(), Self(BodyY).Get(), kTailDistance);
  if (Self(Destroyed).Truthy()) return;
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking);
  if (species_frame::HoldStep(*this)) return;
  // Off a wall, the heading is the reflected velocity's.
  if (Self(WallCollide_X).Truthy() || Self(WallCollide_Y).Truthy())
    Self(Dir) = Call(point_direction, 0, 0, Self(vx).Get(), Self(vy).Get());
  if (Self(State) != kWalking) return;
  Self(vx) = Call(lengthdir_x, Self(Speed).Get(), Self(Dir).Get());
  Self(vy) = Call(lengthdir_y, Self(Speed).Get(), Self(Dir).Get());
  // The remainder keeps the heading's sign, so it stays above -360 and at most 360.
  Self(Dir) = std::fmod(Self(Dir).Real() + Self(DirV).Real() * kTurnStep, 360.0);
}

BW_OBJECT_EVENT(oEnemy_Dozazid, Draw, 0) {
  Call(Enemy_PixelRender, Value(), Value(), Value(), Value(), Value());
  Call(draw_sprite, Sprite(sprTail), 0, Self(TailX).Get(), Self(TailY).Get());
  Call(draw_sprite, Sprite(sprBody), 0, Self(BodyX).Get(), Self(BodyY).Get());
  Call(draw_self);
  for (double side : {kEyeAngle, -kEyeAngle}) {
    const Value a = Self(Dir) + side;
    Call(draw_sprite, Sprite(sprEye), 0, Self(x) + Call(lengthdir_x, kEyeOffset, a), Self(y) + Call(lengthdir_y, kEyeOffset, a));
  }
  Call(shader_reset);
}

}  // namespace bw::game::species_dozazid
