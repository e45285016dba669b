// The input player's outputs to its gamepad: vibration events mixed once per step into two motor
// strengths, adaptive-trigger effects applied and remembered, and the motion readings.

#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_player_vibration {

using input_records::CallOn;
using input_player::SelfValue;

BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_get_time);
BW_FUNCTION(__input_get_previous_time);
BW_FUNCTION(__input_gamepad_stop_trigger_effects);
BW_FUNCTION(__input_player_apply_trigger_effects);
BW_FUNCTION(__input_class_player);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(array_delete);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);

BW_VAR(__global);
BW_VAR(__index);
BW_VAR(__connected);
BW_VAR(__vibration_paused);
BW_VAR(__vibration_strength);
BW_VAR(__vibration_event_array);
BW_VAR(__trigger_effect_paused);
BW_VAR(__trigger_effect_strength);
BW_VAR(__trigger_effect_left);
BW_VAR(__trigger_effect_right);
BW_VAR(__trigger_intercepted_left);
BW_VAR(__trigger_intercepted_right);
BW_VAR(__gyro_gamepad);
BW_VAR(__source_mode);
BW_VAR(__gamepads);
BW_VAR(__force);
BW_VAR(__output_left);
BW_VAR(__output_right);
BW_VAR(__motion);
BW_VAR(__mixed_motion);
BW_VAR(acceleration_x);
BW_VAR(acceleration_y);
BW_VAR(acceleration_z);
BW_VAR(angular_velocity_x);
BW_VAR(angular_velocity_y);
BW_VAR(angular_velocity_z);

BW_VAR(__vibration_add_event);
BW_VAR(__tick_vibration);
BW_VAR(__trigger_effect_set);
BW_VAR(__trigger_effect_pause);
BW_VAR(__motion_data_get);
BW_VAR(__source_get_gamepad);
BW_VAR(__vibration_set);
BW_VAR(__trigger_effect_apply);
BW_VAR(__tick);

constexpr int kTriggerLeft = 32775;   // gp_shoulderlb
constexpr int kTriggerRight = 32776;  // gp_shoulderrb

// The gamepad record in a slot, or undefined for a slot outside the table or without one.
static Value GamepadAt(RoutineFrame& f, const Value& gamepads, const Value& slot) {
  const int i = slot.Int();
  // Checked before the index is used: in a table of four, slots 0 to 3 pass, while -1 and 4 give
  // undefined.
  if (i < 0 || i >= f.Call(array_length, gamepads).Int()) return Value();
  const Value gamepad = gamepads[i];
  return gamepad.Kind() == KIND_OBJECT ? gamepad : Value();
}

// While vibration is paused, an event without __force is dropped rather than queued, so it will
// not play after the pause. Events added earlier stay in the array, and __tick_vibration holds
// them.
BW_PLAYER_METHOD(__vibration_add_event) {
  const Value event = Arg(0);
  if (Self(__vibration_paused).Truthy() && !Member(event, __force).Truthy()) {
    Call(__input_trace, "Warning! New vibration event ignored, player ", Self(__index).Get(), " vibration is paused");
    return;
  }
  Call(array_push, Self(__vibration_event_array).Get(), event);
}

BW_PLAYER_METHOD(__tick_vibration) {
  const Value global = Self(__global);
  const Value mode = Member(global, __source_mode);
  // These early returns come before the loop, so the waiting events neither advance nor get
  // removed.
  if (!Self(__connected).Truthy() || mode == Value(3) || mode == Value(4)) return;
  const Value slot = CallOn(SelfValue(*this), __source_get_gamepad);
  if (slot < Value(0)) return;
  const bool active = !Self(__vibration_paused).Truthy();
  Value left = 0.0, right = 0.0;
  const Value step = Call(__input_get_time) - Call(__input_get_previous_time);
  const Value events = Self(__vibration_event_array);
  const int n = Call(array_length, events).Int();
  int position = 0;
  // The count is fixed at the start, and position moves on only past an event that stays. With A,
  // B, C where B ends: A stays and position becomes 1, B is deleted and C slides into index 1, and
  // the third pass reads C there. Moving on after a deletion would skip C.
  for (int k = 0; k < n; ++k) {
    const Value event = events[position];
    bool goesOn = true;
    // A paused event without __force is not ticked and keeps goesOn true, so it stays in the array
    // and continues from the same point after the pause.
    if (active || Member(event, __force).Truthy()) {
      goesOn = CallOn(event, __tick, step).Truthy();
      // The outputs are read after the tick and before any removal, so an event still counts in
      // the step in which it ends.
      left += Member(event, __output_left);
      right += Member(event, __output_right);
    }
    if (goesOn) {
      ++position;
    } else {
      Call(array_delete, events, position, 1);
    }
  }
  // The record is looked up only after the events have run, so they advance and expire even when
  // the slot holds no gamepad record.
  const Value gamepad = GamepadAt(*this, Member(global, __gamepads), slot);
  if (gamepad.IsUndefined()) return;
  const Value strength = Self(__vibration_strength);
  // Sent every time this line is reached, even with no events, so the gamepad gets zeros once the
  // last one has ended. Left outputs of 0.25 and 0.5 at strength 0.5 send 0.375.
  CallOn(gamepad, __vibration_set, strength * left, strength * right);
}

// Applies an effect to one trigger and, when store is true, remembers it for that side. With store
// false the effect is applied but the remembered one stays. While effects are paused, the new one
// is neither applied nor remembered.
BW_PLAYER_METHOD(__trigger_effect_set) {
  const Value trigger = Arg(0), effect = Arg(1), store = Arg(2);
  const Value slot = CallOn(SelfValue(*this), __source_get_gamepad);
  if (slot < Value(0)) return;
  if (!Call(is_struct, effect).Truthy()) return;
  if (Self(__trigger_effect_paused).Truthy()) {
    Call(__input_trace, "Warning! New trigger effect ignored, player ", Self(__index).Get(), " trigger effect is paused");
    return;
  }
  const Value gamepad = GamepadAt(*this, Member(Self(__global), __gamepads), slot);
  // Starts as true, so a slot without a gamepad record counts as intercepted. With a record, only
  // a false answer from __trigger_effect_apply sets it.
  bool intercepted = true;
  if (!gamepad.IsUndefined())
    intercepted = CallOn(gamepad, __trigger_effect_apply, trigger, effect, Self(__trigger_effect_strength).Get()) ==
                  Value(false);
  if (!store.Truthy()) return;
  if (trigger == Value(kTriggerLeft)) {
    Self(__trigger_intercepted_left) = intercepted;
    Self(__trigger_effect_left) = effect;
  } else if (trigger == Value(kTriggerRight)) {
    Self(__trigger_intercepted_right) = intercepted;
    Self(__trigger_effect_right) = effect;
  } else {
    Call(__input_error, "Value ", trigger, " not a gamepad trigger");
  }
}

BW_PLAYER_METHOD(__trigger_effect_pause) {
  const Value state = Arg(0);
  // Written before the calls below, so whatever they run sees the new state. This matters when
  // resuming, because __trigger_effect_set drops effects while the flag is set. Pausing leaves the
  // remembered effects in place.
  Self(__trigger_effect_paused) = state;
  if (state.Truthy()) {
    const Value slot = CallOn(SelfValue(*this), __source_get_gamepad);
    if (slot >= Value(0)) Call(__input_gamepad_stop_trigger_effects, slot);
  } else {
    Call(__input_player_apply_trigger_effects, Self(__index).Get());
  }
}

// Returns either a sum over all gamepads or the reading of a single one. The sum comes back in the
// shared record, so the next combined call, for any player, overwrites it; a caller that needs the
// numbers longer must copy them.
BW_PLAYER_METHOD(__motion_data_get) {
  const Value global = Self(__global);
  // One combined record for every player, made on the first call and reused.
  const Value statics = StaticsOf(__input_class_player);
  if (statics.Raw()->obj->FindMapSlot(__mixed_motion.Id()) == nullptr) Member(statics, __mixed_motion) = NewStruct();
  const Value mixed = Member(statics, __mixed_motion);
  const Value mode = Member(global, __source_mode);
  const Value gyroGamepad = Self(__gyro_gamepad);
  const Value gamepads = Member(global, __gamepads);
  if (mode == Value(3) && gyroGamepad.IsUndefined()) {
    VariableName* fields[] = {&acceleration_x,     &acceleration_y,     &acceleration_z,
                              &angular_velocity_x, &angular_velocity_y, &angular_velocity_z};
    // The record still holds the sums of the last call, so it is cleared before adding.
    for (VariableName* field : fields) Member(mixed, *field) = 0.0;
    bool found = false;
    const int n = Call(array_length, gamepads).Int();
    for (int i = 0; i < n; ++i) {
      const Value gamepad = gamepads[i];
      if (gamepad.Kind() != KIND_OBJECT) continue;
      // Set before the motion check, so a gamepad without motion support still counts as found. If
      // only such gamepads exist, the result stays all zeros; the -1.0 below is for no gamepad at
      // all.
      found = true;
      // A gamepad without motion support adds nothing to the sum.
      const Value motion = Member(gamepad, __motion);
      if (!Call(is_struct, motion).Truthy()) continue;
      const Value data = CallOn(motion, __tick);
      for (VariableName* field : fields) Member(mixed, *field) += Member(data, *field);
    }
    if (!found) Member(mixed, acceleration_y) = -1.0;
    Return(mixed);
    return;
  }
  Value slot = gyroGamepad;
  // The chosen __gyro_gamepad is used only in mode 4. In other cases that reach this line, the
  // slot comes from the player's source.
  if (mode != Value(4) || gyroGamepad.IsUndefined()) slot = CallOn(SelfValue(*this), __source_get_gamepad);
  if (slot < Value(0)) return;
  const Value gamepad = GamepadAt(*this, gamepads, slot);
  if (gamepad.IsUndefined()) return;
  const Value motion = Member(gamepad, __motion);
  if (!Call(is_struct, motion).Truthy()) return;
  Return(CallOn(motion, __tick));
}

}  // namespace bw::game::input_player_vibration
