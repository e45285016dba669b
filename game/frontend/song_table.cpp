// The song table: 22 numbered songs, each an optional intro played once and a main part looped,
// and the song of each level. Everything else names music by song number; the music scripts look
// the sounds up here. The asset `__Music` binds the six music functions as global functions.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "runner/main/asset_ids.h"

namespace bw::game::song_table {

BW_VAR(Music_SongAsset);
BW_VAR(Music_LevelSongIndex);
BW_VAR(Intro);
BW_VAR(Main);
BW_VAR_AS(Music_InitData_global, "Music_InitData");
BW_VAR_AS(Music_Play_global, "Music_Play");
BW_VAR_AS(Music_Stop_global, "Music_Stop");
BW_VAR_AS(Music_Fade_global, "Music_Fade");
BW_VAR_AS(_Music_SetGain_global, "_Music_SetGain");
BW_VAR_AS(Music_Mute_global, "Music_Mute");

BW_FUNCTION(Music_InitData);
BW_FUNCTION(Music_Play);
BW_FUNCTION(Music_Stop);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(_Music_SetGain);
BW_FUNCTION(Music_Mute);

BW_GLOBAL_SCRIPT(__Music) {
  Global(Music_InitData_global) = FunctionValue(Music_InitData);
  Global(Music_Play_global) = FunctionValue(Music_Play);
  Global(Music_Stop_global) = FunctionValue(Music_Stop);
  Global(Music_Fade_global) = FunctionValue(Music_Fade);
  Global(_Music_SetGain_global) = FunctionValue(_Music_SetGain);
  Global(Music_Mute_global) = FunctionValue(Music_Mute);
}

// Song number -> {intro, main} sound asset numbers; kNone is a part the song does not have.
constexpr int32_t kNone = -1;
constexpr int32_t kSongs[22][2] = {
    {kNone, kNone}, {24, 25}, {6, 7},     {12, 13},     {14, 15},     {16, 17},     {31, 33}, {8, 9},
    {kNone, 35},    {kNone, 34}, {kNone, 30}, {kNone, 32}, {kNone, 22}, {19, 20},  {kNone, 21}, {36, 37},
    {kNone, 23},    {kNone, 32}, {28, 29},  {4, 5},       {kNone, 1},   {2, 3}};

BW_SCRIPT(Music_InitData) {
  // A part that is missing is the plain real noone, so a song's intro is tested against noone.
  auto part = [](int32_t sound) { return sound == kNone ? Value(noone) : Value::Asset(ASSET_SOUND, sound); };
  for (int32_t song = 0; song < 22; ++song) {
    const Value record = NewStruct();
    Member(record, Intro) = part(kSongs[song][0]);
    Member(record, Main) = part(kSongs[song][1]);
    Global(Music_SongAsset)[song] = record;
  }
  Value levels;
  int32_t i = 0;
  for (int64_t song : {1, 2, 2, 2, 3, 3, 7, 4, 3, 3, 12, 4, 5, 20}) levels.Set(i++, Value(song));
  Global(Music_LevelSongIndex) = levels;
}

}  // namespace bw::game::song_table
