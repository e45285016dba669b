// brasswick: the runner with the game's compiled routines linked in.
#include "runner/main/launch.h"

int main(int argc, char** argv) { return bw::RunnerMain(argc, argv); }
