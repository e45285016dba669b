#pragma once
// The game's compiled routine table: every compiled game routine under its "bws_..." name, with
// the variable and function names it refers to. The loader asks for it once per load.
//
// The table is ordered by routine name, so a routine's code number is its position in that order
// in every program that links the game; the game data file's code entries are written in the same
// order (bw_game_routines lists it for the data-file build).
//
// Variables: every user variable name gets a fixed id, 100000 + its position among the names in
// name order, so the ids the compiled code uses and the names the runtime enters later (struct
// members, JSON) come from one name map; built-in variables keep their table indices.

#include <cstdint>

struct CompiledCodeInfo;

namespace bw {
void Game_FillCompiledCode(CompiledCodeInfo* info);
}  // namespace bw
