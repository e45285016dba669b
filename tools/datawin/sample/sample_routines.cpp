// The sample game's compiled routine table: one room creation routine (code number 0, as the
// sample manifest's room and code entry say) that greets on the main console and ends the game.

#include "tools/datawin/sample/sample_routines.h"

#include "runner/base/consoles.h"
#include "runner/main/function_binding.h"
#include "runner/main/main_loop.h"
#include "runner/room/room_commands.h"

namespace bw {
namespace {

// Room creation code runs in the event form: self and other only.
void RoomCreate(CInstance*, CInstance*) {
  Base_ConsoleMain()->Output("Hello from the Brasswick sample room\n");
  Game_End();
}

CompiledRoutineEntry g_routines[] = {
    {"bws_Room_rSample_Create", reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&RoomCreate)), nullptr},
};
CompiledNameRef* g_variables[] = {nullptr};
CompiledNameRef* g_functions[] = {nullptr};

}  // namespace
void SampleGame_FillCompiledCode(CompiledCodeInfo* info) {
  info->routineCount = 1;
  info->routines = g_routines;
  info->variables = g_variables;
  info->functions = g_functions;
}
}  // namespace bw
