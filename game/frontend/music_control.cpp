// The music scripts: the whole interface through which the game changes its music. They keep no
// state of their own: they write the variables of the music controller (object 233), whose events
// start a chosen song after its delay, switch from intro to main part, run fades and apply mute
// requests. A read takes the controller's instance; a write goes to every instance of it.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::music_control {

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
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(audio_sound_gain);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(clamp);


BW_SCRIPT(Music_Play) {
  const Value kMusic = asset::oMusic;
  const Value song = Arg(0);
  const Value delay = Arg(1, 1);
  if (Member(kMusic, SongPlaying_Index).Get() == song) return;
  const Value record = Global(Music_SongAsset)[song.Int()].Get();
  Member(kMusic, SongIndexAssets) = record;
  if (Member(record, Intro).Get() == noone) {
    Member(kMusic, SongPlaying_Asset) = Member(record, Main).Get();
    Member(kMusic, SongPlaying_Intro) = false;
  } else {
    Member(kMusic, SongPlaying_Asset) = Member(record, Intro).Get();
    Member(kMusic, SongPlaying_Intro) = true;
  }
  Member(kMusic, SongPlaying_Index) = song;
  Member(kMusic, alarm)[0] = delay;
  Member(kMusic, State) = int64_t{2};
}

BW_SCRIPT(Music_Stop) {
  const Value kMusic = asset::oMusic;
  Call(audio_stop_sound, Member(kMusic, SongPlaying_Inst).Get());
  Member(kMusic, SongPlaying_Inst) = noone;
  Member(kMusic, Fade) = false;
  Member(kMusic, State) = int64_t{0};
}

// The first fade wins: a request while one runs is dropped.
BW_SCRIPT(Music_Fade) {
  const Value kMusic = asset::oMusic;
  const Value gain = Arg(0, 0);
  const Value frames = Arg(1, 70);
  const Value next = Arg(2, -1);
  if (Member(kMusic, Fade).Truthy()) return;
  Member(kMusic, Fade_Frames) = frames > 1 ? frames : Value(1);
  Member(kMusic, Fade_GainPerFrame) = (gain - Member(kMusic, SongPlaying_Gain).Get()) / frames;
  Member(kMusic, Fade_NextSongIndex) = next;
  Member(kMusic, Fade) = true;
}

BW_SCRIPT(_Music_SetGain) {
  const Value kMusic = asset::oMusic;
  const Value time = Arg(1, 0);
  Member(kMusic, SongPlaying_Gain) = Call(clamp, Arg(0), 0, 1);
  // With no song playing (none chosen, or one that could not start) the gain is kept for the next
  // and no sound changes (the audio layer reports a gain change of no sound as an error).
  const Value playing = Member(kMusic, SongPlaying_Inst).Get();
  if (Call(audio_is_playing, playing).Truthy()) Call(audio_sound_gain, playing, Member(kMusic, SongPlaying_Gain).Get(), time);
}

BW_SCRIPT(Music_Mute) {
  const Value kMusic = asset::oMusic;
  Member(kMusic, Mute) = Arg(0);
  Member(kMusic, MuteEnable) = true;
}

}  // namespace bw::game::music_control
