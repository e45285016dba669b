// The input library's record of one connected gamepad slot: what the library learns about the
// controller behind the slot, its mapping entries and the per-slot state other methods keep on
// it. The constructor sets every field and ends with discovery, so a new record is complete.

#include "game/core/builtin_global.h"
#include "game/input/gamepad/gamepad_methods.h"

namespace bw::game::gamepad_record {

using gamepad::GamepadMethodRegistration;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_class_gamepad);
BW_FUNCTION(gamepad_get_description);
BW_FUNCTION(gamepad_get_guid);
BW_FUNCTION(gamepad_get_mapping);
BW_BUILTIN_VAR(current_time);

BW_VAR(__global);
BW_VAR(__index);
BW_VAR(__description);
BW_VAR(__guid);
BW_VAR(__xinput);
BW_VAR(__raw_type);
BW_VAR(__simple_type);
BW_VAR(__sdl2_definition);
BW_VAR(__guessed_type);
BW_VAR(__blacklisted);
BW_VAR(__vendor);
BW_VAR(__product);
BW_VAR(__button_count);
BW_VAR(__axis_count);
BW_VAR(__hat_count);
BW_VAR(__mapping);
BW_VAR(__custom_mapping);
BW_VAR(__mac_cleared_mapping);
BW_VAR(__xinput_trigger_range);
BW_VAR(__stadia_trigger_test);
BW_VAR(__axis_calibrated);
BW_VAR(__steam_handle_index);
BW_VAR(__steam_handle);
BW_VAR(__vibration_support);
BW_VAR(__vibration_scale);
BW_VAR(__vibration_left);
BW_VAR(__vibration_right);
BW_VAR(__vibration_received_this_frame);
BW_VAR(__led_pattern);
BW_VAR(__motion);
BW_VAR(__mapping_bw_to_raw);
BW_VAR(__mapping_raw_to_bw);
BW_VAR(__mapping_array);
BW_VAR(__connection_time);
BW_VAR(__scan_start_time);
BW_VAR(__disconnection_frame);
BW_VAR(__discover);

// Constructor: the runner's gamepad slot.
BW_SCRIPT(__input_class_gamepad) {
  const Value statics = StaticsOf(__input_class_gamepad);
  if (statics.Raw()->obj->FindMapSlot(__global.Id()) == nullptr) Member(statics, __global) = Call(__input_global);
  Self(__global) = Member(statics, __global).Get();
  // Every method is bound to its record, so it runs on the record however it is reached.
  for (GamepadMethodRegistration* m = GamepadMethodRegistration::Head(); m != nullptr; m = m->Next()) {
    RValue method;
    Value_InitUndefined(&method);
    RValue_InitMethod(&method, m->Routine(), Value_AsObject(self));
    Self(m->Name()) = Value::Adopt(method);
  }

  const Value index = Arg(0);
  Self(__index) = index;
  Self(__description) = Call(gamepad_get_description, index);
  Self(__guid) = Call(gamepad_get_guid, index);
  Self(__xinput) = Value();
  Self(__raw_type) = Value();
  Self(__simple_type) = Value();
  Self(__sdl2_definition) = Value();
  Self(__guessed_type) = false;
  Self(__blacklisted) = false;
  Self(__vendor) = Value();
  Self(__product) = Value();
  Self(__button_count) = Value();
  Self(__axis_count) = Value();
  Self(__hat_count) = Value();
  Self(__mapping) = Call(gamepad_get_mapping, index);
  Self(__custom_mapping) = false;
  Self(__mac_cleared_mapping) = false;
  Self(__xinput_trigger_range) = 1;
  Self(__stadia_trigger_test) = false;
  Self(__axis_calibrated) = false;
  Self(__steam_handle_index) = Value();
  Self(__steam_handle) = Value();
  Self(__vibration_support) = false;
  Self(__vibration_scale) = 1;
  Self(__vibration_left) = 0;
  Self(__vibration_right) = 0;
  Self(__vibration_received_this_frame) = false;
  Self(__led_pattern) = Value();
  Self(__motion) = Value();
  Self(__mapping_bw_to_raw) = NewStruct();
  Self(__mapping_raw_to_bw) = NewStruct();
  Self(__mapping_array) = Array({});
  const Value now = BuiltinGlobal(*this, current_time);
  Self(__connection_time) = now;
  Self(__scan_start_time) = now + Value(250);
  Self(__disconnection_frame) = Value();
  input_records::CallOn(gamepad::GamepadSelf(*this), __discover);
}

}  // namespace bw::game::gamepad_record
