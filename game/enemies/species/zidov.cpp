// `oEnemy_Zidov`, the statue that wakes: it stands still until the hero comes close, flashes red,
// green and blue while it wakes, and then hops after him without pause, steering in mid-air too.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::species_zidov {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(JumpVZ);
BW_VAR(Gravity);
BW_VAR(GravityStatus);
BW_VAR(WakeColors);
BW_VAR(WakeColorFrame);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(State);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(JumpLanded);
BW_VAR(Cape);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_width);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(array_create);
BW_FUNCTION(array_insert);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {
constexpr double kWakeDistance = 24;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Zidov, Create, 0) {
  Call(event_inherited);
  Self(Size) = 3;
  Self(Speed) = 0.75;
  Self(JumpVZ) = 2;
  Self(Gravity) = -0.2;
  Self(GravityStatus) = true;
  const Value colors = Call(array_create, 0);
  // `array_insert` changes `colors` in place and takes each value after the index as one element,
  // which leaves three colours: red, green, blue. The `% 3` in Step depends on that length.
  Call(array_insert, colors, 0, Array({1, 0, 0}), Array({0, 1, 0}), Array({0, 0, 1}));
  Self(WakeColors) = colors;
  Self(WakeColorFrame) = 0;
  Self(CheckForWater) = true;
  Self(InWaterSprW) = Self(sprite_width) + 4;
  Call(Enemy_UpdateState, kDormant);
}

// Step has no way from waking to walking except the end of a knock-back or stun; otherwise this
// alarm makes the change.
BW_OBJECT_EVENT(oEnemy_Zidov, Alarm, 0) { Call(Enemy_UpdateState, kWalking); }

BW_OBJECT_EVENT(oEnemy_Zidov, Step, 0) {
  Call(event_inherited);
  // This happens whatever the state was, so a knock-back or stun that ends while it is dormant or
  // flashing skips the rest of the waking.
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking);
  if (HoldStep(*this)) return;
  // Read after the change above, so a hit takes effect in this same step. The copy then stays
  // fixed: a statue that starts waking below changes colour from the next step on.
  const Value state = Self(State);
  const Value hero = Value(asset::oTavin);
  if (state == kDormant) {
    if (!Member(hero, Cape).Truthy() && Call(distance_to_object, hero) <= kWakeDistance)
      Call(Enemy_UpdateState, kWaking);
  } else if (state == kWaking) {
    // The index runs 0, 1, 2, 0, one colour per step.
    Self(WakeColorFrame) = (Self(WakeColorFrame).Int() + 1) % 3;
  } else if (state == kWalking) {
    // Under the cape the speed is 0 but the landing code below still runs, so it hops on the spot.
    const Value speed = Member(hero, Cape).Truthy() ? Value(0) : Self(Speed).Get();
    // The angle is taken anew each step, airborne or not. With the hero straight above it is 90,
    // which gives a vx of 0 and a vy of -0.75.
    const Value d = Call(point_direction, Self(x).Get(), Self(y).Get(), Member(hero, x).Get(), Member(hero, y).Get());
    Self(vx) = Call(lengthdir_x, speed, d);
    Self(vy) = Call(lengthdir_y, speed, d);
    // Each landing starts the next hop at once.
    if (Self(JumpLanded).Truthy()) {
      Self(vz) = Self(JumpVZ).Get();
      Self(GravityStatus) = true;
    }
  }
}

BW_OBJECT_EVENT(oEnemy_Zidov, Draw, 0) {
  Call(Enemy_DrawShadow);
  if (Self(State) == kWaking) {
    Call(PixelRender_Dim, true, true, false, -4, 0, true, Self(WakeColors)[Self(WakeColorFrame).Int()].Get());
  } else {
    Call(Enemy_PixelRender);
  }
  Call(draw_sprite, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get());
  // The reset comes after the sprite and before the water overlay, so the waking colour stays on
  // the sprite alone.
  Call(shader_reset);
  Call(Obj_DrawInWater);
}

}  // namespace bw::game::species_zidov
