// `oVillager_TreasureBoy`, who watches the door beside him and the hero's bag: his own lines while
// the door is locked and the hero has no Treasure Room Key, the key line once the hero carries it,
// the open-door line once the door is open.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::treasure_boy {

using asset::oDoor;

BW_VAR(DoorInst);
BW_VAR(ResponseIndex);
BW_VAR(Status);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(event_inherited);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(Inventory_ItemExists);

namespace {
constexpr int32_t kKeyClass = 22;
constexpr int kLocked = 2, kOpen = 0;

// The door in the 64 x 48 pixels to his upper left.
void FindDoor(RoutineFrame& f) {
  f.Self(DoorInst) =
      f.Call(collision_rectangle, f.Self(x) - Value(64), f.Self(y) - Value(48), f.Self(x), f.Self(y), oDoor, false, true);
}
}  // namespace

BW_OBJECT_EVENT(oVillager_TreasureBoy, Create, 0) {
  Call(event_inherited);
  FindDoor(*this);
}

BW_OBJECT_EVENT(oVillager_TreasureBoy, Step, 0) {
  Call(event_inherited);
  if (Self(DoorInst) == noone) {
    FindDoor(*this);
    return;
  }
  if (Member(Self(DoorInst), Status) == kLocked && Call(Inventory_ItemExists, kKeyClass, Value()).Truthy())
    Self(ResponseIndex) = 0;
  if (Member(Self(DoorInst), Status) == kOpen) Self(ResponseIndex) = 1;
}

}  // namespace bw::game::treasure_boy
