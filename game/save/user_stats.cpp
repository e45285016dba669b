// Moving a run's state into the current user's record and out of it: the run's statistics into
// his lifetime ones, the bindings into his profiles, and his sound switches onto the audio groups.

#include "game/core/routine.h"

namespace bw::game::user_stats {

BW_FUNCTION(array_create);
BW_FUNCTION(input_profile_export);
BW_FUNCTION(audio_group_set_gain);
BW_FUNCTION(User_UpdateStats);
BW_FUNCTION(User_Save);

BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(StatsToAdd);
BW_VAR(StatCount);
BW_VAR(Stats);
BW_VAR(Prefs);
BW_VAR(Time_PlayingTotalEnd);
BW_VAR(MusicVol);
BW_VAR(SFXVol);
BW_VAR(InputProfile_Gamepad);
BW_VAR(InputProfile_Keyboard);

// The audio groups of the game data: sound effects and music.
constexpr int kSfxGroup = 1;
constexpr int kMusicGroup = 2;

BW_SCRIPT(User_UpdateStats) {
  const Value user = Global(Users)[Global(UserIndex).Int()];
  for (int i = 0; i <= 5; ++i) Member(user, Stats)[i] += Global(StatsToAdd)[i];
  const Value end = Global(Time_PlayingTotalEnd);
  const Value best = Member(user, Stats)[6];
  if (end != Value(0) && (best == Value(0) || end < best)) Member(user, Stats)[6] = end;
  Global(StatsToAdd) = Call(array_create, Global(StatCount), 0);
}

BW_SCRIPT(User_SaveStats) {
  Call(User_UpdateStats);
  Call(User_Save);
}

BW_SCRIPT(User_SaveControls) {
  const Value user = Global(Users)[Global(UserIndex).Int()];
  Member(user, InputProfile_Gamepad) = Call(input_profile_export, "gamepad", Value(), false, Value());
  Member(user, InputProfile_Keyboard) = Call(input_profile_export, "keyboard", Value(), false, Value());
  Call(User_Save);
}

BW_SCRIPT(User_UpdateMusicSFX) {
  const Value prefs = Member(Global(Users)[Global(UserIndex).Int()], Prefs);
  const bool music = prefs[1].Truthy(), sfx = prefs[0].Truthy();
  Call(audio_group_set_gain, kMusicGroup, music ? Value(Global(MusicVol)) : Value(0), 0);
  Call(audio_group_set_gain, kSfxGroup, sfx ? Value(Global(SFXVol)) : Value(0), 0);
}

}  // namespace bw::game::user_stats
