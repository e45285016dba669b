// Guru bars: at most one per room, tried at the marked spots in random order.
// Each try makes the bar at the spot's pivot with a random starting angle and
// keeps it only when the square around the pivot is free.

#include <cmath>

#include "game/core/routine.h"
#include "game/dungeon/special/section_spots.h"

namespace bw::game::special_guru_bars {

// SpawnGuruBars makes one pass: a gate on level, room and spawn flags, a shuffled walk over the
// spots, then a charge to the level's quota. A bar is created before its space is tested, so a
// rejected one must be destroyed before the next spot is tried. Only a kept bar is entered in the
// used space.
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomIndex_Entrance);
BW_VAR(MaxGuruBars);
BW_VAR(Section_ID);
BW_VAR(SpecialObject);
BW_VAR(SizeIndex);
BW_VAR(LowerDoors);
BW_VAR(EnemyData);
BW_VAR(Levels);
BW_VAR(SpawnedShop);
BW_VAR(SpawnedVuderedo);
BW_VAR(SpawnedRollingSpikes);
BW_VAR(SpawnedMovingSpikeBlocks);
BW_VAR(height);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(Angle);
BW_VAR(GurusDestroyed);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(ObstacleClassCheck);
BW_FUNCTION(Prob);
BW_FUNCTION(irandom);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(InSectionArea);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(UsedSpaceConflict);
BW_FUNCTION(AddUsedSpace);

namespace {
constexpr int32_t oEnemy_Guru_Bar = 88;
constexpr int32_t kPivotOffset = 56;
}  // namespace

// (RoomIndex): false when the room may have no guru bar; true once its spots
// were tried.
BW_SCRIPT(SpawnGuruBars) {
  const Value roomIndex = Arg(0);
  const Value level = Global(Level);
  const Value room = Member(level, Rooms).Get()[roomIndex.Int()];
  const Value sectionId = Member(room, Section_ID);
  // Prob stands last in this chain, so the 45% roll is made only when the other tests let the room
  // through. Past the gate sectionId is 0.
  if (roomIndex == Member(level, RoomIndex_Entrance).Get() || Member(level, MaxGuruBars).Get() == 0 ||
      Member(Global(EnemyData)[oEnemy_Guru_Bar].Get(), Levels).Get()[Member(level, Index).Get().Int()] == 0 ||
      sectionId != 0 || Global(SpawnedShop).Get().Truthy() || Global(SpawnedVuderedo).Get().Truthy() ||
      Call(ObstacleClassCheck, roomIndex, 3).Truthy() || Global(SpawnedRollingSpikes).Get().Truthy() ||
      Global(SpawnedMovingSpikeBlocks).Get().Truthy() ||
      (Member(room, SpecialObject).Get() == 10 && Member(room, SizeIndex).Get() == 0 &&
       Member(room, LowerDoors).Get().Truthy()) ||
      !Call(Prob, 0.45).Truthy()) {
    Return(false);
    return;
  }
  const Value spots = section_spots::SectionSpots(*this, room, "GuruBars");
  const int32_t count = section_spots::SpotCount(*this, spots);
  if (count == 0) {
    Return(false);
    return;
  }
  // The list holds indexes into spots and must be freed by hand, so the loop leaves with break,
  // not return.
  const Value order = Call(ds_list_create_sequence_shuffled, 0, count - 1);
  for (int32_t i = 0; i < count; ++i) {
    const Value spot = spots[Call(ds_list_find_value, order, i).Int()];
    const bool horizontal = Member(spot, height).Get() == 16;
    Value angle = horizontal ? 0 : 90;
    // A spot 16 high has its pivot 56 to the right, another one 56 down. For a room at (256, 512)
    // and a spot at (32, 48) that gives (344, 560) or (288, 616).
    const Value cx = Member(room, x).Get() + Member(spot, x).Get() + Value(horizontal ? kPivotOffset : 0);
    const Value cy = Member(room, y).Get() + Member(spot, y).Get() + Value(horizontal ? 0 : kPivotOffset);
    const Value inSection = Call(InSectionArea, roomIndex, cx, cy, sectionId, true);
    // irandom includes its upper bound, so the sum can reach 450; fmod brings it below 360, as 90
    // + 300 becomes 30.
    angle = Value(std::fmod((angle + Call(irandom, 360)).Real(), 360.0));
    const Value floorLevel = Call(GetFloorLevelID, cx, cy);
    Value vars = NewStruct();
    Member(vars, FloorLevel) = floorLevel;
    Member(vars, ItemHolding) = -4;
    Member(vars, SectionID) = sectionId;
    Member(vars, RoomIndex) = roomIndex;
    Member(vars, Angle) = angle;
    Member(vars, GurusDestroyed) = false;
    const Value bar = Call(instance_create_layer, cx, cy, Value("Objs_") + Call(GetFloorLevelString, floorLevel),
                           oEnemy_Guru_Bar, vars);
    // A pivot at x 100 covers 84 to 131. The conflict test and the record must use the same
    // corners and inSection.
    const Value x1 = cx - Value(16), y1 = cy - Value(16), x2 = cx + Value(31), y2 = cy + Value(31);
    if (!Call(UsedSpaceConflict, roomIndex, x1, y1, x2, y2, 0, inSection).Truthy()) {
      Call(AddUsedSpace, roomIndex, x1, y1, x2, y2, 0, inSection, bar);
      break;
    }
    Call(instance_destroy, bar);
  }
  Call(ds_list_destroy, order);
  // The quota drops by one even when each bar was destroyed.
  Member(level, MaxGuruBars) = Member(level, MaxGuruBars).Get() - Value(1);
  Return(true);
}

}  // namespace bw::game::special_guru_bars
