// brasswick: the runner with the game's compiled routines linked in.
#include "game/compiled_routines.h"
#include "runner/main/game_data.h"
#include "runner/base/launch.h"

int main(int argc, char** argv) {
  bw::SetCompiledCodeFiller(&bw::Game_FillCompiledCode);
  return bw::RunnerMain(argc, argv);
}
