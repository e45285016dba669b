// Barriers, solid and tall blocks and decor-layer pieces: fixed blocks of the tileset stamped at
// the object and, for most, a blocker over its footprint. The barriers of the first set are low
// enough for projectiles to fly over; the tall blocks keep their upper rows on the shared higher
// layer, outside the blocker.

#include <cmath>

#include "game/dungeon/template_object_values.h"

namespace bw::game::tile_stamp_pieces {

using template_objects::ObjectValues;

BW_VAR(TMID_Tiles_Higher);
BW_VAR(BlockProjectiles);
BW_FUNCTION(real);
BW_FUNCTION(ForcedObj_TileStampPiece);

// (room, values); the piece is chosen by the values' Gid.
BW_SCRIPT(ForcedObj_TileStampPiece) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value layer = o.Layer("Objs_");
  const Value walls = o.TmWalls, decor = o.TmDecor, higher = Global(TMID_Tiles_Higher);
  const double x = o.PosX.Real(), y = o.PosY.Real();
  // The usual blocker over the whole object, and the first set's that lets projectiles pass.
  const auto whole = [&] { o.Blocker(layer, x, y, o.TilesW.Real(), o.TilesH.Real()); };
  // Blocker returns the wall it made, and the flag is changed on that instance. Both helpers work
  // from the object's full size, so pieces that need a shorter or shifted blocker call Blocker
  // themselves.
  const auto low = [&] { Member(o.Blocker(layer, x, y, o.TilesW.Real(), o.TilesH.Real()), BlockProjectiles) = false; };
  switch (o.Gid.Int()) {
    case 180:
      // Four single tiles make a 2 by 2 corner. The other corners below follow the same plan, but
      // 178 and 179 use two-tile stamps for their lower half and so are three rows high.
      o.StampBare(walls, x, y, 82, 80, 1, 1), o.StampBare(walls, x + 8, y, 83, 80, 1, 1);
      o.StampBare(walls, x, y + 8, 81, 81, 1, 1), o.StampBare(walls, x + 8, y + 8, 80, 80, 1, 1);
      low();
      break;
    case 181:
      o.StampBare(walls, x, y, 83, 80, 1, 1), o.StampBare(walls, x + 8, y, 84, 80, 1, 1);
      o.StampBare(walls, x, y + 8, 81, 80, 1, 1), o.StampBare(walls, x + 8, y + 8, 80, 81, 1, 1);
      low();
      break;
    case 178:
      o.StampBare(walls, x, y, 81, 81, 1, 1), o.StampBare(walls, x + 8, y, 80, 82, 1, 1);
      o.StampBare(walls, x, y + 8, 82, 81, 1, 2), o.StampBare(walls, x + 8, y + 8, 83, 81, 1, 2);
      low();
      break;
    case 179:
      o.StampBare(walls, x, y, 81, 82, 1, 1), o.StampBare(walls, x + 8, y, 80, 81, 1, 1);
      o.StampBare(walls, x, y + 8, 83, 81, 1, 2), o.StampBare(walls, x + 8, y + 8, 84, 81, 1, 2);
      low();
      break;
    case 173:
      // The count runs while below the unrounded width, so 20 pixels, or 2.5 tiles, gives three
      // columns. Each column is one tile plus a two-tile stamp, three rows in total whatever the
      // object's height.
      for (int i = 0; i < o.TilesW.Real(); ++i) {
        o.StampBare(walls, x + 8 * i, y, 83, 80, 1, 1);
        o.StampBare(walls, x + 8 * i, y + 8, 83, 81, 1, 2);
      }
      low();
      break;
    case 177:
      // The upright counterpart of the piece above: two fixed columns, repeated down the height
      // instead of across the width.
      for (int i = 0; i < o.TilesH.Real(); ++i) {
        o.StampBare(walls, x + 8, y + 8 * i, 80, 81, 1, 1);
        o.StampBare(walls, x, y + 8 * i, 81, 81, 1, 1);
      }
      low();
      break;
    case 174:
      o.StampBare(walls, x, y, 82, 80, 1, 1), o.StampBare(walls, x, y + 8, 82, 81, 1, 2);
      low();
      break;
    case 175:
      o.StampBare(walls, x, y, 84, 80, 1, 1), o.StampBare(walls, x, y + 8, 84, 81, 1, 2);
      low();
      break;
    case 176:
      // Draws its two tiles with no blocker, unlike the other pieces in this set.
      o.StampBare(walls, x, y, 82, 80, 1, 1), o.StampBare(walls, x + 8, y, 84, 80, 1, 1);
      break;
    case 172:
      o.StampBare(walls, x, y, 82, 81, 1, 2), o.StampBare(walls, x + 8, y, 84, 81, 1, 2);
      low();
      break;
    case 192:
      // The last argument mirrors the block, and is true only when the object's type is exactly
      // Flip. No blocker is made.
      o.StampBare(decor, x, y, 52, 86, 2, 2, o.ObjType == Value("Flip"));
      break;
    case 186:
      // The type has to read as a number, as it picks a two-column variant: 0 gives column 74, 1
      // gives column 76.
      o.StampBare(decor, x, y, 74 + 2 * Call(real, o.ObjType).Real(), 90, 2, 3);
      // Starts one row down and is one row shorter, so the top row can be walked behind while the
      // bottom edge still matches the object's.
      o.Blocker(layer, x, y + 8, o.TilesW.Real(), o.TilesH.Real() - 1);
      break;
    case 183:
      o.StampBare(walls, x, y, 81, 86, 4, 4);
      whole();
      break;
    case 185:
      o.StampBare(decor, x, y, 80, 90, 6, 3);
      break;
    case 139:
      o.StampBare(higher, x, y, 36, 87, 4, 3);
      o.StampBare(walls, x, y + 24, 36, 90, 4, 3);
      // Begins at y + 16, one row above the wall tiles, and ends with them at y + 48. Only the
      // first two rows of the higher part lie outside it.
      o.Blocker(layer, x, y + 16, 4, 4);
      break;
    case 143:
      o.StampBare(walls, x, y + 24, 40, 89, 4, 4);
      o.Blocker(layer, x, y + 24, 4, 4);
      o.StampBare(higher, x, y, 40, 86, 3, 3);
      // The upper part is not a full rectangle: three columns are three rows high, but the last
      // has only two. It therefore needs its own stamp, and the third row of that column is left
      // untouched.
      o.StampBare(higher, o.RightX.Real(), y, 43, 87, 1, 2);
      break;
    case 204:
      o.StampBare(walls, x, y, 40, 76, 2, 2);
      whole();
      break;
    case 205:
      o.StampBare(walls, x, y, 43, 76, 2, 2);
      whole();
      break;
    case 197:
      o.StampBare(walls, x, y, 40, 79, 2, 3);
      whole();
      break;
    case 198:
      o.StampBare(walls, x, y, 43, 79, 2, 3);
      whole();
      break;
    case 203:
      // Repeats one middle column across the width. It comes from column 42, between the left
      // piece at 40 and the right piece at 43, so the three can be laid side by side.
      for (int i = 0; i < o.TilesW.Real(); ++i) o.StampBare(walls, x + 8 * i, y, 42, 76, 1, 3);
      whole();
      break;
    case 206:
      // Repeats a single row, 78, which lies between the top pieces at rows 76 to 77 and the
      // bottom pieces from row 79.
      for (int i = 0; i < o.TilesH.Real(); ++i) o.StampBare(walls, x, y + 8 * i, 40, 78, 2, 1);
      whole();
      break;
    case 202:
      // The narrow pieces reuse the outermost columns of the wide ones, 40 for the left edge and
      // 44 for the right, so a change to those tiles shows in both.
      o.StampBare(walls, x, y, 40, 76, 1, 1), o.StampBare(walls, x + 8, y, 44, 76, 1, 1);
      whole();
      break;
    case 199:
      o.StampBare(walls, x, y, 40, 80, 1, 2), o.StampBare(walls, x + 8, y, 44, 80, 1, 2);
      whole();
      break;
    case 200:
      o.StampBare(walls, x, y, 40, 76, 1, 1), o.StampBare(walls, x, y + 8, 40, 80, 1, 2);
      whole();
      break;
    case 201:
      o.StampBare(walls, x, y, 44, 76, 1, 1), o.StampBare(walls, x, y + 8, 44, 80, 1, 2);
      whole();
      break;
    case 153:
      o.StampBare(walls, x, y, 46, 85, 4, 4);
      whole();
      break;
    case 154:
      // Only whole 2 by 2 blocks are drawn, while the blocker spans the full object. At 5 by 4
      // tiles this gives two blocks across and two down, and the fifth column blocks without a
      // tile of its own.
      for (int j = 0; j < std::floor(o.TilesH.Real() / 2); ++j)
        for (int i = 0; i < std::floor(o.TilesW.Real() / 2); ++i)
          o.StampBare(walls, x + 16 * i, y + 16 * j, 48, 89, 2, 2);
      whole();
      break;
    case 140:
      // The top row goes on the higher layer and stays outside the blocker, which starts with the
      // wall rows at y + 8.
      o.StampBare(higher, x, y, 34, 89, 2, 1);
      o.StampBare(walls, x, y + 8, 34, 90, 2, 3);
      o.Blocker(layer, x, y + 8, o.TilesW.Real(), o.TilesH.Real() - 1);
      break;
    case 155:
      // Alternates columns 48 and 49, starting with 48; an odd width therefore ends on the same
      // column it began with.
      for (int i = 0; i < o.TilesW.Real(); ++i) o.StampBare(walls, x + 8 * i, y, 48 + i % 2, 80, 1, 3);
      whole();
      break;
    default:
      break;
  }
}

}  // namespace bw::game::tile_stamp_pieces
