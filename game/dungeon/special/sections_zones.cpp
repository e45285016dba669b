// Where a point or a template object lies in its room: inside the section area of a section, in
// which zone of the room's section, and whether that is the zone the level build left for the
// room to fill. The section answer is the side of the boundary a spawner tests and records its
// used space on.

#include "game/core/routine.h"

namespace bw::game::sections_zones {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(Sections);
BW_VAR(Section_ID);
BW_VAR(SectionArea);
BW_VAR(Zones);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(width);
BW_VAR(height);

BW_FUNCTION(array_length);
BW_FUNCTION(is_array);
BW_FUNCTION(InZone);

namespace {

int32_t Length(RoutineFrame& f, const Value& list) {
  return f.Call(is_array, list).Truthy() ? f.Call(array_length, list).Int() : 0;
}

}  // namespace

// (room, x, y, section id, level coordinates)
BW_SCRIPT(InSectionArea) {
  const Value room = Member(Global(Level), Rooms)[Arg(0).Int()];
  const Value areas = Member(Member(Member(room, Template), Sections)[Arg(3).Int()], SectionArea);
  const bool levelCoords = Arg(4).Truthy();
  const double px = Arg(1).Real(), py = Arg(2).Real();
  const double ox = levelCoords ? Member(room, x).Get().Real() : 0, oy = levelCoords ? Member(room, y).Get().Real() : 0;
  const int32_t n = Length(*this, areas);
  for (int32_t i = 0; i < n; ++i) {
    const Value a = areas[i];
    const double left = ox + Member(a, x).Get().Real(), top = oy + Member(a, y).Get().Real();
    const double right = left + Member(a, width).Get().Real() - 1, bottom = top + Member(a, height).Get().Real() - 1;
    if (px >= left && px <= right && py >= top && py <= bottom) {
      Return(true);
      return;
    }
  }
  Return(false);
}

// (room, template object): the first zone of the room's section the object's rectangle touches,
// -1 when none does. Template coordinates on both sides.
BW_SCRIPT(InZone) {
  const Value room = Member(Global(Level), Rooms)[Arg(0).Int()];
  const Value zones = Member(Member(Member(room, Template), Sections)[Member(room, Section_ID).Get().Int()], Zones);
  const Value o = Arg(1);
  const float ol = float(Member(o, x).Get().Real()), ot = float(Member(o, y).Get().Real());
  const float orr = float(ol + Member(o, width).Get().Real() - 1), ob = float(ot + Member(o, height).Get().Real() - 1);
  const int32_t n = Length(*this, zones);
  for (int32_t i = 0; i < n; ++i) {
    const Value z = zones[i];
    const float zl = float(Member(z, x).Get().Real()), zt = float(Member(z, y).Get().Real());
    const float zr = float(zl + Member(z, width).Get().Real() - 1), zb = float(zt + Member(z, height).Get().Real() - 1);
    if (ol <= zr && zl <= orr && ot <= zb && zt <= ob) {
      Return(i);
      return;
    }
  }
  Return(-1);
}

// (room, unused zone, template object): 0 when the room has no unused zone, 2 when the object is
// in it, 1 otherwise (the object is to be passed over).
BW_SCRIPT(InUnusedZone) {
  if (Arg(1) == -1) {
    Return(0);
    return;
  }
  Return(Call(InZone, Arg(0), Arg(2)) == Arg(1) ? 2 : 1);
}

}  // namespace bw::game::sections_zones
