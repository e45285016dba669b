// How a gamepad record makes its mapping entries: each new entry is filed under its control, under
// its raw index and in the record's entry array, and the first entry made as custom removes the
// runner's own mapping for the pad, whose raw indexes then reach the device directly. The fixed
// layouts (face buttons, d-pad hat, sticks) serve the per-controller layouts.

#include "game/input/gamepad/gamepad_methods.h"

namespace bw::game::gamepad_mapping_setup {

using gamepad::GamepadSelf;
using input_records::CallOn;
using namespace gamepad;

BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_class_gamepad_mapping);
BW_FUNCTION(gamepad_remove_mapping);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(array_push);
BW_FUNCTION(string);

BW_VAR(__global);
BW_VAR(__index);
BW_VAR(__on_desktop);
BW_VAR(__blacklisted);
BW_VAR(__custom_mapping);
BW_VAR(__mapping_bw_to_raw);
BW_VAR(__mapping_raw_to_bw);
BW_VAR(__mapping_array);
BW_VAR(__hat_mask);

BW_VAR(__set_custom_mapping);
BW_VAR(__set_mapping);
BW_VAR(__set_face_button_mapping);
BW_VAR(__set_dpad_hat_mapping);
BW_VAR(__set_thumbstick_axis_mapping);
BW_VAR(__set_dpad_and_thumbstick_mapping);

BW_GAMEPAD_METHOD(__set_custom_mapping) {
  Self(__custom_mapping) = true;
  if (Member(Self(__global), __on_desktop).Truthy()) {
    Call(__input_trace, "Gamepad ", Self(__index).Get(),
         Self(__blacklisted).Truthy() ? " is blacklisted" : " has a custom mapping",
         ", clearing Brasswick's native mapping string");
    Call(gamepad_remove_mapping, Self(__index).Get());
  }
}

// Arguments: control, raw index, kind, database name, custom (true when not given).
BW_GAMEPAD_METHOD(__set_mapping) {
  const Value control = Arg(0), raw = Arg(1), kind = Arg(2), name = Arg(3);
  const bool custom = Arg(4).IsUndefined() ? true : Arg(4).Truthy();
  if (custom && !Self(__custom_mapping).Truthy()) CallOn(GamepadSelf(*this), __set_custom_mapping);
  const Value entry = New(__input_class_gamepad_mapping, control, raw, kind, name);
  Call(variable_struct_set, Self(__mapping_bw_to_raw).Get(), Call(string, control), entry);
  if (!raw.IsUndefined()) Call(variable_struct_set, Self(__mapping_raw_to_bw).Get(), Call(string, raw), entry);
  Call(array_push, Self(__mapping_array).Get(), entry);
  Return(entry);
}

BW_GAMEPAD_METHOD(__set_face_button_mapping) {
  const Value me = GamepadSelf(*this);
  CallOn(me, __set_mapping, gp_face1, 0, 0, "a");
  CallOn(me, __set_mapping, gp_face2, 1, 0, "b");
  CallOn(me, __set_mapping, gp_face3, 2, 0, "x");
  CallOn(me, __set_mapping, gp_face4, 3, 0, "y");
}

BW_GAMEPAD_METHOD(__set_dpad_hat_mapping) {
  const Value me = GamepadSelf(*this);
  Member(CallOn(me, __set_mapping, gp_padu, 0, 2, "dpup"), __hat_mask) = 1;
  Member(CallOn(me, __set_mapping, gp_padr, 0, 2, "dpright"), __hat_mask) = 2;
  Member(CallOn(me, __set_mapping, gp_padd, 0, 2, "dpdown"), __hat_mask) = 4;
  Member(CallOn(me, __set_mapping, gp_padl, 0, 2, "dpleft"), __hat_mask) = 8;
}

// Argument: left stick only (false when not given).
BW_GAMEPAD_METHOD(__set_thumbstick_axis_mapping) {
  const bool leftOnly = Arg(0).Truthy();
  const Value me = GamepadSelf(*this);
  CallOn(me, __set_mapping, gp_axislh, 0, 1, "leftx");
  CallOn(me, __set_mapping, gp_axislv, 1, 1, "lefty");
  if (!leftOnly) {
    CallOn(me, __set_mapping, gp_axisrh, 2, 1, "rightx");
    CallOn(me, __set_mapping, gp_axisrv, 3, 1, "righty");
  }
}

BW_GAMEPAD_METHOD(__set_dpad_and_thumbstick_mapping) {
  const Value me = GamepadSelf(*this);
  CallOn(me, __set_dpad_hat_mapping);
  CallOn(me, __set_thumbstick_axis_mapping);
}

}  // namespace bw::game::gamepad_mapping_setup
