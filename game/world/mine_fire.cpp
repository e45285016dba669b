// `oMineFire`: a burning fire whose reddish room light swells and sinks with its flame's frame.
// The light is made in its first step, once the placing code has given the fire its room.

#include "game/core/routine.h"

namespace bw::game::mine_fire {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_width);
BW_BUILTIN_VAR(sprite_height);
BW_VAR(Setup);
BW_VAR(LightIndex);
BW_VAR(RoomIndex);

BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_DestroyLight);

BW_OBJECT_EVENT(oMineFire, Create, 0) {
  Self(Setup) = true;
  Self(LightIndex) = -1;
}

BW_OBJECT_EVENT(oMineFire, Step, 0) {
  if (Self(Setup).Truthy()) {
    Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get() + Self(sprite_width).Get() / Value(2),
                            Self(y).Get() + Self(sprite_height).Get() / Value(2), 1, Array({0.7, 0.3, 0.3}));
    Self(Setup) = false;
  }
  const double frame = Self(image_index).Get().Real();
  const double w = frame >= 2 ? (frame - 2) / 4 : 0;
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(), 2 + frame / 8 - w);
}

BW_OBJECT_EVENT(oMineFire, Destroy, 0) { Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get()); }

}  // namespace bw::game::mine_fire
