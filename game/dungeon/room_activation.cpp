// Only the room the hero is in runs: positions map to rooms through the level's grid, a room's
// instances are woken or put to sleep by its rectangle (a quarter pixel inside each edge, so an
// instance that only touches the room from outside is left alone), and the transient objects are
// cleared on every room change.

#include <algorithm>
#include <cmath>

#include "game/core/routine.h"

namespace bw::game::room_activation {

BW_FUNCTION(instance_activate_region);
BW_FUNCTION(instance_deactivate_region);
BW_FUNCTION(instance_activate_object);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Dungeon_DestroyUnimportantObjs);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(PickupObj_ResetToItem);
BW_FUNCTION(Enemy_Destroy);
BW_FUNCTION(Enemy_DestroySpawnItem);

BW_VAR(Level);
BW_VAR(Map_RoomIndex);
BW_VAR(Rooms);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(object_index);
BW_VAR(width);
BW_VAR(height);
BW_VAR(RoomIndex);
BW_VAR(State);
BW_VAR(ItemHolding);
BW_VAR(Size);
BW_VAR(z);
BW_VAR(y_base);

constexpr int oTavin = 218;
constexpr int oTransientParent = 241;
constexpr int oEnemyParent = 130;

// (x, y)
BW_SCRIPT(Dungeon_GetRoomIndex) {
  const double px = std::clamp(Arg(0).Real(), 0.0, 2047.0), py = std::clamp(Arg(1).Real(), 0.0, 2047.0);
  const int column = int(std::floor(px / 256)), row = int(std::floor(py / 256));
  Return(Member(Global(Level), Map_RoomIndex)[row][column]);
}

// (room)
BW_SCRIPT(Dungeon_RoomActivate) {
  const Value r = Member(Global(Level), Rooms)[Arg(0).Int()];
  Call(instance_activate_region, Member(r, x) + 0.25, Member(r, y) + 0.25, Member(r, width) - 0.5,
       Member(r, height) - 0.5, true);
}

// (room)
BW_SCRIPT(Dungeon_RoomDeActivate) {
  Call(Dungeon_DestroyUnimportantObjs);
  const Value r = Member(Global(Level), Rooms)[Arg(0).Int()];
  Call(instance_deactivate_region, Member(r, x) + 0.25, Member(r, y) + 0.25, Member(r, width) - 0.5,
       Member(r, height) - 0.5, true, true);
  Call(instance_activate_object, 291);
  Call(instance_activate_object, 288);
  Call(instance_activate_object, 123);
  if (Call(instance_exists, oTavin).Truthy() && Member(oTavin, ItemHolding) != -4)
    Call(instance_activate_object, Member(oTavin, ItemHolding));
}

// (room = -1)
BW_SCRIPT(Dungeon_DestroyUnimportantObjs) {
  const Value room = Arg(0, -1);
  const bool anyRoom = room == -1;
  for (With w(*this, oTransientParent); w.Next();) {
    // What the hero carries stays.
    if (Call(instance_exists, oTavin).Truthy() && Self(id) == Member(oTavin, ItemHolding)) continue;
    if (!anyRoom && Self(RoomIndex) != room) continue;
    const Value object = Self(object_index);
    if (object == 42 || object == 255) {
      if (Self(State) != 0) Call(instance_destroy, Self(id));
    } else if (object == 344 || object == 144) {
      // A liftable object put back as the item it stands for.
      Self(z) = 0;
      Call(ObjSetY, Self(y_base));
      Call(PickupObj_ResetToItem, object == 344 ? 211 : 176);
    } else {
      Call(instance_destroy, Self(id));
    }
  }
  for (With w(*this, 260); w.Next();) Call(instance_destroy, Self(id));
  for (With w(*this, 68); w.Next();) Call(instance_destroy, Self(id));
  for (With w(*this, oEnemyParent); w.Next();) {
    if (!anyRoom && Self(RoomIndex) != room) continue;
    if (Self(State) != 16) continue;
    Call(Enemy_Destroy);
    if (Self(ItemHolding) != -1) Call(Enemy_DestroySpawnItem, Self(ItemHolding), Self(Size), 0, false);
  }
}

}  // namespace bw::game::room_activation
