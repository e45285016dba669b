#pragma once
// The game's compiled routine table: every compiled game routine under its "bws_..." name, with
// the variable and function names it refers to. The loader asks for it once per load.

struct CompiledCodeInfo;

namespace bw {
void Game_FillCompiledCode(CompiledCodeInfo* info);
}  // namespace bw
