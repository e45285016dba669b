// The `__Dungeon_Draw_Water` script asset: whether a room gets water, by level, room and chance,
// the open water painted into the water tilemap of the floor level under each water rectangle, and
// the rim each pool then gets from which of its cells' neighbours hold water.

#include <cstdint>
#include <vector>

#include "game/core/routine.h"

namespace bw::game::water {

BW_FUNCTION(Prob);
BW_FUNCTION(choose);
BW_FUNCTION(TemplateCheck);
BW_FUNCTION(ObstacleClassCheck);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(OnWaterTile);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(tilemap_set_at_pixel);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_clear);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(array_length);
BW_FUNCTION(Dungeon_Draw_Water_Borders);

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(WetBandits);
BW_VAR(Water);
BW_VAR(SpawnedCarpets);
BW_VAR(SpawnedWater);
BW_VAR(Gore);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

namespace {

// The water style's first column: the fairy room's is always the first style.
int StyleColumn(RoutineFrame& f, const Value& room, const Value& level) {
  if (f.Call(TemplateCheck, room, 8, 0).Truthy()) return 86;
  if (level == 10) return 92;
  if (level == 12) return 98;
  return 86;
}

// A cell's water tilemap: GetFloorLevelTMID("Tiles_Water", px, py), the tilemap of the floor
// level at the cell's top-left pixel. The level is read per cell; the tilemap of each level is
// looked up by its name once per call (nothing here adds or removes layers), not once per cell.
class WaterTilemaps {
 public:
  explicit WaterTilemaps(RoutineFrame& f) : f_(f) {}
  // The tilemap, and in *level the floor level (0 or 1) it belongs to.
  Value At(const Value& px, const Value& py, int* level = nullptr) {
    const int l = f_.Call(GetFloorLevelID, px, py).Int() != 0 ? 1 : 0;
    if (level != nullptr) *level = l;
    Value& tm = byLevel_[l];
    if (tm.IsUndefined()) tm = f_.Call(GetFloorLevelTMID, "Tiles_Water", px, py);
    return tm;
  }

 private:
  RoutineFrame& f_;
  Value byLevel_[2];
};

}  // namespace

// (room)
BW_SCRIPT(Dungeon_Draw_Water) {
  if (Global(SpawnedCarpets).Truthy()) return;
  const Value room = Arg(0);
  const Value r = Member(Global(Level).Get(), Rooms).Get()[room.Int()];
  const Value t = Member(r, Template);
  if (!Call(variable_struct_exists, t, "Water").Truthy()) return;
  Member(r, Water) = false;
  const Value level = Member(Global(Level).Get(), Index);
  if (!Global(Gore).Truthy() && level == 12) return;
  bool byChance = true;
  if (level == 3) {
    if (Member(r, WetBandits).Truthy()) {
      Member(r, Water) = true;
      byChance = false;
    }
  } else if (level == 5 || level == 9 || level == 12) {
    Member(r, Water) = Call(Prob, level == 12 ? 0.55 : 0.75);
  } else if (level == 6 || level == 10) {
    Member(r, Water) = true;
    byChance = false;
  }
  const int style = StyleColumn(*this, room, level);
  if (Call(TemplateCheck, room, 8, 0).Truthy()) {
    Member(r, Water) = true;
    byChance = false;
  }
  if (!Member(r, Water).Truthy() || Call(ObstacleClassCheck, room, 3).Truthy()) return;
  const Value p = Call(choose, 1, 2, 3, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10) * Value(0.1);

  const Value objects = Member(t, Water);
  for (int i = 0; i < Call(array_length, objects).Int(); ++i) {
    if (byChance && !Call(Prob, p).Truthy()) continue;
    const Value o = objects[i];
    const Value ox = Member(r, x).Get() + Member(o, x).Get(), oy = Member(r, y).Get() + Member(o, y).Get();
    const double columns = Member(o, width).Real() / 8, rows = Member(o, height).Real() / 8;
    // One tilemap for the whole rectangle, from its top-left pixel.
    const Value tilemap = Call(GetFloorLevelTMID, "Tiles_Water", ox, oy);
    for (int j = 0; j < rows; ++j) {
      for (int k = 0; k < columns; ++k) {
        const Value px = ox + 8 * k, py = oy + 8 * j;
        const double cell = py.Real() / 8;
        const int row = int(cell - 2 * double(int64_t(cell / 2)));
        Call(DrawTileBlock, tilemap, px, py, style + k % 2, row, 1, 1);
      }
    }
  }
  Call(Dungeon_Draw_Water_Borders, room);
  Global(SpawnedWater) = true;
}

// (room): every open-water cell on a pool's edge becomes a border piece, chosen from which of its
// neighbours hold water; all cells are classified before any piece is drawn.
BW_SCRIPT(Dungeon_Draw_Water_Borders) {
  const Value room = Arg(0);
  const Value r = Member(Global(Level).Get(), Rooms).Get()[room.Int()];
  const int W = int(Member(r, width).Real() / 8), H = int(Member(r, height).Real() / 8);
  const Value grid = Call(ds_grid_create, W, H);
  Call(ds_grid_clear, grid, 0);
  const Value rx = Member(r, x), ry = Member(r, y);
  WaterTilemaps tilemaps(*this);
  // Whether a cell position (the room's cells and the ring around them) holds water in the
  // tilemap of a floor level: pass 1 changes no tile, so each is asked of OnWaterTile once per
  // call, not again for each of the up to nine cells that test it.
  const int ringW = W + 2;
  std::vector<int8_t> held[2];
  for (std::vector<int8_t>& h : held) h.assign(size_t(W + 2) * size_t(H + 2), -1);
  for (int j = 0; j < H; ++j) {
    for (int i = 0; i < W; ++i) {
      const Value px = rx + 8 * i, py = ry + 8 * j;
      int level = 0;
      const Value tm = tilemaps.At(px, py, &level);
      auto water = [&](int dx, int dy) {
        int8_t& h = held[level][size_t(j + dy + 1) * size_t(ringW) + size_t(i + dx + 1)];
        if (h < 0) h = Call(OnWaterTile, tm, px + 8 * dx, py + 8 * dy).Truthy() ? 1 : 0;
        return h != 0;
      };
      if (!water(0, 0)) continue;
      const bool TL = water(-1, -1), T = water(0, -1), TR = water(1, -1), L = water(-1, 0), R = water(1, 0),
                 BL = water(-1, 1), B = water(0, 1), BR = water(1, 1);
      const bool rules[13] = {false,
                              !L && !T,      !T && L && R,  !T && !R,      !L && T && B,  !R && T && B,
                              !L && !B,      !B && L && R,  !R && !B,      !TL && T && L, !TR && T && R,
                              !BL && B && L, !BR && B && R};
      for (int code = 1; code <= 12; ++code)
        if (rules[code]) Call(ds_grid_set, grid, i, j, code);
    }
  }
  const int style = StyleColumn(*this, room, Member(Global(Level).Get(), Index));
  static constexpr int kPieces[13][2] = {{0, 0}, {0, 2}, {2, 2}, {1, 2}, {2, 3}, {3, 2}, {0, 3},
                                         {3, 3}, {1, 3}, {4, 2}, {5, 2}, {4, 3}, {5, 3}};
  for (int j = 0; j < H; ++j) {
    for (int i = 0; i < W; ++i) {
      const int code = Call(ds_grid_get, grid, i, j).Int();
      if (code == 0) continue;
      const Value px = rx + 8 * i, py = ry + 8 * j;
      const Value tm = tilemaps.At(px, py);
      Call(tilemap_set_at_pixel, tm, 0, px, py);
      if (code >= 1 && code <= 12)
        Call(DrawTileBlock, tm, px, py, style + kPieces[code][0], kPieces[code][1], 1, 1);
    }
  }
  Call(ds_grid_destroy, grid);
}

}  // namespace bw::game::water
