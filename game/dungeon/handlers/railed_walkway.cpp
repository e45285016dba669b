// A straight walkway: a deck between two rails two tiles thick, with end pieces. Rotation 0 lays it
// left to right (rails along the top and bottom, either end piece can be left out), 90 top to
// bottom (rails along the sides, always both ends); any other rotation places nothing.

#include "game/dungeon/handlers/placed_object_values.h"

namespace bw::game::railed_walkway {

using placed_objects::Placing;
using placed_objects::PlacedObject;

BW_FUNCTION(ForcedObj_RailedWalkway);

// (room, values)
BW_SCRIPT(ForcedObj_RailedWalkway) {
  const PlacedObject o(Arg(1));
  Placing p{*this};
  const Value layer = o.ObjsLayer();
  if (o.ObjRot == 0) {
    for (int i = 0; i < o.TilesW; ++i) {
      const double x = o.PosX + 8 * i;
      p.Stamp(o.TmDecor, 27 + i % 2, 76, 1, 2, x, o.PosY);
      p.Stamp(o.TmDecor, 27 + i % 2, 79, 1, 2, x, o.BottomY - 8);
    }
    for (int j = 0; j < o.TilesH - 4; ++j)
      for (int i = 0; i < o.TilesW; ++i) p.Stamp(o.TmWalls, 28, 78, 1, 1, o.PosX + 8 * i, o.PosY + 16 + 8 * j);
    const auto end = [&](int column, double x) {
      p.Stamp(o.TmDecor, column, 76, 1, 2, x, o.PosY);
      p.Stamp(o.TmDecor, column, 79, 1, 2, x, o.BottomY - 8);
      for (int j = 0; j < o.TilesH - 4; ++j) p.Stamp(o.TmDecor, column, 78, 1, 1, x, o.PosY + 16 + 8 * j);
    };
    if (!p.Has(o.Props, "NoEnd_L")) end(26, o.PosX);
    if (!p.Has(o.Props, "NoEnd_R")) end(29, o.RightX);
    p.Blocker(layer, o.PosX, o.PosY, o.TilesW, 1);
    p.Blocker(layer, o.PosX, o.BottomY - 8, o.TilesW, 1);
  } else if (o.ObjRot == 90) {
    p.Stamp(o.TmDecor, 30, 76, 2, 1, o.PosX, o.PosY);
    for (int j = 0; j < o.TilesH - 2; ++j) {
      const double y = o.PosY + 8 + 8 * j;
      p.Stamp(o.TmDecor, 30, 77 + j % 2, 2, 1, o.PosX, y);
      p.Stamp(o.TmDecor, 33, 77 + j % 2, 2, 1, o.RightX - 8, y);
    }
    p.Stamp(o.TmDecor, 33, 76, 2, 1, o.RightX - 8, o.PosY);
    p.Stamp(o.TmDecor, 30, 79, 2, 1, o.PosX, o.BottomY);
    p.Stamp(o.TmDecor, 33, 79, 2, 1, o.RightX - 8, o.BottomY);
    for (int j = 0; j < o.TilesH; ++j) {
      const int row = j == 0 ? 76 : j == o.TilesH - 1 ? 79 : 77;
      for (int i = 0; i < o.TilesW - 4; ++i) p.Stamp(o.TmWalls, 32, row, 1, 1, o.PosX + 16 + 8 * i, o.PosY + 8 * j);
    }
    p.Blocker(layer, o.PosX, o.PosY, 1, o.TilesH);
    p.Blocker(layer, o.RightX, o.PosY, 1, o.TilesH);
  }
}

}  // namespace bw::game::railed_walkway
