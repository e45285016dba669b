#pragma once
// The player-index test the public input functions share: an index below 0 or at or above the
// player count is reported through the library's error report with the library's own texts, and
// the caller then returns without touching any player.

#include "game/core/routine.h"
#include "game/input/input_config.h"

namespace bw::game::input_records {

// True when `index` names a player; otherwise reports it through `inputError` (the library's
// `__input_error`) and answers false.
inline bool PlayerIndexValid(RoutineFrame& f, FunctionName& inputError, const Value& index) {
  if (index < Value(0)) {
    f.Call(inputError, "Invalid player index provided (", index, ")");
    return false;
  }
  if (index >= Value(INPUT_MAX_PLAYERS)) {
    f.Call(inputError, "Player index too large (", index, " must be less than ", INPUT_MAX_PLAYERS,
           ")\nIncrease INPUT_MAX_PLAYERS to support more players");
    return false;
  }
  return true;
}

// True when `verb` names a basic verb of the library's global state `global`; a chord, a combo
// or an unknown name is reported through the library's error report (basic_verb_check.cpp).
bool BasicVerbValid(RoutineFrame& f, const Value& global, const Value& verb);

}  // namespace bw::game::input_records
