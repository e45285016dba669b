// game_code_list: prints the game's compiled routine names in code-number order, one a line, for
// the build of the game data file, whose code entries must stand in the same order.
#include <cstdio>

#include "game/compiled_routines.h"
#include "runner/value/compiled_code.h"

int main() {
  int32_t count = 0;
  const CompiledRoutineEntry* table = bw::Game_RoutineTable(&count);
  for (int32_t i = 0; i < count; ++i) std::printf("%s\n", table[i].name);
  return 0;
}
