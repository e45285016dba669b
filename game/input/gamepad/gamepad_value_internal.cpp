// One control's value on one gamepad slot through the library's own record, whatever the
// library's input switches say.

#include "game/input/gamepad/gamepad_methods.h"

namespace bw::game::gamepad_value_internal {

BW_FUNCTION(__input_global);
BW_FUNCTION(array_length);
BW_FUNCTION(is_struct);
BW_VAR(__gamepads);
BW_VAR(__get_value);

// Arguments: gamepad slot, control. 0 for a slot out of range, false for an empty one.
BW_SCRIPT(__input_gamepad_value_internal) {
  const Value slot = Arg(0);
  const Value pads = Member(Call(__input_global), __gamepads);
  if (slot.IsUndefined() || slot < Value(0) || slot >= Call(array_length, pads)) return Return(0);
  const Value pad = pads[slot.Int()];
  if (!Call(is_struct, pad).Truthy()) return Return(false);
  Return(input_records::CallOn(pad, __get_value, Arg(1)));
}

}  // namespace bw::game::gamepad_value_internal
