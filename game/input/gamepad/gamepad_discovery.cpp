// Discovery: identifies the controller behind a new gamepad record once and prepares the record.
// Each controller-database step reads what the steps before it wrote (the type reads vendor,
// product and description; the blacklist the type and counts; the mapping all of them), so the
// order is fixed.

#include "game/input/gamepad/gamepad_methods.h"

namespace bw::game::gamepad_discovery {

using gamepad::GamepadSelf;
using input_records::CallOn;

BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_gamepad_set_vid_pid);
BW_FUNCTION(__input_gamepad_set_description);
BW_FUNCTION(__input_gamepad_find_in_sdl2_database);
BW_FUNCTION(__input_gamepad_set_type);
BW_FUNCTION(__input_gamepad_set_blacklist);
BW_FUNCTION(__input_gamepad_set_mapping);
BW_FUNCTION(__input_class_gamepad_motion);
BW_FUNCTION(gamepad_button_count);
BW_FUNCTION(gamepad_axis_count);
BW_FUNCTION(gamepad_hat_count);

BW_VAR(__global);
BW_VAR(__gamepad_motion_support);
BW_VAR(__index);
BW_VAR(__mapping_bw_to_raw);
BW_VAR(__mapping_raw_to_bw);
BW_VAR(__mapping_array);
BW_VAR(__button_count);
BW_VAR(__axis_count);
BW_VAR(__hat_count);
BW_VAR(__disconnection_frame);
BW_VAR(__axis_calibrated);
BW_VAR(__motion);
BW_VAR(__simple_type);
BW_VAR(__raw_type);
BW_VAR(__guessed_type);
BW_VAR(__description);
BW_VAR(__vendor);
BW_VAR(__product);

BW_VAR(__discover);
BW_VAR(__virtual_set);
BW_VAR(__led_set);
BW_VAR(__swap_ab);
BW_VAR(__vibration_initialize);

BW_GAMEPAD_METHOD(__discover) {
  const Value me = GamepadSelf(*this);
  const Value index = Self(__index);
  Self(__mapping_bw_to_raw) = NewStruct();
  Self(__mapping_raw_to_bw) = NewStruct();
  Self(__mapping_array) = Array({});
  Self(__button_count) = Call(gamepad_button_count, index);
  Self(__axis_count) = Call(gamepad_axis_count, index);
  Self(__hat_count) = Call(gamepad_hat_count, index);
  Call(__input_gamepad_set_vid_pid);
  Call(__input_gamepad_set_description);
  Call(__input_gamepad_find_in_sdl2_database);
  Call(__input_gamepad_set_type);
  Call(__input_gamepad_set_blacklist);
  Call(__input_gamepad_set_mapping);
  CallOn(me, __virtual_set);
  CallOn(me, __led_set);
  CallOn(me, __swap_ab);
  CallOn(me, __vibration_initialize);
  Self(__disconnection_frame) = Value();
  Self(__axis_calibrated) = 1;
  if (Member(Self(__global), __gamepad_motion_support).Truthy()) Self(__motion) = New(__input_class_gamepad_motion, index);
  Call(__input_trace, "Gamepad ", index, " discovered, type = \"", Self(__simple_type).Get(), "\" (",
       Self(__raw_type).Get(), ", guessed=", Self(__guessed_type).Get(), "), description = \"",
       Self(__description).Get(), "\" (vendor=", Self(__vendor).Get(), ", product=", Self(__product).Get(), ")");
}

}  // namespace bw::game::gamepad_discovery
