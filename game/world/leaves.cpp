// Falling leaves. `oLeaf_Inside` is tossed up from a point, falls back under a ragged gravity,
// slides to a halt and lies still on the door layer; walls stop it, door entrances do not.
// `oLeaf_Outside` blows down and to the left across the view, wobbling and now and then looping
// once, until it leaves the view. Both draw one frame, mirrored and turned at random.

#include <cmath>

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::leaves {

// Steers each leaf by a heading kept as Speed and Angle, from which Heading derives vx and vy.
// Step moves with the velocity left by the previous step, then changes Speed or Angle and calls
// Heading last, which is why both Create events must call it once too. The inside leaf also keeps
// a ground position in y_base and a height in z, and its Speed runs down until Stop ends its
// steps. The outside leaf has a constant Speed and switches between wobbling and looping through
// Alarm 0.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(Speed);
BW_VAR(Angle);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(FlipX);
BW_VAR(FlipY);
BW_VAR(Rot);
BW_VAR(AlwaysRotate);
BW_VAR(AlwaysRotateDir);
BW_VAR(AlwaysRotateDegrees);
BW_VAR(MinAngle);
BW_VAR(MaxAngle);
BW_VAR(Stop);
BW_VAR(IsDoorEntrance);
BW_VAR(LayerID_ObjsDoors_Upper);
BW_VAR(X);
BW_VAR(Y2);

BW_FUNCTION(ObjSetY);
BW_FUNCTION(Prob);
BW_FUNCTION(random);
BW_FUNCTION(random_range);
BW_FUNCTION(irandom_range);
BW_FUNCTION(choose);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(clamp);
BW_FUNCTION(instance_place);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);
BW_FUNCTION(PixelRender);

namespace {
constexpr int32_t kWall = 337;
constexpr int32_t kCamera = 43;
constexpr int32_t kShadowSprite = 492;

// Angles run counterclockwise with y growing downwards: Speed 3 at Angle 90 gives vx 0 and vy -3,
// straight up.
void Heading(RoutineFrame& f) {
  f.Self(vx) = f.Call(lengthdir_x, f.Self(Speed).Get(), f.Self(Angle).Get());
  f.Self(vy) = f.Call(lengthdir_y, f.Self(Speed).Get(), f.Self(Angle).Get());
}
void RandomLook(RoutineFrame& f) {
  f.Self(FlipX) = f.Call(choose, -1, 1);
  f.Self(FlipY) = f.Call(choose, -1, 1);
  f.Self(Rot) = f.Call(choose, 0, 90, 180, 270);
}
// Now and then the leaf turns over in the air, about one or the other axis.
void MaybeFlip(RoutineFrame& f) {
  // The second roll is made when the first one fails, so a single step never turns the leaf about
  // both axes.
  if (f.Call(Prob, 0.075).Truthy()) {
    f.Self(FlipX) = Value(0) - f.Self(FlipX).Get();
  } else if (f.Call(Prob, 0.075).Truthy()) {
    f.Self(FlipY) = Value(0) - f.Self(FlipY).Get();
  }
}
// A wobble of the heading by a random amount between -15 and 15 degrees.
void Wobble(RoutineFrame& f) {
  // Both ends of the range are random and lie on either side of zero: b = 10 and a = -4 turn the
  // heading by something between -4 and 10.
  const Value b = f.Call(irandom_range, 2, 15);
  const Value a = f.Call(irandom_range, -2, -15);
  f.Self(Angle) += f.Call(random_range, a, b);
}
bool WallStops(RoutineFrame& f, const Value& px, const Value& py) {
  // -4 means nothing was hit, and has to be ruled out before a member of the result is read.
  const Value wall = f.Call(instance_place, px, py, kWall);
  return wall != Value(-4) && !RoutineFrame::Member(wall, IsDoorEntrance).Truthy();
}
void DrawLeaf(RoutineFrame& f, const Value& sprite, const Value& py, bool lit) {
  f.Call(PixelRender, true, lit, false, -4, 0, false, RoutineFrame::Array({}), Value(), Value());
  f.Call(draw_sprite_ext, sprite, 0, f.Self(x).Get(), py, f.Self(FlipX).Get(), f.Self(FlipY).Get(), f.Self(Rot).Get(),
         16777215, 1);
  // Ends the shader state of this leaf, so that it doesn't carry over to whatever is drawn next.
  f.Call(shader_reset);
}
}  // namespace

BW_OBJECT_EVENT(oLeaf_Inside, Create, 0) {
  Self(Speed) = Call(random_range, 2.5, 4.25);
  Self(Angle) = Call(random_range, 75, 105);
  Heading(*this);
  Self(vz) = Call(random, 2);
  Self(z) = Call(random, 10);
  Call(ObjSetY, Self(y).Get());
  RandomLook(*this);
  Self(AlwaysRotate) = false;
  Self(AlwaysRotateDir) = Call(choose, -1, 1);
  // About half the leaves get this alarm; they then turn one way until they stop, while the others
  // just wobble.
  if (Call(Prob, 0.5).Truthy()) Self(alarm)[0] = Call(irandom_range, 15, 30);
  Self(Stop) = false;
}

BW_OBJECT_EVENT(oLeaf_Inside, Alarm, 0) { Self(AlwaysRotate) = true; }

BW_OBJECT_EVENT(oLeaf_Inside, Step, 0) {
  if (Self(Stop).Truthy()) return;
  // Each axis is tested separately, so a leaf that meets a wall at a slant loses one component and
  // slides along it. Heading restores the lost component at the end of the step, so the test must
  // be repeated every step.
  if (WallStops(*this, Self(x).Get() + Self(vx).Get(), Self(y_base).Get())) Self(vx) = 0;
  if (WallStops(*this, Self(x).Get(), Self(y_base).Get() + Self(vy).Get())) Self(vy) = 0;
  Self(x) += Self(vx).Get();
  Call(ObjSetY, Self(y_base).Get() + Self(vy).Get());
  Self(z) += Self(vz).Get();
  if (Call(Prob, 0.88).Truthy()) Self(vz) -= Call(random_range, 0.075, 0.15);
  // vz is not reset on landing. It is negative by then and can only fall further, so z is pulled
  // back to 0 each step and the leaf stays down.
  if (Self(z).Get() <= Value(0)) {
    Self(z) = 0;
    // The ground brakes harder than the air: a Speed of 1.5 lasts 10 to 15 steps here.
    Self(Speed) -= Call(random_range, 0.1, 0.15);
  } else {
    if (Call(Prob, 0.88).Truthy()) Self(Speed) -= Call(random_range, 0.025, 0.075);
    MaybeFlip(*this);
  }
  // A negative Speed would send the leaf backwards, and the test below needs an exact zero.
  if (Self(Speed).Get() <= Value(0)) Self(Speed) = 0;
  // A leaf that runs out of Speed in the air must still fall to the ground before it may rest.
  if (Self(Speed).Get() == Value(0) && Self(z).Get() == Value(0)) {
    Self(layer) = Global(LayerID_ObjsDoors_Upper).Get();
    Self(Stop) = true;
  }
  if (Self(AlwaysRotate).Truthy()) {
    Self(Angle) += Self(AlwaysRotateDir).Get() * Call(irandom_range, 2, 15);
  } else if (Call(Prob, 0.8).Truthy()) {
    Wobble(*this);
  }
  Heading(*this);
}

BW_OBJECT_EVENT(oLeaf_Inside, Draw, 0) {
  // The shadow goes first, at the ground position, so that the leaf covers it where they overlap.
  DrawLeaf(*this, Value::Asset(ASSET_SPRITE, kShadowSprite), Self(y_base).Get(), false);
  DrawLeaf(*this, Self(sprite_index).Get(), Self(y).Get(), true);
}

BW_OBJECT_EVENT(oLeaf_Outside, Create, 0) {
  // Headings between these limits point down and to the left: Speed 4 at 240 gives vx -2 and vy
  // about 3.46.
  Self(MinAngle) = 220;
  Self(MaxAngle) = 260;
  Self(Speed) = Call(random_range, 3, 5);
  Self(Angle) = Call(random_range, Self(MinAngle).Get(), Self(MaxAngle).Get());
  Heading(*this);
  RandomLook(*this);
  Self(AlwaysRotate) = false;
  Self(AlwaysRotateDir) = Call(choose, -1, 1);
  Self(AlwaysRotateDegrees) = Call(irandom_range, 340, 380);
  Self(alarm)[0] = Call(irandom_range, 30, 180);
}

// The start of a loop.
BW_OBJECT_EVENT(oLeaf_Outside, Alarm, 0) {
  Self(AlwaysRotate) = true;
  Self(AlwaysRotateDir) = Call(choose, -1, 1);
  Self(AlwaysRotateDegrees) = Call(irandom_range, 340, 380);
}

BW_OBJECT_EVENT(oLeaf_Outside, Step, 0) {
  Self(x) += Self(vx).Get();
  Self(y) += Self(vy).Get();
  MaybeFlip(*this);
  if (Self(AlwaysRotate).Truthy()) {
    const Value d = Self(AlwaysRotateDir).Get() * Call(irandom_range, 8, 30);
    Self(Angle) += d;
    // The loop uses up its allowance whichever way it turns, hence the absolute value. An
    // allowance of 360 lasts between 12 steps, at 30 degrees each, and 45 steps, at 8.
    Self(AlwaysRotateDegrees) -= Value(std::fabs(d.Real()));
    if (Self(AlwaysRotateDegrees).Get() <= Value(0)) {
      Self(AlwaysRotate) = false;
      // The next loop is timed from the end of this one, so two loops can't overlap.
      Self(alarm)[0] = Call(irandom_range, 30, 180);
    }
  } else if (Call(Prob, 0.8).Truthy()) {
    Wobble(*this);
    // A loop is not clamped, so the first wobble after it pulls the heading back to a limit: a
    // loop from 240 that adds 365 ends at 605 and is then set to 260.
    Self(Angle) = Call(clamp, Self(Angle).Get(), Self(MinAngle).Get(), Self(MaxAngle).Get());
  }
  Heading(*this);
  // The top and right sides are not tested, so a leaf that starts beyond them lives on to drift
  // in.
  if (Self(x).Get() < Member(Value(kCamera), X).Get() || Self(y).Get() > Member(Value(kCamera), Y2).Get())
    Call(instance_destroy);
}

BW_OBJECT_EVENT(oLeaf_Outside, Draw, 0) { DrawLeaf(*this, Self(sprite_index).Get(), Self(y).Get(), true); }

}  // namespace bw::game::leaves
