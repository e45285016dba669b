// A gamepad's player-indicator light pattern (a shared "unknown" pattern where there is none to
// give) and a player's motion readings.

#include "game/core/routine.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_led_pattern_motion_api {

using input_player::CheckedPlayer;
using input_player::FieldById;
using input_records::CallOn;

// Looks up the light pattern stored on a gamepad and the motion data of a player. The pattern
// query tests the index and the array entry before it reads a field, and falls back to one struct
// kept in the routine's statics. The motion query passes its index through the player check and
// then calls the player's own method.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(input_led_pattern_get);
BW_FUNCTION(array_length);

BW_VAR(__gamepads);
BW_VAR(__players);
BW_VAR(__led_pattern);
BW_VAR(__value);
BW_VAR(__pattern);
BW_VAR(__layout);
BW_VAR(__motion_data_get);
BW_VAR(_led_pattern_unknown);

// Argument: gamepad index.
BW_SCRIPT(input_led_pattern_get) {
  const Value statics = StaticsOf(input_led_pattern_get);
  Value unknown = FieldById(statics, _led_pattern_unknown.Id());
  // Built on the first call; later fallbacks reuse it.
  if (unknown.IsUndefined()) {
    unknown = NewStruct();
    Member(unknown, __value) = 0;
    Member(unknown, __pattern) = Array({});
    Member(unknown, __layout) = "unknown";
    Member(statics, _led_pattern_unknown) = unknown;
  }
  const Value index = Arg(0);
  if (index.IsUndefined() || index < Value(0)) return Return(unknown);
  const Value gamepads = Member(Call(__input_global), __gamepads);
  if (index >= Call(array_length, gamepads)) return Return(unknown);
  const Value gamepad = gamepads[index.Int()];
  // An entry need not hold a struct, so its kind is tested before a field is read.
  if (gamepad.Kind() != KIND_OBJECT) return Return(unknown);
  const Value pattern = FieldById(gamepad, __led_pattern.Id());
  // A pointer-kind value counts as no pattern, just like a missing field.
  Return(pattern.IsUndefined() || pattern.Kind() == KIND_PTR ? unknown : pattern);
}

BW_SCRIPT(input_motion_data_get) {
  const Value player = CheckedPlayer(*this, __input_error, Member(Call(__input_global), __players), Arg(0, 0));
  Return(CallOn(player, __motion_data_get));
}

}  // namespace bw::game::input_led_pattern_motion_api
