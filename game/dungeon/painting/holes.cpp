// The `__Dungeon_Draw_Holes` script asset: a template's hole rectangles cut out of both floor
// levels, rimmed along the inside of their outline, each with a hole wall instance.

#include "game/core/routine.h"

namespace bw::game::holes {

// Cuts a room's holes by way of a scratch grid with one entry per 8-pixel cell: -1 for floor, 0
// for hole, and 1 to 12 for a hole cell that carries a rim. The first pass marks the rectangles
// and creates a wall for each, the second empties the tiles and classifies the cells, and the
// third paints the rims. The order matters, since a rim is painted into a cell that the second
// pass has just emptied.
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_clear);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(clamp);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetTileID);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(tilemap_set_at_pixel);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(array_length);

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomIndex_BossAdjacent);
BW_VAR(Template);
BW_VAR(TemplateClass);
BW_VAR(Obstacle);
BW_VAR(Holes);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Floor_Lower);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(FloorLevel);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(IsHole);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

// (room)
BW_SCRIPT(Dungeon_Draw_Holes) {
  const Value room = Arg(0);
  const Value lv = Global(Level);
  const Value r = Member(lv, Rooms).Get()[room.Int()];
  const Value t = Member(r, Template);
  if (!Call(variable_struct_exists, t, "Holes").Truthy()) return;
  const Value level = Member(lv, Index);
  // The room next to the boss gets holes only on levels 6, 10 and 13.
  if (!(level == 13 || level == 6 || level == 10) && room == Member(lv, RoomIndex_BossAdjacent).Get()) return;
  const Value obstacle = Member(r, Obstacle);
  // Rooms of template class 6 get holes only with obstacle 1 or 3. All of these exits come before
  // the grid is created, so none of them leaves one behind.
  if (Member(r, TemplateClass).Get() == 6 && !(obstacle == 1 || obstacle == 3)) return;

  const int gw = int(Member(r, width).Real() / 8), gh = int(Member(r, height).Real() / 8);
  const Value grid = Call(ds_grid_create, gw, gh);
  Call(ds_grid_clear, grid, -1);
  const Value rx = Member(r, x), ry = Member(r, y);
  const Value objects = Member(t, Holes);
  const int n = Call(array_length, objects).Int();
  Value fl = 0;
  for (int k = 0; k < n; ++k) {
    const Value o = objects[k];
    const Value hx = rx + Member(o, x).Get(), hy = ry + Member(o, y).Get();
    const Value w = Member(o, width), h = Member(o, height);
    const double x0 = Member(o, x).Real() / 8, y0 = Member(o, y).Real() / 8;
    for (int a = 0; a < h.Real() / 8; ++a) {
      for (int b = 0; b < w.Real() / 8; ++b) {
        // Cells past the room's edge fall onto its border column or row.
        const Value cx = Call(clamp, int(x0 + b), 0, gw - 1), cy = Call(clamp, int(y0 + a), 0, gh - 1);
        // Overlapping or touching rectangles simply write 0 again, so they merge into one hole
        // with a common outline.
        Call(ds_grid_set, grid, cx, cy, 0);
      }
    }
    // The level is taken at the hole's centre, while the floor tiles are still in place. The
    // variable outlives the loop, and the last hole's level picks the tilemap for all rims below.
    fl = Call(GetFloorLevelID, hx + w / 2, hy + h / 2);
    // The wall takes its size in cells, hence the division by 8. It keeps the hole's full
    // rectangle, even where the grid cells were clamped to the room.
    const Value wall = Call(WallObj_Create, Value("Objs_") + Call(GetFloorLevelString, fl), hx, hy, w / 8, h / 8);
    Member(wall, FloorLevel) = fl;
    Member(wall, BlockTavin) = false;
    Member(wall, BlockTavinCarry) = false;
    Member(wall, BlockProjectiles) = false;
    Member(wall, BlockItems) = false;
    Member(wall, IsHole) = true;
  }

  // Neighbours in the order above-left, above, above-right, left, right, below-left, below,
  // below-right; a neighbour outside the grid counts as a hole cell.
  static constexpr int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  enum { kTL, kT, kTR, kL, kR, kBL, kB, kBR };
  static constexpr struct {
    int code;
    int outside[3];
    int count;
  } kCodes[] = {{1, {kTL, kT, kL}, 3}, {3, {kTR, kT, kR}, 3}, {6, {kBL, kB, kL}, 3}, {8, {kBR, kB, kR}, 3},
                {2, {kT}, 1},           {4, {kL}, 1},           {5, {kR}, 1},           {7, {kB}, 1},
                {9, {kTL}, 1},          {10, {kTR}, 1},         {11, {kBL}, 1},         {12, {kBR}, 1}};
  const Value layers[4] = {Global(TMID_Water_Upper), Global(TMID_Water_Lower), Global(TMID_Floor_Upper),
                           Global(TMID_Floor_Lower)};
  for (int a = 0; a < gh; ++a) {
    for (int b = 0; b < gw; ++b) {
      // Only hole cells pass. A cell's code is written after it has been visited, so none is
      // handled twice.
      if (!(Call(ds_grid_get, grid, b, a) == 0)) continue;
      const Value px = rx + 8 * b, py = ry + 8 * a;
      for (const Value& layer : layers) Call(tilemap_set_at_pixel, layer, 0, px, py);
      bool outside[8];
      for (int i = 0; i < 8; ++i) {
        const int nb = b + kOffsets[i][0], na = a + kOffsets[i][1];
        // Only -1 counts as outside. Neighbours that already have a code from 1 to 12 still count
        // as hole, which is why codes can be written into the grid during the scan. At the room's
        // border no rim appears, so the hole runs on to the edge.
        outside[i] = nb >= 0 && nb < gw && na >= 0 && na < gh && Call(ds_grid_get, grid, nb, na) == -1;
      }
      // The first fit wins, so three-sided corners must come before single edges, and edges before
      // lone diagonals. A hole of 3 x 3 cells amid floor gets 1 2 3 in the top row, 4 0 5 in the
      // middle and 6 7 8 at the bottom. Codes 9 to 12 mark inward corners, where only the diagonal
      // neighbour is floor.
      for (const auto& c : kCodes) {
        bool fits = true;
        for (int i = 0; i < c.count; ++i) fits = fits && outside[c.outside[i]];
        if (fits) {
          Call(ds_grid_set, grid, b, a, c.code);
          break;
        }
      }
    }
  }

  // First rim row of the level: 8 on level 1, 14 on level 2, and 74 on level 13 as the exception.
  const int R = level == 13 ? 74 : 6 * (level.Int() - 1) + 8;
  // Indexed by code, giving a column and an offset from R; entry 0 is a filler. On level 1, code 8
  // is tile (103, 9).
  static constexpr int kRims[13][2] = {{0, 0},     {102, 0}, {104, 0}, {103, 0}, {104, 1}, {105, 0}, {102, 1},
                                       {105, 1},   {103, 1}, {106, 0}, {107, 0}, {106, 1}, {107, 1}};
  const Value floorMap = fl == 1 ? Global(TMID_Floor_Upper).Get() : Global(TMID_Floor_Lower).Get();
  for (int a = 0; a < gh; ++a) {
    for (int b = 0; b < gw; ++b) {
      const int code = Call(ds_grid_get, grid, b, a).Int();
      // Skips floor cells (-1) and the hole's inside (0), which stays empty.
      if (code < 1 || code > 12) continue;
      const Value px = rx + 8 * b, py = ry + 8 * a;
      Call(tilemap_set_at_pixel, Global(TMID_Water_Upper).Get(), 0, px, py);
      Call(tilemap_set_at_pixel, Global(TMID_Water_Lower).Get(), 0, px, py);
      Call(tilemap_set_at_pixel, floorMap, Call(GetTileID, kRims[code][0], R + kRims[code][1]), px, py);
    }
  }
  // GameMaker does not free grids by itself, so each one created has to be destroyed here.
  Call(ds_grid_destroy, grid);
}

}  // namespace bw::game::holes
