// The vezud's dropped bomb and its blast. The bomb glides at its thrown speed while gravity pulls
// it down from its height; it falls through a hole of the lower floor, or explodes on solid
// ground. The blast lights up, sounds when in view and hurts the hero close to its centre on its
// floor for as long as its animation plays.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::vezud_bomb {

BW_VAR(Speed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(az);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(AnimationEndDestroy);
BW_VAR(Paused);
BW_VAR(InView);
BW_VAR(TMID_Floor_Lower);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);

BW_FUNCTION(event_inherited);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ObjCenterX);
BW_FUNCTION(ObjCenterY);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(Bomb_CheckTavinDamage);

namespace {
constexpr int oVezudBombExplosion = 127;
constexpr int oExplosionLight = 133;
constexpr int oFallIntoHole = 285;
constexpr int sndDrop = 97;
constexpr int sndExplosion = 58;
constexpr int sprShadow = 651;
constexpr double kBlastRadius = 12;

bool CameraSees(RoutineFrame& f, const Value& px, const Value& py) {
  return f.CallMethod(f.Member(asset::oCamera, InView).Get(), px, py).Truthy();
}
}  // namespace

BW_OBJECT_EVENT(oEnemy_Vezud_Bomb, Create, 0) {
  Call(event_inherited);
  Self(Speed) = 1;
  Self(vx) = 0;
  Self(vy) = 0;
  Self(vz) = 0;
  Self(az) = -0.05;
  Self(z) = 16;
  Call(ObjSetY, Self(y).Get());
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y_base).Get());
  Self(AnimationEndDestroy) = false;
  const Value drop = Value::Asset(ASSET_SOUND, sndDrop);
  if (CameraSees(*this, Self(x).Get(), Self(y_base).Get()) && !Call(audio_is_playing, drop).Truthy())
    Call(audio_play_sound, drop, 1, false);
}

BW_OBJECT_EVENT(oEnemy_Vezud_Bomb, Step, 0) {
  if (Global(Paused).Truthy()) return;
  Self(x) = Self(x) + Self(vx);
  Call(ObjSetY, Self(y_base) + Self(vy));
  Self(vz) = Self(vz) + Self(az);
  Self(z) = Self(z) + Self(vz);
  if (Self(z) <= 1 && Call(tilemap_get_at_pixel, Global(TMID_Floor_Lower).Get(), Self(x).Get(), Self(y_base).Get()) == 0) {
    Call(instance_create_layer, Call(ObjCenterX), Call(ObjCenterY), "ObjsHigher_Upper", oFallIntoHole);
    Call(instance_destroy, Self(id).Get());
    return;
  }
  if (Self(z) <= 0) {
    Call(instance_create_layer, Self(x).Get(), Self(y).Get(), "ObjsHighest", oVezudBombExplosion);
    Call(instance_destroy, Self(id).Get());
  }
}

BW_OBJECT_EVENT(oEnemy_Vezud_Bomb, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}));
  Call(draw_sprite, Value::Asset(ASSET_SPRITE, sprShadow), 0, Self(x).Get(), Self(y_base).Get());
  Call(draw_self);
  Call(shader_reset);
}

BW_OBJECT_EVENT(oEnemy_Vezud_BombExplosion, Create, 0) {
  Call(event_inherited);
  Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Value("ObjsHigher_") + Self(FloorLevelStr).Get(),
       oExplosionLight);
  if (CameraSees(*this, Self(x).Get(), Self(y).Get()))
    Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, sndExplosion));
}

// Hurts whether or not the game is paused, as long as the blast is there.
BW_OBJECT_EVENT(oEnemy_Vezud_BombExplosion, Step, 0) {
  Call(Bomb_CheckTavinDamage, Self(FloorLevel).Get(), kBlastRadius);
}

}  // namespace bw::game::vezud_bomb
