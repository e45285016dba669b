// Tidying an enemy up as it freezes or turns to stone: its own light goes, and a few kinds change
// a look or flag that would be wrong on a still body.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_transform {

BW_VAR(LightIndex);
BW_VAR(RoomIndex);
BW_VAR(Visible);
BW_VAR(StopWatch);
BW_VAR(EyeLight);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(variable_instance_exists);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(Beamos_DestroyLaserLights);
BW_FUNCTION(Beamos_Laser_Reset);

BW_SCRIPT(Enemy_TransformUpdate) {
  if (Call(variable_instance_exists, Self(id).Get(), "LightIndex").Truthy())
    Self(LightIndex) = Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get());
  const Value obj = Self(object_index);
  struct SpriteRule {
    int object, sprite;
  };
  static constexpr SpriteRule kSprites[] = {{97, 213}, {129, 333}, {101, 220}, {85, 170}};
  for (const SpriteRule& r : kSprites)
    if (obj == r.object) {
      Self(sprite_index) = Value::Asset(ASSET_SPRITE, r.sprite);
      return;
    }
  if (obj == 124) {
    Self(Visible) = true;
  } else if (obj == 77) {
    Self(StopWatch) = false;
  } else if (obj == 72) {
    Call(Beamos_DestroyLaserLights);
    Self(EyeLight) = Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(EyeLight).Get());
    Call(Beamos_Laser_Reset);
  }
}

}  // namespace bw::game::enemy_transform
