// `oMusic`, the music controller. A song of `Music_SongAsset` is an optional intro played once and
// a main part played in a loop. The music scripts (Music_Play, Music_Stop, Music_Fade,
// _Music_SetGain, Music_Mute) change this object's variables from anywhere; its own events start
// a requested song after its delay, switch from the intro to the main part, run fades step by
// step and apply mute requests.

#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::o_music {

BW_VAR(State);
BW_VAR(SongPlaying_Index);
BW_VAR(SongPlaying_Asset);
BW_VAR(SongPlaying_Inst);
BW_VAR(SongPlaying_Intro);
BW_VAR(SongPlaying_Gain);
BW_VAR(SongIndexAssets);
BW_VAR(Fade);
BW_VAR(Fade_Frames);
BW_VAR(Fade_GainPerFrame);
BW_VAR(Fade_NextSongIndex);
BW_VAR(Mute);
BW_VAR(MuteEnable);
BW_VAR(Music_SongAsset);
BW_VAR(Intro);
BW_VAR(Main);

BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(Music_Stop);
BW_FUNCTION(Music_Play);
BW_FUNCTION(_Music_SetGain);

BW_OBJECT_EVENT(oMusic, Create, 0) {
  Self(State) = 0;
  Self(SongPlaying_Index) = -1;
  Self(SongPlaying_Asset) = noone;
  Self(SongPlaying_Inst) = noone;
  Self(SongPlaying_Intro) = false;
  Self(SongPlaying_Gain) = 1;
  Self(SongIndexAssets) = noone;
  Self(Fade) = false;
  Self(Fade_Frames) = 0;
  Self(Fade_GainPerFrame) = 0;
  Self(Fade_NextSongIndex) = -1;
  Self(Mute) = false;
  Self(MuteEnable) = false;
}

// Starts the requested song: its intro once, or its main part looped when it has no intro.
BW_OBJECT_EVENT(oMusic, Alarm, 0) {
  Call(Music_Stop);
  if (Self(SongPlaying_Asset) != noone) {
    const bool loop = Member(Self(SongIndexAssets), Intro) == noone;
    Self(SongPlaying_Inst) = Call(audio_play_sound, Self(SongPlaying_Asset), 1, loop);
    Call(_Music_SetGain, 1);
    Self(State) = 1;
  }
}

BW_OBJECT_EVENT(oMusic, Step, 0) {
  // Fades and the intro switch run only while a song plays; otherwise a fade stays frozen.
  if (Self(State) == 1) {
    if (Self(SongPlaying_Intro).Truthy() && !Call(audio_is_playing, Self(SongPlaying_Inst)).Truthy() &&
        Self(SongPlaying_Index) != -1) {
      const Value song = Global(Music_SongAsset)[Self(SongPlaying_Index).Int()];
      Self(SongPlaying_Inst) = Call(audio_play_sound, Member(song, Main), 1, true);
      if (Self(Mute).Truthy()) Call(_Music_SetGain, 0);
      else Call(_Music_SetGain, Self(SongPlaying_Gain));
      Self(SongPlaying_Intro) = false;
    }
    if (Self(Fade).Truthy()) {
      Call(_Music_SetGain, Self(SongPlaying_Gain) + Self(Fade_GainPerFrame));
      Self(Fade_Frames) -= 1;
      // A fade ends by its step count, not by reaching its gain.
      if (Self(Fade_Frames) == 0) {
        if (Self(Fade_NextSongIndex) != -1) {
          Call(Music_Play, Self(Fade_NextSongIndex), 10);
        } else if (Self(SongPlaying_Gain) == 0) {
          Call(Music_Stop);
        }
        Self(Fade) = false;
      }
    }
  }
  // A request made while nothing plays waits for a sound instance.
  if (Self(SongPlaying_Inst) != noone && Self(MuteEnable).Truthy()) {
    if (Self(Mute).Truthy()) Call(_Music_SetGain, 0);
    else Call(_Music_SetGain, 1, 500);
    Self(MuteEnable) = false;
  }
}

}  // namespace bw::game::o_music
