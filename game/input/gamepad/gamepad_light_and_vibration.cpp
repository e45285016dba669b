// What the gamepad record sends back to a controller: its player-light pattern, its light-bar
// colour (through Steam Input, off in this game), whether it gets rumble and with which scale,
// and the rumble request its step update sends.

#include "game/input/gamepad/gamepad_methods.h"

namespace bw::game::gamepad_light_and_vibration {

BW_FUNCTION(__input_string_contains);
BW_FUNCTION(gamepad_set_vibration);
BW_FUNCTION(steam_input_set_led_color);
BW_FUNCTION(is_numeric);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_length);
BW_FUNCTION(steam_input_led_flag_set_color);
BW_FUNCTION(steam_input_led_flag_restore_user_default);

BW_VAR(__global);
BW_VAR(__using_steamworks);
BW_VAR(__vibration_allowed);
BW_VAR(__gamepad_led_pattern_dict);
BW_VAR(__index);
BW_VAR(__xinput);
BW_VAR(__raw_type);
BW_VAR(__simple_type);
BW_VAR(__steam_handle);
BW_VAR(__led_pattern);
BW_VAR(__value);
BW_VAR(__pattern);
BW_VAR(__layout);
BW_VAR(__vibration_support);
BW_VAR(__vibration_scale);
BW_VAR(__vibration_left);
BW_VAR(__vibration_right);
BW_VAR(__vibration_received_this_frame);

BW_VAR(__led_set);
BW_VAR(__color_set);
BW_VAR(__vibration_initialize);
BW_VAR(__vibration_set);

BW_GAMEPAD_METHOD(__led_set) {
  Self(__led_pattern) = Value();
  if (!Call(is_numeric, Self(__steam_handle).Get()).Truthy()) return;
  const char* list = "xbox 360";
  const char* layout = nullptr;
  const Value simple = Self(__simple_type);
  if (simple == Value("ps5")) {
    layout = "horizontal";
    list = "ps5";
  } else if (simple == Value("switch") || simple == Value("switch joycon left") || simple == Value("switch joycon right")) {
    layout = Self(__raw_type).Get() == Value("SwitchJoyConPair") ? "vertical" : "horizontal";
  } else if (simple == Value("xbox 360")) {
    layout = "radial";
  }
  if (layout == nullptr) return;
  const Value patterns = Call(variable_struct_get, Member(Self(__global), __gamepad_led_pattern_dict).Get(), list);
  const Value index = Self(__index);
  // A slot past the end of the list has no pattern of its own: it gets none.
  if (index < Value(0) || index >= Call(array_length, patterns)) return;
  const Value pattern = NewStruct();
  Member(pattern, __value) = index + Value(1);
  Member(pattern, __pattern) = patterns[index.Int()];
  Member(pattern, __layout) = layout;
  Self(__led_pattern) = pattern;
}

// Argument: a colour, or undefined for the user's own colour.
BW_GAMEPAD_METHOD(__color_set) {
  if (!Member(Self(__global), __using_steamworks).Truthy()) return;
  Value colour = Arg(0);
  Value flag = Call(steam_input_led_flag_set_color);
  if (colour.IsUndefined()) {
    colour = 0;
    flag = Call(steam_input_led_flag_restore_user_default);
  }
  const Value handle = Self(__steam_handle);
  if (Call(is_numeric, handle).Truthy()) Call(steam_input_set_led_color, handle, colour, flag);
}

BW_GAMEPAD_METHOD(__vibration_initialize) {
  const bool support = Member(Self(__global), __vibration_allowed).Truthy() && Self(__xinput).Truthy();
  Self(__vibration_support) = support;
  if (!support) return;
  Self(__vibration_scale) =
      Call(__input_string_contains, Self(__raw_type).Get(), "JoyCon", "SwitchHandheld").Truthy() ? 0.4 : 1.0;
  Call(gamepad_set_vibration, Self(__index).Get(), 0, 0);
}

// Arguments: left and right motor strengths, stored as given.
BW_GAMEPAD_METHOD(__vibration_set) {
  Self(__vibration_left) = Arg(0);
  Self(__vibration_right) = Arg(1);
  Self(__vibration_received_this_frame) = true;
}

}  // namespace bw::game::gamepad_light_and_vibration
