// The `__Dungeon_Draw_Carpets` script asset: carpet strips between a room's doors and the junction
// pieces where they meet or turn, or one large carpet fitted to the room's walls; the tile
// routines that lay them; and how much of a rectangle lies on carpet.

#include <cstdlib>

#include "game/core/routine.h"

namespace bw::game::carpets {

BW_FUNCTION(Prob);
BW_FUNCTION(ObstacleClassCheck);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(CSVToList);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(tilemap_set_at_pixel);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_length);
BW_FUNCTION(real);
BW_FUNCTION(round);
BW_FUNCTION(Error);
BW_FUNCTION(Carpet_InvalidDoor);
BW_FUNCTION(Carpet_Draw_H);
BW_FUNCTION(Carpet_Draw_V);
BW_FUNCTION(Carpet_Draw_Full);
BW_FUNCTION(Carpet_Draw_Corner);

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomIndex_Entrance);
BW_VAR(DungeonTemplate);
BW_VAR(Template);
BW_VAR(Section_ID);
BW_VAR(Doors);
BW_VAR(Position);
BW_VAR(Status);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(Carpets);
BW_VAR(CarpetsFull);
BW_VAR(CarpetTileBase);
BW_VAR(CarpetTileTrim);
BW_VAR(SpawnedCarpets);
BW_VAR(SpawnedCarpetStyle);
BW_VAR(DoorList);
BW_VAR_AS(DoorCounts, "Doors");
BW_VAR(DoorMatch);
BW_VAR(gid);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

namespace {

constexpr int kDoorObject = 65;
constexpr int kWallObject = 337;
// A room's walls stop the full carpet's edges long before this: a room is at most 512 pixels
// across, so an edge that runs this far has found no wall on its side.
constexpr int kMaxFitSteps = 128;

// A door-list item as a door position. The list splitter keeps a comma that follows another comma
// (or leads the text) in the next item, so an item may not spell a number: it names no door.
bool DoorNumber(const Value& item, double* out) {
  const char* text = item.Text();
  if (text == nullptr) {
    if (item.Kind() == KIND_UNDEFINED) return false;
    *out = item.Real();
    return true;
  }
  char* end = nullptr;
  *out = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ') ++end;
  return *end == '\0';
}

bool Unusable(const Value& status) { return status == 8 || status == 9 || status == 10 || status == 11; }

// Paints the block with the base tile, then the trim tile over the cells `trim` picks.
template <typename TrimTest>
void Fill(RoutineFrame& f, const Value& px, const Value& py, const Value& w, const Value& h, const Value& tilemap,
          TrimTest trim) {
  const Value base = f.Global(CarpetTileBase), edge = f.Global(CarpetTileTrim);
  const double rows = h.Real(), columns = w.Real();
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      const Value cx = px + 8 * j, cy = py + 8 * i;
      f.Call(tilemap_set_at_pixel, tilemap, base, cx, cy);
      if (trim(i, j, rows, columns)) f.Call(tilemap_set_at_pixel, tilemap, edge, cx, cy);
    }
  }
}

bool Last(int index, double count) { return double(index) == count - 1; }

}  // namespace

// (status): doors toward which no carpet may lead.
BW_SCRIPT(Carpet_InvalidDoor) {
  const Value status = Arg(0);
  if (status == 8 || status == 9) {
    Return(true);
    return;
  }
  Return(Member(Global(Level).Get(), Index).Get() == 1 && status == 3);
}

// (x, y, w, h, tilemap)
BW_SCRIPT(Carpet_Draw_H) {
  Fill(*this, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4), [](int i, int, double rows, double) { return i == 0 || Last(i, rows); });
}
BW_SCRIPT(Carpet_Draw_V) {
  Fill(*this, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4),
       [](int, int j, double, double columns) { return j == 0 || Last(j, columns); });
}
BW_SCRIPT(Carpet_Draw_Full) {
  Fill(*this, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4), [](int i, int j, double rows, double columns) {
    return i == 0 || j == 0 || Last(i, rows) || Last(j, columns);
  });
}

// (x, y, tilemap, openTop, openBottom, openLeft, openRight): a 6 x 6 junction whose open sides
// carry the base colour on into the strips that meet them.
BW_SCRIPT(Carpet_Draw_Corner) {
  const bool top = Arg(3).Truthy(), bottom = Arg(4).Truthy(), left = Arg(5).Truthy(), right = Arg(6).Truthy();
  Fill(*this, Arg(0), Arg(1), 6, 6, Arg(2), [&](int i, int j, double, double) {
    const bool corner = (i == 0 || i == 5) && (j == 0 || j == 5);
    const bool inner = j > 0 && j < 5, innerRow = i > 0 && i < 5;
    return corner || (i == 0 && inner && !top) || (i == 5 && inner && !bottom) || (j == 0 && innerRow && !left) ||
           (j == 5 && innerRow && !right);
  });
}

// (room)
BW_SCRIPT(Dungeon_Draw_Carpets) {
  Global(SpawnedCarpets) = false;
  Global(SpawnedCarpetStyle) = 0;
  const Value room = Arg(0);
  const Value lv = Global(Level);
  const Value r = Member(lv, Rooms).Get()[room.Int()];
  const Value t = Member(r, Template);
  if (!Call(variable_struct_exists, t, "Carpets").Truthy()) return;
  const Value level = Member(lv, Index);
  if (!(level == 1 || level == 9 || level == 12)) return;
  if (!(Member(r, Section_ID).Get() == 0)) return;
  if (Call(ObstacleClassCheck, room, 3).Truthy()) return;
  if (!Call(Prob, 0.8).Truthy()) return;

  const Value pieces = Member(t, Carpets);
  const int n = Call(array_length, pieces).Int();
  const Value doors = Member(r, Doors);
  const int m = Call(array_length, doors).Int();
  if (!(n > 0 && m >= 2 && !(room == Member(lv, RoomIndex_Entrance).Get()))) return;
  auto props = [&](const Value& o) { return Call(variable_struct_get, o, "properties"); };
  auto isStrip = [&](const Value& g) { return g == 238 || g == 239; };

  // At least two usable doors must be where some strip may start.
  int count = 0;
  for (int d = 0; d < m && count < 2; ++d) {
    const Value door = doors[d];
    if (Unusable(Member(door, Status))) continue;
    for (int k = 0; k < n; ++k) {
      const Value o = pieces[k];
      if (!isStrip(Call(variable_struct_get, o, "gid"))) continue;
      const Value from = Call(CSVToList, Call(GetPropertyValue, props(o), "DoorsFrom"));
      bool found = false;
      const int items = Call(ds_list_size, from).Int();
      for (int i = 0; i < items && !found; ++i) {
        double q = 0;
        found = DoorNumber(Call(ds_list_find_value, from, i), &q) && Member(door, Position).Get() == q;
      }
      Call(ds_list_destroy, from);
      if (found) {
        ++count;
        break;
      }
    }
  }
  if (count < 2) return;

  const Value usable = Call(ds_list_create);
  for (int d = 0; d < m; ++d)
    if (!Unusable(Member(doors[d], Status))) Call(ds_list_add, usable, Member(doors[d], Position).Get());
  const Value planDoors = Member(Member(Member(lv, DungeonTemplate).Get(), Rooms).Get()[room.Int()], Doors);

  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < n; ++k) {
      const Value o = pieces[k];
      const Value px = Member(r, x).Get() + Member(o, x).Get(), py = Member(r, y).Get() + Member(o, y).Get();
      const Value x2 = px + Member(o, width).Get() - 1, y2 = py + Member(o, height).Get() - 1;
      const Value w = Member(o, width).Get() / 8, h = Member(o, height).Get() / 8;
      const Value tilemap = Call(GetFloorLevelTMID, "Tiles_Floor", px, py);
      Self(DoorList)[1] = Call(CSVToList, Call(GetPropertyValue, props(o), "DoorsFrom"));
      Self(DoorList)[2] = Call(CSVToList, Call(GetPropertyValue, props(o), "DoorsTo"));
      Self(DoorCounts)[1] = Call(ds_list_size, Self(DoorList)[1].Get());
      Self(DoorCounts)[2] = Call(ds_list_size, Self(DoorList)[2].Get());
      const Value g = Call(variable_struct_get, o, "gid");
      if (isStrip(g) && pass == 0) {
        Self(DoorMatch)[1] = false;
        Self(DoorMatch)[2] = false;
        for (int list = 1; list <= 2; ++list) {
          const Value items = Self(DoorList)[list];
          for (int i = 0; i < Self(DoorCounts)[list].Int(); ++i) {
            double number = 0;
            if (!DoorNumber(Call(ds_list_find_value, items, i), &number)) continue;
            const Value q = number;
            bool refused = false;
            for (int d = 0; d < m && !refused; ++d)
              refused = Member(planDoors[d], Position).Get() == q && Call(Carpet_InvalidDoor, Member(doors[d], Status).Get()).Truthy();
            if (refused) continue;
            if (!(Call(ds_list_find_index, usable, q) == -1)) {
              Self(DoorMatch)[list] = true;
              break;
            }
          }
        }
        if (Self(DoorMatch)[1].Truthy() && Self(DoorMatch)[2].Truthy()) {
          Call(g == 238 ? Carpet_Draw_H : Carpet_Draw_V, px, py, w, h, tilemap);
          Global(SpawnedCarpets) = true;
          Global(SpawnedCarpetStyle) = 1;
        }
      } else if (!isStrip(g) && pass == 1) {
        // Sides each junction may open: top, bottom, left, right.
        static constexpr struct {
          int gid;
          bool sides[4];
        } kJunctions[] = {{240, {true, false, true, false}}, {241, {true, false, false, true}},
                          {242, {false, true, true, false}}, {243, {false, true, false, true}},
                          {244, {true, false, true, true}},  {245, {false, true, true, true}},
                          {246, {true, true, true, false}},  {247, {true, true, false, true}},
                          {248, {true, true, true, true}}};
        bool open[4] = {false, false, false, false};
        for (const auto& junction : kJunctions) {
          if (!(g == junction.gid)) continue;
          const Value bands[4][4] = {{px, py - 24, x2, py}, {px, y2, x2, y2 + 24}, {px - 24, py, px, y2}, {x2, py, x2 + 24, y2}};
          const Value probes[4][2] = {{px, py - 4}, {px, y2 + 4}, {px - 4, py}, {x2 + 4, py}};
          for (int side = 0; side < 4; ++side) {
            if (!junction.sides[side]) continue;
            const Value door = Call(collision_rectangle, bands[side][0], bands[side][1], bands[side][2], bands[side][3],
                                    kDoorObject, false, true);
            const bool found = !(door == -4);
            if (found && Call(Carpet_InvalidDoor, Member(door, Status).Get()).Truthy()) continue;
            open[side] = found || Call(tilemap_get_at_pixel, tilemap, probes[side][0], probes[side][1]) ==
                                      Global(CarpetTileTrim).Get();
          }
        }
        if (open[0] || open[1] || open[2] || open[3]) {
          Call(Carpet_Draw_Corner, px, py, tilemap, open[0], open[1], open[2], open[3]);
          Global(SpawnedCarpets) = true;
          Global(SpawnedCarpetStyle) = 1;
        }
      }
      Call(ds_list_destroy, Self(DoorList)[1].Get());
      Call(ds_list_destroy, Self(DoorList)[2].Get());
    }
  }
  Call(ds_list_destroy, usable);
}

// (room)
BW_SCRIPT(Dungeon_Draw_CarpetsFull) {
  if (Global(SpawnedCarpets).Truthy()) return;
  const Value lv = Global(Level);
  const Value r = Member(lv, Rooms).Get()[Arg(0).Int()];
  const Value t = Member(r, Template);
  if (!Call(variable_struct_exists, t, "CarpetsFull").Truthy() || !(Member(r, Section_ID).Get() == 0)) return;
  const Value level = Member(lv, Index);
  if (!(level == 1 || level == 9)) return;
  if (!(Call(Prob, 0.4).Truthy() || Member(r, GridW).Get() == 2 || Member(r, GridH).Get() == 2)) return;
  const Value pieces = Member(t, CarpetsFull);
  const int n = Call(array_length, pieces).Int();
  if (n == 0) return;
  const Value order = Call(ds_list_create_sequence_shuffled, 0, n - 1);
  const Value o = pieces[Call(ds_list_find_value, order, 0).Int()];
  Call(ds_list_destroy, order);

  const Value px = Member(r, x).Get() + Member(o, x).Get(), py = Member(r, y).Get() + Member(o, y).Get();
  const Value tilemap = Call(GetFloorLevelTMID, "Tiles_Floor", px, py);
  double edges[4] = {px.Real(), py.Real(), (px + Member(o, width).Get() - 1).Real(), (py + Member(o, height).Get() - 1).Real()};
  auto touches = [&]() {
    return !(Call(collision_rectangle, edges[0], edges[1], edges[2], edges[3], kWallObject, false, true) == -4);
  };
  // Left, right, top, bottom in turn: out in 8-pixel steps to the first wall, then back 16. A
  // room whose walls leave a gap on a side would let an edge run on without end: that is a level
  // the game cannot build.
  static constexpr struct {
    int edge;
    double step;
  } kFit[4] = {{0, -8}, {2, 8}, {1, -8}, {3, 8}};
  for (const auto& fit : kFit) {
    int steps = 0;
    while (!touches()) {
      if (++steps > kMaxFitSteps) {
        Call(Error, "Error: Cannot generate level", true);
        return;
      }
      edges[fit.edge] += fit.step;
    }
    edges[fit.edge] -= 2 * fit.step;
  }
  const double w = (edges[2] - edges[0] + 1) / 8, h = (edges[3] - edges[1] + 1) / 8;
  if (w >= 10 && h >= 10) {
    Call(Carpet_Draw_Full, edges[0], edges[1], w, h, tilemap);
    Global(SpawnedCarpets) = true;
    Global(SpawnedCarpetStyle) = 2;
  }
}

// (tilemap, x1, y1, x2, y2) -> how many of the four corners and the centre lie on carpet.
BW_SCRIPT(CornersOnCarpet) {
  const Value tilemap = Arg(0), x1 = Arg(1), y1 = Arg(2), x2 = Arg(3), y2 = Arg(4);
  const Value cx = x1 + Call(round, (x2 - x1) / 2), cy = y1 + Call(round, (y2 - y1) / 2);
  const Value probes[5][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}, {cx, cy}};
  const Value base = Global(CarpetTileBase), trim = Global(CarpetTileTrim);
  int count = 0;
  for (const auto& p : probes) {
    const Value tile = Call(tilemap_get_at_pixel, tilemap, p[0], p[1]);
    if (tile == base || tile == trim) ++count;
  }
  Return(count);
}

}  // namespace bw::game::carpets
