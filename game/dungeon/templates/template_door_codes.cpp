// A template's doors and walls in the compact forms the rest of the game compares and draws: the
// cells of a room that three layers of its template cover, the door positions a template offers
// under each transformation and which of them touch each zone of its main sections, and the floor
// level of a door from where it stands.

#include "game/core/routine.h"

namespace bw::game::template_door_codes {

BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_length);
BW_FUNCTION(array_create);
BW_FUNCTION(rectangle_in_rectangle);
BW_FUNCTION(Array_Create3D);
BW_FUNCTION(GetTransformedDoorPosition);

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(TemplateObjGrid);
BW_VAR(DoorCoordinates);
BW_VAR(Doors);
BW_VAR(SizeIndex);
BW_VAR(RoomTransformationsAllowed);
BW_VAR(Position);
BW_VAR(Location);
BW_VAR(DoorCode);
BW_VAR(ZoneCodes);
BW_VAR(Split_MainSectionIDs);
BW_VAR(width);
BW_VAR(height);
BW_VAR(OutOfBounds);
BW_VAR(ExtraCeilings);
BW_VAR(WallsUpper);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

namespace {

// A door-position set widened by position p: the 64-bit or of the script.
Value WithBit(const Value& set, const Value& p) {
  const int64_t bits = int64_t(set.Real()) | (int64_t{1} << (p.Int() - 1));
  return Value(double(bits));
}

}  // namespace

// (room)
BW_SCRIPT(RoomTemplates_Parse_GenerateObjGrids) {
  const Value room = Member(Global(Level).Get(), Rooms).Get()[Arg(0).Int()];
  const Value t = Member(room, Template);
  const Value grids = Member(room, TemplateObjGrid);
  VariableName* const layers[3] = {&OutOfBounds, &ExtraCeilings, &WallsUpper};
  for (VariableName* layer : layers) {
    if (!Call(variable_struct_exists, t, layer->Name()).Truthy()) continue;
    const Value objects = Member(t, *layer);
    const int n = Call(array_length, objects).Int();
    for (int i = 0; i < n; ++i) {
      const Value o = objects[i];
      const double cx = Member(o, x).Real() / 8, cy = Member(o, y).Real() / 8;
      const double cw = Member(o, width).Real() / 8, ch = Member(o, height).Real() / 8;
      for (int j = 0; j < ch; ++j)
        for (int c = 0; c < cw; ++c) Member(grids, *layer)[int(cy + j)][int(cx + c)] = true;
    }
  }
}

// (template)
BW_SCRIPT(RoomTemplates_Parse_GenerateDoorCodes) {
  const Value t = Arg(0);
  const Value doors = Call(variable_struct_exists, t, "Doors").Truthy() ? Member(t, Doors).Get() : Value();
  const int n = Call(array_length, doors).Int();
  if (n == 0) return;
  const Value allowed = Member(t, RoomTransformationsAllowed);
  Value codes = Call(array_create, 8, 0);
  const Value places = Global(DoorCoordinates).Get()[Member(t, SizeIndex).Int()];
  for (int d = 0; d < n; ++d) {
    const Value door = doors[d];
    for (int j = 0; j < 24; ++j) {
      const Value e = places[j + 1];
      if (!(Member(door, x).Get() == Member(e, x).Get() && Member(door, y).Get() == Member(e, y).Get())) continue;
      Member(door, Position) = j + 1;
      Member(door, Location) = Member(e, Location).Get();
      for (int k = 0; k < 8; ++k) {
        if (!allowed[k].Truthy()) continue;
        const Value p = Call(GetTransformedDoorPosition, j + 1, k);
        codes.Set(k, WithBit(codes[k], p));  // a local array of its own
      }
      break;
    }
  }
  Member(t, DoorCode) = codes;

  const bool split = Call(variable_struct_exists, t, "Split_MainSectionIDs").Truthy();
  const Value ids = split ? Member(t, Split_MainSectionIDs).Get() : Value();
  const int m = split ? Call(array_length, ids).Int() : 1;
  Member(t, ZoneCodes) = Call(Array_Create3D, 4, m, 8, Value());
  for (int k = 0; k < 8; ++k) {
    if (!allowed[k].Truthy()) continue;
    for (int s = 0; s < m; ++s) {
      const Value id = split ? ids[s] : Value(0);
      // A template without that section, or a section without zones, has no zone to touch.
      const Value sections = Call(variable_struct_get, t, "Sections");
      const Value zones = Call(array_length, sections) > id ? Call(variable_struct_get, sections[id.Int()], "Zones") : Value();
      const int zn = Call(array_length, zones).Int();
      for (int z = 0; z < zn; ++z) {
        const Value zone = zones[z];
        for (int d = 0; d < n; ++d) {
          const Value door = doors[d];
          // A door off every door place has no position and so no bit to give.
          if (!Call(variable_struct_exists, door, "Position").Truthy()) continue;
          const Value p = Call(GetTransformedDoorPosition, Member(door, Position).Get(), k);
          const Value dx = Member(door, x), dy = Member(door, y);
          const Value zx = Member(zone, x), zy = Member(zone, y);
          const Value meet = Call(rectangle_in_rectangle, dx, dy, dx + Member(door, width).Get(),
                                  dy + Member(door, height).Get(), zx, zy, zx + Member(zone, width).Get(),
                                  zy + Member(zone, height).Get());
          if (meet > 0) {
            const VariableRef set = Member(t, ZoneCodes)[k][s][z];
            set = WithBit(set.Get(), p);
          }
        }
      }
    }
  }
}

// (x, y): the outer door places of every room size lie at 16, 216 or 472.
BW_SCRIPT(RoomTemplates_GetDoorLevel) {
  const Value px = Arg(0), py = Arg(1);
  for (int edge : {16, 216, 472}) {
    if (px == edge || py == edge) {
      Return(1);
      return;
    }
  }
  Return(0);
}

}  // namespace bw::game::template_door_codes
