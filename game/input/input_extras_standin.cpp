// Stand-in until game/input builds the binding icons, combos, virtual buttons, directional
// values, axis thresholds, ignored keys, the mouse functions and the binding scan's abort and
// filters: there are no icons, no combos, no on-screen buttons, no mouse input, no direction and
// no scan to abort or filter.

#include "game/core/routine.h"

namespace bw::game::input_extras_standin {

BW_VAR(__combo_params);
BW_VAR(__reset);
BW_VAR(__side_on);
BW_VAR(__forward_verb);
BW_VAR(__counterclockwise_verb);
BW_VAR(__backward_verb);
BW_VAR(__clockwise_verb);
BW_VAR(__reference_direction);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);

BW_SCRIPT(input_binding_get_icon) {}
BW_SCRIPT(input_binding_scan_abort) {}
BW_SCRIPT(input_binding_scan_params_clear) {}
BW_SCRIPT(input_combo_create) {}

// No direction parameters: the state every combo starts from.
BW_SCRIPT(input_combo_params_reset) {
  const Value params = Member(Call(__input_global), __combo_params);
  Member(params, __reset) = true;
  Member(params, __side_on) = Value();
  Member(params, __forward_verb) = Value();
  Member(params, __counterclockwise_verb) = Value();
  Member(params, __backward_verb) = Value();
  Member(params, __clockwise_verb) = Value();
  Member(params, __reference_direction) = Value();
  Call(__input_trace, "Combo params reset");
}

BW_SCRIPT(input_virtual_create) {}

// No direction is held.
BW_SCRIPT(input_xy) {
  const Value result = NewStruct();
  Member(result, x) = 0;
  Member(result, y) = 0;
  Return(result);
}

BW_SCRIPT(input_axis_threshold_get) {}
BW_SCRIPT(input_ignore_key_add) {}
BW_SCRIPT(input_mouse_capture_set) {}
BW_SCRIPT(input_mouse_check) { Return(false); }
BW_SCRIPT(__input_virtual_player_set) {}

}  // namespace bw::game::input_extras_standin
