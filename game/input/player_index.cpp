// The player-index check that the library's public functions make before they pick a player.

#include "game/input/input_config.h"
#include "game/input/player_index_check.h"
#include "game/input/player_methods.h"

namespace bw::game::input_player {

Value CheckedPlayer(RoutineFrame& f, FunctionName& error, const Value& players, const Value& index,
                    const char* invalidText, const char* tooLargeText) {
  if (invalidText == nullptr) {
    input_records::PlayerIndexValid(f, error, index);
  } else {
    if (index < Value(0)) f.Call(error, invalidText, index, ")");
    if (index >= Value(INPUT_MAX_PLAYERS))
      f.Call(error, tooLargeText, index, " must be less than ", INPUT_MAX_PLAYERS,
             ")\nIncrease INPUT_MAX_PLAYERS to support more players");
  }
  return players[index.Int()];
}

}  // namespace bw::game::input_player
