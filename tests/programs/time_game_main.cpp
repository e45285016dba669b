// brasswick_timegame: the runner with a small compiled routine table of its own, for end-to-end
// tests on data files that the tests write. Code number 0 is a room creation routine that asks
// for a callback three frames later through `call_later`, called by function id as compiled code
// calls built-ins; the callback reports the frame it ran in and ends the game.

#include "runner/main/consoles.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/main/launch.h"
#include "runner/main/main_loop.h"
#include "runner/main/seams_rooms.h"
#include "runner/value/entry_points.h"
#include "runner/value/rvalue_copy.h"

namespace bw::time_game_detail {

CompiledNameRef g_callLater = {"call_later", -1};
CompiledNameRef* g_functions[] = {&g_callLater, nullptr};
CompiledNameRef* g_variables[] = {nullptr};

RValue& Fired(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Console_Main()->Output("call_later fired in frame %lld\n",
                         static_cast<long long>(Frame_Timing().frameNumber));
  Game_End();
  return result;
}

void RoomCreate(CInstance* self, CInstance* other) {
  RValue period, units, callback, result;
  RValue_InitReal(&period, 3);
  RValue_InitReal(&units, 1);  // time_source_units_frames
  Method_CreateFromRoutine(&callback, &Fired, nullptr);
  RValue_InitUnset(&result);
  RValue* args[] = {&period, &units, &callback};
  Builtin_Call(self, other, result, 3, g_callLater.id, args);
  Console_Main()->Output("call_later asked in frame %lld\n",
                         static_cast<long long>(Frame_Timing().frameNumber));
  RValue_ReleaseIfRef(&callback);
  RValue_ReleaseIfRef(&result);
}

CompiledRoutineEntry g_routines[] = {
    {"bws_Room_rTime_Create",
     reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&RoomCreate)), nullptr},
};

void Fill(CompiledCodeInfo* info) {
  info->routineCount = 1;
  info->routines = g_routines;
  info->variables = g_variables;
  info->functions = g_functions;
}

}  // namespace bw::time_game_detail

int main(int argc, char** argv) {
  bw::SetCompiledCodeFiller(&bw::time_game_detail::Fill);
  return bw::RunnerMain(argc, argv);
}
