// The scan for a new binding: what a source reports as the input the player gives right now, as
// a binding (or just whether there is one). The player's binding scan asks it each step, first to
// wait until nothing acceptable is held, then for the new binding. No state is kept between calls.

#include <cmath>

#include "game/core/routine.h"
#include "game/input/input_config.h"

namespace bw::game::input_binding_scan {

BW_VAR(__source);
BW_VAR(__gamepad);
BW_VAR(__any_keyboard_binding_defined);
BW_VAR(__any_gamepad_binding_defined);
BW_VAR(__mouse_allowed);
BW_VAR(__window_focus_block_mouse);
BW_VAR(__source_mode);
BW_VAR(__mini);
BW_VAR(__set_key);
BW_VAR(__gamepad_set);
BW_VAR(__gp_paddle1);
BW_VAR(__gp_paddle2);
BW_VAR(__gp_paddle3);
BW_VAR(__gp_paddle4);
BW_VAR(__gp_guide);
BW_VAR(__gp_touchpad);
BW_VAR(__gp_misc1);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_source_scan_for_binding);
BW_FUNCTION(__input_keyboard_key);
BW_FUNCTION(keyboard_check_pressed);
BW_FUNCTION(__input_mouse_button);
BW_FUNCTION(__input_key_is_ignored);
BW_FUNCTION(__input_class_binding);
BW_FUNCTION(input_binding_mouse_button);
BW_FUNCTION(input_binding_mouse_wheel_up);
BW_FUNCTION(input_binding_mouse_wheel_down);
BW_FUNCTION(input_binding_gamepad_axis);
BW_FUNCTION(input_binding_gamepad_button);
BW_FUNCTION(input_gamepad_is_axis);
BW_FUNCTION(input_gamepad_value);
BW_FUNCTION(input_gamepad_check);
BW_FUNCTION(input_axis_threshold_get);
BW_FUNCTION(mouse_wheel_up);
BW_FUNCTION(mouse_wheel_down);
BW_FUNCTION(math_get_epsilon);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(is_struct);
BW_FUNCTION(string);

constexpr int KEYBOARD = 0, MOUSE = 1, GAMEPAD = 2, TOUCH = 3;
constexpr int kMultideviceMode = 4;

// A candidate passes unless the ignore struct names it or an allow struct does not.
bool Passes(RoutineFrame& f, const Value& candidate, const Value& ignore, const Value& allow) {
  const Value name = f.Call(string, candidate);
  if (f.Call(is_struct, ignore).Truthy() && f.Call(variable_struct_exists, ignore, name).Truthy()) return false;
  if (f.Call(is_struct, allow).Truthy() && !f.Call(variable_struct_exists, allow, name).Truthy()) return false;
  return true;
}

int KindOf(const Value& kind) {
  for (int k : {KEYBOARD, MOUSE, GAMEPAD, TOUCH})
    if (kind == Value(k)) return k;
  return -1;
}

// The source method: arguments player index, test-only flag, ignore struct, allow struct.
BW_SCRIPT(__input_source_scan) {
  const int kind = KindOf(Self(__source));
  if (kind == TOUCH) return;
  const Value gamepad = Self(__gamepad);
  if (INPUT_ASSIGN_KEYBOARD_AND_MOUSE_TOGETHER && (kind == KEYBOARD || kind == MOUSE)) {
    const Value keyboard = Call(__input_source_scan_for_binding, KEYBOARD, gamepad, Arg(0), Arg(1), Arg(2), Arg(3));
    if (!keyboard.IsUndefined()) return Return(keyboard);
    return Return(Call(__input_source_scan_for_binding, MOUSE, gamepad, Arg(0), Arg(1), Arg(2), Arg(3)));
  }
  Return(Call(__input_source_scan_for_binding, Self(__source), gamepad, Arg(0), Arg(1), Arg(2), Arg(3)));
}

// Arguments: source kind, gamepad slot, player index, test-only flag, ignore struct, allow struct.
BW_SCRIPT(__input_source_scan_for_binding) {
  const int kind = KindOf(Arg(0));
  const Value gamepad = Arg(1), player = Arg(2), ignore = Arg(4), allow = Arg(5);
  const bool testOnly = Arg(3).Truthy();
  const Value global = Call(__input_global);

  if (kind == KEYBOARD) {
    const Value key = Call(__input_keyboard_key);
    if (Member(global, __any_keyboard_binding_defined).Truthy() && Value(8) <= key && key <= Value(57343) &&
        !Call(__input_key_is_ignored, key).Truthy() && Passes(*this, key, ignore, allow)) {
      if (testOnly) return Return(true);
      // The binding is a key pressed now, not one still held: the remap screen clears the keyboard
      // as each verb's scan starts, so a key held across it (its repeats mark it held again) would
      // be taken for every verb that follows.
      if (key <= Value(255) && !Call(keyboard_check_pressed, key).Truthy()) return;
      const Value binding = New(__input_class_binding);
      return Return(CallMethod(Member(binding, __set_key), key, true));
    }
    return;
  }

  if (kind == MOUSE) {
    const Value button = Call(__input_mouse_button);
    if (Member(global, __mouse_allowed).Truthy() && !Member(global, __window_focus_block_mouse).Truthy() &&
        button != Value(0) && Passes(*this, button, ignore, allow))
      return Return(testOnly ? Value(true) : Call(input_binding_mouse_button, button));
    // The wheel is read whatever the button gates say.
    if (Call(mouse_wheel_up).Truthy() && Passes(*this, "mouse wheel up", ignore, allow))
      return Return(testOnly ? Value(true) : Call(input_binding_mouse_wheel_up));
    if (Call(mouse_wheel_down).Truthy() && Passes(*this, "mouse wheel down", ignore, allow))
      return Return(testOnly ? Value(true) : Call(input_binding_mouse_wheel_down));
    return;
  }

  if (kind == GAMEPAD) {
    if (!Member(global, __any_gamepad_binding_defined).Truthy()) return;
    const Value controls[] = {32769, 32770, 32771, 32772, 32781, 32782, 32783, 32784, 32773, 32774,
                              32775, 32776, 32778, 32777, 32779, 32780, 32785, 32786, 32787, 32788,
                              Member(global, __gp_paddle1), Member(global, __gp_paddle2),
                              Member(global, __gp_paddle3), Member(global, __gp_paddle4),
                              Member(global, __gp_guide),   Member(global, __gp_touchpad),
                              Member(global, __gp_misc1)};
    for (const Value& control : controls) {
      Value binding;
      if (Call(input_gamepad_is_axis, gamepad, control).Truthy()) {
        const Value v = Call(input_gamepad_value, gamepad, control);
        const Value threshold = Call(input_axis_threshold_get, control, player);
        const Value lower = Call(is_struct, threshold).Truthy() ? Member(threshold, __mini).Get() : Value(0);
        if (!(Value(std::fabs(v.Real())) - lower > Call(math_get_epsilon)) || !Passes(*this, control, ignore, allow))
          continue;
        if (testOnly) return Return(true);
        binding = Call(input_binding_gamepad_axis, control, v < Value(0));
      } else {
        if (!Call(input_gamepad_check, gamepad, control).Truthy() || !Passes(*this, control, ignore, allow)) continue;
        if (testOnly) return Return(true);
        binding = Call(input_binding_gamepad_button, control);
      }
      if (Member(global, __source_mode).Get() == Value(kMultideviceMode)) CallMethod(Member(binding, __gamepad_set), gamepad);
      return Return(binding);
    }
  }
}

}  // namespace bw::game::input_binding_scan
