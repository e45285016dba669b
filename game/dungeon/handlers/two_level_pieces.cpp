// Structures that belong to a fixed floor level, or span both, whatever the level at the object's
// corner: they stamp into the fixed upper and lower tilemaps and the two shared top layers, with
// their blockers on a fixed level; one places the enemy that lives in its lower-level water.

#include "game/core/asset_ids.h"
#include "game/dungeon/handlers/placed_object_values.h"

namespace bw::game::two_level_pieces {

using placed_objects::Placing;
using placed_objects::PlacedObject;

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
  const PlacedObject o(Arg(1));
  Placing p{*this};
  const Value highest = Global(TMID_Tiles_Highest), higher = Global(TMID_Tiles_Higher);
  const Value wallsUp = Global(TMID_Walls_Upper), wallsLow = Global(TMID_Walls_Lower);
  const Value decorUp = Global(TMID_Decor_Upper), decorLow = Global(TMID_Decor_Lower);
  const Value waterLow = Global(TMID_Water_Lower);
  const double x = o.PosX, y = o.PosY, tw = o.TilesW, th = o.TilesH;
  switch (o.Gid.Int()) {
    case 231:
      p.Stamp(highest, 94, 76, 6, 5, x, y);
      Member(p.Blocker("Objs_Upper", x, y + 8, tw, 8), FloorLevel) = 1;
      break;
    case 228:
      p.Stamp(wallsUp, 94, 81, 6, 5, x, y);
      break;
    case 229:
      p.Stamp(highest, 93, 77, 1, 5, x, y);
      p.Stamp(wallsUp, 93, 82, 1, 2, x, y + 40);
      break;
    case 230:
      p.Stamp(highest, 100, 77, 1, 5, x, y);
      p.Stamp(wallsUp, 100, 82, 1, 2, x, y + 40);
      break;
    case 232:
      for (int i = 0; i < tw; ++i) {
        p.Stamp(higher, 88, 87, 1, 5, x + 8 * i, y);
        p.Stamp(wallsUp, 88, 92, 1, 2, x + 8 * i, y + 40);
      }
      break;
    case 233:
      p.Stamp(wallsUp, 89, 81, 4, 13, x, y);
      break;
    case 235:
      for (int j = 0; j < th; ++j)
        for (int i = 0; i < tw; ++i) p.Stamp(wallsUp, 93, 87, 1, 1, x + 8 * i, y + 8 * j);
      break;
    case 250:
      p.Stamp(wallsLow, 10, 94, tw, th, x, y);
      p.Blocker("Objs_Lower", x, y, tw - 1, th);
      break;
    case 251:
      p.Stamp(wallsLow, 13, 96, tw, th, x, y);
      p.Blocker("Objs_Lower", x, y, tw, th);
      break;
    case 255:
      p.Stamp(decorLow, 13, 92, tw, th, x, y);
      p.Blocker("Objs_Lower", x, y, tw, th);
      break;
    case 253: {
      p.Stamp(waterLow, 6, 94, tw, th, x, y);
      p.Blocker("Objs_Lower", x + 8, y, 2, 1);
      Value preset = NewStruct();
      Member(preset, FloorLevel) = 0;
      Member(preset, ItemHolding) = -1;
      Member(preset, SectionID) = 0;
      Member(preset, RoomIndex) = room;
      Call(instance_create_layer, x + 15, y, "ObjsHigher_Lower", asset::oEnemy_LowerLevel, preset);
      break;
    }
    case 252:
      p.Stamp(decorUp, 17, 92, tw, 1, x, y);
      p.Stamp(decorLow, 17, 93, tw, th - 1, x, y + 8);
      break;
    case 256:
      p.Stamp(decorUp, 0, 93, tw, th - 3, x, y);
      p.Stamp(decorLow, 0, 96, tw, th - 3, x, y + 24);
      break;
    case 257:
      p.Stamp(decorUp, 9, 93, tw, th, x, y);
      break;
    case 258:
      p.Stamp(wallsUp, 19, 95, 2, 1, x + 8, y);
      p.Stamp(wallsLow, 18, 96, tw, th - 2, x, y + 8);
      p.Stamp(waterLow, 18, 98, tw, 1, x, y + 24);
      p.Blocker("Objs_Lower", x, y + 8, tw, th - 2);
      break;
    default:
      break;
  }
}

}  // namespace bw::game::two_level_pieces
