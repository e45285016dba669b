// Scenery whose tiles follow the object's size: pieces on the shared higher layer, the pillared
// span, block grids repeated in whole copies and low fences that projectiles fly over. Counters run
// while below the unrounded size, so a part-tile size gets one more column; the grids repeat whole
// blocks only, while their blocker covers the whole object.

#include <cmath>

#include "game/dungeon/handlers/placed_object_values.h"

namespace bw::game::size_driven_pieces {

using placed_objects::Placing;
using placed_objects::PlacedObject;

BW_VAR(TMID_Tiles_Higher);
BW_VAR(BlockProjectiles);
BW_FUNCTION(ForcedObj_SizeDrivenPiece);

// One block repeated floor(TilesW / w) x floor(TilesH / h) times, rows outer, at steps of its size.
void Grid(Placing& p, const PlacedObject& o, int column, int row, int w, int h) {
  for (int j = 0; j < std::floor(o.TilesH / h); ++j)
    for (int i = 0; i < std::floor(o.TilesW / w); ++i)
      p.Stamp(o.TmWalls, column, row, w, h, o.PosX + 8.0 * w * i, o.PosY + 8.0 * h * j);
}

// (room, values); the piece is chosen by the values' Gid.
BW_SCRIPT(ForcedObj_SizeDrivenPiece) {
  const PlacedObject o(Arg(1));
  Placing p{*this};
  const Value layer = o.ObjsLayer();
  const Value higher = Global(TMID_Tiles_Higher);
  switch (o.Gid.Int()) {
    case 268:
      for (int j = 0; j < o.TilesH; ++j)
        for (int i = 0; i < o.TilesW; ++i) p.Stamp(higher, 37, 81, 1, 1, o.PosX + 8 * i, o.PosY + 8 * j);
      break;
    case 151:
      p.Stamp(higher, 19, 76, 6, 3, o.PosX, o.PosY);
      for (int i = 0; i < o.TilesW; ++i) p.Stamp(higher, 36, 81, 1, 1, o.PosX + 8 * i, o.PosY + 32);
      break;
    case 152:
      for (int i = 0; i < o.TilesW; ++i) {
        const double x = o.PosX + 8 * i;
        p.Stamp(higher, 18, 76, 1, 1, x, o.PosY);
        for (int j = 0; j < o.TilesH - 2; ++j) p.Stamp(higher, 18, 77, 1, 1, x, o.PosY + 8 + 8 * j);
        p.Stamp(o.TmWalls, 18, 78, 1, 1, x, o.BottomY);
      }
      // One pixel above the bottom row, as the piece's walkable edge is drawn.
      p.Blocker(layer, o.PosX, o.BottomY - 1, o.TilesW, 1);
      break;
    case 208: {
      p.Stamp(higher, 30, 86, 4, 3, o.PosX, o.PosY);
      p.Stamp(higher, 30, 86, 4, 3, o.RightX - 24, o.PosY, true);
      for (int i = 0; i < (o.TilesW - 8) / 2; ++i) {
        p.Stamp(higher, 34 + i % 2, 86, 1, 3, o.PosX + 32 + 8 * i, o.PosY);
        p.Stamp(higher, 34 + i % 2, 86, 1, 3, o.RightX - 32 - 8 * i, o.PosY, true);
      }
      p.Stamp(o.TmWalls, 30, 89, 4, 4, o.PosX, o.PosY + 24);
      p.Stamp(o.TmWalls, 30, 89, 4, 4, o.RightX - 24, o.PosY + 24);
      for (int i = 0; i < o.TilesW - 8; ++i) p.Stamp(higher, 35, 79, 1, 2, o.PosX + 32 + 8 * i, o.PosY + 40);
      p.Blocker(layer, o.PosX, o.PosY + 24, 4, 4);
      p.Blocker(layer, o.RightX - 24, o.PosY + 24, 4, 4);
      break;
    }
    case 135:
      Grid(p, o, p.Has(o.Props, "Pink") ? 38 : 34, 82, 4, 4);
      p.Blocker(layer, o.PosX, o.PosY, o.TilesW, o.TilesH);
      break;
    case 136:
      Grid(p, o, 47, 76, 3, 4);
      p.Blocker(layer, o.PosX, o.PosY, o.TilesW, o.TilesH);
      break;
    case 137:
      Grid(p, o, 45, 76, 2, 3);
      p.Blocker(layer, o.PosX, o.PosY, o.TilesW, o.TilesH);
      break;
    case 138:
      Grid(p, o, 45, 79, 2, 3);
      p.Blocker(layer, o.PosX, o.PosY, o.TilesW, o.TilesH);
      break;
    case 210: {
      for (int i = 0; i < o.TilesW; ++i) {
        const double x = o.PosX + 8 * i;
        if (i % 2 == 0)
          p.Stamp(o.TmWalls, 26, 84, 1, 2, x, o.PosY);
        else
          p.Stamp(o.TmWalls, 27, 84, 1, 1, x, o.PosY);
      }
      const Value wall = p.Blocker(layer, o.PosX, o.PosY, o.TilesW, o.TilesH);
      Member(wall, BlockProjectiles) = false;
      break;
    }
    case 211: {
      for (int j = 0; j < std::floor(o.TilesH / 2); ++j) p.Stamp(o.TmWalls, 29, 84, 1, 2, o.PosX, o.PosY + 16 * j);
      p.Stamp(o.TmWalls, 26, 84, 1, 2, o.PosX, o.BottomY - 8);
      const Value wall = p.Blocker(layer, o.PosX, o.PosY, o.TilesW, o.TilesH);
      Member(wall, BlockProjectiles) = false;
      break;
    }
    default:
      break;
  }
}

}  // namespace bw::game::size_driven_pieces
