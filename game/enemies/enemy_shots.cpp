// The straight enemy shots: the kodongo's fireball, the fireball the zazak and goriya spit (drawn
// turned by `Rot`), the wizzrobe's beam with its flickering coloured light, and the skeleton's
// bone, which aims itself at the hero when thrown. Each moves along its ground line, lets the
// projectile parent stop it at walls and room edges, and leaves its own mark when it ends.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_shots {

BW_VAR(Enemy);
BW_VAR(Speed);
BW_VAR(Damage);
BW_VAR(Rot);
BW_VAR(Type);
BW_VAR(Destroyed);
BW_VAR(ColorIndex);
BW_VAR(LightIndex);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
// Nothing here writes LastImageSpeed. HoldWhilePaused copies it over image_speed on each unpaused
// step, so a change made to image_speed alone lasts only until the next one.
BW_VAR(LastImageSpeed);
BW_VAR(WallCollided);
BW_VAR(PlaySound);
BW_VAR(Paused);
// Pixels per step. The bone works these out in its Create; the fireballs and the beam leave them
// alone, and setting Speed does not move a shot by itself.
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(z);
// The ground line, kept apart from the drawn y, which ObjSetY places z pixels above it.
BW_VAR(y_base);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(EffectLayer);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(choose);
BW_FUNCTION(random_range);
BW_FUNCTION(PixelRender);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr int oFireEffect = 137;
constexpr int oShatter = 256;
constexpr int sndBoneBreak = 134;
constexpr int sprBonePalette = 555;
constexpr int sprBoneShadow = 649;
constexpr double kWhite = 16777215;

// The layer name ends with the floor's own string, so floor 1 gives "ObjsHigher_Upper".
Value HigherLayer(RoutineFrame& f) {
  return Value("ObjsHigher_") + f.Call(GetFloorLevelString, f.Self(FloorLevel).Get());
}

// The fireballs' flicker: one of 0.5, 0.51 ... 0.58.
Value FireballRadius(RoutineFrame& f) {
  return f.Call(choose, 0.5, 0.51, 0.52, 0.53, 0.54, 0.55, 0.56, 0.57, 0.58);
}

// Moves the shot along its ground line at its height.
void Fly(RoutineFrame& f) {
  f.Self(x) = f.Self(x) + f.Self(vx);
  // Goes through ObjSetY so that y_base and y change together: with y_base 80, z 4 and vy 1, the
  // ground line becomes 81 and y becomes 77.
  f.Call(ObjSetY, f.Self(y_base) + f.Self(vy));
}

// Call after Fly, or the light trails the shot by one step. It sits on the ground line, not at the
// raised y.
void FollowWithLight(RoutineFrame& f, const Value& radius) {
  f.Call(Lighting_UpdateLight_Pos, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), f.Self(x).Get(),
         f.Self(y_base).Get());
  f.Call(Lighting_UpdateLight_Radius, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), radius);
}

// Paused: the animation stops and the step ends. Otherwise its speed comes back.
bool HoldWhilePaused(RoutineFrame& f) {
  if (f.Global(Paused).Truthy()) {
    f.Self(image_speed) = 0;
    return true;
  }
  f.Self(image_speed) = f.Self(LastImageSpeed).Get();
  return false;
}

// The shader stays set after this returns, so each Draw that calls it must end with shader_reset.
void LitShaderNoTint(RoutineFrame& f) { f.Call(PixelRender, true, true, false, -4, 0, false, RoutineFrame::Array({})); }
}  // namespace

BW_OBJECT_EVENT(oEnemy_Fireball, Create, 0) {
  Call(event_inherited);
  Self(Enemy) = true;
  // Sets y_base, which the light's position below reads.
  Call(ObjSetY, Self(y).Get());
  Self(Speed) = 1.5;
  Self(Damage) = 1.5;
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y_base).Get(), 0.5,
                          Array({0.7, 0.3, 0.1}));
}

BW_OBJECT_EVENT(oEnemy_Fireball, Step, 0) {
  if (HoldWhilePaused(*this)) return;
  Fly(*this);
  FollowWithLight(*this, FireballRadius(*this));
  // The inherited Step runs after the move and before WallCollided is read, so a hit it finds ends
  // the shot in this same step.
  Call(event_inherited);
  if (Self(WallCollided).Truthy()) {
    Value init = NewStruct();
    Member(init, FloorLevel) = Self(FloorLevel).Get();
    // The mark goes on the ground line, and its floor is handed over in the struct.
    Call(instance_create_layer, Self(x).Get(), Self(y_base).Get(), HigherLayer(*this), oFireEffect, init);
    Call(instance_destroy, Self(id).Get());
  }
}

BW_OBJECT_EVENT(oEnemy_Fireball2, Create, 0) {
  Call(event_inherited);
  Self(Enemy) = true;
  Call(ObjSetY, Self(y).Get());
  Self(Speed) = 2.5;
  Self(Damage) = 2.5;
  Self(Rot) = 0;
  // Radius 0.65 lasts until the first unpaused Step, which replaces it with a flicker value of at
  // most 0.58.
  Self(LightIndex) =
      Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.65, Array({1.2, 0.6, 0.2}));
}

BW_OBJECT_EVENT(oEnemy_Fireball2, Step, 0) {
  if (HoldWhilePaused(*this)) return;
  Fly(*this);
  FollowWithLight(*this, FireballRadius(*this));
  Call(event_inherited);
  if (Self(WallCollided).Truthy()) {
    Value init = NewStruct();
    Member(init, PlaySound) = false;
    // Uses the raised y, unlike the other fireball's mark: with y_base 82 and z 4 this one appears
    // at 78.
    Call(instance_create_layer, Self(x).Get(), Self(y).Get(), HigherLayer(*this), asset::oWallHit, init);
    Call(instance_destroy, Self(id).Get());
  }
}

BW_OBJECT_EVENT(oEnemy_Fireball2, Draw, 0) {
  LitShaderNoTint(*this);
  // Drawn at y_base, so z does not shift the picture.
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y_base).Get(), 1, 1,
       Self(Rot).Get(), kWhite, 1);
  Call(shader_reset);
}

BW_OBJECT_EVENT(oBeam, Create, 0) {
  // Damage is not set in this event, so the beam keeps the value it inherits.
  Call(event_inherited);
  Self(Enemy) = true;
  Self(Speed) = 2;
  Self(LightIndex) =
      Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.5, Array({0.7, 0.7, 0.7}));
}

BW_OBJECT_EVENT(oBeam, Step, 0) {
  // Does not use HoldWhilePaused, so image_speed is untouched and the beam goes on animating
  // during a pause.
  if (Global(Paused).Truthy()) return;
  Fly(*this);
  FollowWithLight(*this, Call(random_range, 0.5, 0.7));
  // Only the green part is random. A Type other than 0 or 1 gets no colour update and keeps the
  // grey from Create.
  const Value type = Self(Type).Get();
  if (type == 0) {
    Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), Self(LightIndex).Get(),
         Array({0.7, Call(random_range, 0.3, 0.6), 0.2}));
  } else if (type == 1) {
    Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), Self(LightIndex).Get(),
         Array({0.2, Call(random_range, 0.3, 0.7), 0.7}));
  }
  Call(event_inherited);
  if (Self(WallCollided).Truthy()) Call(instance_destroy, Self(id).Get());
}

BW_OBJECT_EVENT(oBeam, Draw, 0) {
  LitShaderNoTint(*this);
  Call(draw_sprite, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y_base).Get());
  Call(shader_reset);
}

BW_OBJECT_EVENT(oBone, Create, 0) {
  Call(event_inherited);
  Self(Enemy) = true;
  Self(Speed) = 2.5;
  Self(z) = 8;
  // At a point 6 pixels above the hero as he stands now; the bone does not follow him.
  const Value d = Call(point_direction, Self(x).Get(), Self(y).Get(), Member(asset::oTavin, x).Get(),
                       Member(asset::oTavin, y) - 6);
  // Splits Speed along the aim. From (100, 144) with the hero at (200, 150) the target is (200,
  // 144), so the direction is 0, vx is 2.5 and vy is 0.
  Self(vx) = Call(lengthdir_x, Self(Speed).Get(), d);
  Self(vy) = Call(lengthdir_y, Self(Speed).Get(), d);
  // Set from outside when the bone has touched the hero; Step reads it after moving, so the bone
  // travels one more step before it shatters.
  Self(Destroyed) = false;
}

BW_OBJECT_EVENT(oBone, Step, 0) {
  if (HoldWhilePaused(*this)) return;
  Fly(*this);
  Call(event_inherited);
  if (Self(WallCollided).Truthy() || Self(Destroyed).Truthy()) {
    Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Call(EffectLayer, Self(FloorLevel).Get()), oShatter);
    Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, sndBoneBreak));
    Call(instance_destroy, Self(id).Get());
  }
}

BW_OBJECT_EVENT(oBone, Draw, 0) {
  Call(PixelRender_Dim, true, true, true, Value::Asset(ASSET_SPRITE, sprBonePalette), Self(ColorIndex).Get(), false,
       Array({}));
  // The shadow goes first and on the ground line, so the bone, drawn by draw_self at its raised y,
  // covers it where they overlap.
  Call(draw_sprite, Value::Asset(ASSET_SPRITE, sprBoneShadow), 0, Self(x).Get(), Self(y_base).Get());
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::enemy_shots
