// Chords: a verb of its own that is on while a set of verbs is held together, provided all of
// them came down within a short time of the first. One definition per chord is shared by every
// player; each player follows it with a chord state. Verb names are one name space across basic
// verbs, chords and combos.

#include "game/core/routine.h"

namespace bw::game::input_chords {

BW_VAR(__name);
BW_VAR(__max_time_between_presses);
BW_VAR(__verb_array);
BW_VAR(__definition_struct);
BW_VAR(__start_time);
BW_VAR(__state);
BW_VAR(__evaluate);
BW_VAR(__held);
BW_VAR(__basic_verb_dict);
BW_VAR(__chord_verb_dict);
BW_VAR(__combo_verb_dict);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_get_time);
BW_FUNCTION(__input_chord_state_evaluate);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(array_length);
BW_FUNCTION(is_numeric);
BW_FUNCTION(method);
BW_FUNCTION_AS(this_struct, "@@This@@");

constexpr double kInfinity = __builtin_inf();
enum ChordState { kIdle = 0, kGathering = 1, kActive = 2, kWaitingForRelease = 3 };

// Arguments: name, longest time between presses (steps), verb names.
BW_SCRIPT(__input_class_chord_definition) {
  Self(__name) = Arg(0);
  Self(__max_time_between_presses) = Arg(1);
  Self(__verb_array) = Arg(2);
}

// Arguments: name, definition.
BW_SCRIPT(__input_class_chord_state) {
  Self(__name) = Arg(0);
  Self(__definition_struct) = Arg(1);
  Self(__start_time) = kInfinity;
  Self(__state) = 0;
  Self(__evaluate) = Call(method, Call(this_struct), FunctionValue(__input_chord_state_evaluate));
}

// Argument: the player's verb states by name. True while the chord is on.
BW_SCRIPT(__input_chord_state_evaluate) {
  const Value states = Arg(0);
  const Value definition = Self(__definition_struct);
  const Value verbs = Member(definition, __verb_array);
  const int32_t n = Call(array_length, verbs).Int();
  auto held = [&](int32_t i) { return Member(Call(variable_struct_get, states, verbs[i]), __held).Truthy(); };
  auto anyHeld = [&] {
    for (int32_t i = 0; i < n; ++i)
      if (held(i)) return true;
    return false;
  };
  auto allHeld = [&] {
    for (int32_t i = 0; i < n; ++i)
      if (!held(i)) return false;
    return true;
  };
  const Value now = Call(__input_get_time);
  const Value state = Self(__state);

  if (state == Value(kIdle)) {
    if (!anyHeld()) return Return(false);
    Self(__start_time) = now;
    Self(__state) = int(kGathering);
    return Return(Call(__input_chord_state_evaluate, states));
  }
  if (state == Value(kGathering)) {
    // A maximum that is no number never runs out.
    const Value maximum = Member(definition, __max_time_between_presses);
    if (Call(is_numeric, maximum).Truthy() && now - Self(__start_time) > maximum) {
      Self(__state) = int(kWaitingForRelease);
      return Return(false);
    }
    if (!allHeld()) return Return(false);
    Self(__state) = int(kActive);
    return Return(true);
  }
  if (state == Value(kActive)) {
    if (allHeld()) return Return(true);
    Self(__state) = int(kWaitingForRelease);
    return Return(false);
  }
  if (state == Value(kWaitingForRelease)) {
    if (!anyHeld()) {
      Self(__start_time) = kInfinity;
      Self(__state) = int(kIdle);
    }
    return Return(false);
  }
  Call(__input_error, "State \"", state, "\" not recognised");
}

BW_SCRIPT(__input_ensure_unique_verb_name) {
  const Value name = Arg(0);
  const Value global = Call(__input_global);
  if (Call(variable_struct_exists, Member(global, __basic_verb_dict), name).Truthy())
    Call(__input_error, "A basic verb named \"", name, "\" already exists");
  else if (Call(variable_struct_exists, Member(global, __chord_verb_dict), name).Truthy())
    Call(__input_error, "A chord named \"", name, "\" already exists");
  else if (Call(variable_struct_exists, Member(global, __combo_verb_dict), name).Truthy())
    Call(__input_error, "A combo named \"", name, "\" already exists");
}

}  // namespace bw::game::input_chords
