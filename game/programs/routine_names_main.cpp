// bw_game_routines: writes the names of the game's compiled routine table, one a line in table
// order, to the file given. The build hands the list to datawin, which numbers the game data
// file's code entries, events and scripts by it.

#include <cstdio>

#include "game/compiled_routines.h"
#include "runner/main/function_binding.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bw_game_routines OUT\n");
    return 2;
  }
  CompiledCodeInfo info;
  bw::Game_FillCompiledCode(&info);
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "bw_game_routines: cannot write %s\n", argv[1]);
    return 1;
  }
  for (int32_t i = 0; i < info.routineCount && info.routines != nullptr; ++i)
    std::fprintf(out, "%s\n", info.routines[i].name);
  return std::fclose(out) == 0 ? 0 : 1;
}
