/*
 * Finds the instances that meet a point, ellipse, rectangle or line, optionally limited to one
 * target. Point, ellipse and position queries walk the candidates directly; rectangle and line
 * queries first ask CollisionTrees_PrepareTarget whether to give up, walk or search a tree. On
 * either path an instance must pass the cheap filters (not gone, right target, not self when notme
 * is set) before the exact shape test runs. Without a list a walk stops at its first hit and
 * returns it; with one it gathers the hits and returns null. Queued tree changes have to be
 * applied before a tree is searched.
 */
#include "runner/instance/collision_queries.h"

#include "runner/ds/ds_services.h"
#include "runner/ds/ds_list.h"
#include "runner/instance/collision_trees.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_selection.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/base/room.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {

// The same three states that bar an instance from the collision event pass; both the walk and the
// tree callbacks rely on this test.
bool Instance_CollisionCandidateGone(const CInstance* inst) {
  return inst->HasFlag(INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED);
}

// A target is one of three things: -3 accepts every instance, 100000 and up is an instance id, and
// the rest is an object index. So 100005 compares ids, while 7 asks about object 7. Walk splits
// targets at the same values, and the two must agree or the result would depend on the path taken.
bool Instance_CollisionCandidateMatches(const CInstance* inst, int32_t target) {
  if (target == -3) return true;
  if (target >= 100000) return inst->id == target;
  return Instance_IsOfObject(inst, target);
}

void Instance_CollisionListAddInstance(CDS_List* list, CInstance* inst) {
  RValue v;
  // The entry holds the instance pointer itself, not its id, so it is meaningful only while the
  // instance exists.
  v.ptr = inst;
  v.flags = 0;
  v.kind = KIND_PTR;
  list->Add(&v);
}

namespace {

constexpr int32_t kAnyTree = -1;

// The candidate walk without the tree. Test is bool(CInstance*).
template <typename Test>
CInstance* Walk(CInstance* self, int32_t target, bool notme, int32_t tree, CDS_List* list,
                Test&& test) {
  CRoom* room = g_currentRoom;
  if (room == nullptr) return nullptr;
  auto consider = [&](CInstance* inst) -> bool {  // true ends the walk with a hit
    if (notme && inst == self) return false;
    if (Instance_CollisionCandidateGone(inst)) return false;
    // A tree search sees one tree by nature; the walk has to filter for it to give the same
    // candidates.
    if (tree != kAnyTree && Instance_GetCollisionTree(inst) != tree) return false;
    if (!test(inst)) return false;
    // With a list, a hit is added below and reported as no hit, which keeps the walk going to the
    // end.
    if (list == nullptr) return true;
    Instance_CollisionListAddInstance(list, inst);
    return false;
  };
  if (target == -3) {
    for (CInstance* inst = room->firstActive; inst != nullptr; inst = inst->roomNext)
      if (consider(inst)) return inst;
    return nullptr;
  }
  if (target >= 100000) {
    // The only candidate would be self, which notme excludes, so the lookup is spared.
    if (notme && self != nullptr && self->id == target) return nullptr;
    CInstance* inst = Base_InstanceIdMapFind(target);
    // The single candidate still goes through the filters and the shape test. With a list this
    // returns null even when the instance was added.
    return inst != nullptr && consider(inst) ? inst : nullptr;
  }
  const ObjectAsset* obj = ObjectTable_Find(target);
  if (obj == nullptr) return nullptr;
  for (InstanceListNode* n = obj->instancesWithChildren.Head(); n != nullptr; n = n->next) {
    if (consider(n->instance)) return n->instance;
  }
  return nullptr;
}

// The shared part of every tree callback; true when the entry is a hit to take.
template <typename Test>
bool CollisionQueriesAccept(CInstance* inst, CInstance* self, int32_t target, bool notme, const char* oddTarget,
            Test& test) {
  if (Instance_CollisionCandidateGone(inst)) return false;
  // Tree entries of another kind are passed over before the target is looked at.
  if (inst->objectKind != OBJECT_KIND_INSTANCE) return false;
  // Only reports the odd target; the entry still goes on to the match below.
  if (target < 0 && target != -3) Value_MainConsolePrintf("%s\n", oddTarget);
  if (!Instance_CollisionCandidateMatches(inst, target)) return false;
  if (notme && inst == self) return false;
  // Comes last because the tree compares rectangles only, and the exact shape test decides.
  return test(inst);
}

template <typename Test>
CInstance* TreeSearch(CInstance* self, const RTreeRect& rect, int32_t treeIndex, int32_t target,
                      bool notme, CDS_List* list, Test&& test) {
  InstanceRTree* tree = CollisionTrees_Get(treeIndex);
  CInstance* first = nullptr;
  // Marks the tree as being searched for as long as callbacks run on its entries.
  tree->busy = true;
  tree->SearchWith(rect, [&](CInstance* inst) {
    // True means carry on, so a rejected entry never ends the search.
    if (!CollisionQueriesAccept(inst, self, target, notme, "not sure if this should happen", test)) return true;
    return !Instance_CollisionQueryTakeMet(list, inst, first);
  });
  tree->busy = false;
  return first;
}

// Prepares the target, then searches the tree or walks the candidates.
template <typename Test>
CInstance* CollisionQueriesQuery(CInstance* self, const RTreeRect& rect, int32_t treeIndex, int32_t target,
                 bool notme, CDS_List* list, Test&& test) {
  // -1 means there is nothing to find, 2 asks for the walk, and other results lead to the tree.
  const int how = CollisionTrees_PrepareTarget(target, nullptr);
  if (how == -1) return nullptr;
  if (how == 2) return Walk(self, target, notme, treeIndex, list, test);
  // Needed only on this path: the walk reads the instances themselves, but the tree may lag behind
  // queued changes.
  CollisionTrees_RefreshQueued();
  return TreeSearch(self, rect, treeIndex, target, notme, list, test);
}

// Orders the corners for the tree, so 10,0 to 2,5 becomes 2,0 to 10,5. The shape test still
// receives the corners as the caller gave them.
RTreeRect Normalised(float x1, float y1, float x2, float y2) {
  return {x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1};
}

// The line walk: into every branch the line meets, stopping at the first subtree that asks.
template <typename Visit>
bool LineWalk(const InstanceRTree::Node* node, float ox, float oy, float dx, float dy,
              Visit& visit) {
  for (int i = 0; i < node->count; ++i) {
    // A miss here drops the whole subtree below the branch.
    if (!Collision_LineMeetsRect(ox, oy, dx, dy, node->branch[i].rect)) continue;
    if (node->level > 0) {
      // A false result is handed up through every level, so one stop ends the entire walk.
      if (!LineWalk(node->branch[i].child, ox, oy, dx, dy, visit)) return false;
    } else if (!visit(node->branch[i].data)) {
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace bw

// Tests a line that starts at ox,oy and runs by dx,dy against a rectangle. The start must be the
// left end, so dx may not be negative. Lines entirely to one side are rejected first; the rest are
// cut to the rectangle's horizontal span and the heights of the cut ends compared.
bool bw::Collision_LineMeetsRect(float ox, float oy, float dx, float dy, const bw::RTreeRect& r) {
  const float ex = ox + dx;
  float ya = oy, yb = oy + dy;
  // The maximum edges are the last covered pixel, so a rectangle with maxX 9 reaches up to, but
  // not including, 10.
  const float maxX1 = r.maxX + 1, maxY1 = r.maxY + 1;
  if (ox >= maxX1 || r.minX > ex || (ya < yb ? ya : yb) >= maxY1 || r.minY > (ya > yb ? ya : yb))
    return false;
  if (r.minX > ox) {
    // For a line from 0,0 to 10,10 and a rectangle spanning x 4 to 6, the left end moves to 4,4.
    // The division is sound because the check above leaves ex at or beyond minX, which is greater
    // than ox.
    ya += (r.minX - ox) * (yb - ya) / (ex - ox);
    ox = r.minX;
  }
  // Uses the left end as already moved: in the same example yb becomes 10 - 4 * 6 / 6 = 6. A
  // rectangle with minY 7 passes the first check but is rejected below.
  if (ex > r.maxX) yb += (r.maxX - ex) * (yb - ya) / (ex - ox);
  if (r.minY > ya && r.minY > yb) return false;
  if (ya >= maxY1 && yb >= maxY1) return false;
  return true;
}

CInstance* bw::Collision_PointQuery(CInstance* self, float x, float y, int32_t target, bool precise,
                                            bool notme, CDS_List* list) {
  // There is no tree argument here, so candidates from every tree are considered.
  return bw::Walk(self, target, notme, bw::kAnyTree, list,
                   [&](CInstance* c) { return bw::Instance_CollidesWithPoint(c, x, y, precise); });
}

CInstance* bw::Collision_EllipseQuery(CInstance* self, float x1, float y1, float x2, float y2,
                                              int32_t target, bool precise, bool notme, CDS_List* list) {
  return bw::Walk(self, target, notme, bw::kAnyTree, list, [&](CInstance* c) {
    return bw::Instance_CollidesWithEllipse(c, x1, y1, x2, y2, precise);
  });
}

CInstance* bw::Collision_RectangleQuery(CInstance* self, float x1, float y1, float x2, float y2,
                                                int32_t tree, int32_t target, bool precise, bool notme,
                                                CDS_List* list) {
  if (bw::g_currentRoom == nullptr) return nullptr;
  // Asking for oneself while excluding oneself cannot succeed, so the target is not even prepared.
  if (notme && self != nullptr && target == self->id) return nullptr;
  return bw::CollisionQueriesQuery(
      self, bw::Normalised(x1, y1, x2, y2), tree, target, notme, list,
      [&](CInstance* c) { return bw::Instance_CollidesWithRectangle(c, x1, y1, x2, y2, precise); });
}

CInstance* bw::Collision_LineQuery(CInstance* self, float x1, float y1, float x2, float y2,
                                           int32_t tree, int32_t target, bool precise, bool notme,
                                           CDS_List* list) {
  if (bw::g_currentRoom == nullptr) return nullptr;
  auto test = [&](CInstance* c) { return bw::Instance_CollidesWithLine(c, x1, y1, x2, y2, precise); };
  // Follows the same steps as the rectangle query, but prunes branches by the line itself, since
  // the bounding box of a long diagonal would let in many instances far from it.
  const int how = CollisionTrees_PrepareTarget(target, nullptr);
  if (how == -1) return nullptr;
  if (how == 2) return bw::Walk(self, target, notme, tree, list, test);
  CollisionTrees_RefreshQueued();
  // Swaps the ends when needed so that the line runs to the right, as the rectangle test requires.
  // From 10,0 to 2,4 it starts at 2,4 with dx 8 and dy -4; a vertical line gets dx 0.
  const bool forward = x1 < x2;
  const float ox = forward ? x1 : x2, oy = forward ? y1 : y2;
  const float dx = forward ? x2 - x1 : x1 - x2, dy = forward ? y2 - y1 : y1 - y2;
  bw::InstanceRTree* t = CollisionTrees_Get(tree);
  CInstance* first = nullptr;
  auto visit = [&](CInstance* inst) {
    if (!bw::CollisionQueriesAccept(inst, self, target, notme, "not sure if this should happen", test)) return true;
    return !bw::Instance_CollisionQueryTakeMet(list, inst, first);
  };
  t->busy = true;
  bw::LineWalk(t->Root(), ox, oy, dx, dy, visit);
  t->busy = false;
  return first;
}

CInstance* bw::Collision_PositionQuery(float x, float y, int32_t tree, int32_t target, CDS_List* list) {
  // No self to exclude, and the point test is always the precise one.
  return bw::Walk(nullptr, target, false, tree, list,
                   [&](CInstance* c) { return bw::Instance_CollidesWithPoint(c, x, y, true); });
}

bool bw::Collision_PositionOccupied(float x, float y, int32_t tree, int32_t target) {
  // The null list matters: with a list the walk would return null even after finding hits.
  return Collision_PositionQuery(x, y, tree, target, nullptr) != nullptr;
}
