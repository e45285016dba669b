// A walled bed of hot coals: a frame of wall tiles (one tile at the top and the sides, two at the
// bottom), the coal bed over the inside, one blocker over all but the bottom row, and the room
// marked hot so the render controller turns its heat effect on.

#include "game/core/asset_ids.h"
#include "game/dungeon/handlers/placed_object_values.h"

namespace bw::game::hot_coal_enclosure {

using placed_objects::Placing;
using placed_objects::PlacedObject;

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
  const PlacedObject o(Arg(1));
  Placing p{*this};
  const Value walls = o.TmWalls;
  p.Stamp(walls, 118, 76, 1, 1, o.PosX, o.PosY);
  for (int i = 0; i < o.TilesW - 2; ++i) p.Stamp(walls, 119, 76, 1, 1, o.PosX + 8 + 8 * i, o.PosY);
  p.Stamp(walls, 120, 76, 1, 1, o.RightX, o.PosY);
  for (int j = 0; j < o.TilesH - 3; ++j) {
    const double y = o.PosY + 8 + 8 * j;
    p.Stamp(walls, 118, 77, 1, 1, o.PosX, y);
    p.Stamp(walls, 120, 77, 1, 1, o.RightX, y);
  }
  p.Stamp(walls, 118, 78, 1, 2, o.PosX, o.BottomY - 8);
  p.Stamp(walls, 121, 78, 1, 2, o.RightX, o.BottomY - 8);
  for (int i = 0; i < o.TilesW - 2; ++i) p.Stamp(walls, 119 + i % 2, 78, 1, 2, o.PosX + 8 + 8 * i, o.BottomY - 8);
  for (int j = 0; j < o.TilesH - 3; ++j)
    for (int i = 0; i < o.TilesW - 2; ++i) p.Stamp(walls, 119, 77, 1, 1, o.PosX + 8 + 8 * i, o.PosY + 8 + 8 * j);

  const Value layer = o.ObjsLayer();
  Value preset = NewStruct();
  Member(preset, RoomIndex) = room;
  Member(preset, W) = o.ObjW - 16;
  Member(preset, H) = o.ObjH - 24;
  Call(instance_create_layer, o.PosX + 8, o.PosY + 8, layer, asset::oCoal, preset);
  p.Blocker(layer, o.PosX, o.PosY, o.TilesW, o.TilesH - 1);
  Member(Member(Global(Level), Rooms).Get()[room.Int()], Heat) = true;
}

}  // namespace bw::game::hot_coal_enclosure
