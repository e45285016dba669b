// The geometry of the maze shooter's field of 3 x 3 sections: the twelve door places of the outer
// wall (numbered like the hours of a clock, 12 the middle of the top wall) with their wall
// segments and opposite doors, the section a point lies in, whether a point is inside the level,
// and whether an instance touches a wall segment that is present. The door lookups and the
// section lookup read the calling cabinet's arrays; the level and wall tests read the cabinet
// being played (`Arcade_ActiveInst`), whoever calls them.

#include "game/core/routine.h"

namespace bw::game::zedazid_walls {

BW_VAR(Arcade_ActiveInst);
BW_VAR(WallStatusX);
BW_VAR(WallStatusY);
BW_VAR(LevelCornersX);
BW_VAR(LevelCornersY);
BW_VAR(WallWidth);
BW_VAR(WallHeight);
BW_VAR(CamX);
BW_VAR(CamY);
BW_VAR(CamW);
BW_VAR(CamH);

BW_FUNCTION(point_in_rectangle);
BW_FUNCTION(collision_rectangle);

namespace {

// The door table: the status array (true for `WallStatusX`), the segment index, the opposite door.
struct DoorPlace {
  bool horizontal;
  int index;
  int opposite;
};
constexpr DoorPlace kDoors[12] = {
    {true, 2, 5},  {false, 3, 10}, {false, 7, 9}, {false, 11, 8}, {true, 11, 1}, {true, 10, 12},
    {true, 9, 11}, {false, 8, 4},  {false, 4, 3}, {false, 0, 2},  {true, 0, 7},  {true, 1, 6},
};

// The door number 1 to 12 that `door` equals, as the script's chain of comparisons finds it, or 0.
int DoorNumber(const Value& door) {
  for (int n = 1; n <= 12; ++n)
    if (door == n) return n;
  return 0;
}

// Whether a present segment of one status array overlaps the target's box; horizontal segment i
// lies in column i mod 3 on line i div 3, vertical segment i on line i mod 4 in row i div 4.
bool WallCollision(RoutineFrame& f, bool horizontal, const Value& target) {
  const Value cabinet = f.Global(Arcade_ActiveInst);
  const Value status = f.Member(cabinet, horizontal ? WallStatusX : WallStatusY);
  const Value cornersX = f.Member(cabinet, LevelCornersX);
  const Value cornersY = f.Member(cabinet, LevelCornersY);
  const Value widths = f.Member(cabinet, WallWidth);
  const Value heights = f.Member(cabinet, WallHeight);
  for (int i = 0; i < 12; ++i) {
    if (status[i] == 0) continue;
    Value x1, y1, x2, y2;
    if (horizontal) {
      x1 = cornersX[i % 3];
      y1 = cornersY[i / 3];
      x2 = x1 + widths[i % 3] - 1;
      y2 = y1 + 3;
    } else {
      x1 = cornersX[i % 4];
      y1 = cornersY[i / 4];
      x2 = x1 + 3;
      y2 = y1 + heights[i / 4] - 1;
    }
    if (f.Call(collision_rectangle, x1, y1, x2, y2, target, false, false) != -4) return true;
  }
  return false;
}

}  // namespace

BW_SCRIPT(Zedazid_Level_GetWallIndex) {
  const int n = DoorNumber(Arg(0));
  if (n == 0) return;
  const DoorPlace& d = kDoors[n - 1];
  Return(Array({Self(d.horizontal ? WallStatusX : WallStatusY).Get(), d.index}));
}

BW_SCRIPT(Zedazid_Level_GetOppositeDoor) {
  const int n = DoorNumber(Arg(0));
  if (n != 0) Return(kDoors[n - 1].opposite);
}

BW_SCRIPT(Zedazid_GetSection) {
  const Value px = Arg(0), py = Arg(1);
  const Value cornersX = Self(LevelCornersX), cornersY = Self(LevelCornersY);
  const Value widths = Self(WallWidth), heights = Self(WallHeight);
  int counter = 0;
  for (int k = 0; k < 3; ++k) {
    for (int j = 0; j < 3; ++j) {
      const Value left = cornersX[j], top = cornersY[k];
      if (Call(point_in_rectangle, px, py, left, top, left + widths[j] - 1, top + heights[k] - 1).Truthy()) {
        Return(counter);
        return;
      }
      ++counter;
    }
  }
  Return(-1);
}

BW_SCRIPT(Zedazid_InLevel) {
  const Value cabinet = Global(Arcade_ActiveInst);
  const Value left = Member(cabinet, CamX), top = Member(cabinet, CamY);
  Return(Call(point_in_rectangle, Arg(0), Arg(1), left, top, left + Member(cabinet, CamW), top + Member(cabinet, CamH)));
}

BW_SCRIPT(Zedazid_WallCollisionX) { Return(WallCollision(*this, true, Arg(0))); }

BW_SCRIPT(Zedazid_WallCollisionY) { Return(WallCollision(*this, false, Arg(0))); }

}  // namespace bw::game::zedazid_walls
