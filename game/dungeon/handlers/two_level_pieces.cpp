// Structures that belong to a fixed floor level, or span both, whatever the level at the object's
// corner: they stamp into the fixed upper and lower tilemaps and the two shared top layers, with
// their blockers on a fixed level; one places the enemy that lives in its lower-level water.

#include "game/core/asset_ids.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::two_level_pieces {

using template_objects::ObjectValues;

BW_VAR(TMID_Tiles_Highest);
BW_VAR(TMID_Tiles_Higher);
BW_VAR(TMID_Walls_Upper);
BW_VAR(TMID_Walls_Lower);
BW_VAR(TMID_Decor_Upper);
BW_VAR(TMID_Decor_Lower);
BW_VAR(TMID_Water_Lower);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ForcedObj_TwoLevelPiece);

// (room, values); the piece is chosen by the values' Gid.
BW_SCRIPT(ForcedObj_TwoLevelPiece) {
  const Value room = Arg(0);
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value highest = Global(TMID_Tiles_Highest), higher = Global(TMID_Tiles_Higher);
  const Value wallsUp = Global(TMID_Walls_Upper), wallsLow = Global(TMID_Walls_Lower);
  const Value decorUp = Global(TMID_Decor_Upper), decorLow = Global(TMID_Decor_Lower);
  const Value waterLow = Global(TMID_Water_Lower);
  const double x = o.PosX.Real(), y = o.PosY.Real(), tw = o.TilesW.Real(), th = o.TilesH.Real();
  switch (o.Gid.Int()) {
    case 231:
      o.StampBare(highest, x, y, 94, 76, 6, 5);
      // The level is written onto the blocker by hand, so it counts as upper whatever floor lies
      // at the corner. Its width follows the object, but its height is fixed at 8 tiles.
      Member(o.Blocker("Objs_Upper", x, y + 8, tw, 8), FloorLevel) = 1;
      break;
    case 228:
      o.StampBare(wallsUp, x, y, 94, 81, 6, 5);
      break;
    case 229:
      o.StampBare(highest, x, y, 93, 77, 1, 5);
      // Five rows of 8 pixels end at y + 40, where the wall part continues with source row 82,
      // directly after rows 77 to 81.
      o.StampBare(wallsUp, x, y + 40, 93, 82, 1, 2);
      break;
    case 230:
      o.StampBare(highest, x, y, 100, 77, 1, 5);
      o.StampBare(wallsUp, x, y + 40, 100, 82, 1, 2);
      break;
    case 232:
      for (int i = 0; i < tw; ++i) {
        o.StampBare(higher, x + 8 * i, y, 88, 87, 1, 5);
        o.StampBare(wallsUp, x + 8 * i, y + 40, 88, 92, 1, 2);
      }
      break;
    case 233:
      o.StampBare(wallsUp, x, y, 89, 81, 4, 13);
      break;
    case 235:
      // Fills the object's area with copies of one tile. Cases that pass tw and th to a single
      // stamp instead copy a region of that size from the tileset, so resizing those objects
      // changes which tiles are read.
      for (int j = 0; j < th; ++j)
        for (int i = 0; i < tw; ++i) o.StampBare(wallsUp, x + 8 * i, y + 8 * j, 93, 87, 1, 1);
      break;
    case 250:
      o.StampBare(wallsLow, x, y, 10, 94, tw, th);
      // One column narrower than the tiles, so the last column is drawn but does not block.
      o.Blocker("Objs_Lower", x, y, tw - 1, th);
      break;
    case 251:
      o.StampBare(wallsLow, x, y, 13, 96, tw, th);
      o.Blocker("Objs_Lower", x, y, tw, th);
      break;
    case 255:
      o.StampBare(decorLow, x, y, 13, 92, tw, th);
      o.Blocker("Objs_Lower", x, y, tw, th);
      break;
    case 253: {
      o.StampBare(waterLow, x, y, 6, 94, tw, th);
      // Blocks just two tiles of the top row, starting one tile in; the rest of the water has no
      // blocker.
      o.Blocker("Objs_Lower", x + 8, y, 2, 1);
      Value preset = NewStruct();
      // Fixed at 0, to agree with the _Lower layer named in the call below. GameMaker copies the
      // preset's variables onto the instance before its Create event runs, so they must be
      // complete by then.
      Member(preset, FloorLevel) = 0;
      Member(preset, ItemHolding) = -1;
      Member(preset, SectionID) = 0;
      Member(preset, RoomIndex) = room;
      Call(instance_create_layer, x + 15, y, "ObjsHigher_Lower", asset::oEnemy_LowerLevel, preset);
      break;
    }
    case 252:
      o.StampBare(decorUp, x, y, 17, 92, tw, 1);
      // Source row 93 follows the 92 used above, so the two stamps form one picture split between
      // the levels after its first row.
      o.StampBare(decorLow, x, y + 8, 17, 93, tw, th - 1);
      break;
    case 256:
      o.StampBare(decorUp, x, y, 0, 93, tw, th - 3);
      // Both stamps take th - 3 rows. At a height of 6 the upper covers rows 0 to 2 and this one
      // rows 3 to 5, and the source runs on from 93 to 98 without a gap.
      o.StampBare(decorLow, x, y + 24, 0, 96, tw, th - 3);
      break;
    case 257:
      o.StampBare(decorUp, x, y, 9, 93, tw, th);
      break;
    case 258:
      o.StampBare(wallsUp, x + 8, y, 19, 95, 2, 1);
      o.StampBare(wallsLow, x, y + 8, 18, 96, tw, th - 2);
      // At a height of 4 the wall fills rows 1 and 2 and the water is row 3, with source rows 96,
      // 97 and 98 in sequence. The water's offset is fixed and does not follow the height.
      o.StampBare(waterLow, x, y + 24, 18, 98, tw, 1);
      // Covers the same rows as the lower wall stamp, leaving out the ledge on the upper level.
      o.Blocker("Objs_Lower", x, y + 8, tw, th - 2);
      break;
    default:
      break;
  }
}

}  // namespace bw::game::two_level_pieces
