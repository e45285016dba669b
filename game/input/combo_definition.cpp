// A combo definition: the shared description of one combo, a timed sequence of phases on other
// verbs (press, release, press or release, hold, charge), with the verbs that may be held during
// it. The creator returns it so that the phases are added by chained calls, in order.

#include "game/core/routine.h"

namespace bw::game::input_combo_definition {

BW_VAR(__name);
BW_VAR(__phase_timeout);
BW_VAR(__directional);
BW_VAR(__ignore_dict);
BW_VAR(__used_dict);
BW_VAR(__phase_array);
BW_VAR(__type);
BW_VAR(__verb);
BW_VAR(__min_time);
BW_VAR(__basic_verb_array);
BW_VAR(ignore);
BW_VAR(press);
BW_VAR(release);
BW_VAR(press_or_release);
BW_VAR(hold);
BW_VAR(charge);
BW_VAR(__remove_ignored);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_combo_ignore);
BW_FUNCTION(__input_combo_press);
BW_FUNCTION(__input_combo_release);
BW_FUNCTION(__input_combo_press_or_release);
BW_FUNCTION(__input_combo_hold);
BW_FUNCTION(__input_combo_charge);
BW_FUNCTION(__input_combo_remove_ignored);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_remove);
BW_FUNCTION(is_array);
BW_FUNCTION(is_numeric);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(method);
BW_FUNCTION_AS(this_struct, "@@This@@");

enum PhaseKind { kPress = 0, kRelease = 1, kPressOrRelease = 2, kHold = 3, kCharge = 4 };
constexpr int kAll = -3;
constexpr double kDefaultChargeTime = 60;

// Arguments: name, phase timeout (steps), directional. Stored as given.
BW_SCRIPT(__input_class_combo_definition) {
  const Value me = Call(this_struct);
  Self(__name) = Arg(0);
  Self(__phase_timeout) = Arg(1);
  Self(__directional) = Arg(2);
  Self(__ignore_dict) = NewStruct();
  Self(__used_dict) = NewStruct();
  Self(__phase_array) = Array({});
  Self(ignore) = Call(method, me, FunctionValue(__input_combo_ignore));
  Self(press) = Call(method, me, FunctionValue(__input_combo_press));
  Self(release) = Call(method, me, FunctionValue(__input_combo_release));
  Self(press_or_release) = Call(method, me, FunctionValue(__input_combo_press_or_release));
  Self(hold) = Call(method, me, FunctionValue(__input_combo_hold));
  Self(charge) = Call(method, me, FunctionValue(__input_combo_charge));
  Self(__remove_ignored) = Call(method, me, FunctionValue(__input_combo_remove_ignored));
}

// Verbs that may be held at any time during the combo; -3 stands for every basic verb. A verb a
// phase already uses is skipped.
BW_SCRIPT(__input_combo_ignore) {
  Value verbs = Arg(0);
  if (Call(is_numeric, verbs).Truthy() && verbs == Value(kAll)) verbs = Member(Call(__input_global), __basic_verb_array);
  if (Call(is_array, verbs).Truthy()) {
    const int32_t n = Call(array_length, verbs).Int();
    for (int32_t i = 0; i < n; ++i)
      if (!Call(variable_struct_exists, Self(__used_dict), verbs[i]).Truthy())
        Call(variable_struct_set, Self(__ignore_dict), verbs[i], true);
  }
  Return(Call(this_struct));
}

BW_SCRIPT(__input_combo_remove_ignored) {
  const Value verb = Arg(0);
  if (Call(variable_struct_exists, Self(__ignore_dict), verb).Truthy()) Call(variable_struct_remove, Self(__ignore_dict), verb);
  Call(variable_struct_set, Self(__used_dict), verb, true);
}

Value AddPhase(RoutineFrame& f, int kind, const Value& verb) {
  f.Call(__input_combo_remove_ignored, verb);
  const Value phase = RoutineFrame::NewStruct();
  RoutineFrame::Member(phase, __type) = kind;
  RoutineFrame::Member(phase, __verb) = verb;
  f.Call(array_push, f.Self(__phase_array), phase);
  return phase;
}

BW_SCRIPT(__input_combo_press) {
  AddPhase(*this, kPress, Arg(0));
  Return(Call(this_struct));
}

BW_SCRIPT(__input_combo_release) {
  AddPhase(*this, kRelease, Arg(0));
  Return(Call(this_struct));
}

BW_SCRIPT(__input_combo_press_or_release) {
  AddPhase(*this, kPressOrRelease, Arg(0));
  Return(Call(this_struct));
}

BW_SCRIPT(__input_combo_hold) {
  AddPhase(*this, kHold, Arg(0));
  Return(Call(this_struct));
}

// Arguments: verb, least time held (steps; 60 when not given).
BW_SCRIPT(__input_combo_charge) {
  const Value minTime = Arg(1, kDefaultChargeTime);
  Member(AddPhase(*this, kCharge, Arg(0)), __min_time) = minTime;
  Return(Call(this_struct));
}

}  // namespace bw::game::input_combo_definition
