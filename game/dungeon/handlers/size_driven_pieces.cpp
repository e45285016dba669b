// Scenery whose tiles follow the object's size: pieces on the shared higher layer, the pillared
// span, block grids repeated in whole copies and low fences that projectiles fly over. Counters run
// while below the unrounded size, so a part-tile size gets one more column; the grids repeat whole
// blocks only, while their blocker covers the whole object.

#include <cmath>

#include "game/dungeon/template_object_values.h"

namespace bw::game::size_driven_pieces {

using template_objects::ObjectValues;

BW_VAR(TMID_Tiles_Higher);
BW_VAR(BlockProjectiles);
BW_FUNCTION(ForcedObj_SizeDrivenPiece);

// One block repeated floor(TilesW / w) x floor(TilesH / h) times, rows outer, at steps of its size.
void Grid(const ObjectValues& o, int column, int row, int w, int h) {
  for (int j = 0; j < std::floor(o.TilesH.Real() / h); ++j)
    for (int i = 0; i < std::floor(o.TilesW.Real() / w); ++i)
      o.StampBare(o.TmWalls, o.PosX.Real() + 8.0 * w * i, o.PosY.Real() + 8.0 * h * j, column, row, w, h);
}

// (room, values); the piece is chosen by the values' Gid.
BW_SCRIPT(ForcedObj_SizeDrivenPiece) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value layer = o.Layer("Objs_");
  const Value higher = Global(TMID_Tiles_Higher);
  switch (o.Gid.Int()) {
    case 268:
      for (int j = 0; j < o.TilesH.Real(); ++j)
        for (int i = 0; i < o.TilesW.Real(); ++i)
          o.StampBare(higher, o.PosX.Real() + 8 * i, o.PosY.Real() + 8 * j, 37, 81, 1, 1);
      break;
    case 151:
      o.StampBare(higher, o.PosX.Real(), o.PosY.Real(), 19, 76, 6, 3);
      for (int i = 0; i < o.TilesW.Real(); ++i)
        o.StampBare(higher, o.PosX.Real() + 8 * i, o.PosY.Real() + 32, 36, 81, 1, 1);
      break;
    case 152:
      for (int i = 0; i < o.TilesW.Real(); ++i) {
        const double x = o.PosX.Real() + 8 * i;
        o.StampBare(higher, x, o.PosY.Real(), 18, 76, 1, 1);
        for (int j = 0; j < o.TilesH.Real() - 2; ++j) o.StampBare(higher, x, o.PosY.Real() + 8 + 8 * j, 18, 77, 1, 1);
        o.StampBare(o.TmWalls, x, o.BottomY.Real(), 18, 78, 1, 1);
      }
      // One pixel above the bottom row, as the piece's walkable edge is drawn.
      o.Blocker(layer, o.PosX.Real(), o.BottomY.Real() - 1, o.TilesW.Real(), 1);
      break;
    case 208: {
      o.StampBare(higher, o.PosX.Real(), o.PosY.Real(), 30, 86, 4, 3);
      o.StampBare(higher, o.RightX.Real() - 24, o.PosY.Real(), 30, 86, 4, 3, true);
      for (int i = 0; i < (o.TilesW.Real() - 8) / 2; ++i) {
        o.StampBare(higher, o.PosX.Real() + 32 + 8 * i, o.PosY.Real(), 34 + i % 2, 86, 1, 3);
        o.StampBare(higher, o.RightX.Real() - 32 - 8 * i, o.PosY.Real(), 34 + i % 2, 86, 1, 3, true);
      }
      o.StampBare(o.TmWalls, o.PosX.Real(), o.PosY.Real() + 24, 30, 89, 4, 4);
      o.StampBare(o.TmWalls, o.RightX.Real() - 24, o.PosY.Real() + 24, 30, 89, 4, 4);
      for (int i = 0; i < o.TilesW.Real() - 8; ++i)
        o.StampBare(higher, o.PosX.Real() + 32 + 8 * i, o.PosY.Real() + 40, 35, 79, 1, 2);
      o.Blocker(layer, o.PosX.Real(), o.PosY.Real() + 24, 4, 4);
      o.Blocker(layer, o.RightX.Real() - 24, o.PosY.Real() + 24, 4, 4);
      break;
    }
    case 135:
      Grid(o, o.Has("Pink") ? 38 : 34, 82, 4, 4);
      o.Blocker(layer, o.PosX.Real(), o.PosY.Real(), o.TilesW.Real(), o.TilesH.Real());
      break;
    case 136:
      Grid(o, 47, 76, 3, 4);
      o.Blocker(layer, o.PosX.Real(), o.PosY.Real(), o.TilesW.Real(), o.TilesH.Real());
      break;
    case 137:
      Grid(o, 45, 76, 2, 3);
      o.Blocker(layer, o.PosX.Real(), o.PosY.Real(), o.TilesW.Real(), o.TilesH.Real());
      break;
    case 138:
      Grid(o, 45, 79, 2, 3);
      o.Blocker(layer, o.PosX.Real(), o.PosY.Real(), o.TilesW.Real(), o.TilesH.Real());
      break;
    case 210: {
      for (int i = 0; i < o.TilesW.Real(); ++i) {
        const double x = o.PosX.Real() + 8 * i;
        if (i % 2 == 0)
          o.StampBare(o.TmWalls, x, o.PosY.Real(), 26, 84, 1, 2);
        else
          o.StampBare(o.TmWalls, x, o.PosY.Real(), 27, 84, 1, 1);
      }
      const Value wall = o.Blocker(layer, o.PosX.Real(), o.PosY.Real(), o.TilesW.Real(), o.TilesH.Real());
      Member(wall, BlockProjectiles) = false;
      break;
    }
    case 211: {
      for (int j = 0; j < std::floor(o.TilesH.Real() / 2); ++j)
        o.StampBare(o.TmWalls, o.PosX.Real(), o.PosY.Real() + 16 * j, 29, 84, 1, 2);
      o.StampBare(o.TmWalls, o.PosX.Real(), o.BottomY.Real() - 8, 26, 84, 1, 2);
      const Value wall = o.Blocker(layer, o.PosX.Real(), o.PosY.Real(), o.TilesW.Real(), o.TilesH.Real());
      Member(wall, BlockProjectiles) = false;
      break;
    }
    default:
      break;
  }
}

}  // namespace bw::game::size_driven_pieces
