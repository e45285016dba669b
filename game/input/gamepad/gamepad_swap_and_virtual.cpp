// Two setup methods of the gamepad record that discovery runs once the type and mapping are known:
// the Steam Input controller behind the slot (its handle, and its description and type when Steam
// Input knows them), and the exchange of the two main face buttons for layouts that swap them.
// Steam Input is off in this game and no type swaps, so both leave the record as it is here.

#include "game/input/gamepad/gamepad_methods.h"

namespace bw::game::gamepad_swap_and_virtual {

using gamepad::FieldOf;
using gamepad::GamepadSelf;
using input_records::CallOn;
using namespace gamepad;

BW_FUNCTION(__input_gamepad_type_swap_ab);
BW_FUNCTION(steam_input_get_controller_for_gamepad_index);
BW_FUNCTION(steam_input_get_gamepad_index_for_controller);
BW_FUNCTION(steam_input_get_input_type_for_handle);
BW_FUNCTION(is_numeric);
BW_FUNCTION(is_struct);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(string);

BW_VAR(__global);
BW_VAR(__using_steamworks);
BW_VAR(__index);
BW_VAR(__xinput);
BW_VAR(__steam_handle);
BW_VAR(__steam_handle_index);
BW_VAR(__description);
BW_VAR(__raw_type);
BW_VAR(__simple_type);
BW_VAR(__steam_type_to_name);
BW_VAR(__steam_type_to_raw);
BW_VAR(__simple_type_lookup);
BW_VAR(__mapping_bw_to_raw);
BW_VAR(__raw);

BW_VAR(__virtual_set);
BW_VAR(__swap_ab);
BW_VAR(__set_mapping);

BW_GAMEPAD_METHOD(__virtual_set) {
  const Value g = Self(__global);
  if (!Member(g, __using_steamworks).Truthy()) return;
  const bool xinput = Self(__xinput).Truthy();
  const Value index = Self(__index);
  const Value handle = Call(steam_input_get_controller_for_gamepad_index, index);
  Self(__steam_handle) = handle;
  if (!xinput || !Call(is_numeric, handle).Truthy() || !(handle > Value(0))) {
    Self(__steam_handle) = Value();
    return;
  }
  const Value handleIndex = Call(steam_input_get_gamepad_index_for_controller, handle);
  Self(__steam_handle_index) = handleIndex;
  if (handleIndex == Value(-1)) return;
  const Value type = Call(steam_input_get_input_type_for_handle, handle);
  if (!Call(is_numeric, type).Truthy() || type < Value(0)) return;
  const Value description = Call(variable_struct_get, Member(g, __steam_type_to_name).Get(), Call(string, type));
  if (description.IsUndefined()) return;
  const Value raw = Call(variable_struct_get, Member(g, __steam_type_to_raw).Get(), Call(string, type));
  if (raw.IsUndefined()) return;
  const Value simple = Call(variable_struct_get, Member(g, __simple_type_lookup).Get(), raw);
  if (simple.IsUndefined()) return;
  Self(__description) = description;
  Self(__raw_type) = raw;
  Self(__simple_type) = simple;
}

BW_GAMEPAD_METHOD(__swap_ab) {
  if (!Call(__input_gamepad_type_swap_ab, Self(__simple_type).Get()).Truthy()) return;
  const Value table = Self(__mapping_bw_to_raw);
  const Value a = FieldOf(table, "32769"), b = FieldOf(table, "32770");
  if (!Call(is_struct, a).Truthy() || !Call(is_struct, b).Truthy()) return;
  const Value rawA = Member(a, __raw);
  const Value me = GamepadSelf(*this);
  CallOn(me, __set_mapping, gp_face1, Member(b, __raw).Get(), 0, "a");
  CallOn(me, __set_mapping, gp_face2, rawA, 0, "b");
}

}  // namespace bw::game::gamepad_swap_and_virtual
