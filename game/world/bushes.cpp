// `oBush`: a liftable that breaks at the first touch of a flight, to the sword, projectiles and
// explosions, and leaves debris of its style; and that debris, gone when its animation has run.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::bushes {

// Breaking is polled: End Step reads State and does nothing until it equals 5, then plays the
// sound, has the contents revealed, spawns the debris and destroys the bush. The debris is an
// object of its own that takes its floor from where it spawns and needs nothing more from the bush
// once its sprite is set.
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(State);
BW_VAR(Speed);
BW_VAR(g);
BW_VAR(vz_Init);
BW_VAR(ShadowAtRest);
BW_VAR(DestroyOnContact);
BW_VAR(DestroyedBySword);
BW_VAR(DestroyedByProjectile);
BW_VAR(DestroyedByExitRoom);
BW_VAR(Index);
BW_VAR(FloorLevel);

BW_FUNCTION(event_inherited);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(string);
BW_FUNCTION(ObjCenterX);
BW_FUNCTION(ObjCenterY);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(PixelRender_Normal);
BW_FUNCTION(PickupObj_RevealContents);

namespace {
constexpr int32_t kCutSound = 87;
constexpr int32_t kDebris = 41;
constexpr int64_t kDestroyed = 5;
}  // namespace

BW_OBJECT_EVENT(oBush, Create, 0) {
  // The parent's Create runs first, so the values below win over any it gives the same fields.
  Call(event_inherited);
  Self(Speed) = 4;
  Self(g) = -0.1;
  Self(vz_Init) = 0.5;
  Self(ShadowAtRest) = false;
  Self(DestroyOnContact) = true;
  Self(DestroyedBySword) = true;
  Self(DestroyedByProjectile) = true;
  Self(DestroyedByExitRoom) = true;
}

// End Step
BW_OBJECT_EVENT(oBush, Step, 2) {
  if (Self(State).Get() != Value(kDestroyed)) return;
  const Value sound = Value::Asset(ASSET_SOUND, kCutSound);
  // Bushes cut together share one sound: the first starts it, the rest find it playing.
  if (!Call(audio_is_playing, sound).Truthy()) Call(audio_play_sound, sound, 1, false);
  Call(PickupObj_RevealContents);
  const Value debris =
      Call(instance_create_layer, Call(ObjCenterX), Call(ObjCenterY) - Value(8), "ObjsHigher_Upper", kDebris);
  // The style is picked by name, so Index 2 gives "sBush_Destroy_2". The debris's Create has
  // already run by now, so it cannot rely on this sprite.
  Member(debris, sprite_index) = Call(asset_get_index, Value("sBush_Destroy_") + Call(string, Self(Index).Get()));
  // Comes last because the lines above still read the bush's position and Index.
  Call(instance_destroy, Self(id).Get());
}

BW_OBJECT_EVENT(oBush_Destroy, Create, 0) { Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get()); }

// Animation End
BW_OBJECT_EVENT(oBush_Destroy, Other, 7) { Call(instance_destroy, Self(id).Get()); }

BW_OBJECT_EVENT(oBush_Destroy, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::bushes
