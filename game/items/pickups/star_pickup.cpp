// The star pickup: a warm light that stays where the star appeared and flickers with the frame of
// its animation, colour and radius from two tables of eight.

#include "game/core/routine.h"

namespace bw::game::star_pickup {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_VAR(FloorLevel);
BW_VAR(ShadowOffsetY);
BW_VAR(LightColors);
BW_VAR(LightStrengths);
BW_VAR(LightIndex);
BW_VAR(RoomIndex);

BW_FUNCTION(event_inherited);
BW_FUNCTION(floor);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(ObjCenterX);
BW_FUNCTION(ObjCenterY);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_DestroyLight);

BW_OBJECT_EVENT(oItem_Star, Create, 0) {
  Call(event_inherited);
  // Runs after the inherited Create, so the floor level found from the star's position replaces
  // the one it had before.
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(ShadowOffsetY) = -2;
  // One entry per animation frame, in step with LightStrengths: brightest at frame 2, dimmest at
  // frame 6. Both tables must have as many entries as the sprite has frames.
  Self(LightColors) = Array({Array({1.0, 0.8, 0.2}), Array({1.1, 0.9, 0.3}), Array({1.2, 1.0, 0.4}),
                             Array({1.1, 0.9, 0.3}), Array({1.0, 0.8, 0.2}), Array({0.9, 0.7, 0.1}),
                             Array({0.8, 0.6, 0}), Array({0.9, 0.7, 0.1})});
  Self(LightStrengths) = Array({0.5, 0.51, 0.52, 0.51, 0.5, 0.49, 0.48, 0.449});
  // The tables must be filled first, since the light starts with entry 0 of each, and RoomIndex
  // must already be set. The position is passed only here, so the light does not follow the star
  // if it moves.
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Call(ObjCenterX), Call(ObjCenterY),
                          Self(LightStrengths)[0].Get(), Self(LightColors)[0].Get());
}

BW_OBJECT_EVENT(oItem_Star, Step, 0) {
  Call(event_inherited);
  // image_index is fractional between frames: 3.6 gives 3, hence colour [1.1, 0.9, 0.3] and radius
  // 0.51. The index must stay within 0 to 7.
  const int32_t f = Call(floor, Self(image_index).Get()).Int();
  Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(LightColors)[f].Get());
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(LightStrengths)[f].Get());
}

BW_OBJECT_EVENT(oItem_Star, Destroy, 0) {
  Call(event_inherited);
  // Uses the same room and index pair that created the light, and passes the index on unchanged
  // even when it is -1.
  Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get());
}

}  // namespace bw::game::star_pickup
