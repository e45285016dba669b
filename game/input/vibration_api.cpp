// The public face of a player's gamepad vibration: the four kinds of vibration event (constant,
// pulse, animation curve, envelope), with their arguments brought into range, stopping them all,
// and the player's pause switch and overall strength. The player mixes the events every step.


#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_index_check.h"
#include "game/input/record_call.h"

namespace bw::game::input_vibration_api {

using input_records::CallOn;
using input_records::PlayerIndexValid;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_class_vibration_constant);
BW_FUNCTION(__input_class_vibration_pulse);
BW_FUNCTION(__input_class_vibration_curve);
BW_FUNCTION(__input_class_vibration_adsr);
BW_FUNCTION(input_vibrate_set_pause);
BW_FUNCTION(animcurve_exists);
BW_FUNCTION(animcurve_get);
BW_FUNCTION(array_resize);
BW_FUNCTION(clamp);
BW_FUNCTION(max);

BW_VAR(__players);
BW_VAR(__vibration_add_event);
BW_VAR(__vibration_event_array);
BW_VAR(__vibration_paused);
BW_VAR(__vibration_strength);

// The player at a checked index; undefined when the check reported.
Value VibrationPlayer(RoutineFrame& f, const Value& index) {
  if (!PlayerIndexValid(f, __input_error, index)) return Value();
  return RoutineFrame::Member(f.Call(__input_global), __players).Get()[index.Int()];
}

Value Unit(RoutineFrame& f, const Value& v) { return f.Call(clamp, v, 0, 1); }
Value Pan(RoutineFrame& f, const Value& v) { return f.Call(clamp, v, -1, 1); }
Value NotNegative(RoutineFrame& f, const Value& v) { return f.Call(max, v, 0); }

// Arguments: strength, pan, duration, player index, force.
BW_SCRIPT(input_vibrate_constant) {
  const Value player = VibrationPlayer(*this, Arg(3, 0));
  const Value strength = Unit(*this, Arg(0)), pan = Pan(*this, Arg(1)), duration = NotNegative(*this, Arg(2));
  CallOn(player, __vibration_add_event, New(__input_class_vibration_constant, strength, pan, duration, Arg(4, false)));
}

// Arguments: strength, pan, repeats, duration, player index, force.
BW_SCRIPT(input_vibrate_pulse) {
  const Value player = VibrationPlayer(*this, Arg(4, 0));
  const Value strength = Unit(*this, Arg(0)), pan = Pan(*this, Arg(1));
  const Value repeats = NotNegative(*this, Arg(2)), duration = NotNegative(*this, Arg(3));
  CallOn(player, __vibration_add_event,
         New(__input_class_vibration_pulse, strength, pan, repeats, duration, Arg(5, false)));
}

// Arguments: strength, animation curve, pan, duration, player index, force.
BW_SCRIPT(input_vibrate_curve) {
  const Value player = VibrationPlayer(*this, Arg(4, 0));
  const Value strength = Unit(*this, Arg(0)), curve = Arg(1);
  if (!Call(animcurve_exists, curve).Truthy()) {
    Call(__input_error, "Animation curve doesn't exist (", curve, ")");
    return;
  }
  const Value pan = Pan(*this, Arg(2)), duration = NotNegative(*this, Arg(3));
  CallOn(player, __vibration_add_event,
         New(__input_class_vibration_curve, strength, Call(animcurve_get, curve), pan, duration, Arg(5, false)));
}

// Arguments: peak strength, sustain level, pan, attack, decay, sustain and release times, player
// index, force.
BW_SCRIPT(input_vibrate_adsr) {
  const Value player = VibrationPlayer(*this, Arg(7, 0));
  const Value peak = Unit(*this, Arg(0)), level = Unit(*this, Arg(1)), pan = Pan(*this, Arg(2));
  const Value attack = NotNegative(*this, Arg(3)), decay = NotNegative(*this, Arg(4));
  const Value sustain = NotNegative(*this, Arg(5)), release = NotNegative(*this, Arg(6));
  CallOn(player, __vibration_add_event,
         New(__input_class_vibration_adsr, peak, level, pan, attack, decay, sustain, release, Arg(8, false)));
}

// Every event goes, forced ones too; the gamepad hears zero strengths from the next step.
BW_SCRIPT(input_vibrate_stop) {
  const Value player = VibrationPlayer(*this, Arg(0, 0));
  Call(array_resize, Member(player, __vibration_event_array).Get(), 0);
}

// Arguments: state, player index (or -3 for every player).
BW_SCRIPT(input_vibrate_set_pause) {
  const Value index = Arg(1, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_vibrate_set_pause, Arg(0), p);
    return;
  }
  Member(VibrationPlayer(*this, index), __vibration_paused) = Arg(0);
}

BW_SCRIPT(input_vibrate_get_pause) { Return(Member(VibrationPlayer(*this, Arg(0, 0)), __vibration_paused)); }

BW_SCRIPT(input_vibrate_set_strength) {
  const Value player = VibrationPlayer(*this, Arg(1, 0));
  Member(player, __vibration_strength) = Unit(*this, Arg(0));
}

BW_SCRIPT(input_vibrate_get_strength) { Return(Member(VibrationPlayer(*this, Arg(0, 0)), __vibration_strength)); }

}  // namespace bw::game::input_vibration_api
