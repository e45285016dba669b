// The two accessibility aids of basic verbs (a cooldown after release, and a momentary toggle that
// latches a verb on and off), each with one global switch and one set of verbs, and a player's
// thresholds of each gamepad axis. The verb state's step applies the aids; these only read and
// write them.

#include "game/core/routine.h"
#include "game/input/player_index_check.h"
#include "game/input/record_call.h"

namespace bw::game::input_accessibility_api {

using input_records::BasicVerbValid;
using input_records::CallOn;
using input_records::PlayerIndexValid;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(input_accessibility_verb_cooldown_set);
BW_FUNCTION(input_accessibility_verb_toggle_set);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_remove);

BW_VAR(__cooldown_state);
BW_VAR(__toggle_momentary_state);
BW_VAR(__cooldown_dict);
BW_VAR(__toggle_momentary_dict);
BW_VAR(__players);
BW_VAR(__axis_threshold_get);
BW_VAR(__axis_threshold_set);

BW_SCRIPT(input_accessibility_global_cooldown_get) { Return(Member(Call(__input_global), __cooldown_state)); }
BW_SCRIPT(input_accessibility_global_cooldown_set) { Member(Call(__input_global), __cooldown_state) = Arg(0); }
BW_SCRIPT(input_accessibility_global_toggle_get) { Return(Member(Call(__input_global), __toggle_momentary_state)); }
BW_SCRIPT(input_accessibility_global_toggle_set) { Member(Call(__input_global), __toggle_momentary_state) = Arg(0); }

Value InSet(ScriptFrame& f, VariableName& set) {
  const Value global = f.Call(__input_global);
  BasicVerbValid(f, global, f.Arg(0));
  return f.Call(variable_struct_exists, RoutineFrame::Member(global, set), f.Arg(0));
}

// Arguments: a verb or an array of verbs (each element tested on its own), state. A false or
// missing state takes the verb out of the set.
void SetMembership(ScriptFrame& f, VariableName& set, FunctionName& self) {
  const Value verb = f.Arg(0), state = f.Arg(1);
  if (f.Call(is_array, verb).Truthy()) {
    const int n = f.Call(array_length, verb).Int();
    for (int i = 0; i < n; ++i) f.Call(self, verb[i], state);
    return;
  }
  const Value global = f.Call(__input_global);
  BasicVerbValid(f, global, verb);
  if (state.Truthy()) {
    f.Call(variable_struct_set, RoutineFrame::Member(global, set), verb, true);
  } else {
    f.Call(variable_struct_remove, RoutineFrame::Member(global, set), verb);
  }
}

BW_SCRIPT(input_accessibility_verb_cooldown_get) { Return(InSet(*this, __cooldown_dict)); }
BW_SCRIPT(input_accessibility_verb_toggle_get) { Return(InSet(*this, __toggle_momentary_dict)); }
BW_SCRIPT(input_accessibility_verb_cooldown_set) {
  SetMembership(*this, __cooldown_dict, input_accessibility_verb_cooldown_set);
}
BW_SCRIPT(input_accessibility_verb_toggle_set) {
  SetMembership(*this, __toggle_momentary_dict, input_accessibility_verb_toggle_set);
}

Value ThresholdPlayer(RoutineFrame& f, const Value& index) {
  if (!PlayerIndexValid(f, __input_error, index)) return Value();
  return RoutineFrame::Member(f.Call(__input_global), __players).Get()[index.Int()];
}

// Arguments: axis, player index. The player's record for the axis itself, made with the axis's
// defaults on first use.
BW_SCRIPT(input_axis_threshold_get) {
  const Value player = ThresholdPlayer(*this, Arg(1, 0));
  if (player.IsUndefined()) return;
  Return(CallOn(player, __axis_threshold_get, Arg(0)));
}

// Arguments: axis, lower and upper threshold, player index.
BW_SCRIPT(input_axis_threshold_set) {
  const Value player = ThresholdPlayer(*this, Arg(3, 0));
  if (player.IsUndefined()) return;
  Return(CallOn(player, __axis_threshold_set, Arg(0), Arg(1), Arg(2)));
}

}  // namespace bw::game::input_accessibility_api
