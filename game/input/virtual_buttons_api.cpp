// The public functions over the on-screen buttons as a whole (make one, draw all for debugging,
// destroy all the game made) and the old window-focus query kept for callers that still use it.

#include "game/core/routine.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_virtual_buttons_api {

using input_player::FieldById;
using input_records::CallOn;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_class_virtual);
BW_FUNCTION(input_window_has_focus);
BW_FUNCTION(os_is_paused);
BW_FUNCTION(array_length);

BW_VAR(__virtual_array);
BW_VAR(__window_focus);
BW_VAR(__background);
BW_VAR(__warned);
BW_VAR(debug_draw);
BW_VAR(destroy);

BW_SCRIPT(input_virtual_create) { Return(New(__input_class_virtual)); }

// Destroyed buttons stay in the list until the next system tick, so each loop visits every button
// present when it began.
BW_SCRIPT(input_virtual_debug_draw) {
  const Value global = Call(__input_global);
  const int n = Call(array_length, Member(global, __virtual_array).Get()).Int();
  for (int i = 0; i < n; ++i) CallOn(Member(global, __virtual_array).Get()[i], debug_draw);
}

BW_SCRIPT(input_virtual_destroy_all) {
  const Value global = Call(__input_global);
  const int n = Call(array_length, Member(global, __virtual_array).Get()).Int();
  for (int i = 0; i < n; ++i) {
    const Value button = Member(global, __virtual_array).Get()[i];
    if (!Member(button, __background).Truthy()) CallOn(button, destroy);
  }
}

BW_SCRIPT(input_window_has_focus) {
  const Value statics = StaticsOf(input_window_has_focus);
  if (!FieldById(statics, __warned.Id()).Truthy()) {
    Member(statics, __warned) = true;
    Call(__input_trace, "Warning! input_window_has_focus() has been deprecated. Please use input_game_has_focus()");
  }
  Return(Member(Call(__input_global), __window_focus).Truthy() && !Call(os_is_paused).Truthy());
}

}  // namespace bw::game::input_virtual_buttons_api
