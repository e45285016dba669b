// Key names for binding labels, the list of keys the library never takes as the player's key,
// and the two readers that name the one key and the one mouse button the library treats as
// pressed right now (used wherever it has to find out which input the player is touching).

#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::input_key_lookup {

BW_VAR(__key_name_dict);
BW_VAR(__ignore_key_dict);
BW_VAR(__keyboard_allowed);
BW_VAR(__mouse_allowed);
BW_VAR(__game_input_allowed);
BW_VAR(__window_focus_block_mouse);
BW_VAR(__pointer_index);
BW_VAR(__on_desktop);
BW_VAR(__tap_click);
BW_BUILTIN_VAR(keyboard_key);
BW_BUILTIN_VAR(keyboard_lastchar);
BW_BUILTIN_VAR(mouse_button);
BW_BUILTIN_VAR(os_type);

BW_FUNCTION(__input_global);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(is_string);
BW_FUNCTION(string);
BW_FUNCTION(string_upper);
BW_FUNCTION(ord);
BW_FUNCTION(chr);
BW_FUNCTION(keyboard_check);
BW_FUNCTION(device_mouse_check_button);

// The platform codes whose keyboards are read key by key.
constexpr int kPlatformTyped = 4;
constexpr int kPlatformScanned = 21;

BW_SCRIPT(__input_key_get_name) {
  Value key = Arg(0);
  if (Call(is_string, key).Truthy()) key = Call(ord, Call(string_upper, key));
  const Value name = Call(variable_struct_get, Member(Call(__input_global), __key_name_dict), Call(string, key));
  Return(name.IsUndefined() ? Call(chr, key) : name);
}

// Arguments: key code, name. The key is used as given.
BW_SCRIPT(__input_key_name_set) {
  Call(variable_struct_set, Member(Call(__input_global), __key_name_dict), Call(string, Arg(0)), Call(string, Arg(1)));
}

// Asked every step while a key is down: a dictionary with no keys answers without the key's text.
BW_SCRIPT(__input_key_is_ignored) {
  const Value dict = Member(Call(__input_global), __ignore_key_dict);
  if (dict.Kind() == KIND_OBJECT) {
    const VxObjectBase* o = dict.Raw()->obj;
    if (o != nullptr && o->objectKind == OBJECT_KIND_STRUCT && o->prototype == nullptr &&
        (o->map == nullptr || o->map->count == 0))
      return Return(false);
  }
  Return(Call(variable_struct_exists, dict, Call(string, Arg(0))));
}

BW_SCRIPT(__input_keyboard_key) {
  const Value global = Call(__input_global);
  if (!Member(global, __keyboard_allowed).Truthy() || !Call(keyboard_check, 1).Truthy()) return Return(0);
  const int platform = BuiltinGlobal(*this, os_type).Int();
  if (platform == kPlatformTyped || platform == kPlatformScanned) {
    const Value typed = Call(ord, BuiltinGlobal(*this, keyboard_lastchar));
    if (Call(keyboard_check, typed).Truthy()) return Return(typed);
    if (platform == kPlatformTyped) {
      for (int key : {37, 38, 40, 39, 8})
        if (Call(keyboard_check, key).Truthy()) return Return(key);
    } else {
      for (int key = 254; key >= 7; --key)
        if (Call(keyboard_check, key).Truthy()) return Return(key);
    }
    return Return(0);
  }
  const Value key = BuiltinGlobal(*this, keyboard_key);
  Return(key == Value(1) ? Value(0) : key);
}

BW_SCRIPT(__input_mouse_button) {
  const Value global = Call(__input_global);
  if (!Member(global, __mouse_allowed).Truthy() || !Member(global, __game_input_allowed).Truthy() ||
      Member(global, __window_focus_block_mouse).Truthy())
    return Return(0);
  const Value pointer = Member(global, __pointer_index);
  if (pointer > Value(0)) return Return(Call(device_mouse_check_button, pointer, 1).Truthy() ? 1 : 0);
  if (Member(global, __on_desktop).Truthy()) {
    const Value button = BuiltinGlobal(*this, mouse_button);
    if (button != Value(0)) return Return(button);
    return Return(Member(global, __tap_click).Truthy() ? 1 : 0);
  }
  for (int button = 5; button >= 1; --button)
    if (Call(device_mouse_check_button, 0, button).Truthy()) return Return(button);
  Return(0);
}

}  // namespace bw::game::input_key_lookup
