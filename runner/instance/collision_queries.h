#pragma once
// The collision query engine: which instance of a target lies at a point, meets a rectangle, an
// ellipse or a line segment, or covers a position. Targets: -3 every instance of the current
// room, an object index below 100000 (the object and its descendants), an instance id from
// 100000 up. With an output list every hit is appended (as a plain instance pointer) and the
// result is null; without one the first hit is the result.
//
// Rectangle, line and position queries meet only instances of the given collision tree; point
// and ellipse queries meet instances of every tree. The placement tests of the calling instance
// are CInstance members (instance_placement.cpp).

#include <cstdint>

#include "runner/instance/rtree.h"

class CInstance;
class CDS_List;

namespace bw {
CInstance* Collision_PointQuery(CInstance* self, float x, float y, int32_t target, bool precise,
                                        bool notme, CDS_List* list);
CInstance* Collision_EllipseQuery(CInstance* self, float x1, float y1, float x2, float y2,
                                          int32_t target, bool precise, bool notme, CDS_List* list);
CInstance* Collision_RectangleQuery(CInstance* self, float x1, float y1, float x2, float y2,
                                            int32_t tree, int32_t target, bool precise, bool notme,
                                            CDS_List* list);
CInstance* Collision_LineQuery(CInstance* self, float x1, float y1, float x2, float y2,
                                       int32_t tree, int32_t target, bool precise, bool notme,
                                       CDS_List* list);
// The point test is always precise.
CInstance* Collision_PositionQuery(float x, float y, int32_t tree, int32_t target, CDS_List* list);
bool Collision_PositionOccupied(float x, float y, int32_t tree, int32_t target);
// The line (origin ox, oy; extent dx >= 0, dy) against a rectangle covering whole pixels up to
// max + 1.
bool Collision_LineMeetsRect(float ox, float oy, float dx, float dy, const bw::RTreeRect& rect);

// Whether a candidate is destroyed, deactivated or waiting for a deferred destroy.
bool Instance_CollisionCandidateGone(const CInstance* inst);
// Whether the candidate is what the target names (-3, its id, its object or an ancestor).
bool Instance_CollisionCandidateMatches(const CInstance* inst, int32_t target);
// Appends the instance to a hit list as a plain instance pointer.
void Instance_CollisionListAddInstance(CDS_List* list, CInstance* inst);
// A candidate a query has met: without a list it is the answer (kept in `first`) and ends the
// search; with one it joins the list and the search goes on. True when the search ends.
inline bool Instance_CollisionQueryTakeMet(CDS_List* list, CInstance* inst, CInstance*& first) {
  if (list == nullptr) {
    first = inst;
    return true;
  }
  Instance_CollisionListAddInstance(list, inst);
  return false;
}
}  // namespace bw
