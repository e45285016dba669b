// The Razi's splashes: each small drop of the ring flies outwards in a low arc, bursts where it
// lands and goes when its burst has played; the large splash at the centre goes when its own
// animation ends.

#include "game/core/routine.h"

namespace bw::game::razi_splashes {

BW_VAR(Angle);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(g);
BW_VAR(y_base);
BW_VAR(State);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_number);

BW_FUNCTION(event_inherited);
BW_FUNCTION(random_range);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(PixelRender_Normal);

namespace {
constexpr int32_t sRaziSplash_Burst = 896;
constexpr int kFlying = 0, kLanded = 1;
}  // namespace

BW_OBJECT_EVENT(oRaziSplash, Create, 0) {
  Call(event_inherited);
  const Value speed = Call(random_range, 0.3, 0.4);
  Self(y_base) = Self(y);
  Self(vx) = Call(lengthdir_x, speed, Self(Angle));
  Self(vy) = Call(lengthdir_y, speed, Self(Angle));
  Self(vz) = Call(random_range, 2.5, 3);
  Self(z) = 0;
  Self(g) = -0.15;
  Self(State) = kFlying;
}

BW_OBJECT_EVENT(oRaziSplash, Step, 0) {
  if (Self(State) == kFlying) {
    Self(x) += Self(vx);
    Call(ObjSetY, Self(y_base) + Self(vy));
    Self(vz) += Self(g);
    Self(z) += Self(vz);
    if (Self(z).Get() <= 0) {
      Self(z) = 0;
      Self(State) = kLanded;
      Self(sprite_index) = sRaziSplash_Burst;
    }
  } else if (Self(State) == kLanded) {
    if (Self(image_index).Get() >= Self(image_number) - Value(1)) Call(instance_destroy);
  }
}

BW_OBJECT_EVENT(oRaziSplash, Draw, 0) { Call(PixelRender_Normal); }

BW_OBJECT_EVENT(oRazi_SplashLarge, Step, 0) {
  if (Self(image_index).Get() >= Self(image_number) - Value(1)) Call(instance_destroy);
}

BW_OBJECT_EVENT(oRazi_SplashLarge, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::razi_splashes
