// Warps: the two ends of a warp between two rooms, each placed by the common
// spawner at a free crystal spot: the warp in the room that leads away, the
// arrival point in its destination.

#include "game/core/routine.h"

namespace bw::game::special_warps {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Warp_DestRoomIndex);
BW_VAR(SpecialObject_InSection);
BW_VAR(WarpDest_Created);

BW_FUNCTION(SpawnObj);

namespace {
constexpr int32_t kWarpType = 6;
constexpr int32_t kWarpDestType = 7;
Value RoomOf(const Value &roomIndex) {
  return RoutineFrame::Member(RoutineFrame::Global(Level).Get(), Rooms).Get()[roomIndex.Int()];
}
}  // namespace

// (RoomIndex): whether the room's warp was placed; a room without a warp gets
// none.
BW_SCRIPT(SpawnWarp) {
  const Value roomIndex = Arg(0);
  const Value room = RoomOf(roomIndex);
  if (Member(room, Warp_DestRoomIndex).Get() == -1) {
    Return(false);
    return;
  }
  Return(Call(SpawnObj, roomIndex, kWarpType, Member(room, SpecialObject_InSection).Get(), -1, -1, Value()));
}

// (RoomIndex): whether the arrival point was made; the room remembers the
// answer.
BW_SCRIPT(SpawnWarpDest) {
  const Value roomIndex = Arg(0);
  const Value result = Call(SpawnObj, roomIndex, kWarpDestType, false, -1, -1, Value());
  Member(RoomOf(roomIndex), WarpDest_Created) = result;
  Return(result);
}

}  // namespace bw::game::special_warps
