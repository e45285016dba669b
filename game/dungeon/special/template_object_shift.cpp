// TransformObj: a template object's rectangle moved and trimmed by 8 pixels per side its shift
// and resize codes name, in rooms whose section walls are of type 1. The codes are written for the
// template as drawn; a left-right mirrored room swaps their left and right.

#include "game/core/routine.h"

namespace bw::game::template_object_shift {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Section_WallType);
BW_VAR(Template);
BW_VAR(properties);

BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(string_pos);
BW_FUNCTION(RealToBool);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_set);
BW_FUNCTION(variable_struct_get);

namespace {

struct Sides {
  bool l, r, u, d;
};

// The letters a code holds, each counted once, with left and right swapped in a mirrored room.
Sides Letters(RoutineFrame& f, const Value& code, bool mirrored) {
  auto has = [&](const char* letter) { return f.Call(RealToBool, f.Call(string_pos, letter, code)).Truthy(); };
  Sides s{has("L"), has("R"), has("U"), has("D")};
  if (mirrored) {
    if (s.l) {
      s.l = false;
      s.r = true;
    } else if (s.r) {
      s.r = false;
      s.l = true;
    }
  }
  return s;
}

}  // namespace

// (room, template object, list of x, y, width, height)
BW_SCRIPT(TransformObj) {
  const Value room = Arg(0), obj = Arg(1), list = Arg(2);
  Value x = Call(ds_list_find_value, list, 0), y = Call(ds_list_find_value, list, 1);
  Value w = Call(ds_list_find_value, list, 2), h = Call(ds_list_find_value, list, 3);
  const Value r = Member(Global(Level), Rooms)[room.Int()];
  if (Member(r, Section_WallType).Get() == 1) {
    const Value props = Member(obj, properties);
    // The template pick may not have recorded the code; a room without one is not mirrored.
    const Value t = Call(variable_struct_get, Member(r, Template), "RoomTransformation");
    const bool mirrored = t == 1 || t == 3;
    const Value step(8);
    const Value shift = Call(GetPropertyValue, props, "SBShift");
    if (shift != -1) {
      const Sides s = Letters(*this, shift, mirrored);
      if (s.l) x = x - step;
      if (s.r) x = x + step;
      if (s.u) y = y - step;
      if (s.d) y = y + step;
    }
    const Value resize = Call(GetPropertyValue, props, "SBResize");
    if (resize != -1) {
      const Sides s = Letters(*this, resize, mirrored);
      if (s.l) {
        x = x + step;
        w = w - step;
      }
      if (s.r) w = w - step;
      if (s.u) {
        y = y + step;
        h = h - step;
      }
      if (s.d) h = h - step;
    }
  }
  Call(ds_list_set, list, 0, x);
  Call(ds_list_set, list, 1, y);
  Call(ds_list_set, list, 2, w);
  Call(ds_list_set, list, 3, h);
}

}  // namespace bw::game::template_object_shift
