// The keyboard queries with the library's allow flag (and, for presses and releases, the cleared
// flag), the on-screen keyboard calls, which open nothing on this platform, and the set of keys
// the library's own keyboard scans pass over.

#include "game/core/routine.h"
#include "game/input/player_methods.h"

namespace bw::game::input_keyboard_checks_api {

using input_player::FieldById;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(input_keyboard_virtual_show);
BW_FUNCTION(keyboard_check);
BW_FUNCTION(keyboard_check_pressed);
BW_FUNCTION(keyboard_check_released);
BW_FUNCTION(keyboard_virtual_status);
BW_FUNCTION(is_string);
BW_FUNCTION(string_upper);
BW_FUNCTION(ord);
BW_FUNCTION(string);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_remove);

BW_VAR(__keyboard_allowed);
BW_VAR(__cleared);
BW_VAR(__keyboard_type);
BW_VAR(__ignore_key_dict);
BW_VAR(__warned);

BW_SCRIPT(input_keyboard_check) {
  if (!Member(Call(__input_global), __keyboard_allowed).Truthy()) return Return(false);
  Return(Call(keyboard_check, int64_t(Arg(0).Real())).Truthy());
}

Value Momentary(RoutineFrame& f, FunctionName& query, const Value& key) {
  const Value g = f.Call(__input_global);
  if (!RoutineFrame::Member(g, __keyboard_allowed).Truthy() || RoutineFrame::Member(g, __cleared).Truthy()) return false;
  return f.Call(query, key);
}

BW_SCRIPT(input_keyboard_check_pressed) { Return(Momentary(*this, keyboard_check_pressed, Arg(0))); }
BW_SCRIPT(input_keyboard_check_released) { Return(Momentary(*this, keyboard_check_released, Arg(0))); }

// Argument: keyboard type, unused here. The first call warns that there is no on-screen keyboard.
BW_SCRIPT(input_keyboard_virtual_show) {
  const Value statics = StaticsOf(input_keyboard_virtual_show);
  if (!FieldById(statics, __warned.Id()).Truthy()) {
    if (Member(Call(__input_global), __keyboard_type).Get() != Value("virtual"))
      Call(__input_trace, "Warning! Onscreen keyboard is not suitable for use on the current platform");
    Member(statics, __warned) = true;
  }
  Call(keyboard_virtual_status);
}

BW_SCRIPT(input_keyboard_virtual_hide) { Call(keyboard_virtual_status); }

// A key given as text stands for the code of its first character, upper-cased.
Value KeyCode(RoutineFrame& f, const Value& key) {
  return f.Call(is_string, key).Truthy() ? f.Call(ord, f.Call(string_upper, key)) : key;
}

BW_SCRIPT(input_ignore_key_add) {
  const Value key = KeyCode(*this, Arg(0));
  if (key == Value(1)) {
    Call(__input_error, "Cannot ignore vk_anykey (=", 1, ")");
    return;
  }
  const Value keys = Member(Call(__input_global), __ignore_key_dict);
  if (Call(variable_struct_exists, keys, Call(string, key)).Truthy()) {
    Call(__input_trace, "Could not ignore keycode ", key, ", it is already ignored");
    return;
  }
  Call(variable_struct_set, keys, Call(string, key), true);
}

BW_SCRIPT(input_ignore_key_remove) {
  const Value key = KeyCode(*this, Arg(0));
  const Value keys = Member(Call(__input_global), __ignore_key_dict);
  if (Call(variable_struct_exists, keys, Call(string, key)).Truthy()) {
    Call(variable_struct_remove, keys, Call(string, key));
  } else {
    Call(__input_trace, "Could not un-ignore keycode ", key, ", it is already permitted");
  }
}

}  // namespace bw::game::input_keyboard_checks_api
