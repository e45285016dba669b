// The mouse queries with the library's allow flags: a blocked mouse reads as idle, the step after
// input was cleared has no presses, releases or wheel steps, and a tap counts as a left click.
// Also whether the pointer moved, and whether the desktop cursor lies over the window.

#include "game/core/routine.h"

namespace bw::game::input_mouse_buttons_api {

BW_FUNCTION(__input_global);
BW_FUNCTION(device_mouse_check_button);
BW_FUNCTION(device_mouse_check_button_pressed);
BW_FUNCTION(device_mouse_check_button_released);
BW_FUNCTION(mouse_wheel_up);
BW_FUNCTION(mouse_wheel_down);
BW_FUNCTION(display_mouse_get_x);
BW_FUNCTION(display_mouse_get_y);
BW_FUNCTION(window_get_x);
BW_FUNCTION(window_get_y);
BW_FUNCTION(window_get_width);
BW_FUNCTION(window_get_height);

BW_VAR(__mouse_allowed);
BW_VAR(__game_input_allowed);
BW_VAR(__window_focus_block_mouse);
BW_VAR(__cleared);
BW_VAR(__tap_click);
BW_VAR(__pointer_moved);

// One button query of mouse device 0 through `query`; `momentary` queries honour the cleared flag.
Value Button(RoutineFrame& f, FunctionName& query, const Value& button, bool momentary) {
  const Value g = f.Call(__input_global);
  if (!RoutineFrame::Member(g, __mouse_allowed).Truthy() || !RoutineFrame::Member(g, __game_input_allowed).Truthy() ||
      RoutineFrame::Member(g, __window_focus_block_mouse).Truthy() ||
      (momentary && RoutineFrame::Member(g, __cleared).Truthy()))
    return button == Value(0);
  const bool left = button == Value(1), any = button == Value(-1), none = button == Value(0);
  if (!left && !any && !none) return f.Call(query, 0, button);
  const bool leftDown = RoutineFrame::Member(g, __tap_click).Truthy() || f.Call(query, 0, 1).Truthy();
  if (left) return leftDown;
  if (any) return leftDown || f.Call(query, 0, -1).Truthy();
  return !leftDown && f.Call(query, 0, 0).Truthy();
}

Value Wheel(RoutineFrame& f, FunctionName& query) {
  const Value g = f.Call(__input_global);
  if (!RoutineFrame::Member(g, __mouse_allowed).Truthy() || !RoutineFrame::Member(g, __game_input_allowed).Truthy() ||
      RoutineFrame::Member(g, __cleared).Truthy())
    return false;
  return f.Call(query);
}

BW_SCRIPT(input_mouse_check) { Return(Button(*this, device_mouse_check_button, Arg(0), false)); }
BW_SCRIPT(input_mouse_check_pressed) { Return(Button(*this, device_mouse_check_button_pressed, Arg(0), true)); }
BW_SCRIPT(input_mouse_check_released) { Return(Button(*this, device_mouse_check_button_released, Arg(0), true)); }
BW_SCRIPT(input_mouse_wheel_up) { Return(Wheel(*this, mouse_wheel_up)); }
BW_SCRIPT(input_mouse_wheel_down) { Return(Wheel(*this, mouse_wheel_down)); }

BW_SCRIPT(input_mouse_moved) {
  const Value g = Call(__input_global);
  Return(Member(g, __mouse_allowed).Truthy() && Member(g, __pointer_moved).Truthy());
}

// The desktop cursor against the window's client area, whatever the flags and the capture say.
BW_SCRIPT(input_mouse_in_bounds) {
  const Value x = Call(display_mouse_get_x) - Call(window_get_x);
  const Value y = Call(display_mouse_get_y) - Call(window_get_y);
  Return(x >= Value(0) && x < Call(window_get_width) && y >= Value(0) && y < Call(window_get_height));
}

}  // namespace bw::game::input_mouse_buttons_api
