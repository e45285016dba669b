// Holding the mouse inside the window: switching capture, which is held off (blocked) while some
// monitor shows only part of the window, and reading its state. The displays are enumerated at
// most once per library step, however often capture is applied again.

#include <limits>

#include "game/core/routine.h"
#include "game/input/player_methods.h"

namespace bw::game::input_mouse_capture_api {

using input_player::FieldById;

// Stores the capture request in the global struct and, for a window that isn't fullscreen,
// compares the window's size with the part each monitor shows. The setter starts from unblocked
// and stops at the first partial view; the getter copies the stored state into a new struct. The
// rectangles and their step number live in the setter's statics, which outlast the call.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_wrap_underflow);
BW_FUNCTION(input_mouse_capture_set);
BW_FUNCTION(window_get_fullscreen);
BW_FUNCTION(window_get_width);
BW_FUNCTION(window_get_height);
BW_FUNCTION(window_get_x);
BW_FUNCTION(window_get_y);
BW_FUNCTION(window_get_visible_rects);
BW_FUNCTION(array_length);

BW_VAR(__mouse_capture);
BW_VAR(__mouse_capture_sensitivity);
BW_VAR(__mouse_capture_blocked);
BW_VAR(__mouse_capture_frame);
BW_VAR(__frame);
BW_VAR(__capture);
BW_VAR(__sensitivity);
BW_VAR(__blocked);
BW_VAR(_monitor_coords);
BW_VAR(_monitor_update_frame);

// Arguments: state, sensitivity (1 when left out).
BW_SCRIPT(input_mouse_capture_set) {
  const Value state = Arg(0), sensitivity = Arg(1, 1);
  const Value g = Call(__input_global);
  if (state.Truthy()) Member(g, __mouse_capture_frame) = Member(g, __frame).Get();
  Member(g, __mouse_capture) = state;
  Member(g, __mouse_capture_sensitivity) = sensitivity;
  // Reset before the early returns, so switching off or going fullscreen leaves no old block
  // behind.
  Member(g, __mouse_capture_blocked) = false;
  if (!state.Truthy() || Call(window_get_fullscreen).Truthy()) return;
  const Value w = Call(window_get_width), h = Call(window_get_height);
  const Value x = Call(window_get_x), y = Call(window_get_y);
  const Value statics = StaticsOf(input_mouse_capture_set);
  Value updated = FieldById(statics, _monitor_update_frame.Id());
  // Lower than any step number, so the first call enumerates.
  if (updated.IsUndefined()) updated = -std::numeric_limits<double>::infinity();
  const Value frame = Member(g, __frame);
  if (updated < frame) {
    Member(statics, _monitor_update_frame) = frame;
    Member(statics, _monitor_coords) = Call(window_get_visible_rects, x, y, x + w, y + h);
  }
  const Value rects = FieldById(statics, _monitor_coords.Id());
  if (rects.Kind() != KIND_ARRAY) return;
  // Each monitor takes eight entries, of which the first four are read: 16 entries mean two
  // monitors, at 0 and 8.
  const int monitors = Call(array_length, rects).Int() / 8;
  for (int i = 0; i < monitors; ++i) {
    const Value l = Call(__input_wrap_underflow, rects[8 * i]), t = Call(__input_wrap_underflow, rects[8 * i + 1]);
    const Value r = Call(__input_wrap_underflow, rects[8 * i + 2]), b = Call(__input_wrap_underflow, rects[8 * i + 3]);
    // A right or bottom edge of 0 is taken as a monitor showing nothing of the window.
    if (r == Value(0) || b == Value(0)) continue;
    // For an 800 by 600 window, a part from 0 to 500 across is 500 wide, not 800, and blocks
    // capture.
    if (r - l != w || b - t != h) {
      Member(g, __mouse_capture_blocked) = true;
      return;
    }
  }
}

BW_SCRIPT(input_mouse_capture_get) {
  const Value g = Call(__input_global);
  const Value result = NewStruct();
  Member(result, __capture) = Member(g, __mouse_capture).Get();
  Member(result, __sensitivity) = Member(g, __mouse_capture_sensitivity).Get();
  Member(result, __blocked) = Member(g, __mouse_capture_blocked).Get();
  Return(result);
}

}  // namespace bw::game::input_mouse_capture_api
