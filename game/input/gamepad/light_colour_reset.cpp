// Gives a gamepad back its user's own light colour when a player drops it.

#include "game/input/gamepad/gamepad_methods.h"

namespace bw::game::light_colour_reset {

BW_FUNCTION(__input_global);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_length);
BW_VAR(__gamepads);
BW_VAR(__color_set);

// Argument: a runner gamepad slot; a negative one does nothing.
BW_SCRIPT(__input_gamepad_reset_color) {
  const Value index = Arg(0);
  if (index < Value(0)) return;
  const Value pads = Member(Call(__input_global), __gamepads);
  if (!(index < Call(array_length, pads))) return;
  const Value pad = pads[index.Int()];
  if (Call(is_struct, pad).Truthy()) input_records::CallOn(pad, __color_set, Value());
}

}  // namespace bw::game::light_colour_reset
