// The opening scene's hand-over to play: the hero is shown lower and walks up into the picture by
// himself, the HUD announces the level, the first level's song starts and the rain settles.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::intro_hero_display {

BW_VAR(RainSound);
BW_VAR(WalkSpeed);
BW_VAR(ShowLevelName);
BW_VAR(Music_LevelSongIndex);
BW_VAR(State);
BW_VAR_AS(Intro_ShowTavin_global, "Intro_ShowTavin");
BW_BUILTIN_VAR(y);

BW_FUNCTION(Intro_ShowTavin);
BW_FUNCTION(Tavin_SetAutoMove);
BW_FUNCTION(Music_Play);
BW_FUNCTION(audio_sound_gain);
BW_FUNCTION(audio_is_playing);

BW_GLOBAL_SCRIPT(__Intro) {
  Global(RainSound) = noone;
  Global(Intro_ShowTavin_global) = FunctionValue(Intro_ShowTavin);
}

BW_SCRIPT(Intro_ShowTavin) {
  for (With hero(*this, Value(asset::oTavin)); hero.Next();) {
    Self(y) += 40;
    Call(Tavin_SetAutoMove, 0, -1, Self(WalkSpeed).Get(), 40);
  }
  Member(Value(asset::oHUD), ShowLevelName) = true;
  Call(Music_Play, Global(Music_LevelSongIndex)[0].Get(), 10);
  // Before the intro starts its rain, or when the rain could not start, there is no rain sound and
  // no sound's gain changes (the audio layer reports a gain change of no sound as an error).
  if (Call(audio_is_playing, Global(RainSound).Get()).Truthy()) Call(audio_sound_gain, Global(RainSound).Get(), 0.7, 200);
  Self(State) = int64_t{2};
}

}  // namespace bw::game::intro_hero_display
