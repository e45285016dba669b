// The engine's instance queries filtered by floor level: a room can hold a lower (0) and an upper
// (1) floor in the same space, and an instance on both carries FloorLevel 2. Every mover, weapon
// and item check asks through these, so they stay free of allocation: the list forms gather into
// the caller's own list and drop the instances on the other floor in place, which leaves the list
// exactly as gathering into a scratch list and copying the accepted ones over would.

#include "game/core/routine.h"
#include "game/items/collision/floor_level_rule.h"

namespace bw::game::floor_level_queries {

BW_FUNCTION(instance_place);
BW_FUNCTION(instance_position);
BW_FUNCTION(collision_circle);
BW_FUNCTION(instance_place_list);
BW_FUNCTION(collision_circle_list);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_set);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(Collision_CheckFloorLevel);
BW_FUNCTION(ObjCollision);
BW_FUNCTION(ObjCollision_Position);
BW_FUNCTION(ObjCollision_List);
BW_FUNCTION(ObjCollision_Circle);
BW_FUNCTION(ObjCollision_Circle_List);
BW_FUNCTION(WallCollision);
BW_FUNCTION(CheckProjectileCollision);
BW_VAR_AS(Collision_CheckFloorLevel_global, "Collision_CheckFloorLevel");
BW_VAR_AS(ObjCollision_global, "ObjCollision");
BW_VAR_AS(ObjCollision_Position_global, "ObjCollision_Position");
BW_VAR_AS(ObjCollision_List_global, "ObjCollision_List");
BW_VAR_AS(ObjCollision_Circle_global, "ObjCollision_Circle");
BW_VAR_AS(ObjCollision_Circle_List_global, "ObjCollision_Circle_List");
BW_VAR_AS(WallCollision_global, "WallCollision");
BW_VAR_AS(CheckProjectileCollision_global, "CheckProjectileCollision");

BW_GLOBAL_SCRIPT(__Collision) {
  Global(Collision_CheckFloorLevel_global) = FunctionValue(Collision_CheckFloorLevel);
  Global(ObjCollision_global) = FunctionValue(ObjCollision);
  Global(ObjCollision_Position_global) = FunctionValue(ObjCollision_Position);
  Global(ObjCollision_List_global) = FunctionValue(ObjCollision_List);
  Global(ObjCollision_Circle_global) = FunctionValue(ObjCollision_Circle);
  Global(ObjCollision_Circle_List_global) = FunctionValue(ObjCollision_Circle_List);
  Global(WallCollision_global) = FunctionValue(WallCollision);
  Global(CheckProjectileCollision_global) = FunctionValue(CheckProjectileCollision);
}

// (level, inst)
BW_SCRIPT(Collision_CheckFloorLevel) { Return(collision::OnFloorLevel(Arg(0), Arg(1))); }

// Only the one instance the engine answers is judged: one on the other floor hides any behind it.
static Value OnLevelOrNoone(const Value& found, const Value& level) {
  if (found == -4) return Value(-4);
  return collision::OnFloorLevel(level, found) ? found : Value(-4);
}

// (x, y, obj, level)
BW_SCRIPT(ObjCollision) { Return(OnLevelOrNoone(Call(instance_place, Arg(0), Arg(1), Arg(2)), Arg(3))); }

// (x, y, obj, level)
BW_SCRIPT(ObjCollision_Position) { Return(OnLevelOrNoone(Call(instance_position, Arg(0), Arg(1), Arg(2)), Arg(3))); }

// (x, y, radius, obj, level): not precise, the caller excluded.
BW_SCRIPT(ObjCollision_Circle) {
  Return(OnLevelOrNoone(Call(collision_circle, Arg(0), Arg(1), Arg(2), Arg(3), false, true), Arg(4)));
}

// (list, x, y, obj, level)
BW_SCRIPT(ObjCollision_List) {
  const Value list = Arg(0);
  Call(ds_list_clear, list);
  const int32_t n = Call(instance_place_list, Arg(1), Arg(2), Arg(3), list, false).Int();
  collision::KeepOnFloorLevel(*this, list, n, Arg(4));
}

// (list, x, y, radius, obj, level)
BW_SCRIPT(ObjCollision_Circle_List) {
  const Value list = Arg(0);
  Call(ds_list_clear, list);
  const int32_t n = Call(collision_circle_list, Arg(1), Arg(2), Arg(3), Arg(4), false, true, list, false).Int();
  collision::KeepOnFloorLevel(*this, list, n, Arg(5));
}

}  // namespace bw::game::floor_level_queries

namespace bw::game::collision {

// Keeps, in their order, the first n entries of the list that stand on the level, and drops the rest.
void KeepOnFloorLevel(RoutineFrame& f, const Value& list, int32_t n, const Value& level) {
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    const Value entry = f.Call(floor_level_queries::ds_list_find_value, list, i);
    if (!OnFloorLevel(level, entry)) continue;
    if (kept != i) f.Call(floor_level_queries::ds_list_set, list, kept, entry);
    ++kept;
  }
  for (int32_t i = n - 1; i >= kept; --i) f.Call(floor_level_queries::ds_list_delete, list, i);
}

}  // namespace bw::game::collision
