// The movement test every body runs once per axis before it applies its velocity: the obstacles of
// a family that the mover would overlap after the move, kept when they block this kind of mover on
// its floor, with the mover brought up against each. The hero snaps flush to each obstacle's box;
// every other mover creeps in quarter pixels at its ground position, at most 101 steps per
// obstacle. Neither applies dx or dy itself.
//
// It runs for every mover every step, so it makes no list of its own: it gathers into the caller's
// list and keeps the blocking obstacles there in place, in the order they were examined, which is
// the list the gather-then-copy form leaves.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::wall_collision {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_bottom);
BW_VAR(y_base);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(Success);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(IsHiddenObj);
BW_VAR(BlockEnemies);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(IsHole);
BW_VAR(Move_Start);
BW_VAR(Moved);

BW_FUNCTION(instance_place_list);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_set);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(object_get_parent);
BW_FUNCTION(place_meeting);
BW_FUNCTION(sign);
BW_FUNCTION(ObjSetY);

constexpr int32_t kEnemyParent = 130;
constexpr int32_t kEnemyProjectileParent = asset::oProjectile;
constexpr int32_t kSpareKey = 184;
constexpr int32_t kItemParent = 212;
constexpr int32_t kLiftableParent = 241;
constexpr int32_t kDozazid = 39;

namespace {

// Whether an obstacle met stops a mover other than the hero on its floor: the obstacle's flag for
// this kind of mover, then its floor level against the mover's. All are the obstacle's own members,
// read with it as self, so it is looked up once for them all rather than once a read.
bool StopsMover(RoutineFrame& f, const Value& e, int32_t parent, int32_t own, const Value& level) {
  for (With w(f, e); w.Next();) {
    const bool blocks = (parent == kEnemyParent && f.Self(BlockEnemies).Truthy()) ||
                        (parent == kEnemyProjectileParent && f.Self(BlockProjectiles).Truthy()) ||
                        (own == kSpareKey && f.Self(IsHole).Truthy()) ||
                        ((parent == kItemParent || parent == kLiftableParent) && f.Self(BlockItems).Truthy()) ||
                        own == kDozazid;
    if (!blocks) return false;
    const Value wallLevel = f.Self(FloorLevel).Get();
    return level == wallLevel || wallLevel == 2;
  }
  return false;
}

// The hero against the obstacles met, in place in the list: a push block in mid-slide does not
// stop him while something else is in the way too; each obstacle that blocks him on his floor
// snaps him flush to its box on each axis he moves along.
void HeroMet(RoutineFrame& f, const Value& list, int32_t n, const Value& dx, const Value& dy) {
  if (n > 1) {
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
      const Value e = f.Call(ds_list_find_value, list, i);
      if (f.Member(e, BlockTavin).Truthy() && f.Member(e, Move_Start).Truthy() && !f.Member(e, Moved).Truthy())
        continue;
      if (kept != i) f.Call(ds_list_set, list, kept, e);
      ++kept;
    }
    for (int32_t i = n - 1; i >= kept; --i) f.Call(ds_list_delete, list, i);
    n = kept;
  }
  const Value level = n == 0 ? Value() : f.Self(FloorLevel).Get();
  const bool carrying = f.Self(ItemHolding).Get() != -4;
  const bool alongX = dx != 0, alongY = dy != 0;
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Value e = f.Call(ds_list_find_value, list, i);
    const bool blocks = f.Member(e, BlockTavin).Truthy() ||
                        (f.Member(e, BlockTavinCarry).Truthy() && carrying && !f.Member(e, IsHiddenObj).Truthy());
    if (!blocks) continue;
    const Value wallLevel = f.Member(e, FloorLevel);
    if (!(level == wallLevel || wallLevel == 2)) continue;
    // The hero's box is read anew for every snap: the last obstacle has the last word on each axis.
    if (alongX) {
      if (dx > 0) f.Self(x) = f.Self(x).Get() - f.Self(bbox_right).Get() + f.Member(e, bbox_left).Get();
      else f.Self(x) = f.Self(x).Get() + f.Member(e, bbox_right).Get() - f.Self(bbox_left).Get();
    }
    if (alongY) {
      if (dy > 0) f.Self(y) = f.Self(y).Get() - f.Self(bbox_bottom).Get() + f.Member(e, bbox_top).Get();
      else f.Self(y) = f.Self(y).Get() + f.Member(e, bbox_bottom).Get() - f.Self(bbox_top).Get();
    }
    if (kept != i) f.Call(ds_list_set, list, kept, e);
    ++kept;
  }
  for (int32_t i = n - 1; i >= kept; --i) f.Call(ds_list_delete, list, i);
}

// A mover other than the hero creeping up to an obstacle in quarter pixels at its ground
// position, first across, then down; an approach that runs out of steps sets Success false. One
// counter for both axes: after a failed horizontal approach the vertical one fails at its first
// step.
void Creep(RoutineFrame& f, const Value& e, const Value& dx, const Value& dy) {
  int32_t steps = 0;
  if (dx != 0) {
    const Value s = f.Call(sign, dx) * Value(0.25);
    while (!f.Call(place_meeting, f.Self(x).Get() + s, f.Self(y_base).Get(), e).Truthy()) {
      f.Self(x) = f.Self(x).Get() + s;
      if (++steps > 100) {
        f.Self(Success) = false;
        break;
      }
    }
  }
  if (dy != 0) {
    const Value s = f.Call(sign, dy) * Value(0.25);
    while (!f.Call(place_meeting, f.Self(x).Get(), f.Self(y_base).Get() + s, e).Truthy()) {
      f.Call(ObjSetY, f.Self(y_base).Get() + s);
      if (++steps > 100) {
        f.Self(Success) = false;
        break;
      }
    }
  }
}

// Any other mover against the obstacles met, in place in the list: those that block it on its
// floor are kept, and it is brought up against each. Its floor level and parent only decide
// which obstacles block, and are fixed for the call. An approach that runs out of steps sets
// Success false.
void MoverMet(RoutineFrame& f, const Value& list, int32_t n, const Value& dx, const Value& dy,
              const Value& objectIndex, int32_t own) {
  const Value level = f.Self(FloorLevel).Get();
  const int32_t parent = f.Call(object_get_parent, objectIndex).Int();
  const bool moving = dx != 0 || dy != 0;
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Value e = f.Call(ds_list_find_value, list, i);
    if (!StopsMover(f, e, parent, own, level)) continue;
    if (moving) Creep(f, e, dx, dy);
    if (kept != i) f.Call(ds_list_set, list, kept, e);
    ++kept;
  }
  for (int32_t i = n - 1; i >= kept; --i) f.Call(ds_list_delete, list, i);
}

}  // namespace

// (list, dx, dy, obj): the blocking obstacles in list; true unless a creeping approach ran out of steps.
BW_SCRIPT(WallCollision) {
  const Value list = Arg(0), dx = Arg(1), dy = Arg(2), obj = Arg(3);
  Self(Success) = true;
  const Value objectIndex = Self(object_index);
  const int32_t own = objectIndex.Int();
  const bool hero = own == asset::oTavin;
  const Value v = hero ? Self(y).Get() : Self(y_base).Get();
  Call(ds_list_clear, list);
  const int32_t n = Call(instance_place_list, Self(x).Get() + dx, v + dy, obj, list, false).Int();
  if (hero) HeroMet(*this, list, n, dx, dy);
  else if (n > 0) MoverMet(*this, list, n, dx, dy, objectIndex, own);
  Return(Self(Success));
}

}  // namespace bw::game::wall_collision
