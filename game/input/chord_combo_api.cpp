// The public face of chords and combos: defining them (each player gets a state and a verb of the
// new name), reading a player's progress through a combo, sending combos back to their start,
// and the library-wide parameters that tell directional combos which verbs form the compass.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_index_check.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_chord_combo_api {

using input_player::FieldByName;
using input_records::CallOn;
using input_records::PlayerIndexValid;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_ensure_unique_verb_name);
BW_FUNCTION(__input_class_chord_definition);
BW_FUNCTION(__input_class_combo_definition);
BW_FUNCTION(input_combo_reset);
BW_FUNCTION(input_combo_params_get);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(is_struct);

BW_VAR(__players);
BW_VAR(__all_verb_dict);
BW_VAR(__all_verb_array);
BW_VAR(__chord_verb_dict);
BW_VAR(__chord_verb_array);
BW_VAR(__combo_verb_dict);
BW_VAR(__combo_verb_array);
BW_VAR(__combo_state_dict);
BW_VAR(__combo_params);
BW_VAR(__add_chord_state);
BW_VAR(__add_combo_state);
BW_VAR(__add_complex_verb);
BW_VAR(__phase_array);
BW_VAR(__phase);
BW_VAR(__new_phase);
BW_VAR(__direction);
BW_VAR(__charge_start_time);
BW_VAR(__charge_end_time);
BW_VAR(__reset);
BW_VAR(__side_on);
BW_VAR(__forward_verb);
BW_VAR(__counterclockwise_verb);
BW_VAR(__backward_verb);
BW_VAR(__clockwise_verb);
BW_VAR(__reference_direction);
BW_VAR(__params_snapshot);

constexpr int kComplexVerbType = 1;

// Enters a new complex verb in the library's tables and gives every player its state and verb.
void Register(RoutineFrame& f, const Value& global, const Value& name, const Value& definition, VariableName& dict,
              VariableName& array, VariableName& addState) {
  f.Call(variable_struct_set, RoutineFrame::Member(global, __all_verb_dict), name, true);
  f.Call(array_push, RoutineFrame::Member(global, __all_verb_array), name);
  f.Call(variable_struct_set, RoutineFrame::Member(global, dict), name, definition);
  f.Call(array_push, RoutineFrame::Member(global, array), name);
  const Value players = RoutineFrame::Member(global, __players);
  for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) {
    CallOn(players[p], addState, name, definition);
    CallOn(players[p], __add_complex_verb, name, kComplexVerbType);
  }
}

// A player's state of the named combo; a name that is no combo stops with the library's error.
Value ComboState(RoutineFrame& f, const Value& name, const Value& index) {
  if (!PlayerIndexValid(f, __input_error, index)) return Value();
  const Value player = RoutineFrame::Member(f.Call(__input_global), __players).Get()[index.Int()];
  const Value state = FieldByName(RoutineFrame::Member(player, __combo_state_dict), name);
  if (!f.Call(is_struct, state).Truthy()) f.Call(__input_error, "Combo with name \"", name, "\" doesn't exist");
  return state;
}

// Arguments: name, greatest time between the first press and the last, then the basic verbs.
BW_SCRIPT(input_chord_create) {
  const Value name = Arg(0), maxTime = Arg(1, INPUT_CHORD_DEFAULT_TIME);
  Call(__input_ensure_unique_verb_name, name);
  const int count = ArgCount() < 2 ? 0 : ArgCount() - 2;
  const Value verbs = Array({});
  for (int i = 0; i < count; ++i) Call(array_push, verbs, Arg(i + 2));
  const Value definition = New(__input_class_chord_definition, name, maxTime, verbs);
  Register(*this, Call(__input_global), name, definition, __chord_verb_dict, __chord_verb_array, __add_chord_state);
}

// Arguments: name, phase timeout in frames, directional flag. Gives the definition, to which the
// caller adds the phases.
BW_SCRIPT(input_combo_create) {
  const Value name = Arg(0), timeout = Arg(1, 20), directional = Arg(2, true);
  Call(__input_ensure_unique_verb_name, name);
  const Value definition = New(__input_class_combo_definition, name, timeout, directional);
  Register(*this, Call(__input_global), name, definition, __combo_verb_dict, __combo_verb_array, __add_combo_state);
  Return(definition);
}

BW_SCRIPT(input_combo_get_phase_count) {
  const Value name = Arg(0);
  const Value definition = FieldByName(Member(Call(__input_global), __combo_verb_dict), name);
  if (!Call(is_struct, definition).Truthy()) {
    Call(__input_error, "Combo with name \"", name, "\" doesn't exist");
    return;
  }
  Return(Call(array_length, Member(definition, __phase_array).Get()));
}

BW_SCRIPT(input_combo_get_phase) { Return(Member(ComboState(*this, Arg(0), Arg(1, 0)), __phase)); }
BW_SCRIPT(input_combo_get_new_phase) { Return(Member(ComboState(*this, Arg(0), Arg(1, 0)), __new_phase)); }
BW_SCRIPT(input_combo_get_direction) { Return(Member(ComboState(*this, Arg(0), Arg(1, 0)), __direction)); }

// Frames of the player's latest charge in the combo; 0 before any.
BW_SCRIPT(input_combo_get_charge) {
  const Value state = ComboState(*this, Arg(0), Arg(1, 0));
  const Value start = Member(state, __charge_start_time);
  if (start.IsUndefined()) return Return(0);
  Return(Member(state, __charge_end_time).Get() - start);
}

// Arguments: combo name or -3 for every combo, player index.
BW_SCRIPT(input_combo_reset) {
  const Value name = Arg(0), index = Arg(1, 0);
  if (name == Value(INPUT_ALL)) {
    const Value names = Member(Call(__input_global), __combo_verb_array);
    const int n = Call(array_length, names).Int();
    for (int i = 0; i < n; ++i) Call(input_combo_reset, names[i], index);
    return;
  }
  CallOn(ComboState(*this, name, index), __reset);
}

// The same struct on every call, refilled from the parameters.
BW_SCRIPT(input_combo_params_get) {
  const Value statics = StaticsOf(input_combo_params_get);
  Value snapshot = input_player::FieldById(statics, __params_snapshot.Id());
  if (snapshot.IsUndefined()) {
    snapshot = NewStruct();
    Member(statics, __params_snapshot) = snapshot;
  }
  const Value params = Member(Call(__input_global), __combo_params);
  for (VariableName* field : {&__reset, &__side_on, &__forward_verb, &__counterclockwise_verb, &__backward_verb,
                              &__clockwise_verb, &__reference_direction})
    Member(snapshot, *field) = Member(params, *field).Get();
  Return(snapshot);
}

void SetParams(RoutineFrame& f, const Value& reset, const Value& sideOn, const Value& forward, const Value& ccw,
               const Value& backward, const Value& cw, const Value& reference) {
  const Value params = RoutineFrame::Member(f.Call(__input_global), __combo_params);
  RoutineFrame::Member(params, __reset) = reset;
  RoutineFrame::Member(params, __side_on) = sideOn;
  RoutineFrame::Member(params, __forward_verb) = forward;
  RoutineFrame::Member(params, __counterclockwise_verb) = ccw;
  RoutineFrame::Member(params, __backward_verb) = backward;
  RoutineFrame::Member(params, __clockwise_verb) = cw;
  RoutineFrame::Member(params, __reference_direction) = reference;
}

BW_SCRIPT(input_combo_params_reset) {
  SetParams(*this, true, Value(), Value(), Value(), Value(), Value(), Value());
  Call(__input_trace, "Combo params reset");
}

// Arguments: forward verb, backward verb, world direction of forward.
BW_SCRIPT(input_combo_params_set_side_on) {
  SetParams(*this, false, true, Arg(0), Value(), Arg(1), Value(), Arg(2));
  Call(__input_trace, "Combo params set for side-on usage (forward=\"", Arg(0), "\", backward=\"", Arg(1),
       "\", reference direction=", Arg(2), ")");
}

// Arguments: forward, counter-clockwise, backward and clockwise verbs, world direction of forward.
BW_SCRIPT(input_combo_params_set_top_down) {
  SetParams(*this, false, false, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4));
  Call(__input_trace, "Combo params set for top-down usage (forward=\"", Arg(0), "\", counter-clockwise=\"", Arg(1),
       "\", backward=\"", Arg(2), "\", clockwise=\"", Arg(3), "\", reference direction=", Arg(4), ")");
}

}  // namespace bw::game::input_chord_combo_api
