// Questions about a player's verbs from the state the library's step keeps: how many steps a verb
// has been held, how long it was held when released this step, whether its value is analogue,
// its largest value in the current hold; and whether a value is a live on-screen button.

#include <algorithm>

#include "game/core/routine.h"
#include "game/input/player_index_check.h"
#include "game/input/player_methods.h"

namespace bw::game::input_verb_timing_api {

using input_player::FieldByName;
using input_records::PlayerIndexValid;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_get_time);
BW_FUNCTION(input_is_analogue);
BW_FUNCTION(input_max_value);
BW_FUNCTION(is_array);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_length);

BW_VAR(__players);
BW_VAR(__frame);
BW_VAR(__cleared);
BW_VAR(__verb_state_dict);
BW_VAR(__inactive);
BW_VAR(__held);
BW_VAR(__release);
BW_VAR(__press_time);
BW_VAR(__analogue);
BW_VAR(__max_value);
BW_VAR(__destroyed);

// The player's state of the verb; an unknown verb stops with the library's error.
Value VerbState(RoutineFrame& f, const Value& verb, const Value& index) {
  const Value player = RoutineFrame::Member(f.Call(__input_global), __players).Get()[index.Int()];
  const Value state = FieldByName(RoutineFrame::Member(player, __verb_state_dict), verb);
  if (state.Kind() != KIND_OBJECT) f.Call(__input_error, "Verb not recognised (", verb, ")");
  return state;
}

// Arguments: verb, player index. Steps since the press, or -1 when the verb is not held.
BW_SCRIPT(input_held_time) {
  const Value index = Arg(1, 0);
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  const Value state = VerbState(*this, Arg(0), index);
  if (Member(state, __inactive).Truthy() || !Member(state, __held).Truthy()) return Return(-1);
  Return(Call(__input_get_time) - Member(state, __press_time).Get());
}

// In the step of the release, the steps the verb had been held; else -1.
BW_SCRIPT(input_held_time_released) {
  const Value index = Arg(1, 0);
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  const Value state = VerbState(*this, Arg(0), index);
  if (Member(state, __inactive).Truthy() || Member(Call(__input_global), __cleared).Truthy() ||
      !Member(state, __release).Truthy())
    return Return(-1);
  const double held = (Member(Call(__input_global), __frame).Get() - Value(1) - Member(state, __press_time).Get()).Real();
  Return(std::max(0.0, held));
}

// Arguments: a verb or an array of verbs (true when any is analogue), player index.
BW_SCRIPT(input_is_analogue) {
  const Value verb = Arg(0), index = Arg(1, 0);
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  if (Call(is_array, verb).Truthy()) {
    const int n = Call(array_length, verb).Int();
    for (int i = 0; i < n; ++i)
      if (Call(input_is_analogue, verb[i], index).Truthy()) return Return(true);
    return Return(false);
  }
  Return(Member(VerbState(*this, verb, index), __analogue));
}

// Arguments: a verb or an array of verbs (their largest values added up), player index. False
// for an inactive verb.
BW_SCRIPT(input_max_value) {
  const Value verb = Arg(0), index = Arg(1, 0);
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  if (Call(is_array, verb).Truthy()) {
    Value sum = 0;
    const int n = Call(array_length, verb).Int();
    for (int i = 0; i < n; ++i) sum += Call(input_max_value, verb[i], index);
    return Return(sum);
  }
  const Value state = VerbState(*this, verb, index);
  if (Member(state, __inactive).Truthy()) return Return(false);
  Return(Member(state, __max_value));
}

BW_SCRIPT(input_is_virtual) {
  const Value value = Arg(0);
  if (!Call(is_struct, value).Truthy()) return Return(false);
  Return(!FieldByName(value, "__destroyed").Truthy());
}

}  // namespace bw::game::input_verb_timing_api
