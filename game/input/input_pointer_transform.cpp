// Converting a point between the library's three coordinate spaces (0 room, seen through a camera
// view; 1 GUI; 2 the window's pixels) through its place in each space's reference rectangle. The
// rectangle the application surface is drawn into is read from the engine only when the window
// or the surface changes size, not on every call.

#include <limits>

#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::input_pointer_transform {

BW_VAR(_result);
BW_VAR(_windowW);
BW_VAR(_windowH);
BW_VAR(_appSurfW);
BW_VAR(_appSurfH);
BW_VAR(_appSurfDrawL);
BW_VAR(_appSurfDrawT);
BW_VAR(_appSurfDrawW);
BW_VAR(_appSurfDrawH);
BW_VAR(_recacheTime);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(view_enabled);
BW_BUILTIN_VAR(view_visible);
BW_BUILTIN_VAR(view_camera);
BW_BUILTIN_VAR(room_width);
BW_BUILTIN_VAR(room_height);
BW_BUILTIN_VAR(current_time);
BW_BUILTIN_VAR(application_surface);
BW_FUNCTION(__input_transform_coordinate);
BW_FUNCTION(__input_error);
BW_FUNCTION(camera_get_view_x);
BW_FUNCTION(camera_get_view_y);
BW_FUNCTION(camera_get_view_width);
BW_FUNCTION(camera_get_view_height);
BW_FUNCTION(camera_get_view_angle);
BW_FUNCTION(display_get_gui_width);
BW_FUNCTION(display_get_gui_height);
BW_FUNCTION(surface_get_width);
BW_FUNCTION(surface_get_height);
BW_FUNCTION(application_get_position);
BW_FUNCTION(window_get_width);
BW_FUNCTION(window_get_height);
BW_FUNCTION(dsin);
BW_FUNCTION(dcos);

namespace {

// A position along a reference extent, 0 at its start and 1 at its end. An empty extent (no
// window to draw into, a minimised one, a zero-sized view) holds only its start: dividing by it
// would give an infinite or NaN point that stays in the cursor for good.
double Along(double offset, double extent) { return extent != 0 ? offset / extent : 0; }

}  // namespace

BW_SCRIPT(__input_transform_coordinate) {
  const Value s = StaticsOf(__input_transform_coordinate);
  if (s.IsUndefined()) return;
  // The first call builds the state that all later calls share; _result doubles as the mark that
  // this has been done. The undefined sizes differ from any real size, so the first conversion
  // that involves the window counts as a size change.
  if (s.Raw()->obj->FindMapSlot(_result.Id()) == nullptr) {
    const Value result = NewStruct();
    Member(result, x) = 0;
    Member(result, y) = 0;
    Member(s, _result) = result;
    Member(s, _windowW) = Value();
    Member(s, _windowH) = Value();
    Member(s, _appSurfW) = Value();
    Member(s, _appSurfH) = Value();
    Member(s, _appSurfDrawL) = Value();
    Member(s, _appSurfDrawT) = Value();
    Member(s, _appSurfDrawW) = Value();
    Member(s, _appSurfDrawH) = Value();
    // _recacheTime is the moment after which the draw rectangle is read again: minus infinity
    // means at once, plus infinity means no read is pending.
    Member(s, _recacheTime) = -std::numeric_limits<double>::infinity();
  }
  const Value result = Member(s, _result);
  double px = Arg(0).Real(), py = Arg(1).Real();
  const Value inputSpace = Arg(2), outputSpace = Arg(3);
  Value camera = Arg(4);

  // Equal spaces pass the point through without any engine call, which also spares it the rounding
  // of a trip through the fractions.
  if (inputSpace != outputSpace) {
    double left = 0, top = 0, width = 0, height = 0, angle = 0;
    if (inputSpace == Value(0) || outputSpace == Value(0)) {
      // An explicit camera always wins. With none given, view 0's camera is used if views are
      // enabled and that view is visible; otherwise the whole room is the reference, with its
      // corner at 0, 0 and no angle.
      if (camera.IsUndefined() && BuiltinGlobal(*this, view_enabled).Truthy() &&
          BuiltinGlobal(*this, view_visible, 0).Truthy())
        camera = BuiltinGlobal(*this, view_camera, 0);
      if (!camera.IsUndefined()) {
        left = Call(camera_get_view_x, camera).Real();
        top = Call(camera_get_view_y, camera).Real();
        width = Call(camera_get_view_width, camera).Real();
        height = Call(camera_get_view_height, camera).Real();
        angle = Call(camera_get_view_angle, camera).Real();
      } else {
        width = BuiltinGlobal(*this, room_width).Real();
        height = BuiltinGlobal(*this, room_height).Real();
      }
    }
    if (inputSpace == Value(2) || outputSpace == Value(2)) {
      const Value surface = BuiltinGlobal(*this, application_surface);
      const Value sw = Call(surface_get_width, surface), sh = Call(surface_get_height, surface);
      // A change of surface size makes the read due immediately. It has to be noticed before the
      // time check below, so that this same call already uses the new rectangle.
      if (Member(s, _appSurfW).Get() != sw || Member(s, _appSurfH).Get() != sh) {
        Member(s, _appSurfW) = sw;
        Member(s, _appSurfH) = sh;
        Member(s, _recacheTime) = -std::numeric_limits<double>::infinity();
      }
      const Value now = BuiltinGlobal(*this, current_time);
      if (now > Member(s, _recacheTime).Get()) {
        // Disarms the read before it is made; later calls use the cached rectangle until a size
        // change arms it again.
        Member(s, _recacheTime) = std::numeric_limits<double>::infinity();
        const Value position = Call(application_get_position);
        Member(s, _appSurfDrawL) = position[0];
        Member(s, _appSurfDrawT) = position[1];
        // The position comes as left, top, right and bottom, and is stored as a corner with a
        // width and height.
        Member(s, _appSurfDrawW) = position[2] - position[0];
        Member(s, _appSurfDrawH) = position[3] - position[1];
      }
      const Value ww = Call(window_get_width), wh = Call(window_get_height);
      if (Member(s, _windowW).Get() != ww || Member(s, _windowH).Get() != wh) {
        Member(s, _windowW) = ww;
        Member(s, _windowH) = wh;
        // A window resize only schedules the read, 200 later on the current_time clock, and each
        // further resize pushes it back. Until then the old rectangle stays in use. For a first
        // call at 1000 the surface check forces a read at once, this line arms another for 1200,
        // and the first call after 1200 makes it.
        Member(s, _recacheTime) = now + Value(200);
      }
    }

    // The point goes through fractions of the reference rectangle: the input space turns it into u
    // and v, and the output space turns those back into a position. Points outside the rectangle
    // give values below 0 or above 1 and are not clamped.
    double u = 0, v = 0;
    if (inputSpace == Value(0)) {
      if (angle == 0) {
        u = Along(px - left, width);
        v = Along(py - top, height);
      } else {
        // Undoes the view's turn about its centre. The rotation is done in room units, before
        // dividing, because fractions of a view that is not square would be skewed by it. For a
        // view at 100, 50 of 256 by 224 turned 90, the point 140, 70 lies -88, -92 from the centre
        // 228, 162; it turns to -92, 88, so u is 36 / 256 and v is 200 / 224.
        const double cx = left + width / 2, cy = top + height / 2;
        const double sn = Call(dsin, -angle).Real(), cs = Call(dcos, -angle).Real();
        const double x0 = px - cx, y0 = py - cy;
        u = Along(x0 * cs - y0 * sn + width / 2, width);
        v = Along(x0 * sn + y0 * cs + height / 2, height);
      }
    } else if (inputSpace == Value(1)) {
      u = Along(px, Call(display_get_gui_width).Real());
      v = Along(py, Call(display_get_gui_height).Real());
    } else if (inputSpace == Value(2)) {
      u = Along(px - Member(s, _appSurfDrawL).Real(), Member(s, _appSurfDrawW).Real());
      v = Along(py - Member(s, _appSurfDrawT).Real(), Member(s, _appSurfDrawH).Real());
    } else {
      // An unknown space is reported and the call ends without a result; the shared struct keeps
      // the point of the previous conversion.
      Call(__input_error, "Unhandled input coordinate system (", inputSpace, ")");
      return;
    }

    if (outputSpace == Value(0)) {
      if (angle == 0) {
        px = left + u * width;
        py = top + v * height;
      } else {
        // The exact inverse of the input case: scale to room units about the centre, turn by the
        // positive angle, then move to the centre. In the example above, u = 36 / 256 and v = 200
        // / 224 give -92, 88, which turns to -88, -92 and lands on 140, 70 again.
        const double cx = left + width / 2, cy = top + height / 2;
        const double sn = Call(dsin, angle).Real(), cs = Call(dcos, angle).Real();
        const double x0 = u * width - width / 2, y0 = v * height - height / 2;
        px = x0 * cs - y0 * sn + cx;
        py = x0 * sn + y0 * cs + cy;
      }
    } else if (outputSpace == Value(1)) {
      px = u * Call(display_get_gui_width).Real();
      py = v * Call(display_get_gui_height).Real();
    } else if (outputSpace == Value(2)) {
      px = Member(s, _appSurfDrawL).Real() + u * Member(s, _appSurfDrawW).Real();
      py = Member(s, _appSurfDrawT).Real() + v * Member(s, _appSurfDrawH).Real();
    } else {
      Call(__input_error, "Unhandled output coordinate system (", outputSpace, ")");
      return;
    }
  }
  // The same struct is filled and returned by each call, so a caller that needs the point after
  // another conversion must copy x and y out first.
  Member(result, x) = px;
  Member(result, y) = py;
  Return(result);
}

}  // namespace bw::game::input_pointer_transform
