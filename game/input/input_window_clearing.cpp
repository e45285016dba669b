// Whether the game window moved or changed size since the last look (the mouse capture is
// re-applied when it did), and dropping all input of the current step.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::input_window_clearing {

BW_VAR(_fullscreen_last);
BW_VAR(_window_x_last);
BW_VAR(_window_y_last);
BW_VAR(_window_width_last);
BW_VAR(_window_height_last);
BW_VAR(__cleared);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_window_changed);
BW_FUNCTION(input_verb_consume);
BW_FUNCTION(window_get_fullscreen);
BW_FUNCTION(window_get_x);
BW_FUNCTION(window_get_y);
BW_FUNCTION(window_get_width);
BW_FUNCTION(window_get_height);

BW_SCRIPT(__input_window_changed) {
  const Value s = StaticsOf(__input_window_changed);
  if (s.IsUndefined()) return;
  if (s.Raw()->obj->FindMapSlot(_fullscreen_last.Id()) == nullptr) {
    Member(s, _fullscreen_last) = Call(window_get_fullscreen);
    Member(s, _window_x_last) = Call(window_get_x);
    Member(s, _window_y_last) = Call(window_get_y);
    Member(s, _window_width_last) = Call(window_get_width);
    Member(s, _window_height_last) = Call(window_get_height);
  }
  const Value fullscreen = Call(window_get_fullscreen);
  const Value x = Call(window_get_x);
  const Value y = Call(window_get_y);
  const Value w = Call(window_get_width);
  const Value h = Call(window_get_height);

  const auto remember = [&] {
    Member(s, _window_x_last) = x;
    Member(s, _window_y_last) = y;
    Member(s, _window_width_last) = w;
    Member(s, _window_height_last) = h;
  };
  // Moves and resizes while fullscreen are the fullscreen mode's own business.
  if (fullscreen.Truthy() && !Member(s, _fullscreen_last).Truthy()) {
    remember();
    Return(false);
    return;
  }
  Member(s, _fullscreen_last) = fullscreen;
  if (w == Member(s, _window_width_last).Get() && h == Member(s, _window_height_last).Get() &&
      x == Member(s, _window_x_last).Get() && y == Member(s, _window_y_last).Get()) {
    Return(false);
    return;
  }
  remember();
  Return(true);
}

BW_SCRIPT(__input_clear_all) {
  Member(Call(__input_global), __cleared) = true;
  Call(input_verb_consume, INPUT_ALL, INPUT_ALL);
}

}  // namespace bw::game::input_window_clearing
