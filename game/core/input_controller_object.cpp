// `input_controller_object`: the instance through which the input library gets its per-step
// update. The library's watchdog creates and keeps the one instance; a second one reports the
// misuse and removes itself. Its Begin Step runs before every Step event, so the verbs the game
// reads are current.

#include "game/core/routine.h"

namespace bw::game::input_controller {

BW_BUILTIN_VAR(object_index);

BW_FUNCTION(instance_number);
BW_FUNCTION(object_get_name);
BW_FUNCTION(instance_destroy);
BW_FUNCTION_AS(input_error, "__input_error");
BW_FUNCTION_AS(input_system_tick, "__input_system_tick");
BW_FUNCTION_AS(input_restart, "__input_restart");

BW_OBJECT_EVENT(input_controller_object, Create, 0) {
  if (Call(instance_number, Self(object_index)) >= 2) {
    const Value name = Call(object_get_name, Self(object_index));
    Call(input_error, "More than one instance of ", name, " has been created\nPlease ensure that ", name,
         " is never manually created");
    Call(instance_destroy);
  }
}

BW_OBJECT_EVENT(input_controller_object, Step, 1) { Call(input_system_tick); }

// Game End.
BW_OBJECT_EVENT(input_controller_object, Other, 3) { Call(input_restart); }

}  // namespace bw::game::input_controller
