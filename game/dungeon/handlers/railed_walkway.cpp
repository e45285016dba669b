// A straight walkway: a deck between two rails two tiles thick, with end pieces. Rotation 0 lays it
// left to right (rails along the top and bottom, either end piece can be left out), 90 top to
// bottom (rails along the sides, always both ends); any other rotation places nothing.

#include "game/dungeon/template_object_values.h"

namespace bw::game::railed_walkway {

using template_objects::ObjectValues;

BW_FUNCTION(ForcedObj_RailedWalkway);

// (room, values)
BW_SCRIPT(ForcedObj_RailedWalkway) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value layer = o.Layer("Objs_");
  if (o.ObjRot == 0) {
    for (int i = 0; i < o.TilesW.Real(); ++i) {
      const double x = o.PosX.Real() + 8 * i;
      o.StampBare(o.TmDecor, x, o.PosY.Real(), 27 + i % 2, 76, 1, 2);
      o.StampBare(o.TmDecor, x, o.BottomY.Real() - 8, 27 + i % 2, 79, 1, 2);
    }
    for (int j = 0; j < o.TilesH.Real() - 4; ++j)
      for (int i = 0; i < o.TilesW.Real(); ++i)
        o.StampBare(o.TmWalls, o.PosX.Real() + 8 * i, o.PosY.Real() + 16 + 8 * j, 28, 78, 1, 1);
    const auto end = [&](int column, double x) {
      o.StampBare(o.TmDecor, x, o.PosY.Real(), column, 76, 1, 2);
      o.StampBare(o.TmDecor, x, o.BottomY.Real() - 8, column, 79, 1, 2);
      for (int j = 0; j < o.TilesH.Real() - 4; ++j)
        o.StampBare(o.TmDecor, x, o.PosY.Real() + 16 + 8 * j, column, 78, 1, 1);
    };
    if (!o.Has("NoEnd_L")) end(26, o.PosX.Real());
    if (!o.Has("NoEnd_R")) end(29, o.RightX.Real());
    o.Blocker(layer, o.PosX.Real(), o.PosY.Real(), o.TilesW.Real(), 1);
    o.Blocker(layer, o.PosX.Real(), o.BottomY.Real() - 8, o.TilesW.Real(), 1);
  } else if (o.ObjRot == 90) {
    o.StampBare(o.TmDecor, o.PosX.Real(), o.PosY.Real(), 30, 76, 2, 1);
    for (int j = 0; j < o.TilesH.Real() - 2; ++j) {
      const double y = o.PosY.Real() + 8 + 8 * j;
      o.StampBare(o.TmDecor, o.PosX.Real(), y, 30, 77 + j % 2, 2, 1);
      o.StampBare(o.TmDecor, o.RightX.Real() - 8, y, 33, 77 + j % 2, 2, 1);
    }
    o.StampBare(o.TmDecor, o.RightX.Real() - 8, o.PosY.Real(), 33, 76, 2, 1);
    o.StampBare(o.TmDecor, o.PosX.Real(), o.BottomY.Real(), 30, 79, 2, 1);
    o.StampBare(o.TmDecor, o.RightX.Real() - 8, o.BottomY.Real(), 33, 79, 2, 1);
    for (int j = 0; j < o.TilesH.Real(); ++j) {
      const int row = j == 0 ? 76 : j == o.TilesH.Real() - 1 ? 79 : 77;
      for (int i = 0; i < o.TilesW.Real() - 4; ++i)
        o.StampBare(o.TmWalls, o.PosX.Real() + 16 + 8 * i, o.PosY.Real() + 8 * j, 32, row, 1, 1);
    }
    o.Blocker(layer, o.PosX.Real(), o.PosY.Real(), 1, o.TilesH.Real());
    o.Blocker(layer, o.RightX.Real(), o.PosY.Real(), 1, o.TilesH.Real());
  }
}

}  // namespace bw::game::railed_walkway
