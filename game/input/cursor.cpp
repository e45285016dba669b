// A player's cursor: a point in one of the library's coordinate spaces that the mouse, the aim
// verbs or a gamepad's gyro move every step, with an elastic pull towards an anchor, a timed
// glide to a target and one limit (a box, a circle, or the visible area less a margin).

#include <algorithm>
#include <cmath>

#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_cursor {

using input_player::FieldById;
using input_player::SelfValue;
using input_records::CallOn;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_get_time);
BW_FUNCTION(__input_class_cursor);
BW_FUNCTION(input_xy);
BW_FUNCTION(camera_get_view_x);
BW_FUNCTION(camera_get_view_y);
BW_FUNCTION(camera_get_view_width);
BW_FUNCTION(camera_get_view_height);
BW_FUNCTION(camera_get_view_angle);
BW_FUNCTION(display_get_gui_width);
BW_FUNCTION(display_get_gui_height);
BW_FUNCTION(window_get_width);
BW_FUNCTION(window_get_height);

BW_BUILTIN_VAR(view_enabled);
BW_BUILTIN_VAR(view_visible);
BW_BUILTIN_VAR(view_camera);
BW_BUILTIN_VAR(room_width);
BW_BUILTIN_VAR(room_height);
BW_BUILTIN_VAR(delta_time);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_VAR(__global);
BW_VAR(__player);
BW_VAR(__prev_x);
BW_VAR(__prev_y);
BW_VAR(__x);
BW_VAR(__y);
BW_VAR(__limit_l);
BW_VAR(__limit_t);
BW_VAR(__limit_r);
BW_VAR(__limit_b);
BW_VAR(__limit_x);
BW_VAR(__limit_y);
BW_VAR(__limit_radius);
BW_VAR(__limit_boundary_margin);
BW_VAR(__elastic_x);
BW_VAR(__elastic_y);
BW_VAR(__elastic_strength);
BW_VAR(__translation_active);
BW_VAR(__translation_start_x);
BW_VAR(__translation_start_y);
BW_VAR(__translation_start_time);
BW_VAR(__translation_end_x);
BW_VAR(__translation_end_y);
BW_VAR(__translation_end_time);
BW_VAR(__using_mouse);
BW_VAR(__speed);
BW_VAR(__coord_space);
BW_VAR(__game_input_allowed);
BW_VAR(__mouse_allowed);
BW_VAR(__mouse_capture);
BW_VAR(__pointer_moved);
BW_VAR(__cursor_verbs_valid);
BW_VAR(__source_mouse);
BW_VAR(__pointer_x);
BW_VAR(__pointer_y);
BW_VAR(__pointer_dx);
BW_VAR(__pointer_dy);
BW_VAR(__cursor_inverted);
BW_VAR(__mouse_enabled);
BW_VAR(__rebind_state);
BW_VAR(__index);
BW_VAR(__gyro_enabled);
BW_VAR(__gyro_axis_x);
BW_VAR(__gyro_axis_y);
BW_VAR(__gyro_screen_width);
BW_VAR(__gyro_screen_height);
BW_VAR(__gyro_sensitivity_x);
BW_VAR(__gyro_sensitivity_y);
BW_VAR(__source_contains);
BW_VAR(__motion_data_get);
BW_VAR(angular_velocity_x);
BW_VAR(angular_velocity_y);
BW_VAR(angular_velocity_z);

BW_VAR(__set);
BW_VAR(__translate);
BW_VAR(__tick);
BW_VAR(__limit);

struct CursorRecord;
using CursorMethodRegistration = input_player::MethodRegistration<CursorRecord>;
#define BW_CURSOR_METHOD(Name) BW_RECORD_METHOD_(CursorMethodRegistration, "__input_class_cursor.", Name)

// Constructor (no arguments).
BW_SCRIPT(__input_class_cursor) {
  const Value statics = StaticsOf(__input_class_cursor);
  input_player::InstallSharedMethods<CursorRecord>(statics);
  if (FieldById(statics, __global.Id()).IsUndefined()) Member(statics, __global) = Call(__input_global);
  Self(__player) = Value();
  Self(__prev_x) = 0;
  Self(__prev_y) = 0;
  Self(__x) = 0;
  Self(__y) = 0;
  for (VariableName* limit : {&__limit_l, &__limit_t, &__limit_r, &__limit_b, &__limit_x, &__limit_y, &__limit_radius,
                              &__limit_boundary_margin, &__elastic_x, &__elastic_y})
    Self(*limit) = Value();
  Self(__elastic_strength) = 0;
  Self(__translation_active) = false;
  Self(__translation_start_x) = Value();
  Self(__translation_start_y) = Value();
  Self(__translation_start_time) = Value();
  Self(__translation_end_x) = Value();
  Self(__translation_end_y) = Value();
  Self(__translation_end_time) = Value();
  Self(__using_mouse) = false;
  Self(__speed) = INPUT_CURSOR_START_SPEED;
  Self(__coord_space) = int64_t{0};
}

// Arguments: x, y, relative flag. A relative placement moves the previous position too, so the
// step's movement is kept; an absolute one makes it 0.
BW_CURSOR_METHOD(__set) {
  const Value px = Arg(0), py = Arg(1);
  if (Arg(2).Truthy()) {
    Self(__x) += px;
    Self(__prev_x) += px;
    Self(__y) += py;
    Self(__prev_y) += py;
  } else {
    Self(__x) = px;
    Self(__prev_x) = px;
    Self(__y) = py;
    Self(__prev_y) = py;
  }
}

// Arguments: x, y (undefined leaves that axis out), duration in steps, relative flag.
BW_CURSOR_METHOD(__translate) {
  const Value startX = Self(__x), startY = Self(__y);
  Self(__translation_start_x) = startX;
  Self(__translation_start_y) = startY;
  if (Arg(3).Truthy()) {
    Self(__translation_end_x) = startX.IsUndefined() ? Value() : startX + Arg(0);
    Self(__translation_end_y) = startY.IsUndefined() ? Value() : startY + Arg(1);
  } else {
    Self(__translation_end_x) = Arg(0);
    Self(__translation_end_y) = Arg(1);
  }
  Self(__translation_active) = true;
  const Value now = Call(__input_get_time);
  Self(__translation_start_time) = now;
  Self(__translation_end_time) = now + Arg(2);
}

double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }
double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// The movement of one gyro axis in a step, rounded to a tenth; false when the selector names no
// angular velocity.
bool GyroMove(RoutineFrame& f, const Value& motion, const Value& axis, double scale, double* move) {
  VariableName* reading = axis == Value(0)   ? &angular_velocity_x
                          : axis == Value(1) ? &angular_velocity_y
                          : axis == Value(2) ? &angular_velocity_z
                                             : nullptr;
  if (reading == nullptr) return false;
  *move = std::nearbyint(RoutineFrame::Member(motion, *reading).Get().Real() * scale * 10) / 10;
  (void)f;
  return true;
}

BW_CURSOR_METHOD(__tick) {
  const Value global = Self(__global);
  const Value player = Self(__player);
  const int space = Self(__coord_space).Get().Int();
  double x = Self(__x).Get().Real(), y = Self(__y).Get().Real();
  const double prevX = x, prevY = y;
  const double invert = Member(player, __cursor_inverted).Truthy() ? -1.0 : 1.0;
  const bool inputAllowed = Member(global, __game_input_allowed).Truthy();
  const bool pointerMoved = Member(global, __pointer_moved).Truthy();
  const bool mouseAllowed = Member(global, __mouse_allowed).Truthy();
  bool usingMouse = Self(__using_mouse).Truthy();
  // Whether the player's mouse may drive the cursor matters only when the pointer moved or the
  // mouse drives the cursor already; the step asks the player's sources only then.
  const bool mouseEligible = (pointerMoved || (usingMouse && mouseAllowed)) && inputAllowed &&
                             Member(player, __mouse_enabled).Truthy() &&
                             CallOn(player, __source_contains, Member(global, __source_mouse).Get()).Truthy();

  if ((pointerMoved || usingMouse) && mouseEligible && mouseAllowed) {
    usingMouse = true;
    if (Member(global, __mouse_capture).Truthy()) {
      x += Member(global, __pointer_dx).Get()[space].Real();
      y += Member(global, __pointer_dy).Get()[space].Real() * invert;
    } else {
      x = Member(global, __pointer_x).Get()[space].Real();
      y = Member(global, __pointer_y).Get()[space].Real();
    }
  }

  if (inputAllowed && Member(global, __cursor_verbs_valid).Truthy() && !(pointerMoved && mouseEligible) &&
      Member(player, __rebind_state).Get() <= Value(0)) {
    if (Member(player, __gyro_enabled).Truthy()) {
      const Value motion = CallOn(player, __motion_data_get);
      if (motion.Kind() == KIND_OBJECT) {
        const double seconds = BuiltinGlobal(*this, delta_time).Real() / 1000000;
        double move = 0;
        if (GyroMove(*this, motion, Member(player, __gyro_axis_x),
                     seconds * Member(player, __gyro_screen_width).Get().Real() *
                         Member(player, __gyro_sensitivity_x).Get().Real(),
                     &move))
          x += move;
        if (GyroMove(*this, motion, Member(player, __gyro_axis_y),
                     seconds * Member(player, __gyro_screen_height).Get().Real() *
                         Member(player, __gyro_sensitivity_y).Get().Real(),
                     &move))
          y += move * invert;
      }
    }
    const Value xy = Call(input_xy, INPUT_CURSOR_VERB_LEFT, INPUT_CURSOR_VERB_RIGHT, INPUT_CURSOR_VERB_UP,
                          INPUT_CURSOR_VERB_DOWN, Member(player, __index).Get());
    const double ax = Member(xy, ::bw::game::input_cursor::x).Get().Real();
    const double ay = Member(xy, ::bw::game::input_cursor::y).Get().Real();
    if (ax != 0 || ay != 0) {
      usingMouse = false;
      const double speed = Self(__speed).Get().Real();
      x += speed * ax;
      y += speed * ay * invert;
    }
  }

  const double strength = Self(__elastic_strength).Get().Real();
  if (strength > 0 && !usingMouse) {
    x += (x - prevX) / strength;
    y += (y - prevY) / strength;
    x = Lerp(x, Self(__elastic_x).Get().Real(), strength);
    y = Lerp(y, Self(__elastic_y).Get().Real(), strength);
  }

  if (Self(__translation_active).Truthy()) {
    const double start = Self(__translation_start_time).Get().Real(), end = Self(__translation_end_time).Get().Real();
    const double now = Call(__input_get_time).Real();
    // A glide with no length is at its end at once.
    const double progress = end > start ? Clamp((now - start) / (end - start), 0, 1) : 1.0;
    const Value endX = Self(__translation_end_x), endY = Self(__translation_end_y);
    if (!endX.IsUndefined()) x = Lerp(Self(__translation_start_x).Get().Real(), endX.Real(), progress);
    if (!endY.IsUndefined()) y = Lerp(Self(__translation_start_y).Get().Real(), endY.Real(), progress);
    if (progress >= 1) {
      Self(__translation_active) = false;
      Self(__translation_end_x) = Value();
      Self(__translation_end_y) = Value();
    }
  }

  Self(__prev_x) = prevX;
  Self(__prev_y) = prevY;
  Self(__x) = x;
  Self(__y) = y;
  Self(__using_mouse) = usingMouse;
  CallOn(SelfValue(*this), __limit);
}

bool Defined(const ScriptFrame& f, std::initializer_list<VariableName*> fields) {
  for (VariableName* field : fields)
    if (f.Self(*field).Get().IsUndefined()) return false;
  return true;
}

BW_CURSOR_METHOD(__limit) {
  if (Defined(*this, {&__limit_l, &__limit_t, &__limit_r, &__limit_b})) {
    Self(__x) = Clamp(Self(__x).Get().Real(), Self(__limit_l).Get().Real(), Self(__limit_r).Get().Real());
    Self(__y) = Clamp(Self(__y).Get().Real(), Self(__limit_t).Get().Real(), Self(__limit_b).Get().Real());
    return;
  }
  if (Defined(*this, {&__limit_x, &__limit_y, &__limit_radius})) {
    const double cx = Self(__limit_x).Get().Real(), cy = Self(__limit_y).Get().Real();
    const double radius = Self(__limit_radius).Get().Real();
    const double dx = Self(__x).Get().Real() - cx, dy = Self(__y).Get().Real() - cy;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > 0 && distance > radius) {
      const double f = radius / distance;
      Self(__x) = cx + dx * f;
      Self(__y) = cy + dy * f;
    }
    return;
  }
  const Value margin = Self(__limit_boundary_margin);
  if (margin.IsUndefined()) return;
  const double m = margin.Real();
  const Value space = Self(__coord_space);
  double l = 0, t = 0, r, b;
  Value camera;
  if (space == Value(0)) {
    if (BuiltinGlobal(*this, view_enabled).Truthy() && BuiltinGlobal(*this, view_visible, 0).Truthy()) {
      camera = BuiltinGlobal(*this, view_camera, 0);
      l = Call(camera_get_view_x, camera).Real();
      t = Call(camera_get_view_y, camera).Real();
      r = l + Call(camera_get_view_width, camera).Real() - 1;
      b = t + Call(camera_get_view_height, camera).Real() - 1;
    } else {
      r = BuiltinGlobal(*this, room_width).Real();
      b = BuiltinGlobal(*this, room_height).Real();
    }
  } else if (space == Value(1)) {
    r = Call(display_get_gui_width).Real();
    b = Call(display_get_gui_height).Real();
  } else if (space == Value(2)) {
    r = Call(window_get_width).Real();
    b = Call(window_get_height).Real();
  } else {
    return;  // a space with no visible area: nothing to keep the cursor inside
  }
  const double px = Self(__x).Get().Real(), py = Self(__y).Get().Real();
  const double angle = camera.IsUndefined() ? 0.0 : Call(camera_get_view_angle, camera).Real();
  if (angle != 0) {
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    const double rad = -angle * M_PI / 180;
    const double u = std::cos(rad), v = std::sin(rad);
    double rx = (px - cx) * u - (py - cy) * v;
    double ry = (px - cx) * v + (py - cy) * u;
    rx = Clamp(rx, l + m - cx, r - m - cx);
    ry = Clamp(ry, t + m - cy, b - m - cy);
    Self(__x) = cx + rx * u + ry * v;
    Self(__y) = cy - rx * v + ry * u;
  } else {
    Self(__x) = Clamp(px, l + m, r - m);
    Self(__y) = Clamp(py, t + m, b - m);
  }
}

}  // namespace bw::game::input_cursor
