// The `__Dungeon_Draw_Ceiling` and `__Dungeon_Draw_ExtraCeilings` script assets: the ceiling filled
// over the part of a room its top-left cell reaches without crossing an upper wall tile (the walls
// under it erased), and the ceiling tile painted over the template's extra-ceiling rectangles.

#include <utility>
#include <vector>

#include "game/core/routine.h"

namespace bw::game::ceilings {

BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(tilemap_set_at_pixel);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(ClearTileBlock);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_length);

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(ExtraCeilings);
BW_VAR(TMID_Tiles_Ceiling);
BW_VAR(TMID_Tiles_Higher);
BW_VAR(TMID_Decor_Upper);
BW_VAR(TMID_Walls_Upper);
BW_VAR(TMID_Walls_Lower);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

// (tile, cx, cy, minX, minY, maxX, maxY), in cells. Every cell is entered at most once and the
// test reads only the entered cell's own tiles, so an explicit stack fills the same cells as a
// depth-first recursion would, without a call per cell on the machine stack.
BW_SCRIPT(Dungeon_Draw_Ceiling) {
  const Value tile = Arg(0);
  const double minX = Arg(3).Real(), minY = Arg(4).Real(), maxX = Arg(5).Real(), maxY = Arg(6).Real();
  const Value ceiling = Global(TMID_Tiles_Ceiling), wallsUpper = Global(TMID_Walls_Upper),
              wallsLower = Global(TMID_Walls_Lower);
  auto empty = [&](const Value& map, double cx, double cy) {
    return Call(tilemap_get_at_pixel, map, 8 * cx, 8 * cy) == 0;
  };
  std::vector<std::pair<double, double>> stack{{Arg(1).Real(), Arg(2).Real()}};
  while (!stack.empty()) {
    const auto [cx, cy] = stack.back();
    stack.pop_back();
    Call(tilemap_set_at_pixel, ceiling, tile, 8 * cx, 8 * cy);
    Call(tilemap_set_at_pixel, wallsLower, 0, 8 * cx, 8 * cy);
    Call(tilemap_set_at_pixel, wallsUpper, 0, 8 * cx, 8 * cy);
    // Pushed in reverse so the right neighbour is tried first, as the recursion tries it.
    const std::pair<double, double> next[4] = {{cx, cy - 1}, {cx, cy + 1}, {cx - 1, cy}, {cx + 1, cy}};
    const bool inBounds[4] = {cy - 1 > minY, cy + 1 < maxY, cx - 1 > minX, cx + 1 < maxX};
    for (int i = 0; i < 4; ++i) {
      if (!inBounds[i]) continue;
      const auto [nx, ny] = next[i];
      if (empty(wallsUpper, nx, ny) && empty(ceiling, nx, ny)) stack.push_back(next[i]);
    }
  }
}

// (room)
BW_SCRIPT(Dungeon_Draw_ExtraCeilings) {
  const Value r = Member(Global(Level).Get(), Rooms).Get()[Arg(0).Int()];
  const Value t = Member(r, Template);
  if (!Call(variable_struct_exists, t, "ExtraCeilings").Truthy()) return;
  const int level = Member(Global(Level).Get(), Index).Int();
  const int band = level == 13 ? 70 : 4 + 6 * (level - 1);
  const Value objects = Member(t, ExtraCeilings);
  const int n = Call(array_length, objects).Int();
  for (int k = 0; k < n; ++k) {
    const Value o = objects[k];
    const Value ox = Member(r, x).Get() + Member(o, x).Get(), oy = Member(r, y).Get() + Member(o, y).Get();
    const Value w = Member(o, width).Get() / 8, h = Member(o, height).Get() / 8;
    const Value props = Call(variable_struct_get, o, "properties");
    Value target = Global(TMID_Tiles_Ceiling);
    if (!(Call(GetPropertyValue, props, "Boss") == -1)) {
      Call(ClearTileBlock, Global(TMID_Tiles_Ceiling).Get(), ox, oy, w, h);
      target = Global(TMID_Decor_Upper);
    } else if (!(Call(GetPropertyValue, props, "Higher") == -1)) {
      target = Global(TMID_Tiles_Higher);
    }
    const double rows = h.Real(), columns = w.Real();
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < columns; ++i) Call(DrawTileBlock, target, ox + 8 * i, oy + 8 * j, 8, band + 2, 1, 1);
  }
}

}  // namespace bw::game::ceilings
