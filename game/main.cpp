// brasswick: the runner with the game's compiled routines linked in.
#include "game/compiled_routines.h"
#include "game/core/routine_registry.h"
#include "runner/main/coverage.h"
#include "runner/main/game_data.h"
#include "runner/main/launch_stages.h"

int main(int argc, char** argv) {
  bw::SetCompiledCodeFiller(&bw::Game_FillCompiledCode);
  // A test run's "-coverage" counts the calls of the game's routines.
  bw::Coverage_SetRoutineHooks({&bw::game::RoutineUse_Start, &bw::game::RoutineUse_ForEach});
  return bw::RunnerMain(argc, argv);
}
