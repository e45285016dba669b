// Doors placed by hand: the wall tiles where the door stands are cleared, a 16-pixel gap is cut
// into the invisible wall under the door's corner, and the door is told its level, its side and
// whether tracks run through it before it works out the strip the hero passes through. Also the
// mine-cart action triggers, made from any object of that name.

#include "game/core/asset_ids.h"
#include "game/dungeon/template_object_values.h"

namespace bw::game::placed_doors {

using template_objects::ObjectValues;

BW_VAR(FloorLevel);
BW_VAR(Location);
BW_VAR(AddTracks);
BW_VAR(Action);
BW_VAR(Value1);
BW_VAR(Value2);
BW_FUNCTION(ClearTileBlock);
BW_FUNCTION(collision_point);
BW_FUNCTION(WallObj_Cutout_H);
BW_FUNCTION(WallObj_Cutout_V);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(Door_SetPassageArea);
BW_FUNCTION(ForcedObj_Door);
BW_FUNCTION(ForcedObj_MineCartAction);

struct DoorRow {
  int gid;
  const char* location;
  double clearX, clearY;  // the cleared 2 x 2 wall tiles, from the object's corner
  bool horizontal;        // the gap runs along x (a top or bottom wall)
};
constexpr DoorRow kDoors[] = {
    {4, "Top", 8, 8, true},
    {1, "Bottom", 8, 0, true},
    {2, "Left", 16, 8, false},
    {3, "Right", 8, 8, false},
};

// (room, values); the side is chosen by the values' Gid.
BW_SCRIPT(ForcedObj_Door) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  const DoorRow* d = nullptr;
  for (const DoorRow& r : kDoors)
    if (o.Gid == r.gid) d = &r;
  if (d == nullptr) return;
  Call(ClearTileBlock, o.TmWalls, o.PosX.Real() + d->clearX, o.PosY.Real() + d->clearY, 2, 2);
  const Value wall = Call(collision_point, o.PosX.Real(), o.PosY.Real(), asset::oWall, false, true);
  if (wall != -4) {
    if (d->horizontal)
      Call(WallObj_Cutout_H, wall, o.PosX.Real() + 8, o.PosX.Real() + 23);
    else
      Call(WallObj_Cutout_V, wall, o.PosY.Real() + 8, o.PosY.Real() + 23);
  }
  const Value door =
      Call(instance_create_layer, o.PosX.Real(), o.PosY.Real(), Value("ObjsDoors_") + o.FloorStr, asset::oDoor);
  Member(door, FloorLevel) = o.FloorID;
  Member(door, Location) = d->location;
  Member(door, AddTracks) = o.Has("AddTrack");
  Call(Door_SetPassageArea, door);
}

// (room, values): the pass runs it for every object after its gid handler; only an object named
// "MineCartAction" becomes a trigger.
BW_SCRIPT(ForcedObj_MineCartAction) {
  const ObjectValues o(*this, Arg(0), Arg(1));
  if (o.ObjName != Value("MineCartAction")) return;
  const Value v1 = o.Property("Val1");
  const Value v2 = o.Property("Val2");
  Value preset = NewStruct();
  Member(preset, Action) = o.ObjType;
  Member(preset, Value1) = v1;
  Member(preset, Value2) = v2;
  Call(instance_create_layer, o.PosX.Real(), o.PosY.Real(), o.Layer("Objs_"), asset::oMineCartAction, preset);
}

}  // namespace bw::game::placed_doors
