// The `__Dungeon_Draw_Pit` script asset: the rims of a room's pits and lava pits, edges first and
// then corners over them, from the level's rim tiles or the one lava area.

#include "game/core/routine.h"

namespace bw::game::pits {

// Paints a room's pit outlines into the one pit tilemap from the template's `Pit` objects, each of
// which is a single edge or corner piece chosen by its gid. The array is walked twice, so corners
// end up over the edges whatever order the template lists them in.
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(GetPropertyValue);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_length);

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Template);
BW_VAR(Pit);
BW_VAR(TMID_Pit);
BW_VAR(gid);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

// (room)
BW_SCRIPT(Dungeon_Draw_Pit) {
  const Value tilemap = Global(TMID_Pit);
  const Value r = Member(Global(Level).Get(), Rooms).Get()[Arg(0).Int()];
  const Value t = Member(r, Template);
  if (!Call(variable_struct_exists, t, "Pit").Truthy()) return;
  const int level = Member(Global(Level).Get(), Index).Int();
  const Value objects = Member(t, Pit);
  const int n = Call(array_length, objects).Int();
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      const Value o = objects[i];
      const double X = (Member(r, x).Get() + Member(o, x).Get()).Real();
      const double Y = (Member(r, y).Get() + Member(o, y).Get()).Real();
      // Decided per object, so one room can mix lava rims with plain ones. A property value of -1
      // stands for no lava.
      const bool lava = !(Call(GetPropertyValue, Call(variable_struct_get, o, "properties"), "LavaPit") == -1);
      // Origin of the rim tiles. Lava has one fixed area for all levels, while plain pits move
      // down six rows per level: row 4 on level 1, row 10 on level 2.
      const int column = lava ? 118 : 34, row = lava ? 94 : 4 + 6 * (level - 1);
      const Value g = Member(o, gid);
      if (pass == 0) {
        const double w = Member(o, width).Real() / 8, h = Member(o, height).Real() / 8;
        // Gids 305 and 302 run along the width, 304 and 303 along the height. Each step lays a
        // strip one tile thick, and j % 2 alternates two strips so that a long edge repeats every
        // 16 pixels.
        if (g == 305) {
          for (int j = 0; j < w; ++j) Call(DrawTileBlock, tilemap, X + 8 * j, Y, column + 4 + j % 2, row, 1, 2);
        } else if (g == 302) {
          for (int j = 0; j < w; ++j) Call(DrawTileBlock, tilemap, X + 8 * j, Y, column + 6 + j % 2, row + 2, 1, 2);
        } else if (g == 304) {
          for (int j = 0; j < h; ++j) Call(DrawTileBlock, tilemap, X, Y + 8 * j, column + 6, row + j % 2, 2, 1);
        } else if (g == 303) {
          for (int j = 0; j < h; ++j) Call(DrawTileBlock, tilemap, X, Y + 8 * j, column + 4, row + 2 + j % 2, 2, 1);
        }
      } else {
        // Corner pieces 306-313 and where their 2 x 2 tiles lie in the rim area.
        static constexpr struct {
          int gid, column, row;
        } kCorners[] = {{308, 0, 0}, {309, 2, 0}, {306, 0, 2}, {307, 2, 2},
                        {312, 0, 4}, {313, 2, 4}, {310, 4, 4}, {311, 6, 4}};
        // Corners ignore the object's size and add their offset to the origin above: gid 307 on
        // level 1 starts at tile (36, 6), and in lava at (120, 96).
        for (const auto& c : kCorners)
          if (g == c.gid) Call(DrawTileBlock, tilemap, X, Y, column + c.column, row + c.row, 2, 2);
      }
    }
  }
}

}  // namespace bw::game::pits
