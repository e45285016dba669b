// `oEnemy_Chicken`, the harmless animal among the enemies: it wanders in bursts of small hops,
// clucks when struck, and can be lifted, carried and thrown by the hero. Scared by a hit or a
// throw, it runs from him. It faces only left (-1) or right (1).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_chicken {

using namespace species_frame;

// Runs the chicken as a small state machine: walking hops use up Hops and end in a rest, the alarm
// ends the rest, and a knock-back, a stun or the landing of a throw leads to running. Being
// carried overrides all of this, since Step then just copies the hero's side and moves the chicken
// to the pickup layer. Dir is shared between the handlers: Step sets it to -1 or 1 and Draw uses
// it to mirror the sprite.
BW_VAR(NormalLayer);
BW_VAR(PickupLayer);
BW_VAR(FloorLevel);
BW_VAR(LayerID_ObjsHigher_Upper);
BW_VAR(LayerID_ObjsHigher_Lower);
BW_VAR(Speed);
BW_VAR(RunSpeed);
BW_VAR(SpeedThrow);
BW_VAR(JumpSpeed);
BW_VAR(CanHurtTavin);
BW_VAR(Egg);
BW_VAR(GoldenEgg);
BW_VAR(Challenges);
BW_VAR(WallCollide_Bounce);
BW_VAR(WallCollide_X);
BW_VAR(ContainInRoom);
BW_VAR(ContainInRoomBounce);
BW_VAR(Hit_Sound);
BW_VAR(Hit_Started);
BW_VAR(Hops);
BW_VAR(PickedUp);
BW_VAR(Scared);
BW_VAR(SaveVariables);
BW_VAR(State);
BW_VAR(Dir);
BW_VAR(Facing);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(JumpLanded);
BW_VAR(GravityStatus);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(y_base);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Chicken_SetScared);
BW_FUNCTION(Chicken_GetDir);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(Prob);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);

namespace {
constexpr int sndHit = 76, sndCluck = 77;
constexpr int sprShadow = 648, sprFright = 151;
constexpr int kNoFoodChallenge = 1;
constexpr double kFrightRise = 18;
constexpr int kWhite = 16777215;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Chicken, Create, 0) {
  Call(event_inherited);
  // Remembered now because Step overwrites `layer` while the chicken is carried and needs this
  // value to put it back.
  Self(NormalLayer) = Self(layer).Get();
  const Value fl = Self(FloorLevel);
  Self(PickupLayer) =
      (fl == 1 || fl == 2) ? Global(LayerID_ObjsHigher_Upper).Get() : Global(LayerID_ObjsHigher_Lower).Get();
  Self(Speed) = 0.75;
  Self(RunSpeed) = 1.25;
  Self(SpeedThrow) = 4;
  Self(JumpSpeed) = 1.5;
  Self(CanHurtTavin) = false;
  // The challenge is read only when the draw gives an egg.
  Self(Egg) = Call(Prob, 0.1).Truthy() && !Global(Challenges)[kNoFoodChallenge].Truthy();
  // Drawn only for a chicken that has an egg, so with the challenge off a golden egg comes about
  // once in 100: 0.1 times 0.1.
  Self(GoldenEgg) = Self(Egg).Truthy() ? Call(Prob, 0.1) : Value(false);
  Call(ObjSetImageSpeed, 0.5);
  Self(WallCollide_Bounce) = true;
  Self(ContainInRoom) = true;
  Self(ContainInRoomBounce) = false;
  Self(Hit_Sound) = Value::Asset(ASSET_SOUND, sndHit);
  Self(Hops) = 0;
  Self(PickedUp) = false;
  Self(Scared) = false;
  Self(SaveVariables) = Array({"Egg"});
  // Comes after Hops = 0 because entering the walk fills Hops for the first burst; clearing it
  // afterwards would cut that burst to a single hop.
  Call(Enemy_UpdateState, kWalking);
}

// The end of a rest, for a chicken that is free, calm and not in flight.
BW_OBJECT_EVENT(oEnemy_Chicken, Alarm, 0) {
  // Without the kJumping test, an alarm going off during a throw would switch it to walking, and
  // the landing would no longer start the run.
  if (!Self(PickedUp).Truthy() && !Self(Scared).Truthy() && Self(State) != kJumping)
    Call(Enemy_UpdateState, kWalking);
}

BW_OBJECT_EVENT(oEnemy_Chicken, Step, 0) {
  Call(event_inherited);
  const Value cluck = Value::Asset(ASSET_SOUND, sndCluck);
  if (Self(Hit_Started).Truthy()) {
    // Stopping the old cluck first makes quick hits restart the sound instead of stacking copies.
    Call(audio_stop_sound, cluck);
    Call(audio_play_sound, cluck, 1, false);
  }
  // Placed before HoldStep, so the flight begins even on a step that is then held.
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) {
    Call(Enemy_UpdateState, kRunning);
    Call(Chicken_SetScared);
  }
  if (HoldStep(*this)) return;
  const Value hero = Value(asset::oTavin);
  if (Self(PickedUp).Truthy()) {
    const Value facing = Member(hero, Facing);
    // Facing up or down matches neither test, so the chicken keeps the side it last had.
    if (facing == 3) Self(Dir) = -1;
    if (facing == 4) Self(Dir) = 1;
    Self(layer) = Self(PickupLayer).Get();
    // Nothing below runs while it is carried: no hop is counted and no running speed is set.
    return;
  }
  Self(layer) = Self(NormalLayer).Get();
  // Read once, so a state change further down takes effect in these branches on the next step. A
  // thrown chicken that lands now gets its running speed one step later.
  const Value state = Self(State);
  // A running chicken's side is worked out afresh on every such step, so the flip at a wall is
  // left to the other states.
  if (state == kRunning) Self(Dir) = Call(Chicken_GetDir);
  else if (Self(WallCollide_X).Truthy()) Self(Dir) = -Self(Dir).Real();
  if (state == kWalking) {
    if (Self(JumpLanded).Truthy()) {
      // With Hops at 2, the first landing leaves 1 and hops again at 1.5; the second leaves 0 and
      // starts the rest.
      Self(Hops) -= 1;
      if (Self(Hops) <= 0) {
        Call(Enemy_UpdateState, kStanding);
      } else {
        Self(GravityStatus) = true;
        Self(vz) = Self(JumpSpeed).Get();
      }
    }
  } else if (state == kJumping) {
    // The thrown chicken lands and runs.
    if (Self(JumpLanded).Truthy()) {
      // The speed of the throw is cleared so that it does not carry on into the run.
      Self(vx) = 0;
      Self(vy) = 0;
      Call(Enemy_UpdateState, kRunning);
    }
  } else if (state == kRunning) {
    // The angle is measured from the hero to the chicken, so it points away from him. With the
    // hero at (60, 80) and the chicken at (100, 80) it is 0, giving vx 1.25 and vy 0.
    const Value a = Call(point_direction, Member(hero, x).Get(), Member(hero, y).Get(), Self(x).Get(), Self(y).Get());
    Self(vx) = Call(lengthdir_x, Self(RunSpeed).Get(), a);
    Self(vy) = Call(lengthdir_y, Self(RunSpeed).Get(), a);
  }
}

BW_OBJECT_EVENT(oEnemy_Chicken, Draw, 0) {
  if (!Self(PickedUp).Truthy())
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, sprShadow), 0, Self(x).Get(), Self(y_base).Get());
  Call(Enemy_PixelRender);
  // Dir goes in as the horizontal scale, so -1 mirrors the sprite. A Dir of 0 would make it
  // vanish.
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(), Self(Dir).Get(),
       1, 0, kWhite, 1);
  const Value state = Self(State);
  // The fright mark sits 18 above the chicken, at y 62 for one at y 80, and is hidden while it is
  // frozen or stoned even though Scared stays set.
  if (Self(Scared).Truthy() && state != kFrozen && state != kStoned)
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, sprFright), Self(image_index).Get(), Self(x).Get(),
         Self(y) - kFrightRise);
  // Puts the default shader back so that what is drawn next is not affected.
  Call(shader_reset);
}

}  // namespace bw::game::species_chicken
