// Moving spike blocks: a drawn number of the marked spots, taken in random
// order, each getting a block when its rectangle is free; one call may place
// several.

#include "game/core/routine.h"
#include "game/dungeon/special/section_spots.h"

namespace bw::game::special_moving_spike_blocks {

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomIndex_Entrance);
BW_VAR(Section_ID);
BW_VAR(EnemyData);
BW_VAR(Levels);
BW_VAR(width);
BW_VAR(height);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(W);
BW_VAR(H);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(Prob);
BW_FUNCTION(irandom_range);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(InSectionArea);
BW_FUNCTION(UsedSpaceConflict);
BW_FUNCTION(AddUsedSpace);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(instance_create_layer);

namespace {
// Serves both as the index into EnemyData and as the object handed to instance_create_layer, so
// one number has to suit both uses.
constexpr int32_t oEnemy_MovingSpikeBlock = 105;
}  // namespace

// (RoomIndex): false when the room may have none; true once the drawn spots
// were tried.
BW_SCRIPT(SpawnMovingSpikeBlocks) {
  const Value roomIndex = Arg(0);
  const Value level = Global(Level);
  // The chance stands last in the chain, so the entrance, or a level whose entry for this kind is
  // 0, is refused without using up a random draw.
  if (Member(Global(EnemyData)[oEnemy_MovingSpikeBlock].Get(), Levels).Get()[Member(level, Index).Get().Int()] == 0 ||
      roomIndex == Member(level, RoomIndex_Entrance).Get() || !Call(Prob, 0.35).Truthy()) {
    Return(false);
    return;
  }
  const Value room = Member(level, Rooms).Get()[roomIndex.Int()];
  const Value spots = section_spots::SectionSpots(*this, room, "MovingSpikeBlocks");
  const int32_t count = section_spots::SpotCount(*this, spots);
  if (count == 0) {
    Return(false);
    return;
  }
  // The number of tries is drawn before the shuffle; swapping the two would change what a given
  // seed produces. It lies between 1 and count, so the loop never reads past the end of the
  // shuffled list.
  const int32_t tries = Call(irandom_range, 1, count).Int();
  const Value order = Call(ds_list_create_sequence_shuffled, 0, count - 1);
  const Value sectionId = Member(room, Section_ID);
  for (int32_t i = 0; i < tries; ++i) {
    const Value spot = spots[Call(ds_list_find_value, order, i).Int()];
    const Value x1 = Member(room, x).Get() + Member(spot, x).Get();
    const Value y1 = Member(room, y).Get() + Member(spot, y).Get();
    // Both corners are inclusive, hence the minus one: a width of 32 from x1 = 64 ends at 95.
    const Value x2 = x1 + Member(spot, width).Get() - Value(1), y2 = y1 + Member(spot, height).Get() - Value(1);
    const Value inSection = Call(InSectionArea, roomIndex, x1, y1, sectionId, true);
    // A taken spot still uses up its try, so a call can place fewer blocks than it drew.
    if (Call(UsedSpaceConflict, roomIndex, x1, y1, x2, y2, 1, inSection).Truthy()) continue;
    const Value floorLevel = Call(GetFloorLevelID, x1, y1);
    Value vars = NewStruct();
    Member(vars, FloorLevel) = floorLevel;
    Member(vars, ItemHolding) = -4;
    Member(vars, SectionID) = sectionId;
    Member(vars, RoomIndex) = roomIndex;
    Member(vars, W) = Member(spot, width).Get();
    Member(vars, H) = Member(spot, height).Get();
    // The block's origin lies 8 pixels inside the spot on both axes, while the space checked and
    // recorded keeps the spot's own corner.
    const Value block = Call(instance_create_layer, x1 + Value(8), y1 + Value(8),
                             Value("Objs_") + Call(GetFloorLevelString, floorLevel), oEnemy_MovingSpikeBlock, vars);
    // Recording inside the loop lets the conflict check see blocks placed earlier in the same
    // call, which keeps two overlapping spots from both being filled.
    Call(AddUsedSpace, roomIndex, x1, y1, x2, y2, 1, inSection, block);
  }
  Call(ds_list_destroy, order);
  Return(true);
}

}  // namespace bw::game::special_moving_spike_blocks
