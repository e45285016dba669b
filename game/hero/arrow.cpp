// The arrow the bow shoots: it is launched on the frame after the shot by the way the hero then
// faces, flies straight, breaks bushes and pots without slowing, stops at the first other thing
// it hits, lodges in an arrow switch shot straight up into it, quivers in a wall and is removed
// sixty steps after it comes to rest. The projectile parent owns the wall test and the room edge.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::arrow {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_number);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(image_angle);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(object_index);
BW_VAR(Speed);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(DestroyTimer);
BW_VAR(Setup);
BW_VAR(Facing);
BW_VAR(Paused);
BW_VAR(LastImageSpeed);
BW_VAR(WallCollided);
BW_VAR(Activated);
BW_VAR(Index);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);

BW_FUNCTION(event_inherited);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ObjPause);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(instance_position);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(CheckProjectileCollision);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);

constexpr int32_t kArrowSwitch = 16;
constexpr int32_t kBush = 42;
constexpr int32_t kPot = 255;
constexpr int32_t kArrowPalette = 46;
constexpr int32_t kImpactSound = 55;
constexpr int32_t kBowShotSound = 56;

BW_OBJECT_EVENT(oArrow, Create, 0) {
  Call(event_inherited);
  Self(Speed) = 7;
  Self(FloorLevel) = Member(Value(asset::oTavin), FloorLevel).Get();
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(DestroyTimer) = false;
  Call(ObjSetImageSpeed, 0);
  Self(alarm)[1] = 3;
  Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kBowShotSound));
  Self(visible) = false;
  Self(Setup) = true;
}

// The launch: the hero's facing one frame after the shot; only the flight axis is written, so the
// cross speed a spread shot gave stays.
BW_OBJECT_EVENT(oArrow, Step, 1) {
  if (!Self(Setup).Truthy()) return;
  const Value facing = Member(Value(asset::oTavin), Facing);
  const Value speed = Self(Speed);
  if (facing == 3) {
    Self(x) = Self(x).Get() - Value(4);
    Call(ObjSetY, Self(y_base).Get() - Value(6));
    Self(vx) = Value(0) - speed;
    Self(image_angle) = 90;
  } else if (facing == 4) {
    Self(x) = Self(x).Get() + Value(6);
    Call(ObjSetY, Self(y_base).Get() - Value(6));
    Self(vx) = speed;
    Self(image_angle) = -90;
  } else if (facing == 1) {
    Call(ObjSetY, Self(y_base).Get() - Value(14));
    Self(vy) = Value(0) - speed;
    Self(image_angle) = 0;
    Self(layer) = Call(layer_get_id, Value("ObjsFloor_") + Self(FloorLevelStr).Get());
    Self(alarm)[11] = 3;
  } else if (facing == 2) {
    Self(vy) = speed;
    Self(image_angle) = 180;
  }
  Self(visible) = true;
  Self(Setup) = false;
}

BW_OBJECT_EVENT(oArrow, Step, 0) {
  Call(event_inherited);
  if (Global(Paused).Truthy()) {
    Call(ObjPause);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();

  if (Self(vx).Get() == 0 && Self(vy).Get() < 0) {
    const Value sw = Call(instance_position, Self(x).Get(), Self(y).Get() - Value(2), kArrowSwitch);
    if (sw != -4 && Member(sw, FloorLevel).Get() == Self(FloorLevel).Get()) {
      Member(sw, Activated) = true;
      Self(vy) = 0;
      Call(ObjSetY, Member(sw, y).Get() + Value(6));
    }
  }
  if (Self(WallCollided).Truthy()) {
    Self(vx) = 0;
    Self(vy) = 0;
    Self(image_index) = 2;
    Call(ObjSetImageSpeed, 1);
    Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kImpactSound));
    Self(WallCollided) = false;
  }
  if (Self(image_index).Get() >= Self(image_number).Get() - Value(1) && !Self(DestroyTimer).Truthy()) {
    Self(alarm)[0] = 60;
    Self(image_index) = 3;
    Call(ObjSetImageSpeed, 0);
    Self(DestroyTimer) = true;
  }
  Self(x) = Self(x).Get() + Self(vx).Get();
  Call(ObjSetY, Self(y_base).Get() + Self(vy).Get());
}

// The hit test runs only while the arrow moves, paused or not.
BW_OBJECT_EVENT(oArrow, Step, 2) {
  if (Self(vx).Get() == 0 && Self(vy).Get() == 0) return;
  const Value hit = Call(CheckProjectileCollision, Self(FloorLevel).Get());
  if (hit == -4) return;
  const Value kind = Member(hit, object_index);
  if (kind == kBush || kind == kPot) return;
  Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kImpactSound));
  Call(instance_destroy);
}

BW_OBJECT_EVENT(oArrow, Alarm, 0) { Call(instance_destroy); }

BW_OBJECT_EVENT(oArrow, Alarm, 1) { Self(image_index) = 1; }

BW_OBJECT_EVENT(oArrow, Draw, 0) {
  Call(PixelRender_Dim, true, true, true, Value::Asset(ASSET_SPRITE, kArrowPalette), Self(Index).Get(), false,
       Array({}), Value(), Value());
  Call(draw_sprite_ext, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y_base).Get(), 1, 1,
       Self(image_angle).Get(), 0xFFFFFF, 1);
  Call(shader_reset);
}

}  // namespace bw::game::arrow
