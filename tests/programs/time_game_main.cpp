// brasswick_timegame: the runner with a small compiled routine table of its own, for end-to-end
// tests on data files that the tests write. Code number 0 is a room creation routine that, as
// compiled code does, calls built-ins by function id: it looks the game's assets up through the
// asset built-ins and prints what it finds, starts a time source that fires on the next frame and
// asks through `call_later` for a callback three frames later, which ends the game.

#include <string>

#include "tests/programs/routine_calls.h"
#include "runner/base/consoles.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/main/main_loop.h"
#include "runner/room/room_commands.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

using namespace bw::test_routines;

// Call reads the id field when it makes a call, so the -1 in these entries has to be replaced by a
// real id before RoomCreate runs.
CompiledNameRef g_callLater = {"call_later", -1};
CompiledNameRef g_timeSourceCreate = {"time_source_create", -1};
CompiledNameRef g_timeSourceStart = {"time_source_start", -1};
CompiledNameRef g_assetGetIndex = {"asset_get_index", -1};
CompiledNameRef g_assetGetType = {"asset_get_type", -1};
CompiledNameRef g_roomGetName = {"room_get_name", -1};
CompiledNameRef g_roomExists = {"room_exists", -1};
CompiledNameRef g_spriteGetName = {"sprite_get_name", -1};
CompiledNameRef g_pathAdd = {"path_add", -1};
CompiledNameRef g_pathAddPoint = {"path_add_point", -1};
CompiledNameRef g_pathGetLength = {"path_get_length", -1};
// Only names listed here reach the runner: a new CompiledNameRef used with Call needs its entry
// too, before the nullptr, which marks the end because no count is passed along.
CompiledNameRef* g_functions[] = {&g_callLater,     &g_timeSourceCreate, &g_timeSourceStart,
                                  &g_assetGetIndex, &g_assetGetType,     &g_roomGetName,
                                  &g_roomExists,    &g_spriteGetName,    &g_pathAdd,
                                  &g_pathAddPoint,  &g_pathGetLength,    nullptr};
CompiledNameRef* g_variables[] = {nullptr};

// Callbacks take the result by reference plus an argument count and list, unlike the two-argument
// room routine; this one hands the result back untouched.
RValue& Ticked(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Base_ConsoleMain()->Output("time source fired in frame %lld\n",
                         static_cast<long long>(Base_FrameTiming().frameNumber));
  return result;
}

RValue& Fired(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Base_ConsoleMain()->Output("call_later fired in frame %lld\n",
                         static_cast<long long>(Base_FrameTiming().frameNumber));
  // Nothing else in this program ends the game, so the run lasts until this callback fires.
  Game_End();
  return result;
}

// AsReal and AsText release each call's result as they convert it, which leaves just the text
// arguments, the path and the point results to release by hand.
void PrintAssets(CInstance* self, CInstance* other) {
  RValue name = Text("rTime"), missingName = Text("nothing"), room = Real(0), noRoom = Real(5),
         noSprite = Real(3);
  const double index = AsReal(Call(self, other, g_assetGetIndex, {&name}));
  const double type = AsReal(Call(self, other, g_assetGetType, {&name}));
  const double missing = AsReal(Call(self, other, g_assetGetIndex, {&missingName}));
  const std::string roomName = AsText(Call(self, other, g_roomGetName, {&room}));
  const double exists = AsReal(Call(self, other, g_roomExists, {&noRoom}));
  const std::string spriteName = AsText(Call(self, other, g_spriteGetName, {&noSprite}));
  Base_ConsoleMain()->Output(
      "asset rTime: index %g type %g; nothing: %g; room 0: %s; room 5 exists: %g; sprite 3: %s\n",
      index, type, missing, roomName.c_str(), exists, spriteName.c_str());

  RValue path = Call(self, other, g_pathAdd, {});
  // The points lie 50 apart (30*30 + 40*40 = 2500, whose root is 50), so the printed length can be
  // checked by hand.
  RValue x0 = Real(0), y0 = Real(0), x1 = Real(30), y1 = Real(40), speed = Real(100);
  RValue a = Call(self, other, g_pathAddPoint, {&path, &x0, &y0, &speed});
  RValue b = Call(self, other, g_pathAddPoint, {&path, &x1, &y1, &speed});
  RValue_ReleaseIfRef(&a);
  RValue_ReleaseIfRef(&b);
  Base_ConsoleMain()->Output("path length %g\n", AsReal(Call(self, other, g_pathGetLength, {&path})));
  RValue_ReleaseIfRef(&path);
  // The Text values are released, while the Real ones are plain numbers with nothing to release.
  RValue_ReleaseIfRef(&name);
  RValue_ReleaseIfRef(&missingName);
}

void RoomCreate(CInstance* self, CInstance* other) {
  PrintAssets(self, other);

  // A period of 1 in unit 1, the same frames unit as below, makes the delay one frame.
  RValue game = Real(1), oneFrame = Real(1), frames = Real(1), ticked;
  Method_CreateFromRoutine(&ticked, &Ticked, nullptr);
  RValue source = Call(self, other, g_timeSourceCreate, {&game, &oneFrame, &frames, &ticked});
  // Creating a time source does not set it running; call_later below needs no such second call.
  RValue started = Call(self, other, g_timeSourceStart, {&source});
  RValue_ReleaseIfRef(&started);

  // The period of 3 outlasts the time source's 1, so Ticked gets to print before Fired ends the
  // game.
  RValue period = Real(3), units = Real(1), callback;  // units: time_source_units_frames
  Method_CreateFromRoutine(&callback, &Fired, nullptr);
  RValue asked = Call(self, other, g_callLater, {&period, &units, &callback});
  // This frame number is the base for the two callbacks' own: asked in frame n, call_later is due
  // in n + 3.
  Base_ConsoleMain()->Output("call_later asked in frame %lld\n",
                         static_cast<long long>(Base_FrameTiming().frameNumber));
  // Both timers are still pending here; these lines give up only this routine's own values.
  RValue_ReleaseIfRef(&asked);
  RValue_ReleaseIfRef(&callback);
  RValue_ReleaseIfRef(&ticked);
  RValue_ReleaseIfRef(&source);
}

// The entry's position is its code number, and RunWithRoutines takes the count from the array's
// size. Ticked and Fired need no entry, as they reach the runner as method values.
CompiledRoutineEntry g_routines[] = {
    {"bws_Room_rTime_Create", AsCompiledRoutine(&RoomCreate), nullptr},
};

}  // namespace
}  // namespace bw

int main(int argc, char** argv) {
  using namespace bw;
  return RunWithRoutines(argc, argv, g_routines, g_functions, g_variables);
}
