// brasswick: the runner with the game's compiled routines linked in.
#include <cstdio>

#include "game/compiled_routines.h"
#include "game/core/routine_registry.h"
#include "runner/base/command_line_help.h"
#include "runner/main/coverage.h"
#include "runner/main/game_data.h"
#include "runner/main/launch_stages.h"

int main(int argc, char** argv) {
  // "--help", "--version" and a mistyped option are answered before anything starts.
  if (const std::optional<int> answered = bw::Base_CommandLineAnswerBeforeStart(argc, argv, BW_VERSION, stdout, stderr))
    return *answered;
  bw::Main_SetCompiledCodeFiller(&bw::Game_FillCompiledCode);
  // A test run's "-coverage" counts the calls of the game's routines (their lines are made then).
  bw::Main_CoverageSetRoutines(&bw::game::RoutineUse_Lines);
  return bw::Main_RunnerMain(argc, argv);
}
