// `oEffects`: the parent of the game's short-lived visual effects. It gives each effect what the
// game expects of a world object (floor level, room, a light slot, the image speed to restore
// after a pause) and removes it when its animation has played once, unless a looping child
// cleared `AnimationEndDestroy`. Whatever ends an effect, its Clean Up frees its light.

#include "game/core/routine.h"

namespace bw::game::o_effects {

BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(LastImageSpeed);
BW_VAR(AnimationEndDestroy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(Lighting_DestroyLight);

BW_OBJECT_EVENT(oEffects, Create, 0) {
  // A floor level given before creation is kept.
  if (!Call(variable_instance_exists, Self(id), "FloorLevel").Truthy())
    Self(FloorLevel) = Call(GetFloorLevelID, Self(x), Self(y));
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel));
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Self(x), Self(y));
  Self(LightIndex) = -1;
  Self(LastImageSpeed) = Self(image_speed);
  Self(AnimationEndDestroy) = true;
}

// Animation End.
BW_OBJECT_EVENT(oEffects, Other, 7) {
  if (Self(AnimationEndDestroy).Truthy()) Call(instance_destroy, Self(id));
}

BW_OBJECT_EVENT(oEffects, CleanUp, 0) { Self(LightIndex) = Call(Lighting_DestroyLight, Self(RoomIndex), Self(LightIndex)); }

}  // namespace bw::game::o_effects
