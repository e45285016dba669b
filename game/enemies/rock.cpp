// `oRock`, the rock an octorok spits: an enemy missile flying 6 pixels above its shadow that
// breaks against walls. `oRock_Explosion` is its break effect, drawn in neutral light.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::rock {

// The rock travels along its ground position y_base while it is drawn at y, which ObjSetY works
// out from that ground position and z. Each unpaused step moves it, runs the inherited step and
// then reads WallCollided, replacing the rock with its break effect on a hit. A pause freezes both
// movement and animation.
BW_VAR(Enemy);
BW_VAR(Damage);
BW_VAR(Speed);
BW_VAR(z);
BW_VAR(Paused);
BW_VAR(LastImageSpeed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(WallCollided);
BW_VAR(FloorLevel);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(PixelRender_Normal);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);
BW_FUNCTION(array_create);

namespace {
constexpr int oRockExplosion = 268;
constexpr int sprShadow = 651;
}  // namespace

BW_OBJECT_EVENT(oRock, Create, 0) {
  Call(event_inherited);
  Self(Enemy) = true;
  Self(Damage) = 1.25;
  Self(Speed) = 2.5;
  // Step's ObjSetY call turns this into the drawn height: with y_base at 100, y becomes 94.
  Self(z) = 6;
}

BW_OBJECT_EVENT(oRock, Step, 0) {
  if (Global(Paused).Truthy()) {
    Self(image_speed) = 0;
    return;
  }
  // The pause branch leaves image_speed at 0, so it is restored on every running step.
  Self(image_speed) = Self(LastImageSpeed).Get();
  Self(x) = Self(x) + Self(vx);
  Call(ObjSetY, Self(y_base) + Self(vy));
  Call(event_inherited);
  if (Self(WallCollided).Truthy()) {
    // The effect appears at y_base, on the floor under the rock, not at the raised y.
    Call(instance_create_layer, Self(x).Get(), Self(y_base).Get(),
         Value("Objs_") + Call(GetFloorLevelString, Self(FloorLevel).Get()), oRockExplosion);
    Call(instance_destroy, Self(id).Get());
  }
}

BW_OBJECT_EVENT(oRock, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Call(array_create, 0), Value(), Value());
  // The shadow is drawn first and at y_base, so the rock covers it where the two overlap.
  Call(draw_sprite, Value::Asset(ASSET_SPRITE, sprShadow), 0, Self(x).Get(), Self(y_base).Get());
  Call(draw_sprite, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get());
  // Without the reset, whatever is drawn next would still go through this shader.
  Call(shader_reset);
}

BW_OBJECT_EVENT(oRock_Explosion, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::rock
