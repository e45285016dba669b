// The library's view of Steam Input's controllers: the tables from a Steam Input controller type
// to a raw type and a display name, and whether the reported controllers changed since the last
// step. Both run only while the library uses Steam Input, which it never does in this game.

#include "game/core/routine.h"

namespace bw::game::steam_input_types {

BW_FUNCTION(__input_global);
BW_FUNCTION(steam_input_get_connected_controllers);
BW_FUNCTION(steam_input_get_gamepad_index_for_controller);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(string);
BW_FUNCTION(is_array);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_length);

BW_VAR(__steam_type_to_raw);
BW_VAR(__steam_type_to_name);
BW_VAR(__steam_handles);
BW_VAR(__gamepads);
BW_VAR(__steam_handle);
BW_VAR(__steam_handle_index);

// Arguments: Steam Input type (keyed by its text form), raw type, display name.
BW_SCRIPT(__input_steam_type_set) {
  const Value g = Call(__input_global);
  const Value key = Call(string, Arg(0));
  Call(variable_struct_set, Member(g, __steam_type_to_raw).Get(), key, Arg(1));
  Call(variable_struct_set, Member(g, __steam_type_to_name).Get(), key, Arg(2));
}

BW_SCRIPT(__input_steam_handles_changed) {
  const Value g = Call(__input_global);
  const Value now = Call(steam_input_get_connected_controllers);
  if (!Call(is_array, now).Truthy()) return Return(false);
  const Value before = Member(g, __steam_handles);
  const int old = Call(is_array, before).Truthy() ? Call(array_length, before).Int() : 0;
  const int n = Call(array_length, now).Int();
  if (n != old) return Return(true);
  for (int i = 0; i < n; ++i)
    if (now[i] != before[i]) return Return(true);
  const Value pads = Member(g, __gamepads);
  const int slots = Call(array_length, pads).Int();
  for (int i = 0; i < slots; ++i) {
    const Value pad = pads[i];
    if (!Call(is_struct, pad).Truthy()) continue;
    const Value handle = Member(pad, __steam_handle);
    if (handle.IsUndefined()) continue;
    if (Member(pad, __steam_handle_index).Get() != Call(steam_input_get_gamepad_index_for_controller, handle))
      return Return(true);
  }
  Return(false);
}

}  // namespace bw::game::steam_input_types
