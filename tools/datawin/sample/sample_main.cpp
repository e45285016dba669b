// brasswick_sample: the runner with the sample game's compiled routines linked in.
#include "runner/main/game_data.h"
#include "runner/main/launch_stages.h"
#include "tools/datawin/sample/sample_routines.h"

int main(int argc, char** argv) {
  bw::Main_SetCompiledCodeFiller(&bw::SampleGame_FillCompiledCode);
  return bw::Main_RunnerMain(argc, argv);
}
