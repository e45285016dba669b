// The public trigger-effect calls: give one trigger of a player's gamepad an effect, pause and
// resume a player's effects, set and read the strength that scales them, and report one
// trigger's state. Everything lives in the player record.

#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::trigger_effect_calls {

using input_records::CallOn;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_player_apply_trigger_effects);
BW_FUNCTION(__input_class_trigger_effect_off);
BW_FUNCTION(__input_class_trigger_effect_feedback);
BW_FUNCTION(__input_class_trigger_effect_weapon);
BW_FUNCTION(__input_class_trigger_effect_vibration);
BW_FUNCTION(input_player_get_gamepad);
BW_FUNCTION(input_trigger_effect_set_pause);
BW_FUNCTION(input_trigger_effect_set_strength);
BW_FUNCTION(is_struct);
BW_FUNCTION(real);

BW_VAR(__players);
BW_VAR(__trigger_effect_paused);
BW_VAR(__trigger_effect_strength);
BW_VAR(__trigger_effect_left);
BW_VAR(__trigger_effect_right);
BW_VAR(__trigger_intercepted_left);
BW_VAR(__trigger_intercepted_right);
BW_VAR(__trigger_effect_set);
BW_VAR(__trigger_effect_pause);
BW_VAR(__steam_get_state);

namespace {

constexpr int kLeft = 32775, kRight = 32776;  // gp_shoulderlb, gp_shoulderrb

// The player at the index (missing or undefined: 0); a bad index is the library's error report.
Value PlayerAt(RoutineFrame& f, const Value& index) {
  return input_player::CheckedPlayer(f, __input_error, f.Member(f.Call(__input_global), __players),
                                     index.IsUndefined() ? Value(0) : index);
}

}  // namespace

// Arguments: trigger, player index.
BW_SCRIPT(input_trigger_effect_off) {
  CallOn(PlayerAt(*this, Arg(1)), __trigger_effect_set, Arg(0), New(__input_class_trigger_effect_off), true);
}
// Arguments: trigger, position, strength, player index.
BW_SCRIPT(input_trigger_effect_feedback) {
  CallOn(PlayerAt(*this, Arg(3)), __trigger_effect_set, Arg(0), New(__input_class_trigger_effect_feedback, Arg(1), Arg(2)), true);
}
// Arguments: trigger, start, end, strength, player index.
BW_SCRIPT(input_trigger_effect_weapon) {
  CallOn(PlayerAt(*this, Arg(4)), __trigger_effect_set, Arg(0), New(__input_class_trigger_effect_weapon, Arg(0), Arg(1), Arg(2), Arg(3)), true);
}
// Arguments: trigger, position, amplitude, frequency, player index.
BW_SCRIPT(input_trigger_effect_vibration) {
  CallOn(PlayerAt(*this, Arg(4)), __trigger_effect_set, Arg(0), New(__input_class_trigger_effect_vibration, Arg(1), Arg(2), Arg(3)), true);
}

// Arguments: state, player index (all: every player).
BW_SCRIPT(input_trigger_effect_set_pause) {
  const Value index = Arg(1, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_trigger_effect_set_pause, Arg(0), p);
    return;
  }
  CallOn(PlayerAt(*this, index), __trigger_effect_pause, Arg(0));
}

BW_SCRIPT(input_trigger_effect_get_pause) { Return(Member(PlayerAt(*this, Arg(0)), __trigger_effect_paused)); }

// Arguments: strength, player index (all: every player).
BW_SCRIPT(input_trigger_effect_set_strength) {
  const Value index = Arg(1, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_trigger_effect_set_strength, Arg(0), p);
    return;
  }
  const Value player = PlayerAt(*this, index);
  Value strength = Call(real, Arg(0));
  if (strength < Value(0)) strength = 0;
  if (strength > Value(1)) strength = 1;
  if (Member(player, __trigger_effect_strength).Get() != strength) {
    Member(player, __trigger_effect_strength) = strength;
    Call(__input_player_apply_trigger_effects, index);
  }
}

BW_SCRIPT(input_trigger_effect_get_strength) { Return(Member(PlayerAt(*this, Arg(0)), __trigger_effect_strength)); }

// Arguments: trigger, player index.
BW_SCRIPT(input_trigger_effect_get_state) {
  const Value index = Arg(1, 0);
  const Value player = PlayerAt(*this, index);
  const Value trigger = Arg(0);
  const bool left = trigger == Value(kLeft);
  if (!left && trigger != Value(kRight)) {
    Call(__input_error, "Value ", trigger, " not a gamepad trigger");
    return;
  }
  const Value gamepad = Call(input_player_get_gamepad, index, Value());
  if (gamepad < Value(0)) return Return(Value());
  if (Member(player, __trigger_effect_paused).Truthy()) return Return(int64_t{-1});
  if (Member(player, left ? __trigger_intercepted_left : __trigger_intercepted_right).Truthy())
    return Return(int64_t{-1});
  const Value effect = Member(player, left ? __trigger_effect_left : __trigger_effect_right);
  if (!Call(is_struct, effect).Truthy()) return Return(int64_t{0});
  Return(CallOn(effect, __steam_get_state, gamepad, trigger));
}

}  // namespace bw::game::trigger_effect_calls
