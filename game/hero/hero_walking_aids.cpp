// Moves the hero makes without being steered: the corner assist that slides him past a wall
// corner he catches on, conveyors that carry him, holes he falls into (straight down where there
// is no floor, over the rim from a hole-edge tile) and the gravity balls that push him away.
// Runs with the hero as self.

#include "game/core/routine.h"

namespace bw::game::hero_walking_aids {

// Works out the unsteered part of the hero's motion in four scripts that leave their results in
// his own fields. CheckMoveAssist stores a direction in MoveAssistDir, and CheckMovingFloor adds
// nothing while that is set, so it depends on the assist having been settled first. Conveyors and
// gravity balls add to vx and vy, whereas a rim tile in CheckHoles overwrites both. CheckHoles and
// CheckGravityBall also return whether they acted.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);
BW_VAR(MoveAssist);
BW_VAR(MoveAssistDir);
BW_VAR(KeyState);
BW_VAR(Position1);
BW_VAR(Position2);
BW_VAR(keyUp);
BW_VAR(keyDown);
BW_VAR(keyLeft);
BW_VAR(keyRight);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(State);
BW_VAR(DirX);
BW_VAR(DirY);
BW_VAR(RoomIndex);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Floor_Lower);
BW_VAR(House_Leaving);
BW_VAR(FallOverEdgeDelay);
BW_VAR(HoleTileID_TL);
BW_VAR(HoleTileID_TM);
BW_VAR(HoleTileID_TR);
BW_VAR(HoleTileID_ML);
BW_VAR(HoleTileID_MR);
BW_VAR(HoleTileID_BL);
BW_VAR(HoleTileID_BM);
BW_VAR(HoleTileID_BR);
BW_VAR(HoleTileID_ITL);
BW_VAR(HoleTileID_ITR);
BW_VAR(HoleTileID_IBL);
BW_VAR(HoleTileID_IBR);

BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(instance_position_list);
BW_FUNCTION(instance_position);
BW_FUNCTION(position_meeting);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(UpdateState);
BW_FUNCTION(TavinThrow);

constexpr int32_t oWall = 337;
constexpr int32_t oMovingFloor = 231;
constexpr int32_t oUpperFloorKeeper = 66;
constexpr int32_t oGravityBall = 4;

// The wall at a point on the hero's floor (a wall on both floors counts too), or -4.
Value WallAt(RoutineFrame& f, const Value& list, const Value& px, const Value& py) {
  // instance_position_list appends, so without this the walls of the previous probe would still be
  // in the shared list.
  f.Call(ds_list_clear, list);
  f.Call(instance_position_list, px, py, oWall, list, false);
  const Value floor = f.Self(FloorLevel);
  for (int32_t i = 0, n = f.Call(ds_list_size, list).Int(); i < n; ++i) {
    const Value wall = f.Call(ds_list_find_value, list, i);
    const Value wallFloor = f.Member(wall, FloorLevel);
    if (wallFloor == floor || wallFloor == 2) return wall;
  }
  return -4;
}
// A carry wall stops him head on just while he holds something; with ItemHolding at -4 it does not
// count.
bool BlocksHeadOn(RoutineFrame& f, const Value& wall) {
  if (wall == -4) return false;
  return f.Member(wall, BlockTavin).Truthy() || (f.Member(wall, BlockTavinCarry).Truthy() && f.Self(ItemHolding) != -4);
}
// BlockTavinCarry is not looked at here, so a carry wall alone starts no slide, even when his
// hands are full.
bool BlocksAtCorner(RoutineFrame& f, const Value& wall) { return wall != -4 && f.Member(wall, BlockTavin).Truthy(); }

BW_SCRIPT(CheckMoveAssist) {
  // Cleared before the guard, so a step without a new MoveAssist request ends the slide of an
  // earlier one.
  Self(MoveAssistDir) = 0;
  if (!Self(MoveAssist).Truthy()) return;
  Self(MoveAssist) = false;
  const Value list = Call(ds_list_create);

  // Up and left together fail this test and the matching one for the other axis, so diagonal keys
  // give no assist.
  if (!Self(keyLeft).Truthy() && !Self(keyRight).Truthy()) {
    Self(KeyState) = Array({Self(keyUp).Get(), Self(keyDown).Get()});
    Self(Position1) = Array({Self(bbox_top) - Value(1), Self(bbox_bottom) + Value(1)});
    for (int32_t i = 0; i < 2; ++i) {
      if (!Self(KeyState)[i].Truthy() || Self(vy) != 0) continue;
      // A wall in front of his middle means he faces it squarely, so the corners are not tried for
      // this key.
      if (BlocksHeadOn(*this, WallAt(*this, list, Self(x), Self(Position1)[i]))) continue;
      Self(Position2) = Array({Self(bbox_left).Get(), Self(bbox_right).Get()});
      for (int32_t k = 0; k < 2; ++k) {
        if (BlocksAtCorner(*this, WallAt(*this, list, Self(Position2)[k], Self(Position1)[i]))) {
          // The left corner is probed first: caught there he gets 4, on the right 3, and 4 again
          // when both are caught.
          Self(MoveAssistDir) = k == 0 ? 4 : 3;
          break;
        }
      }
      if (Self(MoveAssistDir) != 0) break;
    }
    if (Self(MoveAssistDir) != 0) {
      // The list must be destroyed on this early exit too, as data structures are not freed by
      // themselves.
      Call(ds_list_destroy, list);
      return;
    }
  }

  if (!Self(keyDown).Truthy() && !Self(keyUp).Truthy()) {
    Self(KeyState) = Array({Self(keyLeft).Get(), Self(keyRight).Get()});
    Self(Position1) = Array({Self(bbox_left) - Value(1), Self(bbox_right) + Value(1)});
    for (int32_t i = 0; i < 2; ++i) {
      if (!Self(KeyState)[i].Truthy() || Self(vx) != 0) continue;
      if (BlocksHeadOn(*this, WallAt(*this, list, Self(Position1)[i], Self(y) - Value(6)))) continue;
      // Bottom comes before top, so a wall touching both corners gives 1, not 2.
      Self(Position2) = Array({Self(bbox_bottom).Get(), Self(bbox_top).Get()});
      for (int32_t k = 0; k < 2; ++k) {
        if (BlocksAtCorner(*this, WallAt(*this, list, Self(Position1)[i], Self(Position2)[k]))) {
          Self(MoveAssistDir) = k == 0 ? 1 : 2;
          break;
        }
      }
      if (Self(MoveAssistDir) == 1 || Self(MoveAssistDir) == 2) break;
    }
  }
  Call(ds_list_destroy, list);
}

BW_SCRIPT(CheckMovingFloor) {
  // A running corner assist takes precedence, so a conveyor cannot push against the slide.
  if (Self(State) == 5 || Self(State) == 17 || Self(MoveAssistDir) != 0) return;
  const Value floor = Call(instance_position, Self(x), Self(y), oMovingFloor);
  if (floor == -4) return;
  Self(vx) += Member(floor, DirX) * Value(0.5);
  Self(vy) += Member(floor, DirY) * Value(0.5);
}

// The rim tiles in the order they are looked up, with the direction he slides towards the hole.
struct Rim {
  VariableName& tile;
  int32_t direction;
};
// Angles run counter-clockwise from 0 at the right, so a top-left rim has 315: down and to the
// right, into the hole.
const Rim kRims[] = {
    {HoleTileID_TL, 315}, {HoleTileID_ITL, 315}, {HoleTileID_TM, 270}, {HoleTileID_TR, 225},
    {HoleTileID_ITR, 225}, {HoleTileID_ML, 0},   {HoleTileID_MR, 180}, {HoleTileID_BL, 45},
    {HoleTileID_IBL, 45}, {HoleTileID_BM, 90},   {HoleTileID_BR, 135}, {HoleTileID_IBR, 135},
};

BW_SCRIPT(CheckHoles) {
  if (Self(RoomIndex) == -1 && Member(Global(Level), Index) != 13) return Return(false);
  const Value upper = Call(tilemap_get_at_pixel, Global(TMID_Floor_Upper), Self(x), Self(y));
  const Value lower = Call(tilemap_get_at_pixel, Global(TMID_Floor_Lower), Self(x), Self(y));
  // Both layers must be empty. Past the edge of a tilemap the lookup gives -1 rather than 0, so he
  // does not fall there.
  if (upper == 0 && lower == 0) {
    if (Self(House_Leaving).Truthy()) return Return(false);
    if (Self(FloorLevel) == 1 && Call(position_meeting, Self(x), Self(y), oUpperFloorKeeper).Truthy())
      return Return(false);
    Call(UpdateState, 22, Value());
    return Return(true);
  }
  // Just the layer of his own floor counts, so a rim below an upper hero does not catch him.
  const Value tile = Self(FloorLevel) == 1 ? upper : lower;
  for (const Rim& r : kRims) {
    if (tile != Global(r.tile).Get()) continue;
    // Runs before the state changes, so what he carries is released first; with nothing held it
    // just leaves ItemHolding at -4.
    Call(TavinThrow);
    Call(UpdateState, 23);
    // Eight pixels towards the hole over the ten steps of the slide.
    Self(vx) = Call(lengthdir_x, 8, r.direction) / Value(10);
    // Assigned, not added, so his walking speed is dropped. At 315 degrees this is about 5.66 / 10
    // = 0.566, downwards because y grows down.
    Self(vy) = Call(lengthdir_y, 8, r.direction) / Value(10);
    Self(FallOverEdgeDelay) = 10;
    return Return(true);
  }
  Return(false);
}

BW_SCRIPT(CheckGravityBall) {
  bool pushed = false;
  // Copied before the loop, because inside it Self is the ball and the hero is Other.
  const Value hx = Self(x), hy = Self(y);
  for (With ball(*this, Value(oGravityBall)); ball.Next();) {
    // Measured from ball to hero, so the push points away. Its strength ignores distance, and
    // several balls add up.
    const Value d = Call(point_direction, Self(x), Self(y), hx, hy);
    Other(vx) += Call(lengthdir_x, 1.75, d);
    Other(vy) += Call(lengthdir_y, 1.75, d);
    pushed = true;
  }
  Return(pushed);
}

}  // namespace bw::game::hero_walking_aids
