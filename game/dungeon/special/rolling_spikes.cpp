// Rolling spikes: at most one rolling spike block per room, on the first marked
// spot whose track, from the block to the nearest wall on both sides along its
// axis of motion, is free; the whole track becomes the block's used space.

#include "game/core/routine.h"
#include "game/dungeon/special/section_spots.h"

namespace bw::game::special_rolling_spikes {

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomIndex_Entrance);
BW_VAR(MaxRollingSpikes);
BW_VAR(Section_ID);
BW_VAR(EnemyData);
BW_VAR(Levels);
BW_VAR(gid);
BW_VAR(width);
BW_VAR(height);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(SectionID);
BW_VAR(RoomIndex);
BW_VAR(Speed);
BW_VAR(InitialVX);
BW_VAR(InitialVY);
BW_VAR(W);
BW_VAR(H);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(Prob);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(InSectionArea);
BW_FUNCTION(collision_rectangle_list);
BW_FUNCTION(UsedSpaceConflict);
BW_FUNCTION(AddUsedSpace);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(RollingSpikes_SetMaskSprite);

namespace {
constexpr int32_t oEnemy_RollingSpike = 113;
constexpr int32_t oWall = 337;
constexpr int32_t sRollingSpike_V = 260;
constexpr int32_t sRollingSpike_H = 261;
constexpr int32_t kVerticalBar = 219;
constexpr int32_t kHorizontalBar = 218;
// Decremented before it is tested, so 60 allows 59 steps: with no wall in reach an end moves 59 *
// 8 = 472 pixels.
constexpr int32_t kProbeCounter = 60;
}  // namespace

// (RoomIndex): whether a rolling spike block was placed.
BW_SCRIPT(SpawnRollingSpikes) {
  const Value roomIndex = Arg(0);
  const Value level = Global(Level);
  const Value room = Member(level, Rooms).Get()[roomIndex.Int()];
  const Value sectionId = Member(room, Section_ID);
  // The chance is the last test, so a room refused by the entrance, section, level or allowance
  // test uses no random draw.
  if (roomIndex == Member(level, RoomIndex_Entrance).Get() || sectionId != 0 ||
      Member(Global(EnemyData)[oEnemy_RollingSpike].Get(), Levels).Get()[Member(level, Index).Get().Int()] == 0 ||
      Member(level, MaxRollingSpikes).Get() == 0 || !Call(Prob, 0.3).Truthy()) {
    Return(false);
    return;
  }
  const Value spots = section_spots::SectionSpots(*this, room, "RollingSpikes");
  const int32_t count = section_spots::SpotCount(*this, spots);
  if (count == 0) {
    Return(false);
    return;
  }
  const Value order = Call(ds_list_create_sequence_shuffled, 0, count - 1);
  const Value scratch = Call(ds_list_create);
  auto wallIn = [&](double l, double t, double r, double b) {
    // Only the returned number of hits matters. The hits themselves go into scratch, which no one
    // reads and which is freed after the search.
    return Call(collision_rectangle_list, l, t, r, b, oWall, false, true, scratch, false) > Value(0);
  };
  // Moves one end of the track outwards in 8-pixel steps while the strip beyond
  // it is clear, at most 59 steps.
  auto extend = [&](double &edge, double step, auto probe) {
    for (int32_t counter = kProbeCounter;;) {
      if (--counter <= 0) break;
      if (probe(edge)) break;
      edge += step;
    }
  };

  bool placed = false;
  // Declared outside the loop because the accepted spot is still needed after it. sx and sy keep
  // the block's own corner, while x1 to y2 are stretched into the track.
  Value spot, inSection;
  double sx = 0, sy = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (int32_t i = 0; i < count && !placed; ++i) {
    spot = spots[Call(ds_list_find_value, order, i).Int()];
    sx = (Member(room, x).Get() + Member(spot, x).Get()).Real();
    sy = (Member(room, y).Get() + Member(spot, y).Get()).Real();
    inSection = Call(InSectionArea, roomIndex, sx, sy, sectionId, true);
    const Value kind = Member(spot, gid);
    if (kind == kVerticalBar) {
      x1 = sx;
      y1 = sy;
      x2 = x1 + 15;
      y2 = y1 + Member(spot, height).Get().Real() - 1;
      // A vertical bar rolls sideways, so only its x ends are extended. The probe spans the bar's
      // full height, and a wall touching any of its rows stops the track.
      extend(x1, -8, [&](double e) { return wallIn(e - 8, y1, e, y2); });
      extend(x2, 8, [&](double e) { return wallIn(e, y1, e + 8, y2); });
    } else if (kind == kHorizontalBar) {
      x1 = sx;
      y1 = sy;
      x2 = x1 + Member(spot, width).Get().Real() - 1;
      y2 = y1 + 15;
      // For a bar at y 40 with a wall on rows 0 to 7, the edge goes 40, 32, 24, 16, 8 and stops
      // there, since the strip from 0 to 8 meets the wall.
      extend(y1, -8, [&](double e) { return wallIn(x1, e - 8, x2, e); });
      extend(y2, 8, [&](double e) { return wallIn(x1, e, x2, e + 8); });
    } else {
      // A spot of another kind has no axis to roll along.
      continue;
    }
    // The whole track is tested, not just the bar. On success the loop ends with x1 to y2 still
    // describing this spot, ready for AddUsedSpace.
    if (!Call(UsedSpaceConflict, roomIndex, x1, y1, x2, y2, 1, inSection).Truthy()) placed = true;
  }
  // Both lists are freed before the failure return, so neither outcome leaves one behind.
  Call(ds_list_destroy, scratch);
  Call(ds_list_destroy, order);
  if (!placed) {
    Return(false);
    return;
  }

  // The floor level is read at the block's corner, not at an end of its track.
  const Value floorLevel = Call(GetFloorLevelID, sx, sy);
  const Value floorName = Call(GetFloorLevelString, floorLevel);
  Value vars = NewStruct();
  Member(vars, FloorLevel) = floorLevel;
  Member(vars, ItemHolding) = -4;
  Member(vars, SectionID) = sectionId;
  Member(vars, RoomIndex) = roomIndex;
  const Value block = Call(instance_create_layer, sx, sy, Value("Objs_") + floorName, oEnemy_RollingSpike, vars);
  if (Member(spot, gid).Get() == kVerticalBar) {
    Member(block, sprite_index) = sRollingSpike_V;
    // Speed is read from the new instance, so this has to follow its creation. Only the size along
    // the bar comes from the spot; the other dimension is left as the instance has it.
    Member(block, vx) = Member(block, Speed).Get();
    Member(block, InitialVX) = Member(block, vx).Get();
    Member(block, H) = Member(spot, height).Get();
    Member(block, Dir) = 1;
  } else {
    Member(block, sprite_index) = sRollingSpike_H;
    Member(block, vy) = Member(block, Speed).Get();
    Member(block, InitialVY) = Member(block, vy).Get();
    Member(block, W) = Member(spot, width).Get();
    Member(block, Dir) = 2;
  }
  // Runs with the block as the calling instance, once its sprite, size and Dir are set.
  for (With w(*this, block); w.Next();) Call(RollingSpikes_SetMaskSprite);
  Call(AddUsedSpace, roomIndex, x1, y1, x2, y2, 1, inSection, block);
  // The level's allowance drops only when a block was really placed; the earlier returns leave it
  // as it was.
  Member(level, MaxRollingSpikes) = Member(level, MaxRollingSpikes).Get() - Value(1);
  Return(true);
}

}  // namespace bw::game::special_rolling_spikes
