// The ball the final boss turns into to change places: it morphs in frame by frame, flies straight
// to its target with the boss carried along 16 pixels below it, morphs back out and hands the boss
// its reappearing state.

#include "game/core/routine.h"

namespace bw::game::final_boss_morph_ball {

BW_VAR(MoveX);
BW_VAR(MoveY);
BW_VAR(Speed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Move);
BW_VAR(MorphTo);
BW_VAR(MorphFrom);
BW_VAR(MorphAniDelay);
BW_VAR(LastImageSpeed);
BW_VAR(Paused);
BW_VAR(State);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_number);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(ObjPause);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(instance_destroy);

namespace {
constexpr int oBoss_Sorvane = 24;
constexpr int kBossReappearing = 1;

// Arrived along one axis: no motion on it, or the target reached or passed.
bool Reached(double v, double pos, double target) {
  return v == 0 || (v < 0 && pos <= target) || (v > 0 && pos >= target);
}
}  // namespace

BW_OBJECT_EVENT(oSorvane_MorphBall, Create, 0) {
  Self(Speed) = 4;
  Self(vx) = 0;
  Self(vy) = 0;
  Self(Move) = false;
  const Value d = Call(point_direction, Self(x).Get(), Self(y).Get(), Self(MoveX).Get(), Self(MoveY).Get());
  Self(vx) = Call(lengthdir_x, Self(Speed).Get(), d);
  Self(vy) = Call(lengthdir_y, Self(Speed).Get(), d);
  Self(MorphTo) = true;
  Self(MorphFrom) = false;
  Self(MorphAniDelay) = 5;
  Self(alarm)[0] = Self(MorphAniDelay).Get();
  Self(LastImageSpeed) = 1;
}

BW_OBJECT_EVENT(oSorvane_MorphBall, Alarm, 0) {
  if (Self(MorphTo).Truthy()) {
    Self(image_index) = Self(image_index) + 1;
    if (Self(image_index) < Self(image_number)) {
      Self(alarm)[0] = Self(MorphAniDelay).Get();
    } else {
      Self(image_index) = Self(image_number) - 1;
      Self(MorphTo) = false;
      Self(Move) = true;
    }
  } else if (Self(MorphFrom).Truthy()) {
    Self(image_index) = Self(image_index) - 1;
    if (Self(image_index) > 0) {
      Self(alarm)[0] = Self(MorphAniDelay).Get();
    } else {
      Self(image_index) = 0;
      Self(MorphFrom) = false;
      Member(oBoss_Sorvane, State) = kBossReappearing;
      Call(instance_destroy, Self(id).Get());
    }
  }
}

BW_OBJECT_EVENT(oSorvane_MorphBall, Step, 0) {
  if (Global(Paused).Truthy()) {
    Call(ObjPause);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();
  if (!Self(Move).Truthy()) return;
  Self(x) = Self(x) + Self(vx);
  Self(y) = Self(y) + Self(vy);
  if (Reached(Self(vx).Real(), Self(x).Real(), Self(MoveX).Real()) &&
      Reached(Self(vy).Real(), Self(y).Real(), Self(MoveY).Real())) {
    Self(x) = Self(MoveX).Get();
    Self(y) = Self(MoveY).Get();
    Self(Move) = false;
    Self(MorphFrom) = true;
    Self(alarm)[0] = Self(MorphAniDelay).Get();
  }
  const Value bx = Self(x).Get(), by = Self(y) + 16;
  for (With w(*this, oBoss_Sorvane); w.Next();) {
    Self(x) = bx;
    Call(ObjSetY, by);
  }
}

}  // namespace bw::game::final_boss_morph_ball
