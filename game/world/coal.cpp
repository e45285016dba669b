// `oCoal`: a bed of glowing coal stretched over its rectangle, and `oCoalLight`, the flickering
// room light it sets at its centre. The light rises by 0.01 a step to a random height above its
// base radius and falls back, for as long as it lives, pause or not.

#include "game/core/routine.h"

namespace bw::game::coal {

// The coal creates its light once and keeps no reference to it, so the two run independently
// afterwards: the coal draws itself and stops its animation during a pause, while the light moves
// its radius up and down in its own Step. The light owns the handle in LightIndex, which it gets
// in Create, uses in every Step and gives back in Destroy.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_VAR(W);
BW_VAR(H);
BW_VAR(RoomIndex);
BW_VAR(R);
BW_VAR(G);
BW_VAR(B);
BW_VAR(LightStrength);
BW_VAR(LightIndex);
BW_VAR(LightFlickerDist);
BW_VAR(LightFlickerDir);
BW_VAR(LightFlickerLenMax);
BW_VAR(LightFlickerLenTarget);
BW_VAR(LastImageSpeed);
BW_VAR(Paused);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(random_range);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_DestroyLight);

namespace {
constexpr int32_t kCoalLight = 52;
constexpr double kFlickerStep = 0.01;
}  // namespace

BW_OBJECT_EVENT(oCoal, Create, 0) {
  const Value w = Self(W).Get(), h = Self(H).Get();
  // The longer side sets the base radius: a 64 by 32 bed gives 64 / 20 = 3.2.
  const Value strength = w >= h ? w / Value(20) : h / Value(20);
  const Value values = NewStruct();
  Member(values, RoomIndex) = Self(RoomIndex).Get();
  Member(values, R) = 1;
  Member(values, G) = 0.2;
  Member(values, B) = 0;
  Member(values, LightStrength) = strength;
  // The struct's values are assigned before the light's Create runs, which reads all five of them
  // at once.
  Call(instance_create_layer, Self(x).Get() + w / Value(2), Self(y).Get() + h / Value(2), Self(layer).Get(), kCoalLight,
       values);
  // Step overwrites image_speed with 0 during a pause, so the speed to resume with is kept here.
  Self(LastImageSpeed) = Self(image_speed).Get();
}

BW_OBJECT_EVENT(oCoal, Step, 0) { Self(image_speed) = Global(Paused).Truthy() ? Value(0) : Self(LastImageSpeed).Get(); }

BW_OBJECT_EVENT(oCoal, Draw, 0) {
  Call(draw_sprite_stretched, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(),
       Self(W).Get(), Self(H).Get());
}

BW_OBJECT_EVENT(oCoalLight, Create, 0) {
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(),
                          Self(LightStrength).Get(), Array({Self(R).Get(), Self(G).Get(), Self(B).Get()}));
  Self(LightFlickerDist) = 0;
  Self(LightFlickerDir) = 1;
  Self(LightFlickerLenMax) = 0.25;
  Self(LightFlickerLenTarget) = Call(random_range, 0.01, Self(LightFlickerLenMax).Get());
}

// With a target of 0.1 the distance climbs for about ten steps, turns, and takes about ten more to
// reach 0. A base of 3.2 thus stays between 3.2 and 3.45.
BW_OBJECT_EVENT(oCoalLight, Step, 0) {
  Self(LightFlickerDist) += Self(LightFlickerDir).Get() * Value(kFlickerStep);
  if (Self(LightFlickerDir).Get() == Value(1) && Self(LightFlickerDist).Get() >= Self(LightFlickerLenTarget).Get()) {
    // Clamped before the next target is drawn, so the radius never passes the height chosen for
    // this rise.
    Self(LightFlickerDist) = Self(LightFlickerLenTarget).Get();
    Self(LightFlickerDir) = -1;
    // Drawn at the peak but first compared on the next rise, since the fall only tests against 0.
    Self(LightFlickerLenTarget) = Call(random_range, 0.01, Self(LightFlickerLenMax).Get());
  } else if (Self(LightFlickerDir).Get() == Value(-1) && Self(LightFlickerDist).Get() <= Value(0)) {
    // Drops any rounding remainder, so each cycle starts from exactly the base radius.
    Self(LightFlickerDist) = 0;
    Self(LightFlickerDir) = 1;
  }
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(),
       Self(LightStrength).Get() + Self(LightFlickerDist).Get());
}

BW_OBJECT_EVENT(oCoalLight, Destroy, 0) {
  Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get());
}

}  // namespace bw::game::coal
