// The boomerang: it waits in the hero's hand until his throw reaches its second frame, flies off
// the way the controls were held when it was made (eight ways, diagonals faster) or the way he
// faces, slows at a fixed rate, turns back when its speed changes sign, when it hits something
// other than a bush or a pot or when it meets a wall, and homes in on the hero, who catches it.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::boomerang {

// Create settles the outward throw in one go: the spot in the hand, the velocity, the braking on
// each axis and the signs that velocity starts with. Step then takes it through waiting, outward
// flight and homing, told apart by Thrown and Returning, which after Create only go from false to
// true. A catch sets alarm 1, whose event destroys the instance, and CleanUp stops the flight
// sound.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(object_index);
BW_VAR(Paused);
BW_VAR(Facing);
BW_VAR(State);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(LastImageSpeed);
BW_VAR(WallCollided);
BW_VAR(OutsideRoomDestroy);
BW_VAR(PlaySound);
BW_VAR(Speed);
BW_VAR(v);
BW_VAR(Thrown);
BW_VAR(Rot);
BW_VAR(SoundPaused);
BW_VAR(SoundInst);
BW_VAR(Flip);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(a);
BW_VAR(ax);
BW_VAR(ay);
BW_VAR(starting_vx_sign);
BW_VAR(starting_vy_sign);
BW_VAR(Returning);
BW_VAR(y_base);

BW_FUNCTION(event_inherited);
BW_FUNCTION(input_check);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(ObjPause);
BW_FUNCTION(CheckProjectileCollision);
BW_FUNCTION(PixelRender);
BW_FUNCTION(floor);
BW_FUNCTION(sign);
BW_FUNCTION(abs);
BW_FUNCTION(max);
BW_FUNCTION(clamp);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_place);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_pause_sound);
BW_FUNCTION(audio_resume_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);

constexpr int32_t kBush = 42, kPot = 255;
constexpr int32_t kFlightSound = 58;
constexpr double kHit = 3;

BW_OBJECT_EVENT(oBoomerang, Create, 0) {
  Call(event_inherited);
  const Value hero(asset::oTavin);
  Self(Speed) = 5;
  Self(v) = 0;
  Self(FloorLevel) = Member(hero, FloorLevel).Get();
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(Thrown) = false;
  Self(Rot) = 0;
  Self(SoundPaused) = false;
  // -4 is GameMaker's noone and marks that the flight sound has not started; Step tests for it
  // before pausing.
  Self(SoundInst) = -4;
  Call(ObjSetImageSpeed, 0);
  Self(Flip) = false;

  // The hand the boomerang waits in.
  const Value facing = Member(hero, Facing), hx = Member(hero, x), hy = Member(hero, y);
  // Offsets from the hero by facing: 1 up, 2 down, 3 left, 4 right, as the velocities below show.
  // With him at (200, 200) facing 1, it waits at (191, 184), mirrored.
  static constexpr struct {
    int32_t facing, dx, dy;
    bool flip;
  } kHand[] = {{1, -9, -16, true}, {2, 10, -14, false}, {3, 7, -15, false}, {4, -7, -15, true}};
  for (const auto& h : kHand) {
    if (facing != h.facing) continue;
    Self(x) = hx + Value(h.dx);
    Call(ObjSetY, hy + Value(h.dy));
    Self(Flip) = h.flip;
  }
  Self(x) = Call(floor, Self(x).Get());
  Call(ObjSetY, Call(floor, Self(y_base).Get()));

  const bool up = Call(input_check, "up", Value(), Value()).Truthy();
  const bool down = Call(input_check, "down", Value(), Value()).Truthy();
  const bool left = Call(input_check, "left", Value(), Value()).Truthy();
  const bool right = Call(input_check, "right", Value(), Value()).Truthy();
  const Value speed = Self(Speed);
  if (!up && !down && !left && !right) {
    // Only one axis is written here, so the other must already be 0 for a straight flight.
    if (facing == 1) Self(vy) = Value(0) - speed;
    else if (facing == 2) Self(vy) = speed;
    else if (facing == 3) Self(vx) = Value(0) - speed;
    else if (facing == 4) Self(vx) = speed;
  } else {
    // Opposite controls cancel out. Left and right together give h = 0 and w = 0, the direction
    // from a point to itself is 0, and the boomerang flies right whatever the facing.
    const int32_t h = int32_t(right) - int32_t(left), w = int32_t(down) - int32_t(up);
    const Value bx = Self(x), by = Self(y_base);
    const Value dir = Call(point_direction, bx, by, bx + Value(h), by + Value(w));
    // A diagonal throw gets 6.5 instead of 5, which is about 4.6 on each axis.
    const Value throwSpeed = h != 0 && w != 0 ? speed + Value(1.5) : speed;
    Self(vx) = Call(lengthdir_x, throwSpeed, dir);
    Self(vy) = Call(lengthdir_y, throwSpeed, dir);
  }
  // Braking opposes the motion on each axis: vx 5 gives ax -0.125, vx -5 gives 0.125. An axis at
  // rest has sign 0, so it gets no braking and keeps its starting sign.
  Self(a) = -0.125;
  Self(ax) = Call(sign, Self(vx).Get()) * Self(a).Get();
  Self(ay) = Call(sign, Self(vy).Get()) * Self(a).Get();
  Self(starting_vx_sign) = Call(sign, Self(vx).Get());
  Self(starting_vy_sign) = Call(sign, Self(vy).Get());
  Self(Returning) = false;
  Self(OutsideRoomDestroy) = false;
}

BW_OBJECT_EVENT(oBoomerang, Step, 0) {
  const bool paused = Global(Paused).Truthy();
  // SoundPaused lets the sound be paused and resumed once per pause instead of on every step.
  if (paused && !Self(SoundPaused).Truthy() && Self(SoundInst) != -4) {
    Call(audio_pause_sound, Self(SoundInst).Get());
    Self(SoundPaused) = true;
  }
  if (!paused && Self(SoundPaused).Truthy()) {
    Call(audio_resume_sound, Self(SoundInst).Get());
    Self(SoundPaused) = false;
  }
  if (paused) {
    Call(ObjPause);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();

  const Value hero(asset::oTavin);
  // Tested before the launch, so a hero hit on the very step he would let go still loses the
  // throw. Once Thrown is set, his state no longer matters here.
  if (!Self(Thrown).Truthy() && Member(hero, State).Get() == kHit) {
    Call(instance_destroy);
    return;
  }
  // Frames count from 0. The flight starts at the hero, not at the hand, with the velocity from
  // Create, so controls changed since then have no effect. The flight block below already runs in
  // this same step.
  if (!Self(Thrown).Truthy() && Member(hero, image_index).Get() >= 1) {
    Self(x) = Member(hero, x).Get();
    Call(ObjSetY, Member(hero, y).Get() - Value(6));
    Call(ObjSetImageSpeed, 1);
    Self(SoundInst) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, kFlightSound), 1, true);
    Self(Thrown) = true;
  }
  if (Self(Thrown).Truthy()) {
    // Braking comes before the move, so the first step covers 4.875, not 5. On the way back this
    // still adds ax to the homing velocity of the step before, and the new aim below then replaces
    // it.
    Self(vx) = Call(clamp, Self(vx).Get() + Self(ax).Get(), -7, 7);
    Self(vy) = Call(clamp, Self(vy).Get() + Self(ay).Get(), -7, 7);
    Self(x) = Self(x).Get() + Self(vx).Get();
    Call(ObjSetY, Self(y_base).Get() + Self(vy).Get());
    if (Self(Returning).Truthy()) {
      const Value dir = Call(point_direction, Self(x).Get(), Self(y_base).Get(), Member(hero, x).Get(),
                             Member(hero, y).Get() - Value(6));
      // The homing speed gains 0.125 a step up to 7, which takes 56 steps from a standstill.
      Self(v) = Call(clamp, Self(v).Get() + Value(0.125), -7, 7);
      Self(vx) = Call(lengthdir_x, Self(v).Get(), dir);
      Self(vy) = Call(lengthdir_y, Self(v).Get(), dir);
      if (Call(instance_place, Self(x).Get(), Self(y_base).Get(), asset::oTavin) != -4) Self(alarm)[1] = 1;
    }
    const Value hit = Call(CheckProjectileCollision, Self(FloorLevel).Get());
    if (hit != -4) {
      const Value kind = Member(hit, object_index);
      if (kind != kBush && kind != kPot) {
        // v is left alone: on the way out it is still 0, so the return starts from a standstill.
        // Leaving here also skips the inherited Step and the wall check for this step.
        Self(Returning) = true;
        return;
      }
    }
    Call(event_inherited);
    if (Self(WallCollided).Truthy()) {
      const Value init = NewStruct();
      Member(init, PlaySound) = true;
      Call(instance_create_layer, Self(x).Get(), Self(y_base).Get(),
           Value("ObjsHigher_") + Call(GetFloorLevelString, Member(hero, FloorLevel).Get()), asset::oWallHit, init);
      // The larger axis counts: a straight flight at 4.875 returns at 3.65625. Setting Returning
      // keeps the sign test below from zeroing v, and clearing WallCollided keeps this contact
      // from making a second oWallHit.
      Self(v) = Call(max, Call(abs, Self(vx).Get()), Call(abs, Self(vy).Get())) * Value(0.75);
      Self(Returning) = true;
      Self(WallCollided) = false;
    }
  }
  // Reaching exactly 0 counts as a change: 5 - 40 * 0.125 = 0 turns a straight throw on its 40th
  // step. One axis is enough. In the hand the velocity does not change, so this cannot fire there.
  if (!Self(Returning).Truthy() && (Call(sign, Self(vx).Get()) != Self(starting_vx_sign).Get() ||
                                    Call(sign, Self(vy).Get()) != Self(starting_vy_sign).Get())) {
    Self(Returning) = true;
    Self(v) = 0;
  }
}

// Caught.
BW_OBJECT_EVENT(oBoomerang, Alarm, 1) { Call(instance_destroy); }

BW_OBJECT_EVENT(oBoomerang, Draw, 0) {
  Call(PixelRender, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y_base).Get(),
       Self(Flip).Truthy() ? -1 : 1, 1, Self(Rot).Get(), -1, 1);
  Call(shader_reset);
}

// CleanUp runs however the instance goes, so the looping sound does not outlast it.
BW_OBJECT_EVENT(oBoomerang, CleanUp, 0) { Call(audio_stop_sound, Self(SoundInst).Get()); }

}  // namespace bw::game::boomerang
