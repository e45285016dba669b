// brasswick: the runner with the game's compiled routines linked in.
#include "runner/main/process_entry.h"

int main(int argc, char** argv) { return bw::RunnerMain(argc, argv); }
