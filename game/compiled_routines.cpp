#include "game/compiled_routines.h"

#include "runner/main/function_binding.h"

namespace bw::game_routines_detail {
// Until the game's routines are written the tables are empty (each list ends at its null).
CompiledNameRef* g_variables[] = {nullptr};
CompiledNameRef* g_functions[] = {nullptr};
}  // namespace bw::game_routines_detail

namespace bw {

void Game_FillCompiledCode(CompiledCodeInfo* info) {
  info->routineCount = 0;
  info->routines = nullptr;
  info->variables = game_routines_detail::g_variables;
  info->functions = game_routines_detail::g_functions;
}

}  // namespace bw
