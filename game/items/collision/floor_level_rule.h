#pragma once
// The floor-level test the collision queries share: an instance counts for a floor when it stands
// on it or on both (FloorLevel 2). Level comparisons are the script's, within the math epsilon, so
// an undefined level matches only instances on both floors.

#include <cstdint>

#include "game/core/routine.h"

namespace bw::game::collision {

namespace floor_level_rule {
inline BW_VAR(FloorLevel);
}  // namespace floor_level_rule

inline bool OnFloorLevel(const Value& level, const Value& inst) {
  const Value own = RoutineFrame::Member(inst, floor_level_rule::FloorLevel);
  return level == own || own == 2;
}

// Keeps, in their order, the first n entries of the list whose instances stand on the level.
void KeepOnFloorLevel(RoutineFrame& f, const Value& list, int32_t n, const Value& level);

}  // namespace bw::game::collision
