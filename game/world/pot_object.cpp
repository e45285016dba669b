// `oPot` and its shatter effect: a pot takes the liftable parent's life with its own throw and
// break rules, and breaks in its End Step once something has set it to break: the crash (never
// two at once), the shatter tinted to its style, its contents, and its removal.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::pot_object {

BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(State);
BW_VAR(Speed);
BW_VAR(g);
BW_VAR(vz_Init);
BW_VAR(ShadowAtRest);
BW_VAR(DestroyOnContact);
BW_VAR(DestroyedBySword);
BW_VAR(DestroyedByProjectile);
BW_VAR(DestroyedByExitRoom);
BW_VAR(InSection);
BW_VAR(FloorLevelStr);
BW_VAR(Index);
BW_VAR(PaletteIndex);
BW_VAR(CrashSoundID);
BW_VAR(Xmas);

BW_FUNCTION(event_inherited);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(PixelRender);
BW_FUNCTION(PickupObj_RevealContents);

namespace {
constexpr int32_t kCrashSound = 134;
constexpr int32_t kShatter = 256;
constexpr int32_t kShatterPalette = 582;
constexpr int64_t kDestroyed = 5;
}  // namespace

BW_OBJECT_EVENT(oPot, Create, 0) {
  Call(event_inherited);
  Self(Speed) = 4;
  Self(g) = -0.1;
  Self(vz_Init) = 0.5;
  Self(ShadowAtRest) = false;
  Self(DestroyOnContact) = true;
  Self(DestroyedBySword) = true;
  Self(DestroyedByProjectile) = true;
  Self(DestroyedByExitRoom) = true;
  Self(InSection) = false;
}

// End Step
BW_OBJECT_EVENT(oPot, Step, 2) {
  if (Self(State).Get() != Value(kDestroyed)) return;
  if (!Call(audio_is_playing, Global(CrashSoundID).Get()).Truthy())
    Global(CrashSoundID) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, kCrashSound), 1, false);
  const Value shatter = Call(instance_create_layer, Self(x).Get(), Self(y).Get() - Value(8),
                             Value("ObjsHigher_") + Self(FloorLevelStr).Get(), kShatter);
  Member(shatter, PaletteIndex) = Global(Xmas).Truthy() ? Value(0) : Self(Index).Get() + Value(1);
  Call(PickupObj_RevealContents);
  Call(instance_destroy, Self(id).Get());
}

BW_OBJECT_EVENT(oPotExplosion, Create, 0) {
  Call(event_inherited);
  Self(PaletteIndex) = 0;
}

BW_OBJECT_EVENT(oPotExplosion, Draw, 0) {
  Call(PixelRender, true, true, true, Value::Asset(ASSET_SPRITE, kShatterPalette), Self(PaletteIndex).Get(), false,
       Array({}), Value(), Value());
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::pot_object
