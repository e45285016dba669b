// `oBoss_Rovozaz_Dirt1`, the first dirt mound where a sand worm is about to surface: it rumbles
// through one pass of its animation and then gives way to the second mound.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::rovozaz_dirt_mound {

// Plays one animation pass with a sound, then creates its successor at the same place and layer
// and hands over the worm number. Pausing freezes both the picture and the sound, which also
// delays the handover.
BW_VAR(FloorLevel);
BW_VAR(ID);
BW_VAR(Sound);
BW_VAR(SoundPaused);
BW_VAR(LastImageSpeed);
BW_VAR(Paused);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(ObjPauseSound);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(PixelRender_Normal);

namespace {
constexpr int oBoss_Rovozaz_Dirt2 = 31;
constexpr int sndRumble = 137;
}  // namespace

BW_OBJECT_EVENT(oBoss_Rovozaz_Dirt1, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  // Only a default: whoever creates the mound sets the real worm number afterwards.
  Self(ID) = 0;
  Call(ObjSetImageSpeed, Self(image_speed).Get());
  Self(Sound) = Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndRumble), 1, false);
  Self(SoundPaused) = false;
}

BW_OBJECT_EVENT(oBoss_Rovozaz_Dirt1, Step, 0) {
  Self(SoundPaused) = Call(ObjPauseSound, Self(Sound).Get(), Self(SoundPaused).Get());
  // At speed 0 the animation cannot reach its end, so the mound stays for as long as the pause
  // lasts.
  Self(image_speed) = Global(Paused).Truthy() ? Value(0) : Self(LastImageSpeed).Get();
}

BW_OBJECT_EVENT(oBoss_Rovozaz_Dirt1, Other, 7) {
  const Value next = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), oBoss_Rovozaz_Dirt2);
  // The successor's Create event has already run by now, so this overwrites whatever it set there.
  Member(next, ID) = Self(ID).Get();
  Call(instance_destroy);
}

BW_OBJECT_EVENT(oBoss_Rovozaz_Dirt1, Draw, 0) { Call(PixelRender_Normal); }

// Stops the sound however the mound is removed, including by the handover above.
BW_OBJECT_EVENT(oBoss_Rovozaz_Dirt1, Destroy, 0) { Call(audio_stop_sound, Self(Sound).Get()); }

}  // namespace bw::game::rovozaz_dirt_mound
