// Verb values and verb groups: a verb's analogue value, consuming verbs (they stay silent until
// pressed again), forcing a verb's value for one step, and switching and reading verb groups.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_index_check.h"
#include "game/input/record_call.h"

namespace bw::game::input_verb_values {

using input_records::CallOn;
using input_records::PlayerIndexValid;

// Each function finds its player in the global state's __players array by index and works on that
// player's record or on the dictionaries beside it. Verb reading and consuming unfold an array by
// calling themselves for each element, so the checks and the inactive case stay in the single-verb
// path. Consuming writes flags straight into the verb's state struct, while forcing a value and
// switching a group are handed to methods of the player record. Errors go through __input_error,
// and the function then returns without a result.
BW_VAR(__players);
BW_VAR(__verb_state_dict);
BW_VAR(__basic_verb_dict);
BW_VAR(__chord_verb_dict);
BW_VAR(__combo_verb_dict);
BW_VAR(__verb_to_group_dict);
BW_VAR(__group_to_verbs_dict);
BW_VAR(__inactive);
BW_VAR(__value);
BW_VAR(__consumed);
BW_VAR(__previous_held);
BW_VAR(__toggle_state);
BW_VAR(__verb_group_active);
BW_VAR(__verb_group_is_active);
BW_VAR(__verb_set);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(input_value);
BW_FUNCTION(input_verb_consume);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(is_numeric);
BW_FUNCTION(array_length);
BW_FUNCTION(clamp);
BW_FUNCTION(real);

constexpr int kAll = -3;

// The index is used as an array subscript without a test, so callers run PlayerIndexValid first.
Value VerbStates(const Value& global, const Value& index) {
  return RoutineFrame::Member(RoutineFrame::Member(global, __players)[index.Int()], __verb_state_dict);
}

// The numeric test comes first and short-circuits, so a verb name or an array never reaches the
// comparison with a number.
bool IsAll(RoutineFrame& f, const Value& v) { return f.Call(is_numeric, v).Truthy() && v == Value(kAll); }

// A false result means the error has already been reported, so callers just return. configName
// only fills in the message's hint about where groups are defined.
bool GroupExists(RoutineFrame& f, const Value& group, const char* configName) {
  if (f.Call(variable_struct_exists, RoutineFrame::Member(f.Call(__input_global), __group_to_verbs_dict), group).Truthy())
    return true;
  f.Call(__input_error, "Verb group \"", group, "\" doesn't exist\nPlease make sure it has been defined in ", configName);
  return false;
}

// Arguments: verb or array of verbs, player index. False for an inactive verb.
BW_SCRIPT(input_value) {
  const Value verb = Arg(0), index = Arg(1, 0);
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  if (Call(is_array, verb).Truthy()) {
    // Each element passes through the whole function again, so nested arrays work and an unknown
    // verb is reported by name. The sum is not clamped: values 0.75 and 0.5 give 1.25, and an
    // empty array gives 0.
    Value sum = 0;
    const int32_t n = Call(array_length, verb).Int();
    for (int32_t i = 0; i < n; ++i) sum += Call(input_value, verb[i], index);
    return Return(sum);
  }
  const Value state = Call(variable_struct_get, VerbStates(Call(__input_global), index), verb);
  if (!Call(is_struct, state).Truthy()) {
    Call(__input_error, "Verb not recognised (", verb, ")");
    return;
  }
  // Consuming sets this flag, so a consumed verb reads false at once, whatever __value still
  // holds.
  if (Member(state, __inactive).Truthy()) return Return(false);
  Return(Member(state, __value));
}

// Arguments: verb, array of verbs or -3 (every verb); player index or -3 (every player).
BW_SCRIPT(input_verb_consume) {
  const Value verb = Arg(0), index = Arg(1, 0);
  // This has to come before the index check, which reports -3 as an invalid player. Each player is
  // then handled by an ordinary call with a real index.
  if (IsAll(*this, index)) {
    for (int i = 0; i < INPUT_MAX_PLAYERS; ++i) Call(input_verb_consume, verb, i);
    return;
  }
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  const Value states = VerbStates(Call(__input_global), index);
  if (IsAll(*this, verb) || Call(is_array, verb).Truthy()) {
    // For -3 the names come from this player's own state dictionary, so each one is found again in
    // the call below.
    const Value verbs = IsAll(*this, verb) ? Call(variable_struct_get_names, states) : verb;
    const int32_t n = Call(array_length, verbs).Int();
    for (int32_t i = 0; i < n; ++i) Call(input_verb_consume, verbs[i], index);
    return;
  }
  const Value state = Call(variable_struct_get, states, verb);
  if (!Call(is_struct, state).Truthy()) {
    Call(__input_error, "Verb not recognised (", verb, ")");
    return;
  }
  // __inactive is the flag input_value tests; __value itself is left as it was. Recording the verb
  // as already held and switching its toggle off belong to the same change, so keep the four
  // writes together.
  Member(state, __consumed) = true;
  Member(state, __previous_held) = true;
  Member(state, __inactive) = true;
  Member(state, __toggle_state) = false;
}

BW_SCRIPT(input_verb_get_group) {
  const Value verb = Arg(0);
  const Value global = Call(__input_global);
  // Chord and combo verbs are looked for before basic ones so that they get a message of their own
  // instead of "not recognised".
  if (Call(variable_struct_exists, Member(global, __chord_verb_dict), verb).Truthy()) {
    Call(__input_error, "\"", verb, "\" is a chord verb. Verbs passed to this function must be basic verb");
    return;
  }
  if (Call(variable_struct_exists, Member(global, __combo_verb_dict), verb).Truthy()) {
    Call(__input_error, "\"", verb, "\" is a combo verb. Verbs passed to this function must be basic verb");
    return;
  }
  if (!Call(variable_struct_exists, Member(global, __basic_verb_dict), verb).Truthy()) {
    Call(__input_error, "Verb \"", verb, "\" not recognised");
    return;
  }
  Return(Call(variable_struct_get, Member(global, __verb_to_group_dict), verb));
}

// Arguments: group, state, player index, exclusive.
BW_SCRIPT(input_verb_group_active) {
  const Value group = Arg(0), state = Arg(1), index = Arg(2, 0), exclusive = Arg(3, false);
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  if (!GroupExists(*this, group, "__input_config_verbs()")) return;
  CallOn(Member(Call(__input_global), __players)[index.Int()], __verb_group_active, group, state, exclusive);
}

// The global state's own array of the group's verbs.
BW_SCRIPT(input_verb_group_get_verbs) {
  const Value group = Arg(0);
  if (!GroupExists(*this, group, "__input_config_verbs()")) return;
  Return(Call(variable_struct_get, Member(Call(__input_global), __group_to_verbs_dict), group));
}

// Arguments: group, player index (not checked: a bad index fails in the array read).
BW_SCRIPT(input_verb_group_is_active) {
  const Value group = Arg(0), index = Arg(1, 0);
  if (!GroupExists(*this, group, "__input_config_verb_groups()")) return;
  Return(CallOn(Member(Call(__input_global), __players)[index.Int()], __verb_group_is_active, group));
}

BW_SCRIPT(input_verb_groups_get) {
  Return(Call(variable_struct_get_names, Member(Call(__input_global), __group_to_verbs_dict)));
}

// Arguments: verb, value (clamped to 0..1), player index, analogue. Applies at the next tick.
BW_SCRIPT(input_verb_set) {
  const Value verb = Arg(0), value = Arg(1), index = Arg(2, 0), analogue = Arg(3, true);
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  // The conversion comes first, so a numeric string such as "0.4" is a number by the time it is
  // clamped. 1.8 becomes 1 and -0.5 becomes 0.
  const Value clamped = Call(clamp, Call(real, value), 0, 1);
  CallOn(Member(Call(__input_global), __players)[index.Int()], __verb_set, verb, clamped, analogue);
}

}  // namespace bw::game::input_verb_values
