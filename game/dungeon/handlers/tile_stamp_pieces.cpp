// Barriers, solid and tall blocks and decor-layer pieces: fixed blocks of the tileset stamped at
// the object and, for most, a blocker over its footprint. The barriers of the first set are low
// enough for projectiles to fly over; the tall blocks keep their upper rows on the shared higher
// layer, outside the blocker.

#include <cmath>

#include "game/dungeon/handlers/placed_object_values.h"

namespace bw::game::tile_stamp_pieces {

using placed_objects::Placing;
using placed_objects::PlacedObject;

BW_VAR(TMID_Tiles_Higher);
BW_VAR(BlockProjectiles);
BW_FUNCTION(real);
BW_FUNCTION(ForcedObj_TileStampPiece);

// (room, values); the piece is chosen by the values' Gid.
BW_SCRIPT(ForcedObj_TileStampPiece) {
  const PlacedObject o(Arg(1));
  Placing p{*this};
  const Value layer = o.ObjsLayer();
  const Value walls = o.TmWalls, decor = o.TmDecor, higher = Global(TMID_Tiles_Higher);
  const double x = o.PosX, y = o.PosY;
  // The usual blocker over the whole object, and the first set's that lets projectiles pass.
  const auto whole = [&] { p.Blocker(layer, x, y, o.TilesW, o.TilesH); };
  const auto low = [&] { Member(p.Blocker(layer, x, y, o.TilesW, o.TilesH), BlockProjectiles) = false; };
  switch (o.Gid.Int()) {
    case 180:
      p.Stamp(walls, 82, 80, 1, 1, x, y), p.Stamp(walls, 83, 80, 1, 1, x + 8, y);
      p.Stamp(walls, 81, 81, 1, 1, x, y + 8), p.Stamp(walls, 80, 80, 1, 1, x + 8, y + 8);
      low();
      break;
    case 181:
      p.Stamp(walls, 83, 80, 1, 1, x, y), p.Stamp(walls, 84, 80, 1, 1, x + 8, y);
      p.Stamp(walls, 81, 80, 1, 1, x, y + 8), p.Stamp(walls, 80, 81, 1, 1, x + 8, y + 8);
      low();
      break;
    case 178:
      p.Stamp(walls, 81, 81, 1, 1, x, y), p.Stamp(walls, 80, 82, 1, 1, x + 8, y);
      p.Stamp(walls, 82, 81, 1, 2, x, y + 8), p.Stamp(walls, 83, 81, 1, 2, x + 8, y + 8);
      low();
      break;
    case 179:
      p.Stamp(walls, 81, 82, 1, 1, x, y), p.Stamp(walls, 80, 81, 1, 1, x + 8, y);
      p.Stamp(walls, 83, 81, 1, 2, x, y + 8), p.Stamp(walls, 84, 81, 1, 2, x + 8, y + 8);
      low();
      break;
    case 173:
      for (int i = 0; i < o.TilesW; ++i) {
        p.Stamp(walls, 83, 80, 1, 1, x + 8 * i, y);
        p.Stamp(walls, 83, 81, 1, 2, x + 8 * i, y + 8);
      }
      low();
      break;
    case 177:
      for (int i = 0; i < o.TilesH; ++i) {
        p.Stamp(walls, 80, 81, 1, 1, x + 8, y + 8 * i);
        p.Stamp(walls, 81, 81, 1, 1, x, y + 8 * i);
      }
      low();
      break;
    case 174:
      p.Stamp(walls, 82, 80, 1, 1, x, y), p.Stamp(walls, 82, 81, 1, 2, x, y + 8);
      low();
      break;
    case 175:
      p.Stamp(walls, 84, 80, 1, 1, x, y), p.Stamp(walls, 84, 81, 1, 2, x, y + 8);
      low();
      break;
    case 176:
      p.Stamp(walls, 82, 80, 1, 1, x, y), p.Stamp(walls, 84, 80, 1, 1, x + 8, y);
      break;
    case 172:
      p.Stamp(walls, 82, 81, 1, 2, x, y), p.Stamp(walls, 84, 81, 1, 2, x + 8, y);
      low();
      break;
    case 192:
      p.Stamp(decor, 52, 86, 2, 2, x, y, o.ObjType == Value("Flip"));
      break;
    case 186:
      p.Stamp(decor, 74 + 2 * Call(real, o.ObjType).Real(), 90, 2, 3, x, y);
      p.Blocker(layer, x, y + 8, o.TilesW, o.TilesH - 1);
      break;
    case 183:
      p.Stamp(walls, 81, 86, 4, 4, x, y);
      whole();
      break;
    case 185:
      p.Stamp(decor, 80, 90, 6, 3, x, y);
      break;
    case 139:
      p.Stamp(higher, 36, 87, 4, 3, x, y);
      p.Stamp(walls, 36, 90, 4, 3, x, y + 24);
      p.Blocker(layer, x, y + 16, 4, 4);
      break;
    case 143:
      p.Stamp(walls, 40, 89, 4, 4, x, y + 24);
      p.Blocker(layer, x, y + 24, 4, 4);
      p.Stamp(higher, 40, 86, 3, 3, x, y);
      p.Stamp(higher, 43, 87, 1, 2, o.RightX, y);
      break;
    case 204:
      p.Stamp(walls, 40, 76, 2, 2, x, y);
      whole();
      break;
    case 205:
      p.Stamp(walls, 43, 76, 2, 2, x, y);
      whole();
      break;
    case 197:
      p.Stamp(walls, 40, 79, 2, 3, x, y);
      whole();
      break;
    case 198:
      p.Stamp(walls, 43, 79, 2, 3, x, y);
      whole();
      break;
    case 203:
      for (int i = 0; i < o.TilesW; ++i) p.Stamp(walls, 42, 76, 1, 3, x + 8 * i, y);
      whole();
      break;
    case 206:
      for (int i = 0; i < o.TilesH; ++i) p.Stamp(walls, 40, 78, 2, 1, x, y + 8 * i);
      whole();
      break;
    case 202:
      p.Stamp(walls, 40, 76, 1, 1, x, y), p.Stamp(walls, 44, 76, 1, 1, x + 8, y);
      whole();
      break;
    case 199:
      p.Stamp(walls, 40, 80, 1, 2, x, y), p.Stamp(walls, 44, 80, 1, 2, x + 8, y);
      whole();
      break;
    case 200:
      p.Stamp(walls, 40, 76, 1, 1, x, y), p.Stamp(walls, 40, 80, 1, 2, x, y + 8);
      whole();
      break;
    case 201:
      p.Stamp(walls, 44, 76, 1, 1, x, y), p.Stamp(walls, 44, 80, 1, 2, x, y + 8);
      whole();
      break;
    case 153:
      p.Stamp(walls, 46, 85, 4, 4, x, y);
      whole();
      break;
    case 154:
      for (int j = 0; j < std::floor(o.TilesH / 2); ++j)
        for (int i = 0; i < std::floor(o.TilesW / 2); ++i) p.Stamp(walls, 48, 89, 2, 2, x + 16 * i, y + 16 * j);
      whole();
      break;
    case 140:
      p.Stamp(higher, 34, 89, 2, 1, x, y);
      p.Stamp(walls, 34, 90, 2, 3, x, y + 8);
      p.Blocker(layer, x, y + 8, o.TilesW, o.TilesH - 1);
      break;
    case 155:
      for (int i = 0; i < o.TilesW; ++i) p.Stamp(walls, 48 + i % 2, 80, 1, 3, x + 8 * i, y);
      whole();
      break;
    default:
      break;
  }
}

}  // namespace bw::game::tile_stamp_pieces
