// A player's gamepad light colour (remembered on the player and passed to its gamepads), and the
// library-wide flag that silences momentary checks until the next system tick.

#include "game/core/routine.h"
#include "game/input/player_index_check.h"
#include "game/input/record_call.h"

namespace bw::game::input_colour_and_clear {

using input_records::CallOn;
using input_records::PlayerIndexValid;

BW_VAR(__players);
BW_VAR(__color);
BW_VAR(__color_set);
BW_VAR(__cleared);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(is_numeric);

constexpr double kWhite = 16777215;

Value PlayerAt(RoutineFrame& f, const Value& index) {
  return RoutineFrame::Member(f.Call(__input_global), __players)[index.Int()];
}

// Arguments: colour, player index.
BW_SCRIPT(input_color_set) {
  const Value color = Arg(0), index = Arg(1, 0);
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  if (!Call(is_numeric, color).Truthy() || color < Value(0) || color > Value(kWhite)) {
    Call(__input_error, "Invalid color value ", color);
    return;
  }
  CallOn(PlayerAt(*this, index), __color_set, color);
}

BW_SCRIPT(input_color_get) {
  const Value index = Arg(0, 0);
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  Return(Member(PlayerAt(*this, index), __color));
}

BW_SCRIPT(input_color_reset) {
  const Value index = Arg(0, 0);
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  CallOn(PlayerAt(*this, index), __color_set, Value());
}

// The value itself is stored: a missing argument stores undefined, which reads as false.
BW_SCRIPT(input_clear_momentary) { Member(Call(__input_global), __cleared) = Arg(0); }

}  // namespace bw::game::input_colour_and_clear
