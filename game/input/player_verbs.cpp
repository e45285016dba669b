// The input player's verb states and verb groups: one verb state per basic, chord and combo verb,
// the on/off state of each verb group, and the forced and virtual values that wait for the next
// tick to read them.

#include <limits>

#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_player_verbs {

using input_player::SelfValue;
using input_records::CallOn;

BW_FUNCTION(__input_error);
BW_FUNCTION(input_binding_empty);
BW_FUNCTION(__input_class_verb_state);
BW_FUNCTION(__input_class_chord_state);
BW_FUNCTION(__input_class_combo_state);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(is_string);
BW_FUNCTION(array_length);
BW_FUNCTION(array_create);

BW_VAR(__global);
BW_VAR(__index);
BW_VAR(__verb_state_dict);
BW_VAR(__chord_state_dict);
BW_VAR(__combo_state_dict);
BW_VAR(__verb_group_state_dict);
BW_VAR(__profiles_dict);
BW_VAR(__group_to_verbs_dict);
BW_VAR(__verb_group_array);
BW_VAR(__player);
BW_VAR(__name);
BW_VAR(__type);
BW_VAR(__analogue);
BW_VAR(__group_inactive);
BW_VAR(__previous_held);
BW_VAR(__inactive);
BW_VAR(__toggle_state);
BW_VAR(__force_value);
BW_VAR(__force_analogue);
BW_VAR(__virtual_value);
BW_VAR(__virtual_raw_value);
BW_VAR(__virtual_analogue);

BW_VAR(__verb_group_ensure);
BW_VAR(__verb_group_active);
BW_VAR(__verb_group_is_active);
BW_VAR(__verb_ensure);
BW_VAR(__add_complex_verb);
BW_VAR(__add_chord_state);
BW_VAR(__add_combo_state);
BW_VAR(__verb_set);
BW_VAR(__verb_set_from_virtual);

// Sizes the binding array that __verb_ensure creates. A profile that already holds an array for a
// verb keeps it at its own length.
constexpr int kAlternates = 2;  // INPUT_MAX_ALTERNATE_BINDINGS

// Adds the group as active only when its name is absent, so ensuring it again never undoes a state
// that __verb_group_active has stored since.
BW_PLAYER_METHOD(__verb_group_ensure) {
  const Value groups = Self(__verb_group_state_dict);
  if (!Call(variable_struct_exists, groups, Arg(0)).Truthy()) Call(variable_struct_set, groups, Arg(0), true);
}

// Gives back the stored state as it is. A group name that was never stored gives undefined, not
// false.
BW_PLAYER_METHOD(__verb_group_is_active) { Return(Call(variable_struct_get, Self(__verb_group_state_dict), Arg(0))); }

// Switches one group and, when asked, switches every other group off. The verb states are touched
// only on a real change, while the exclusive part runs either way: activating an already active
// group exclusively still turns the others off.
BW_PLAYER_METHOD(__verb_group_active) {
  const Value group = Arg(0), state = Arg(1), exclusive = Arg(2);
  const Value groups = Self(__verb_group_state_dict);
  const Value global = Self(__global);
  // Repeating the current state skips this block, so a second false does not reset the toggles and
  // held marks again. A group with no entry reads as undefined, which differs from true and false,
  // so its state is stored here.
  if (Call(variable_struct_get, groups, group) != state) {
    Call(variable_struct_set, groups, group, state);
    const Value verbs = Call(variable_struct_get, Member(global, __group_to_verbs_dict), group);
    // A group without a verb list counts as zero verbs: its state is still stored, and no verb
    // changes.
    const int n = Call(is_array, verbs).Truthy() ? Call(array_length, verbs).Int() : 0;
    const Value states = Self(__verb_state_dict);
    for (int i = 0; i < n; ++i) {
      const Value verb = Call(variable_struct_get, states, verbs[i]);
      // The group lists come from the shared global record, while the verb states belong to this
      // player, so a listed verb may have no state here and is passed over.
      if (!Call(is_struct, verb).Truthy()) continue;
      if (state == Value(true)) {
        // Activating clears only the group mark. The __previous_held and __inactive marks set by
        // the other branch stay until other code changes them.
        Member(verb, __group_inactive) = false;
      } else {
        Member(verb, __group_inactive) = true;
        Member(verb, __previous_held) = true;
        Member(verb, __inactive) = true;
        Member(verb, __toggle_state) = false;
      }
    }
  }
  if (state.Truthy() && exclusive.Truthy()) {
    const Value all = Member(global, __verb_group_array);
    const int n = Call(array_length, all).Int();
    for (int i = 0; i < n; ++i) {
      const Value other = all[i];
      // The nested call passes false for both state and exclusive, so it cannot enter this loop
      // again and the recursion stops one level down. With groups A, B and C, activating A
      // exclusively makes two nested calls, for B and C.
      if (other != group) CallOn(SelfValue(*this), __verb_group_active, other, false, false);
    }
  }
}

// Gives the verb a state on the player and a binding array in the profile. The two are checked
// separately: ensuring the same verb for a second profile reuses the one state and adds only that
// profile's array. Both name checks come before the first write.
BW_PLAYER_METHOD(__verb_ensure) {
  const Value profileName = Arg(0), verbName = Arg(1);
  if (verbName == Value("")) Call(__input_error, "Verb name cannot be an empty string");
  const Value profile = Call(variable_struct_get, Self(__profiles_dict), profileName);
  if (!Call(is_struct, profile).Truthy())
    Call(__input_error, "Profile \"", profileName, "\" does not exist for player ", Self(__index).Get());
  const Value states = Self(__verb_state_dict);
  if (!Call(is_struct, Call(variable_struct_get, states, verbName)).Truthy()) {
    const Value state = New(__input_class_verb_state);
    Member(state, __player) = SelfValue(*this);
    Member(state, __name) = verbName;
    Member(state, __type) = int64_t{0};
    Call(variable_struct_set, states, verbName, state);
  }
  // An existing array is left alone, so bindings already in the profile survive a repeated call. A
  // new one gets an empty binding in each slot, from a separate call per slot.
  if (!Call(is_array, Call(variable_struct_get, profile, verbName)).Truthy()) {
    Value slots = Call(array_create, kAlternates);
    for (int i = 0; i < kAlternates; ++i) slots.Set(i, Call(input_binding_empty));
    Call(variable_struct_set, profile, verbName, slots);
  }
}

// Unlike __verb_ensure, this treats an existing name as an error and makes no binding slots. Basic
// and complex verbs share one dictionary, so a name already used by a basic verb clashes too.
BW_PLAYER_METHOD(__add_complex_verb) {
  const Value verbName = Arg(0);
  const Value states = Self(__verb_state_dict);
  if (Call(is_struct, Call(variable_struct_get, states, verbName)).Truthy())
    Call(__input_error, "Verb \"", verbName, "\" has already been added to player ", Self(__index).Get());
  const Value state = New(__input_class_verb_state);
  Member(state, __player) = SelfValue(*this);
  Member(state, __name) = verbName;
  Member(state, __type) = Arg(1);
  Member(state, __analogue) = false;
  Call(variable_struct_set, states, verbName, state);
}

// The duplicate check looks only at chords. Chord states live apart from the verb states, so a
// chord and its verb can carry the same name.
BW_PLAYER_METHOD(__add_chord_state) {
  const Value name = Arg(0);
  const Value chords = Self(__chord_state_dict);
  if (Call(is_struct, Call(variable_struct_get, chords, name)).Truthy())
    Call(__input_error, "Chord state with name \"", name, "\" has already been added to player ", Self(__index).Get());
  Call(variable_struct_set, chords, name, New(__input_class_chord_state, name, Arg(1)));
}

BW_PLAYER_METHOD(__add_combo_state) {
  const Value name = Arg(0);
  const Value combos = Self(__combo_state_dict);
  if (Call(is_struct, Call(variable_struct_get, combos, name)).Truthy())
    Call(__input_error, "Combo state with name \"", name, "\" has already been added to player ", Self(__index).Get());
  Call(variable_struct_set, combos, name, New(__input_class_combo_state, name, Arg(1)));
}

// Overwrites any forced value still waiting, so the last call wins. A verb without a state is
// ignored without an error.
BW_PLAYER_METHOD(__verb_set) {
  const Value state = Call(variable_struct_get, Self(__verb_state_dict), Arg(0));
  if (!Call(is_struct, state).Truthy()) return;
  Member(state, __force_value) = Arg(1);
  Member(state, __force_analogue) = Arg(2);
}

// Keeps the strongest virtual value offered while one is pending. Offers of 0.3, 0.8 and 0.5 leave
// 0.8, whatever their order.
BW_PLAYER_METHOD(__verb_set_from_virtual) {
  const Value verb = Arg(0);
  if (!Call(is_string, verb).Truthy()) return;
  // The state read from the dictionary in place, as variable_struct_get reads a struct's member
  // (a button feeds its verb every step); anything else is left to the built-in to report.
  const Value states = Self(__verb_state_dict);
  const Value state = states.Kind() == KIND_OBJECT ? input_player::FieldByName(states, verb)
                                                   : Call(variable_struct_get, states, verb);
  if (!Call(is_struct, state).Truthy()) return;
  Value pending = Member(state, __virtual_value);
  // With nothing pending, negative infinity lets the first offer through even when it is zero or
  // negative.
  if (pending.IsUndefined()) pending = -std::numeric_limits<double>::infinity();
  // The comparison is strict, so an equal offer keeps the earlier one. The three fields are
  // written together, so the raw value and the analogue flag always come from the offer that won.
  if (Arg(2) > pending) {
    Member(state, __virtual_value) = Arg(2);
    Member(state, __virtual_raw_value) = Arg(1);
    Member(state, __virtual_analogue) = Arg(3);
  }
}

}  // namespace bw::game::input_player_verbs
