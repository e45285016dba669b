// Switching a gamepad's adaptive-trigger effects off, and the Steam Input form an effect is sent
// in (never sent in this game: Steam Input is off).

#include "game/input/gamepad/gamepad_methods.h"
#include "game/input/input_config.h"

namespace bw::game::trigger_effect_glue {

using namespace gamepad;

// Clears both triggers of one pad or of all pads by applying an "off" effect through the pad's own
// __trigger_effect_apply, and turns an effect object into the command structure Steam Input takes.
// That method calls the Steam routine here when Steamworks is in use. The Steam routine keeps its
// command structs in its statics and refills them on each call.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_gamepad_stop_trigger_effects);
BW_FUNCTION(__input_class_trigger_effect_off);
BW_FUNCTION(__input_steam_apply_trigger_effect);
BW_FUNCTION(steam_input_set_dualsense_trigger_effect);
BW_FUNCTION(steam_input_sce_pad_trigger_effect_mode_off);
BW_FUNCTION(steam_input_sce_pad_trigger_effect_trigger_mask_l2);
BW_FUNCTION(steam_input_sce_pad_trigger_effect_trigger_mask_r2);
BW_FUNCTION(array_length);
BW_FUNCTION(is_array);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_numeric);
BW_FUNCTION(string);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_get_names);

BW_VAR(__global);
BW_VAR(__gamepads);
BW_VAR(__on_wine);
BW_VAR(__steam_trigger_mode);
BW_VAR(__mode_name);
BW_VAR(__mode);
BW_VAR(__params);
BW_VAR(__steam_trigger_params);
BW_VAR(__command_array);
BW_VAR(command_data);
BW_VAR(command);
BW_VAR(mode);
BW_VAR(trigger_mask);
BW_VAR(amplitude);
BW_VAR(strength);
BW_VAR(__trigger_effect_apply);

// Argument: a gamepad slot, or all (-3) for every slot.
BW_SCRIPT(__input_gamepad_stop_trigger_effects) {
  const Value index = Arg(0);
  const Value pads = Member(Call(__input_global), __gamepads);
  // This test has to precede the range check, which would reject -3 as a negative slot. The calls
  // below pass real slots from 0 up, so the recursion is one level deep.
  if (index == Value(INPUT_ALL)) {
    if (!Call(is_array, pads).Truthy()) return;
    const int n = Call(array_length, pads).Int();
    for (int i = 0; i < n; ++i) Call(__input_gamepad_stop_trigger_effects, i);
    return;
  }
  if (index < Value(0) || !(index < Call(array_length, pads))) return;
  const Value pad = pads[index.Int()];
  // A slot without a gamepad record has nothing to switch off.
  if (!Call(is_struct, pad).Truthy()) return;
  input_records::CallOn(pad, __trigger_effect_apply, gp_shoulderlb, New(__input_class_trigger_effect_off), 0);
  input_records::CallOn(pad, __trigger_effect_apply, gp_shoulderrb, New(__input_class_trigger_effect_off), 0);
}

// Arguments: Steam Input handle, effect, trigger index (0 left, 1 right), strength.
BW_SCRIPT(__input_steam_apply_trigger_effect) {
  const Value statics = StaticsOf(__input_steam_apply_trigger_effect);
  // The __global slot marks whether the statics are filled, so the three members are made together
  // on the first call.
  if (statics.Raw()->obj->FindMapSlot(__global.Id()) == nullptr) {
    Member(statics, __global) = Call(__input_global);
    Member(statics, __steam_trigger_params) = NewStruct();
    Member(statics, __command_array) = Array({NewStruct(), NewStruct()});
  }
  const Value g = Member(statics, __global);
  const Value handle = Arg(0), effect = Arg(1), side = Arg(2), scale = Arg(3);
  if (Member(g, __on_wine).Truthy() || !Call(is_numeric, handle).Truthy()) return Return(false);
  if (!Call(is_struct, effect).Truthy()) return Return(false);
  const Value params = Member(effect, __params);
  if (!Call(is_struct, params).Truthy()) return Return(false);
  const Value commands = Member(statics, __command_array);
  const Value left = commands[0], right = commands[1];
  // The two command structs outlive the call. Fresh command_data drops the parameters an earlier
  // effect left there.
  Member(left, command_data) = NewStruct();
  Member(right, command_data) = NewStruct();
  const Value chosen = side == Value(0) ? left : right;
  // The parameters are copied because they are scaled below. Scaling the effect's own struct would
  // compound: strength 8 applied twice at 0.5 would send 4, then 2.
  const Value copy = NewStruct();
  const Value names = Call(variable_struct_get_names, params);
  const int n = Call(array_length, names).Int();
  for (int i = 0; i < n; ++i) Call(variable_struct_set, copy, names[i], Call(variable_struct_get, params, names[i]));
  // The field name follows the effect's mode name, so "weapon" gives "weapon_param".
  const Value field = Call(string, Member(effect, __mode_name).Get()) + Value("_param");
  Call(variable_struct_set, Member(chosen, command_data).Get(), field, copy);
  const Value off = Call(steam_input_sce_pad_trigger_effect_mode_off);
  // Both modes are set to off first, then the chosen side gets its real mode. Reversing the order
  // would erase the effect.
  Member(left, mode) = off;
  Member(right, mode) = off;
  Member(chosen, mode) = Call(variable_struct_get, Member(g, __steam_trigger_mode).Get(), Call(string, Member(effect, __mode).Get()));
  // The copy is already inside command_data, and scaling it here changes what is sent. Feedback
  // and weapon effects carry strength, vibration carries amplitude, and off has neither.
  if (!Member(copy, amplitude).Get().IsUndefined()) Member(copy, amplitude) = Member(copy, amplitude) * scale;
  if (!Member(copy, strength).Get().IsUndefined()) Member(copy, strength) = Member(copy, strength) * scale;
  const Value sent = Member(statics, __steam_trigger_params);
  Member(sent, command) = commands;
  // The mask limits the command to the chosen trigger. The struct is reused, so side must be 0 or
  // 1, as __trigger_effect_apply passes it, for the mask to be renewed.
  if (side == Value(0)) Member(sent, trigger_mask) = Call(steam_input_sce_pad_trigger_effect_trigger_mask_l2);
  if (side == Value(1)) Member(sent, trigger_mask) = Call(steam_input_sce_pad_trigger_effect_trigger_mask_r2);
  Return(Call(steam_input_set_dualsense_trigger_effect, handle, sent));
}

}  // namespace bw::game::trigger_effect_glue
