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
// read with it as self, so it is looked up once for them all rather than once a read. Out of line:
// a query that met nothing (most of them) never comes here.
[[gnu::noinline]] bool StopsMover(RoutineFrame& f, const Value& e, int32_t parent, int32_t own, const Value& level) {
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

}  // namespace

// (list, dx, dy, obj): the blocking obstacles in list; true unless a creeping approach ran out of steps.
BW_SCRIPT(WallCollision) {
  const Value list = Arg(0), dx = Arg(1), dy = Arg(2), obj = Arg(3);
  // Only this script writes Success while it runs, so its value is kept here too and returned
  // without reading the member back.
  bool success = true;
  Self(Success) = true;
  const Value objectIndex = Self(object_index);
  const int32_t own = objectIndex.Int();
  const bool hero = own == asset::oTavin;
  const Value v = hero ? Self(y).Get() : Self(y_base).Get();
  Call(ds_list_clear, list);
  int32_t n = Call(instance_place_list, Self(x).Get() + dx, v + dy, obj, list, false).Int();

  // A push block in mid-slide does not stop the hero while something else is in the way too.
  if (hero && n > 1) {
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
      const Value e = Call(ds_list_find_value, list, i);
      if (Member(e, BlockTavin).Truthy() && Member(e, Move_Start).Truthy() && !Member(e, Moved).Truthy()) continue;
      if (kept != i) Call(ds_list_set, list, kept, e);
      ++kept;
    }
    for (int32_t i = n - 1; i >= kept; --i) Call(ds_list_delete, list, i);
    n = kept;
  }

  // The mover's floor level and parent only decide which obstacles block: a query that met none
  // (most of them) has no rule to apply. Everything here is fixed for the call, so each obstacle
  // met is only read, not compared anew against the mover.
  const Value level = n == 0 ? Value() : Self(FloorLevel).Get();
  const int32_t parent = hero || n == 0 ? -1 : Call(object_get_parent, objectIndex).Int();
  const bool carrying = hero && Self(ItemHolding).Get() != -4;
  const bool alongX = dx != 0, alongY = dy != 0;
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Value e = Call(ds_list_find_value, list, i);
    if (hero) {
      const bool blocks = Member(e, BlockTavin).Truthy() ||
                          (Member(e, BlockTavinCarry).Truthy() && carrying && !Member(e, IsHiddenObj).Truthy());
      if (!blocks) continue;
      const Value wallLevel = Member(e, FloorLevel);
      if (!(level == wallLevel || wallLevel == 2)) continue;
    } else if (!StopsMover(*this, e, parent, own, level)) {
      continue;
    }

    if (hero) {
      // The hero's box is read anew for every snap: the last obstacle has the last word on each axis.
      if (alongX) {
        if (dx > 0) Self(x) = Self(x).Get() - Self(bbox_right).Get() + Member(e, bbox_left).Get();
        else Self(x) = Self(x).Get() + Member(e, bbox_right).Get() - Self(bbox_left).Get();
      }
      if (alongY) {
        if (dy > 0) Self(y) = Self(y).Get() - Self(bbox_bottom).Get() + Member(e, bbox_top).Get();
        else Self(y) = Self(y).Get() + Member(e, bbox_bottom).Get() - Self(bbox_top).Get();
      }
    } else {
      // One counter for both axes of this obstacle: after a failed horizontal approach the
      // vertical one fails at its first step.
      int32_t steps = 0;
      if (alongX) {
        const Value s = Call(sign, dx) * Value(0.25);
        while (!Call(place_meeting, Self(x).Get() + s, Self(y_base).Get(), e).Truthy()) {
          Self(x) = Self(x).Get() + s;
          if (++steps > 100) {
            Self(Success) = false;
            success = false;
            break;
          }
        }
      }
      if (alongY) {
        const Value s = Call(sign, dy) * Value(0.25);
        while (!Call(place_meeting, Self(x).Get(), Self(y_base).Get() + s, e).Truthy()) {
          Call(ObjSetY, Self(y_base).Get() + s);
          if (++steps > 100) {
            Self(Success) = false;
            success = false;
            break;
          }
        }
      }
    }
    if (kept != i) Call(ds_list_set, list, kept, e);
    ++kept;
  }
  for (int32_t i = n - 1; i >= kept; --i) Call(ds_list_delete, list, i);
  Return(success);
}

}  // namespace bw::game::wall_collision
