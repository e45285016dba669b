// One level of the maze shooter, built from scratch on the cabinet game instance: the previous
// level cleared, the walls laid out (a random maze, or only the outer frame for the waiting room of
// a new game and for the bonus level), the entry and exit doors closed, the hero placed inside the
// entry, and either robots in the sections away from the hero or, once per game when the score is
// high enough, a small arcade cabinet in the middle with the exit already open. The door sequence
// runs on across levels and games: each level is entered by the door facing the last one's exit.

#include <utility>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::zedazid_level_build {

using asset::oZedazid_Hero;
using asset::oZedazid_MiniArcade;
using asset::oZedazid_Robot;

BW_VAR(LevelGrid);
BW_VAR(WallStatusX);
BW_VAR(WallStatusY);
BW_VAR(LevelCornersX);
BW_VAR(LevelCornersY);
BW_VAR(WallWidth);
BW_VAR(WallHeight);
BW_VAR(CamH);
BW_VAR(NextDoorStart);
BW_VAR(DoorStart);
BW_VAR(DoorEnd);
BW_VAR(StartWallData);
BW_VAR(EndWallData);
BW_VAR(Positions);
BW_VAR(WallData);
BW_VAR(Hero);
BW_VAR(MiniArcade);
BW_VAR(SpawnedArcade);
BW_VAR(SpawnArcadeScore);
BW_VAR(Score);
BW_VAR(State);
BW_VAR(Level);
BW_VAR(ZedazidRobotPhraseArray);
BW_VAR(ZedazidRobotPhraseIndexes);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(array_create);
BW_FUNCTION(array_length);
BW_FUNCTION(array_pop);
BW_FUNCTION(irandom);
BW_FUNCTION(irandom_range);
BW_FUNCTION(min);
BW_FUNCTION(ceil);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(Prob);
BW_FUNCTION(ds_list_create_sequence_shuffled);
BW_FUNCTION(array_create_sequence_shuffled);
BW_FUNCTION(Zedazid_Level_Destroy);
BW_FUNCTION(Zedazid_Level_Create);
BW_FUNCTION(Zedazid_Level_PickEndDoor);
BW_FUNCTION(Zedazid_Level_SetDoors);
BW_FUNCTION(Zedazid_Level_GetOppositeDoor);
BW_FUNCTION(Zedazid_Level_GetWallIndex);
BW_FUNCTION(Zedazid_SetHeroStartPos);
BW_FUNCTION(Zedazid_GetSection);

namespace {

// The outer segments: the top and bottom walls of `WallStatusX`, the left and right of `WallStatusY`.
constexpr int kOuterX[6] = {0, 1, 2, 9, 10, 11};
constexpr int kOuterY[6] = {0, 3, 4, 7, 8, 11};

// The maze layout: a carved maze turned into wall statuses, then the walls around the centre
// section thinned at random (a removed wall adds a loop).
void MazeLayout(RoutineFrame& f) {
  const Value column = f.Call(irandom, 2);
  const Value row = f.Call(irandom, 2);
  f.Call(Zedazid_Level_Create, column, row, f.Self(LevelGrid).Get());
  f.Self(WallStatusX) = f.Call(array_create, 12, 1);
  f.Self(WallStatusY) = f.Call(array_create, 12, 1);
  Value wallsX = f.Self(WallStatusX), wallsY = f.Self(WallStatusY);
  const Value grid = f.Self(LevelGrid);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int64_t v = int64_t(grid[i][j].Real());
      const int k = 3 * i + j;
      wallsX.Set(k, (v & 1) == 0 ? 1 : 0);
      wallsX.Set(k + 3, (v & 2) == 0 ? 1 : 0);
      wallsY.Set(k + i, (v & 8) == 0 ? 1 : 0);
      wallsY.Set(k + i + 1, (v & 4) == 0 ? 1 : 0);
    }
  }
  const std::pair<Value*, int> centre[4] = {{&wallsX, 4}, {&wallsX, 7}, {&wallsY, 5}, {&wallsY, 6}};
  for (auto [walls, index] : centre) {
    if ((*walls)[index] == 1) walls->Set(index, f.Call(Prob, 0.8).Truthy() ? 1 : 0);
    else walls->Set(index, 0);
  }
}

// The open layout: the outer frame alone, no draw.
void OpenLayout(RoutineFrame& f) {
  f.Self(WallStatusX) = f.Call(array_create, 12);
  f.Self(WallStatusY) = f.Call(array_create, 12);
  Value wallsX = f.Self(WallStatusX), wallsY = f.Self(WallStatusY);
  for (int i : kOuterX) wallsX.Set(i, 1);
  for (int i : kOuterY) wallsY.Set(i, 1);
}

// Writes `status` into the segment a (status array, index) pair names: the array itself changes.
void SetThroughPair(const Value& pair, const Value& status) {
  Value walls = pair[0];
  walls.Set(pair[1].Int(), status);
}

}  // namespace

BW_SCRIPT(Zedazid_Level_PickEndDoor) {
  const int64_t start = int64_t(Arg(0).Real());
  const int64_t pick = int64_t(Call(irandom_range, double(start + 3), double(start + 3 + 6)).Real());
  Return(double((pick - 1) % 12 + 1));
}

BW_SCRIPT(Zedazid_Level_SetDoors) {
  Self(Positions) = Array({Arg(0), Arg(1)});
  for (int i = 0; i < 2; ++i) {
    Self(WallData) = Call(Zedazid_Level_GetWallIndex, Self(Positions)[i].Get());
    SetThroughPair(Self(WallData), 2);
  }
}

BW_SCRIPT(Zedazid_Level_Reset) {
  Call(Zedazid_Level_Destroy);
  Self(LevelGrid) = Call(array_create, 3);
  for (int i = 0; i < 3; ++i) Self(LevelGrid)[i] = Call(array_create, 3);
  // A score that cannot be compared counts as below the mark.
  const bool bonus = !Self(SpawnedArcade).Truthy() && Self(Score) >= Self(SpawnArcadeScore);
  const bool waiting = Self(State) == 2;
  if (!waiting && !bonus) MazeLayout(*this);
  else OpenLayout(*this);
  Self(DoorStart) = Self(NextDoorStart).Get();
  Self(DoorEnd) = Call(Zedazid_Level_PickEndDoor, Self(DoorStart).Get());
  Call(Zedazid_Level_SetDoors, Self(DoorStart).Get(), Self(DoorEnd).Get());
  Self(NextDoorStart) = Call(Zedazid_Level_GetOppositeDoor, Self(DoorEnd).Get());
  Self(StartWallData) = Call(Zedazid_Level_GetWallIndex, Self(DoorStart).Get());
  Self(EndWallData) = Call(Zedazid_Level_GetWallIndex, Self(DoorEnd).Get());
  Self(Hero) = Call(instance_create_layer, 0, 0, "System", oZedazid_Hero);
  Call(Zedazid_SetHeroStartPos, Self(Hero).Get(), Self(DoorStart).Get());
  if (bonus) {
    Self(MiniArcade) = Call(instance_create_layer, Self(LevelCornersX)[1] + Self(WallWidth)[1].Get() / 2,
                            Self(CamH) / 2, "System", oZedazid_MiniArcade);
    SetThroughPair(Self(EndWallData), 0);
    Self(SpawnedArcade) = true;
    return;
  }
  if (waiting) return;
  Self(Level) = Self(Level) + 1;
  const Value sections = Call(ds_list_create_sequence_shuffled, 0, 8);
  const Value heroSection = Call(Zedazid_GetSection, Member(Self(Hero), x).Get(), Member(Self(Hero), y).Get());
  int robots = Call(min, 2 + Call(ceil, Self(Level) / 4).Real(), 8).Int();
  const Value cornersX = Self(LevelCornersX), cornersY = Self(LevelCornersY);
  const Value widths = Self(WallWidth), heights = Self(WallHeight);
  while (robots > 0) {
    const Value s = Call(ds_list_find_value, sections, 0);
    Call(ds_list_delete, sections, 0);
    if (s == heroSection) continue;
    const int j = s.Int() % 3, k = s.Int() / 3;
    const Value rx = cornersX[j] + Call(irandom_range, 16, widths[j] - 16);
    const Value ry = cornersY[k] + Call(irandom_range, 24, heights[k] - 12);
    const Value robot = Call(instance_create_layer, rx, ry, "System", oZedazid_Robot);
    Member(robot, alarm)[0] = Call(irandom_range, 100, 200);
    Member(robot, alarm)[1] = Call(irandom_range, 50, 70);
    --robots;
  }
  Call(ds_list_destroy, sections);
  if (Call(array_length, Global(ZedazidRobotPhraseIndexes).Get()) == 0)
    Global(ZedazidRobotPhraseIndexes) = Call(array_create_sequence_shuffled, 0, 9);
  const Value p = Call(array_pop, Global(ZedazidRobotPhraseIndexes).Get());
  Call(audio_play_sound, Global(ZedazidRobotPhraseArray)[p.Int()].Get(), 1, false);
}

}  // namespace bw::game::zedazid_level_build
