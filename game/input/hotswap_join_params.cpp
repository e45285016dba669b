// The hotswap callback and the multiplayer join parameters, read and set with their checks, and
// whether the number of connected players is within the join limits.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_methods.h"

namespace bw::game::input_hotswap_join_params {

using input_player::FieldById;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(input_hotswap_params_get);
BW_FUNCTION(input_join_params_get);
BW_FUNCTION(input_player_connected_count);
BW_FUNCTION(is_method);
BW_FUNCTION(is_numeric);
BW_FUNCTION(is_string);
BW_FUNCTION(script_exists);

BW_VAR(__hotswap_callback);
BW_VAR(__join_player_min);
BW_VAR(__join_player_max);
BW_VAR(__join_leave_verb);
BW_VAR(__join_abort_callback);
BW_VAR(__join_drop_down);
BW_VAR(__callback);
BW_VAR(__min_players);
BW_VAR(__max_players);
BW_VAR(__leave_verb);
BW_VAR(__abort_callback);
BW_VAR(__drop_down);
BW_VAR(_result);

// Both setters share this rule. Undefined passes, so a callback can be cleared. A number passes
// only when script_exists finds a script for it, and is_numeric comes first so that script_exists
// is not asked about a string or a struct.
bool Accepted(RoutineFrame& f, const Value& callback) {
  if (callback.IsUndefined() || f.Call(is_method, callback).Truthy()) return true;
  return f.Call(is_numeric, callback).Truthy() && f.Call(script_exists, callback).Truthy();
}

// The getter's shared result struct, made empty on its first call.
Value SharedResult(FunctionName& getter) {
  // The struct lives among the statics of the getter passed in, so the two getters keep separate
  // structs and neither overwrites the other's fields.
  const Value statics = RoutineFrame::StaticsOf(getter);
  Value result = FieldById(statics, _result.Id());
  if (result.IsUndefined()) {
    result = RoutineFrame::NewStruct();
    RoutineFrame::Member(statics, _result) = result;
  }
  return result;
}

BW_SCRIPT(input_hotswap_params_get) {
  const Value result = SharedResult(input_hotswap_params_get);
  // Refilled at every call on the same struct: a caller that keeps the result sees it change at
  // the next call, and assigning to its field does not change the library's setting.
  Member(result, __callback) = Member(Call(__input_global), __hotswap_callback).Get();
  Return(result);
}

BW_SCRIPT(input_hotswap_params_set) {
  const Value callback = Arg(0);
  // The check runs before the store, so a refused callback leaves the earlier one in force.
  if (!Accepted(*this, callback)) {
    Call(__input_error, "Hotswap callback must be a function, a script, or <undefined>");
    return;
  }
  Member(Call(__input_global), __hotswap_callback) = callback;
}

BW_SCRIPT(input_join_params_get) {
  const Value result = SharedResult(input_join_params_get);
  const Value g = Call(__input_global);
  Member(result, __min_players) = Member(g, __join_player_min).Get();
  Member(result, __max_players) = Member(g, __join_player_max).Get();
  Member(result, __leave_verb) = Member(g, __join_leave_verb).Get();
  Member(result, __abort_callback) = Member(g, __join_abort_callback).Get();
  Member(result, __drop_down) = Member(g, __join_drop_down).Get();
  Return(result);
}

// Arguments: fewest and most players, leave verb, abort callback, drop-down setting (true when
// left out). A call that fails a check stores nothing.
BW_SCRIPT(input_join_params_set) {
  const Value fewest = Arg(0), most = Arg(1), leave = Arg(2), abort = Arg(3), dropDown = Arg(4, true);
  // Counts what was passed, not what is defined: the leave verb and abort callback may be
  // undefined, but the caller has to write them out.
  if (ArgCount() < 4) {
    Call(__input_error, "input_join_params_set() must be given at least 4 arguments");
    return;
  }
  if (most < Value(1)) return (void)Call(__input_error, "Invalid maximum player count provided (", most, ")");
  // INPUT_MAX_PLAYERS is 1 in input_config.h, so a maximum of 2 is refused here. Together with the
  // other count checks, that leaves 1 and 1 as the one pair that passes until the constant is
  // raised.
  if (most > Value(INPUT_MAX_PLAYERS)) {
    Call(__input_error, "Maximum player count too large (", most, " must not be greater than ", INPUT_MAX_PLAYERS,
         ")\nIncrease INPUT_MAX_PLAYERS to support more players");
    return;
  }
  if (fewest < Value(1)) return (void)Call(__input_error, "Invalid minimum player count provided (", fewest, ")");
  // Equal counts pass, which asks for an exact number of players.
  if (fewest > most) {
    Call(__input_error, "Minimum player count larger than maximum (", fewest, " must be less than ", most, ")");
    return;
  }
  if (!Call(is_string, leave).Truthy() && !leave.IsUndefined())
    return (void)Call(__input_error, "Multiplayer leave verb must be a string or <undefined>");
  if (!Accepted(*this, abort))
    return (void)Call(__input_error, "Multiplayer abort callback must be a function, a script, or <undefined>");
  const Value g = Call(__input_global);
  Member(g, __join_player_min) = fewest;
  Member(g, __join_player_max) = most;
  Member(g, __join_leave_verb) = leave;
  Member(g, __join_abort_callback) = abort;
  Member(g, __join_drop_down) = dropDown;
}

BW_SCRIPT(input_join_is_finished) {
  const Value count = Call(input_player_connected_count, Value());
  const Value g = Call(__input_global);
  // Both limits are included: with 1 and 1 stored, 0 connected players gives false and 1 gives
  // true. The limits come straight from the globals, so the getter's shared struct is left as it
  // was.
  Return(count >= Member(g, __join_player_min).Get() && count <= Member(g, __join_player_max).Get());
}

}  // namespace bw::game::input_hotswap_join_params
