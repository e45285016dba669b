// The per-step update of one gamepad record: widens an XInput pad's trigger scale, switches a
// Stadia controller to analogue triggers once its axes show them, times a disconnection so short
// drop-outs keep the record, steps every mapping entry with the runner's dead zone off, runs the
// calibration pass while the axes are not calibrated and sends the step's rumble. Runs for every
// connected pad every step: the entries are stepped from the array directly.

#include "game/core/builtin_global.h"
#include "game/input/gamepad/gamepad_methods.h"
#include "runner/value/objects/script_calls.h"

namespace bw::game::gamepad_step {

using gamepad::FieldOf;
using gamepad::GamepadSelf;
using input_records::CallOn;
using namespace gamepad;

BW_FUNCTION(__input_trace);
BW_FUNCTION(input_game_has_focus);
BW_FUNCTION(gamepad_axis_value);
BW_FUNCTION(gamepad_get_axis_deadzone);
BW_FUNCTION(gamepad_set_axis_deadzone);
BW_FUNCTION(gamepad_set_vibration);
BW_FUNCTION(array_length);
BW_BUILTIN_VAR(current_time);

BW_VAR(__global);
BW_VAR(__frame);
BW_VAR(__index);
BW_VAR(__disconnection_frame);
BW_VAR(__xinput_trigger_range);
BW_VAR(__mapping_bw_to_raw);
BW_VAR(__mapping_array);
BW_VAR(__stadia_trigger_test);
BW_VAR(__scan_start_time);
BW_VAR(__axis_calibrated);
BW_VAR(__vibration_support);
BW_VAR(__vibration_received_this_frame);
BW_VAR(__vibration_scale);
BW_VAR(__vibration_left);
BW_VAR(__vibration_right);
BW_VAR(__scale);
BW_VAR(__extended_range);

BW_VAR(__tick);
BW_VAR(__calibrate);
BW_VAR(__set_mapping);

// Argument: whether the runner reports the slot connected. False once the slot has been
// disconnected for 5 steps: the system tick then drops the record.
BW_GAMEPAD_METHOD(__tick) {
  const bool connected = Arg(0).Truthy();
  const Value index = Self(__index);
  const Value g = Self(__global);
  if (connected) {
    if (!Self(__disconnection_frame).Get().IsUndefined()) Self(__disconnection_frame) = Value();
    const Value range = Self(__xinput_trigger_range);
    if (range < Value(1)) {
      const Value left = Call(gamepad_axis_value, index, 4106), right = Call(gamepad_axis_value, index, 4107);
      const Value m = right > left ? right : left;
      if (m > range) {
        if (m > Value(255.0 / 256.0)) {
          Call(__input_trace, "Fully extending XInput trigger scale for gamepad ", index);
          Self(__xinput_trigger_range) = 1;
        } else {
          Call(__input_trace, "Partially extending XInput trigger scale for gamepad ", index);
          Self(__xinput_trigger_range) = 255.0 / 256.0;
        }
        const Value scale = Value(1) / Self(__xinput_trigger_range);
        const Value table = Self(__mapping_bw_to_raw);
        for (const char* key : {"32775", "32776"}) {
          const Value entry = FieldOf(table, key);
          if (!entry.IsUndefined()) Member(entry, __scale) = scale;
        }
      }
    }
    if (Self(__stadia_trigger_test).Truthy() &&
        (Call(gamepad_axis_value, index, 1) != Call(gamepad_axis_value, index, 2) ||
         Call(gamepad_axis_value, index, 4) != Call(gamepad_axis_value, index, 5))) {
      Call(__input_trace, "Setting Stadia controller to analogue trigger mapping for gamepad ", index);
      Self(__stadia_trigger_test) = false;
      const Value me = GamepadSelf(*this);
      CallOn(me, __set_mapping, gp_axisrh, 2, 1, "rightx");
      CallOn(me, __set_mapping, gp_axisrv, 3, 1, "righty");
      Member(CallOn(me, __set_mapping, gp_shoulderrb, 4, 1, "righttrigger"), __extended_range) = true;
      Member(CallOn(me, __set_mapping, gp_shoulderlb, 5, 1, "lefttrigger"), __extended_range) = true;
    }
  } else if (Self(__disconnection_frame).Get().IsUndefined()) {
    Self(__disconnection_frame) = Member(g, __frame).Get();
  }

  const Value deadzone = Call(gamepad_get_axis_deadzone, index);
  const bool zoned = deadzone != Value(0);
  if (zoned) Call(gamepad_set_axis_deadzone, index, 0);
  const bool active = connected && BuiltinGlobal(*this, current_time) > Self(__scan_start_time).Get();
  const Value entries = Self(__mapping_array);
  const int n = Call(array_length, entries).Int();
  // Each entry's own step method, found in its slot and called with the entry as self.
  Value args[2] = {index, Value(active)};
  for (int i = 0; i < n; ++i) {
    const Value entry = entries[i];
    if (entry.Kind() != KIND_OBJECT) continue;
    const RValue* method = entry.Raw()->obj->FindMapSlot(__tick.Id());
    if (method == nullptr) {
      CallOn(entry, __tick, index, Value(active));
      continue;
    }
    RValue result;
    Value_InitUndefined(&result);
    Method_Invoke(entry.Raw()->obj, &result, method, 2, args[0].Raw());
    Value::Adopt(result);
  }
  if (zoned) Call(gamepad_set_axis_deadzone, index, deadzone);

  if (connected && !Self(__axis_calibrated).Truthy()) {
    for (int i = 0; i < n; ++i) {
      if (CallOn(entries[i], __calibrate, Self(__axis_calibrated).Get()).Truthy()) {
        Call(__input_trace, "Axis calibration confirmed for gamepad ", index);
        Self(__axis_calibrated) = true;
      }
    }
  }

  if (!connected && Member(g, __frame).Get() - Self(__disconnection_frame).Get() >= Value(5)) {
    Return(false);
    return;
  }

  if (Self(__vibration_support).Truthy()) {
    if (connected && Self(__vibration_received_this_frame).Truthy() && Call(input_game_has_focus).Truthy()) {
      const Value scale = Self(__vibration_scale);
      Call(gamepad_set_vibration, index, scale * Self(__vibration_left).Get(), scale * Self(__vibration_right).Get());
    } else {
      Call(gamepad_set_vibration, index, 0, 0);
    }
    Self(__vibration_received_this_frame) = false;
  }
  Return(true);
}

}  // namespace bw::game::gamepad_step
