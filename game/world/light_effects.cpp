// The two effects that bring their own room light: `oExplosionLight`, an explosion's flash that
// plays eight light frames of four steps and goes, and `oFireEffect`, a flame whose orange light
// flickers every three steps. Both are effects; the parent frees their light however they end.

#include "game/core/routine.h"

namespace bw::game::light_effects {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(LastImageSpeed);
BW_VAR(AnimationEndDestroy);
BW_VAR(CanPause);
BW_VAR(Paused);
BW_VAR(S);
BW_VAR(R);
BW_VAR(G);
BW_VAR(B);
BW_VAR(LightFrame);
BW_VAR(LightFrames);
BW_VAR(LightDelay);
BW_VAR(LightUpdate);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(random_range);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(ObjPause);

BW_OBJECT_EVENT(oExplosionLight, Create, 0) {
  // The parent's Create must run first: RoomIndex is read below but not set here.
  Call(event_inherited);
  // Four parallel tables for radius and colour, all indexed by LightFrame. Their length must match
  // LightFrames, or the end step would read past them or stop early.
  Self(S) = Array({0.7, 0.9, 1.1, 1.3, 1.1, 0.9, 0.7, 0.5});
  Self(R) = Array({1.5, 1.75, 2, 1.25, 1, 0.8, 0.6, 0.4});
  Self(G) = Array({1.2, 1.2, 1.2, 0.75, 0.5, 0.3, 0.2, 0.1});
  Self(B) = Array({0.5, 0.5, 0.5, 0.3, 0.2, 0.1, 0.05, 0.025});
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), Self(S)[0].Get(),
                          Array({Self(R)[0].Get(), Self(G)[0].Get(), Self(B)[0].Get()}), true);
  Self(LightFrame) = 0;
  Self(LightFrames) = 8;
  Self(LightDelay) = 4;
  Self(LightUpdate) = true;
  Self(AnimationEndDestroy) = false;
}

// The flag lets the tables be applied once per light frame; the steps in between return at once.
BW_OBJECT_EVENT(oExplosionLight, Step, 2) {
  if (!Self(LightUpdate).Truthy()) return;
  const int32_t frame = Self(LightFrame).Get().Int();
  // A little random jitter keeps the flash alive: frame 3 has radius 1.3 and so lands between 1.2
  // and 1.4.
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(),
       Self(S)[frame].Get() + Call(random_range, -0.1, 0.1));
  Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), Self(LightIndex).Get(),
       Array({Self(R)[frame].Get(), Self(G)[frame].Get(), Self(B)[frame].Get()}));
  Self(alarm)[0] = Self(LightDelay).Get();
  Self(LightUpdate) = false;
}

// The frame is advanced before the test, so 0 to 7 are shown. At 8 the flag stays clear and the
// effect is destroyed, so the tables are never read at 8.
BW_OBJECT_EVENT(oExplosionLight, Alarm, 0) {
  Self(LightFrame) += Value(1);
  if (Self(LightFrame).Get() < Self(LightFrames).Get()) {
    Self(LightUpdate) = true;
  } else {
    Call(instance_destroy);
  }
}

BW_OBJECT_EVENT(oFireEffect, Create, 0) {
  Call(event_inherited);
  // The light sits 6 pixels above the flame's origin and starts at 0.55, the low end of the
  // flicker range.
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get() - Value(6), 0.55,
                          Array({0.7, 0.3, 0.1}), true);
  Self(alarm)[0] = 3;
  Self(CanPause) = true;
}

BW_OBJECT_EVENT(oFireEffect, Alarm, 0) {
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(), Call(random_range, 0.55, 0.63));
  // An alarm fires once, so it is set again here to keep the flicker going.
  Self(alarm)[0] = 3;
}

// ObjPause runs on every paused step, since the runner keeps counting alarms down and each count
// has to be given back. Otherwise the saved animation speed is restored.
BW_OBJECT_EVENT(oFireEffect, Step, 0) {
  if (!Self(CanPause).Truthy()) return;
  if (Global(Paused).Truthy()) {
    Call(ObjPause);
  } else {
    Self(image_speed) = Self(LastImageSpeed).Get();
  }
}

}  // namespace bw::game::light_effects
