// An on-screen button drawn for debugging: its zone in three rings, the innermost filled while it
// is held, or only its outline, dimmed, while it is inactive or no player owns touch input. It
// draws in the current colour and leaves the alpha as it found it.

#include "game/core/routine.h"
#include "game/input/virtual_button_methods.h"

namespace bw::game::input_virtual_draw {

BW_FUNCTION(draw_circle);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_get_alpha);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(is_struct);

BW_VAR(__global);
BW_VAR(__touch_player);
BW_VAR(__destroyed);
BW_VAR(__background);
BW_VAR(__active);
BW_VAR(__circular);
BW_VAR(__left);
BW_VAR(__top);
BW_VAR(__right);
BW_VAR(__bottom);
BW_VAR(__x);
BW_VAR(__y);
BW_VAR(__radius);
BW_VAR(__held);

BW_VAR(debug_draw);

BW_VIRTUAL_METHOD(debug_draw) {
  if (Self(__destroyed).Truthy() || Self(__background).Truthy()) return;
  const Value shape = Self(__circular);
  const bool circle = shape == Value(true), box = shape == Value(false);
  const Value cx = Self(__x), cy = Self(__y), r = Self(__radius);
  const Value l = Self(__left), t = Self(__top), rr = Self(__right), b = Self(__bottom);
  if (Self(__active).Truthy() && Call(is_struct, Member(Self(__global), __touch_player)).Truthy()) {
    const bool held = Self(__held).Truthy();
    if (circle) {
      Call(draw_circle, cx, cy, r, true);
      Call(draw_circle, cx, cy, r - Value(4), true);
      Call(draw_circle, cx, cy, r - Value(8), !held);
    } else if (box) {
      Call(draw_rectangle, l, t, rr, b, true);
      Call(draw_rectangle, l + Value(4), t + Value(4), rr - Value(4), b - Value(4), true);
      Call(draw_rectangle, l + Value(8), t + Value(8), rr - Value(8), b - Value(8), !held);
    }
    return;
  }
  const Value alpha = Call(draw_get_alpha);
  Call(draw_set_alpha, Value(0.33) * alpha);
  if (circle) {
    Call(draw_circle, cx, cy, r, true);
  } else if (box) {
    Call(draw_rectangle, l, t, rr, b, true);
  }
  Call(draw_set_alpha, alpha);
}

}  // namespace bw::game::input_virtual_draw
