// The test the binding, collision and accessibility functions make of a verb argument: only a
// basic verb has binding slots and accessibility settings, so a chord, a combo or an unknown name
// stops with the library's error report.

#include "game/core/routine.h"
#include "game/input/player_index_check.h"

namespace bw::game::input_records {

namespace {
BW_VAR(__chord_verb_dict);
BW_VAR(__combo_verb_dict);
BW_VAR(__basic_verb_dict);
BW_FUNCTION(__input_error);
BW_FUNCTION(variable_struct_exists);
}  // namespace

bool BasicVerbValid(RoutineFrame& f, const Value& global, const Value& verb) {
  if (f.Call(variable_struct_exists, RoutineFrame::Member(global, __chord_verb_dict), verb).Truthy()) {
    f.Call(__input_error, "\"", verb, "\" is a chord verb. Verbs passed to this function must be basic verb");
    return false;
  }
  if (f.Call(variable_struct_exists, RoutineFrame::Member(global, __combo_verb_dict), verb).Truthy()) {
    f.Call(__input_error, "\"", verb, "\" is a combo verb. Verbs passed to this function must be basic verb");
    return false;
  }
  if (!f.Call(variable_struct_exists, RoutineFrame::Member(global, __basic_verb_dict), verb).Truthy()) {
    f.Call(__input_error, "Verb \"", verb, "\" not recognised");
    return false;
  }
  return true;
}

}  // namespace bw::game::input_records
