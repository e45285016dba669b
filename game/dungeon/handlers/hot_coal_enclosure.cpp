// A walled bed of hot coals: a frame of wall tiles (one tile at the top and the sides, two at the
// bottom), the coal bed over the inside, one blocker over all but the bottom row, and the room
// marked hot so the render controller turns its heat effect on.

#include "game/core/asset_ids.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::hot_coal_enclosure {

using template_objects::ObjectValues;

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Heat);
BW_VAR(RoomIndex);
BW_VAR(W);
BW_VAR(H);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ForcedObj_HotCoalEnclosure);

// (room, values)
BW_SCRIPT(ForcedObj_HotCoalEnclosure) {
  const Value room = Arg(0);
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value walls = o.TmWalls;
  o.StampBare(walls, o.PosX.Real(), o.PosY.Real(), 118, 76, 1, 1);
  for (int i = 0; i < o.TilesW.Real() - 2; ++i)
    o.StampBare(walls, o.PosX.Real() + 8 + 8 * i, o.PosY.Real(), 119, 76, 1, 1);
  o.StampBare(walls, o.RightX.Real(), o.PosY.Real(), 120, 76, 1, 1);
  for (int j = 0; j < o.TilesH.Real() - 3; ++j) {
    const double y = o.PosY.Real() + 8 + 8 * j;
    o.StampBare(walls, o.PosX.Real(), y, 118, 77, 1, 1);
    o.StampBare(walls, o.RightX.Real(), y, 120, 77, 1, 1);
  }
  o.StampBare(walls, o.PosX.Real(), o.BottomY.Real() - 8, 118, 78, 1, 2);
  o.StampBare(walls, o.RightX.Real(), o.BottomY.Real() - 8, 121, 78, 1, 2);
  for (int i = 0; i < o.TilesW.Real() - 2; ++i)
    o.StampBare(walls, o.PosX.Real() + 8 + 8 * i, o.BottomY.Real() - 8, 119 + i % 2, 78, 1, 2);
  for (int j = 0; j < o.TilesH.Real() - 3; ++j)
    for (int i = 0; i < o.TilesW.Real() - 2; ++i)
      o.StampBare(walls, o.PosX.Real() + 8 + 8 * i, o.PosY.Real() + 8 + 8 * j, 119, 77, 1, 1);

  const Value layer = o.Layer("Objs_");
  Value preset = NewStruct();
  Member(preset, RoomIndex) = room;
  Member(preset, W) = o.ObjW.Real() - 16;
  Member(preset, H) = o.ObjH.Real() - 24;
  Call(instance_create_layer, o.PosX.Real() + 8, o.PosY.Real() + 8, layer, asset::oCoal, preset);
  o.Blocker(layer, o.PosX.Real(), o.PosY.Real(), o.TilesW.Real(), o.TilesH.Real() - 1);
  Member(Member(Global(Level), Rooms).Get()[room.Int()], Heat) = true;
}

}  // namespace bw::game::hot_coal_enclosure
