// An on-screen button's touch, step by step: which button claims a new touch, how the button
// follows it (pressed, held, released, its offset from the reference point scaled between the
// two thresholds, a zone that can follow the finger), the verb values it feeds to the player
// that owns touch input, the background button that takes what no other button takes, and the
// choice of that player.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/record_call.h"
#include "game/input/virtual_button_methods.h"

namespace bw::game::input_virtual_touch {

using input_player::SelfValue;
using input_records::CallOn;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(display_get_width);
BW_FUNCTION(display_get_height);
BW_FUNCTION(device_mouse_x_to_gui);
BW_FUNCTION(device_mouse_y_to_gui);
BW_FUNCTION(device_mouse_check_button);
BW_FUNCTION(point_in_circle);
BW_FUNCTION(point_in_rectangle);
BW_FUNCTION(point_direction);
BW_FUNCTION(array_length);

BW_VAR(__global);
BW_VAR(__frame);
BW_VAR(__touch_player);
BW_VAR(__virtual_array);
BW_VAR(__destroyed);
BW_VAR(__background);
BW_VAR(__circular);
BW_VAR(__left);
BW_VAR(__top);
BW_VAR(__right);
BW_VAR(__bottom);
BW_VAR(__x);
BW_VAR(__y);
BW_VAR(__radius);
BW_VAR(__prev_x);
BW_VAR(__prev_y);
BW_VAR(__type);
BW_VAR(__reference);
BW_VAR(__verb_click);
BW_VAR(__verb_left);
BW_VAR(__verb_right);
BW_VAR(__verb_up);
BW_VAR(__verb_down);
BW_VAR(__threshold_min);
BW_VAR(__threshold_max);
BW_VAR(__active);
BW_VAR(__priority);
BW_VAR(__follow);
BW_VAR(__record_history);
BW_VAR(__first_touch_only);
BW_VAR(__momentary);
BW_VAR(__touch_device);
BW_VAR(__pressed);
BW_VAR(__held);
BW_VAR(__released);
BW_VAR(__normalized_x);
BW_VAR(__normalized_y);
BW_VAR(__touch_x);
BW_VAR(__touch_y);
BW_VAR(__touch_start_x);
BW_VAR(__touch_start_y);
BW_VAR(__capture_frame);
BW_VAR(__verb_set_from_virtual);
BW_VAR(__history_push);
BW_VAR(__clear_state);
BW_VAR(rectangle);

BW_VAR(__set_as_background);
BW_VAR(__capture_touchpoint);
BW_VAR(__tick);

// These numbers are matched against the integer in __type, so renumbering a kind changes how
// existing buttons behave.
enum Kind { kButton = 0, kDpad4 = 1, kDpad8 = 2, kHpad = 3, kVpad = 4, kThumbstick = 5, kTouchpad = 6 };

// Where a length lies between two thresholds, from 0 to 1. Equal thresholds leave no range to
// scale through: a length past them is full, any other none.
double Scaled(double length, double lo, double hi) {
  if (!(hi != lo)) return length > lo ? 1.0 : 0.0;
  const double t = (length - lo) / (hi - lo);
  // With thresholds 10 and 50, a length of 30 gives 0.5, 5 gives 0 and 80 gives 1.
  return t < 0 ? 0.0 : (t > 1 ? 1.0 : t);
}

// Feeds one verb of the button to the touch player; a slot without a verb feeds nothing.
void Feed(const Value& player, const Value& verb, double raw, double value, bool analogue) {
  if (verb.IsUndefined()) return;
  CallOn(player, __verb_set_from_virtual, verb, raw, value, analogue);
}

// Minus infinity ranks below every finite priority, and the __background flag is what
// input_virtual_destroy_all checks to spare this button.
BW_VIRTUAL_METHOD(__set_as_background) {
  // The longer side serves for both width and height, so a 1920 by 1080 display gets a 1920 square
  // that covers it in either orientation.
  const Value size = std::max(Call(display_get_width).Real(), Call(display_get_height).Real());
  const Value self = SelfValue(*this);
  CallOn(self, rectangle, 0, 0, size, size);
  Self(__priority) = -std::numeric_limits<double>::infinity();
  Self(__background) = true;
  Return(self);
}

// Argument: a device pressed this step. True when this button takes it.
BW_VIRTUAL_METHOD(__capture_touchpoint) {
  const Value device = Arg(0);
  // A button holds one touch at a time: while __touch_device is set it refuses others, even during
  // its release tick. An undefined __circular means no shape has been given yet, so there is
  // nothing to hit.
  if (!Self(__touch_device).Get().IsUndefined() || Self(__circular).Get().IsUndefined() || !Self(__active).Truthy() ||
      (Self(__first_touch_only).Truthy() && device > Value(0)))
    return Return(false);
  const Value tx = Call(device_mouse_x_to_gui, device), ty = Call(device_mouse_y_to_gui, device);
  const bool hit = Self(__circular).Truthy()
                       ? Call(point_in_circle, tx, ty, Self(__x), Self(__y), Self(__radius)).Truthy()
                       : Call(point_in_rectangle, tx, ty, Self(__left), Self(__top), Self(__right), Self(__bottom)).Truthy();
  if (hit) {
    Self(__touch_start_x) = tx;
    Self(__touch_start_y) = ty;
    Self(__touch_x) = tx;
    Self(__touch_y) = ty;
    if (Self(__record_history).Truthy()) CallOn(SelfValue(*this), __history_push, tx, ty);
    // Setting the device is what makes __tick process this button. __tick must then run before
    // __frame advances, because it recognises a new touch only by an equal frame number; a tick in
    // a later frame would find __held unset and never report the press.
    Self(__touch_device) = device;
    Self(__capture_frame) = Member(Self(__global), __frame).Get();
  }
  Return(hit);
}

BW_VIRTUAL_METHOD(__tick) {
  if (Self(__destroyed).Truthy()) return;
  if (Self(__touch_device).Get().IsUndefined()) return;
  const Value self = SelfValue(*this);
  const Value global = Self(__global);
  // A release is visible for one tick. The next tick clears it before doing anything else, and the
  // destroyed flag is read again in case the clearing set it.
  if (Self(__released).Truthy()) {
    CallOn(self, __clear_state);
    if (Self(__destroyed).Truthy()) return;
  }
  const Value device = Self(__touch_device);
  const bool claimedNow = Self(__capture_frame).Get() == Member(global, __frame).Get();
  if (claimedNow) {
    Self(__pressed) = true;
    Self(__held) = true;
    Self(__released) = false;
    Self(__prev_x) = Call(device_mouse_x_to_gui, device);
    Self(__prev_y) = Call(device_mouse_y_to_gui, device);
  } else {
    Self(__pressed) = false;
    Self(__released) = false;
  }
  if (!Self(__held).Truthy()) {
    Self(__prev_x) = Value();
    Self(__prev_y) = Value();
    return;
  }
  // A momentary button counts as held only in the frame of its claim, so its next tick releases it
  // even if the finger stays down. Other buttons stay held as long as the device does.
  const bool held = Self(__momentary).Truthy() ? claimedNow : Call(device_mouse_check_button, device, 1).Truthy();
  // The release tick feeds no verbs and leaves the touch position and normalized offset at their
  // last held values.
  if (!held) {
    Self(__pressed) = false;
    Self(__held) = false;
    Self(__released) = true;
    return;
  }
  const Value player = Member(global, __touch_player);
  Feed(player, Self(__verb_click), 1, 1, false);
  // The old position must be saved before the new reading overwrites it, since reference 2
  // measures movement between ticks: 100 last tick and 108 now give dx 8.
  Self(__prev_x) = Self(__touch_x).Get();
  Self(__prev_y) = Self(__touch_y).Get();
  const Value tx = Call(device_mouse_x_to_gui, device), ty = Call(device_mouse_y_to_gui, device);
  Self(__touch_x) = tx;
  Self(__touch_y) = ty;
  if (Self(__record_history).Truthy()) CallOn(self, __history_push, tx, ty);

  const Value kindValue = Self(__type);
  const int kind = kindValue.Int();
  // A touchpad works from movement alone, so its configured reference is ignored.
  const Value reference = kind == kTouchpad ? Value(2) : Value(Self(__reference));
  double dx, dy;
  if (reference == Value(0)) {
    dx = (tx - Self(__x).Get()).Real();
    dy = (ty - Self(__y).Get()).Real();
  } else if (reference == Value(1)) {
    dx = (tx - Self(__touch_start_x).Get()).Real();
    dy = (ty - Self(__touch_start_y).Get()).Real();
  } else if (reference == Value(2)) {
    dx = (tx - Self(__prev_x).Get()).Real();
    dy = (ty - Self(__prev_y).Get()).Real();
  } else {
    Call(__input_error, "Reference point type (", Self(__reference), ") not supported");
    return;
  }

  const double lo = Self(__threshold_min).Get().Real(), hi = Self(__threshold_max).Get().Real();
  const double q = dx * dx + dy * dy;
  double s = 0;
  // No offset has no direction, and this branch also keeps the divisions by length below away from
  // zero.
  if (q <= 0) {
    Self(__normalized_x) = 0;
    Self(__normalized_y) = 0;
  } else {
    const double length = std::sqrt(q);
    // Multiplying by s keeps the direction and makes the length the scaled one. With dx 30, dy 40
    // and thresholds 10 and 90, length 50 scales to 0.5, s is 0.01 and the result is (0.3, 0.4).
    s = Scaled(length, lo, hi) / length;
    Self(__normalized_x) = s * dx;
    Self(__normalized_y) = s * dy;
    if (Self(__follow).Truthy()) {
      double fx = 0, fy = 0;
      if (Self(__circular).Truthy()) {
        // Only the part beyond the radius moves the zone: length 50 with radius 40 leaves 10, a
        // shift of (6, 8) for an offset of (30, 40).
        const double over = std::max(0.0, length - Self(__radius).Get().Real());
        fx = over * dx / length;
        fy = over * dy / length;
      } else {
        const double x = tx.Real(), y = ty.Real();
        // At most one term is nonzero, and inside the box both are zero. A touch at 120 with the
        // right edge at 100 shifts the box by 20, putting that edge under the finger.
        fx = std::min(0.0, x - Self(__left).Get().Real()) + std::max(0.0, x - Self(__right).Get().Real());
        fy = std::min(0.0, y - Self(__top).Get().Real()) + std::max(0.0, y - Self(__bottom).Get().Real());
      }
      // Position and edges move together so the shape keeps its size. The verbs below still use
      // the offset measured before this shift.
      Self(__x) += fx;
      Self(__left) += fx;
      Self(__right) += fx;
      Self(__y) += fy;
      Self(__top) += fy;
      Self(__bottom) += fy;
    }
  }
  // Up to the lower threshold no direction is fed, though the click verb already was and the zone
  // may have moved.
  if (!(s > 0)) return;

  const Value left = Self(__verb_left), right = Self(__verb_right), up = Self(__verb_up), down = Self(__verb_down);
  const double nx = Self(__normalized_x).Get().Real(), ny = Self(__normalized_y).Get().Real();
  // Degrees run counterclockwise from 0 at right, with 90 up on a screen whose y grows downwards.
  const double a = Call(point_direction, 0, 0, nx, ny).Real();
  switch (kind) {
    case kDpad4: {
      // Adding a half centres each quarter on its direction, and the remainder wraps the last one:
      // 350 gives 4, then 0, which is right.
      const int k = int(std::floor(a / 90 + 0.5)) % 4;
      Feed(player, k == 0 ? right : k == 1 ? up : k == 2 ? left : down, 1, 1, false);
      break;
    }
    case kDpad8: {
      // Odd sectors are diagonals and feed two verbs: 50 degrees gives sector 1, right and up.
      const int k = int(std::floor(a / 45 + 0.5)) % 8;
      if (k == 0 || k == 1 || k == 7) Feed(player, right, 1, 1, false);
      if (k == 3 || k == 4 || k == 5) Feed(player, left, 1, 1, false);
      if (k == 1 || k == 2 || k == 3) Feed(player, up, 1, 1, false);
      if (k == 5 || k == 6 || k == 7) Feed(player, down, 1, 1, false);
      break;
    }
    case kHpad:
      // The offset puts the split at vertical: 80 gives 1 and 300 gives 3, both right, while 100
      // gives 2, left.
      Feed(player, int(std::floor(a / 180 + 1.5)) % 2 == 1 ? right : left, 1, 1, false);
      break;
    case kVpad:
      Feed(player, int(std::floor(a / 180)) % 2 == 1 ? down : up, 1, 1, false);
      break;
    case kThumbstick: {
      // Thresholds apply again to each axis alone, so a slight sideways drift drops out: dx 30 and
      // dy 5 with thresholds 10 and 50 give 0.5 and 0.
      const double sx = Scaled(std::fabs(dx), lo, hi) * (dx > 0 ? 1 : dx < 0 ? -1 : 0);
      const double sy = Scaled(std::fabs(dy), lo, hi) * (dy > 0 ? 1 : dy < 0 ? -1 : 0);
      // Both sides of an axis are fed each time, the opposite one with zero. The raw value is the
      // unscaled offset.
      Feed(player, left, std::max(0.0, -dx), std::max(0.0, -sx), true);
      Feed(player, up, std::max(0.0, -dy), std::max(0.0, -sy), true);
      Feed(player, right, std::max(0.0, dx), std::max(0.0, sx), true);
      Feed(player, down, std::max(0.0, dy), std::max(0.0, sy), true);
      break;
    }
    case kTouchpad:
      // The offset here is this tick's movement, so a finger resting still has already returned
      // above and feeds no direction.
      Feed(player, left, std::max(0.0, -nx), std::max(0.0, -nx), true);
      Feed(player, up, std::max(0.0, -ny), std::max(0.0, -ny), true);
      Feed(player, right, std::max(0.0, nx), std::max(0.0, nx), true);
      Feed(player, down, std::max(0.0, ny), std::max(0.0, ny), true);
      break;
    default:
      break;
  }
}

// Argument: the player that now owns touch input, or undefined. A change lets go of every
// button's touch.
BW_SCRIPT(__input_virtual_player_set) {
  const Value player = Arg(0);
  const Value global = Call(__input_global);
  // Setting the same player again must leave touches in progress alone, so this returns before the
  // clearing.
  if (player == Member(global, __touch_player).Get()) return;
  Member(global, __touch_player) = player;
  const Value buttons = Member(global, __virtual_array);
  const int n = Call(array_length, buttons).Int();
  for (int i = 0; i < n; ++i) CallOn(buttons[i], __clear_state);
}

}  // namespace bw::game::input_virtual_touch
