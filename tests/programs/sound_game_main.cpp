// brasswick_soundgame: the runner with a compiled routine table for the end-to-end test of sound,
// for data files that the test writes. Room creation code 0 plays sound 0; the listener object's
// asynchronous events print what they receive: each end of playback (code 1), where the end of
// sound 0 starts loading audio group 1 and the end of sound 1 ends the game, and each group's
// load (code 2), where group 1's plays its sound 1. A game whose events never come ends after
// 300 frames.

#include "tests/programs/routine_calls.h"
#include "runner/async/async_request.h"
#include "runner/ds/ds_access.h"
#include "runner/base/consoles.h"
#include "runner/room/room_commands.h"
#include "runner/value/entry/entry_points.h"

namespace bw {
namespace {

using namespace bw::test_routines;

CompiledNameRef g_callLater = {"call_later", -1};
CompiledNameRef g_playSound = {"audio_play_sound", -1};
CompiledNameRef g_groupLoad = {"audio_group_load", -1};
CompiledNameRef g_isPlaying = {"audio_is_playing", -1};
CompiledNameRef* g_functions[] = {&g_callLater, &g_playSound, &g_groupLoad, &g_isPlaying, nullptr};
CompiledNameRef* g_variables[] = {nullptr};

double Loaded(const char* key) {
  RValue v;
  if (!ds_access::MapFind(Async_GetLoadMap(), key, &v)) return -1;
  return AsReal(v);
}

double Play(CInstance* self, CInstance* other, double sound) {
  RValue s = Real(sound), priority = Real(0), loop = Real(0);
  return AsReal(Call(self, other, g_playSound, {&s, &priority, &loop}));
}

RValue& Timeout(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Base_ConsoleMain()->Output("timeout\n");
  Game_End();
  return result;
}

void RoomStart(CInstance* self, CInstance* other) {
  const double voice = Play(self, other, 0);
  RValue playing = Real(voice);
  Base_ConsoleMain()->Output("played sound 0 as voice %g, playing %g\n", voice,
                         AsReal(Call(self, other, g_isPlaying, {&playing})));
  RValue period = Real(300), units = Real(1), callback;
  Method_CreateFromRoutine(&callback, &Timeout, nullptr);
  CallDropping(self, other, g_callLater, {&period, &units, &callback});
  RValue_ReleaseIfRef(&callback);
}

void PlaybackEnded(CInstance* self, CInstance* other) {
  const double asset = Loaded("asset_id");
  Base_ConsoleMain()->Output("playback ended: voice %g asset %g stopped %g\n", Loaded("sound_id"), asset,
                         Loaded("was_stopped"));
  if (asset == 0) {
    RValue group = Real(1);
    Base_ConsoleMain()->Output("group 1 load started %g\n",
                           AsReal(Call(self, other, g_groupLoad, {&group})));
  }
  if (asset == 1) Game_End();
}

void GroupLoaded(CInstance* self, CInstance* other) {
  const double group = Loaded("group_id");
  Base_ConsoleMain()->Output("group loaded: %g\n", group);
  if (group == 1) Base_ConsoleMain()->Output("played sound 1 as voice %g\n", Play(self, other, 1));
}

CompiledRoutineEntry g_routines[] = {
    {"bws_Room_rSound_Create", AsCompiledRoutine(&RoomStart), nullptr},
    {"bws_Object_oListener_Other_80", AsCompiledRoutine(&PlaybackEnded), nullptr},
    {"bws_Object_oListener_Other_72", AsCompiledRoutine(&GroupLoaded), nullptr},
};

}  // namespace
}  // namespace bw

int main(int argc, char** argv) {
  using namespace bw;
  return RunWithRoutines(argc, argv, g_routines, g_functions, g_variables);
}
