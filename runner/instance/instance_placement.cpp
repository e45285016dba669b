// Placement tests: what the calling instance would meet if it stood at another position. The
// instance is moved there for the test and back afterwards; its box values are restored too,
// while the box stays marked and queued so that its tree entry follows at the next drain.

#include "runner/ds/ds_services.h"
#include "runner/ds/ds_list.h"
#include "runner/instance/collision_queries.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/instance_placement.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/base/room.h"
#include "runner/base/frame_state.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw {
bool g_placementAlwaysMoves = false;
}  // namespace bw

namespace bw {
namespace {

constexpr const char* kNotInstance = "current self is not an instance";


// Moves the instance to (x, y) for the length of a test. A box that was up to date is given
// back exactly; one that was already marked stays marked (and queued), since its saved values
// were stale anyway.
class TrialMove {
 public:
  TrialMove(CInstance* inst, float x, float y)
      : inst_(inst),
        x_(inst->x),
        y_(inst->y),
        box_{inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom},
        wasMarked_(inst->HasFlag(INSTANCE_BBOX_DIRTY)) {
    bw::Instance_SetPosition(inst, x, y);
    // A test at the instance's own position that found no skeleton to re-pose changed nothing:
    // the move back would be the same no-op (the position, the sprite and its skeleton stay as
    // they are while the test runs).
    stayed_ = inst->x == x_ && inst->y == y_ && inst->spriteSkeleton == nullptr;
  }
  ~TrialMove() {
    if (!stayed_ || inst_->spriteSkeleton != nullptr || inst_->x != x_ || inst_->y != y_)
      bw::Instance_SetPosition(inst_, x_, y_);
    if (wasMarked_) {
      inst_->instanceFlags |= INSTANCE_BBOX_DIRTY;
      Instance_QueueCollisionUpdate(inst_);
      return;
    }
    inst_->bboxLeft = box_[0];
    inst_->bboxTop = box_[1];
    inst_->bboxRight = box_[2];
    inst_->bboxBottom = box_[3];
  }
  TrialMove(const TrialMove&) = delete;
  TrialMove& operator=(const TrialMove&) = delete;

 private:
  CInstance* inst_;
  float x_, y_;
  float box_[4];
  bool wasMarked_;
  bool stayed_;
};

// The tree search of a placement: the first entry (or every entry, with a list) that passes
// accept and collides with self at its trial position.
template <typename Accept>
CInstance* SearchAround(CInstance* self, int32_t treeIndex, CDS_List* list, Accept&& accept) {
  InstanceRTree* tree = CollisionTrees_Get(treeIndex);
  CInstance* first = nullptr;
  tree->busy = true;
  tree->SearchWith(Instance_TreeRect(self), [&](CInstance* inst) {
    if (inst == self || !accept(inst) || !Instance_CollidesWithInstance(inst, self, false))
      return true;
    return !Instance_CollisionQueryTakeMet(list, inst, first);
  });
  tree->busy = false;
  return first;
}

bool AcceptPlaced(CInstance* inst, int32_t target, const char* oddTarget) {
  if (Instance_CollisionCandidateGone(inst) || inst->objectKind != OBJECT_KIND_INSTANCE) return false;
  if (target < 0 && target != -3) Value_MainConsolePrintf("%s\n", oddTarget);
  return Instance_CollisionCandidateMatches(inst, target);
}

// For an instance whose box follows from its position alone, the box at the trial position is
// computed without the move there and back, and every candidate is tested against the instance
// standing there (its box and position handed to the test). The test then leaves only what the
// move would have left: the box marked and queued when the position differs, and the box values
// and precise flag that a recomputation during the test would have left. A candidate whose test
// needs a skeleton is left to the move.
class TrialBox {
 public:
  // False when only the move gives the answer: a skeleton of the instance's own, or a box that
  // is not finite (which the move reports).
  bool Prepare(CInstance* self, float px, float py) {
    if (g_placementAlwaysMoves) return false;
    px_ = px;
    py_ = py;
    moves_ = px != self->x || py != self->y;
    dirty_ = self->HasFlag(INSTANCE_BBOX_DIRTY);
    if (!Instance_PlainBoxAt(self, px, py, moves_ || dirty_, box_, &precise_)) return false;
    if (!moves_ && !dirty_) {
      box_[0] = self->bboxLeft;
      box_[1] = self->bboxTop;
      box_[2] = self->bboxRight;
      box_[3] = self->bboxBottom;
    }
    return true;
  }
  RTreeRect Rect() const {
    return RTreeRect{box_[0] < box_[2] ? box_[0] : box_[2], box_[1] < box_[3] ? box_[1] : box_[3],
                     box_[0] < box_[2] ? box_[2] : box_[0], box_[1] < box_[3] ? box_[3] : box_[1]};
  }
  // The instance test of candidate against self at the trial position, as it runs: Excluded
  // answers false at once; a candidate with a skeleton test is left to the move; Meets is the
  // rest, after the refreshes.
  static bool Excluded(const CInstance* self, const CInstance* candidate) {
    constexpr uint32_t kOut = INSTANCE_DESTROYED | INSTANCE_DESTROY_DEFERRED;
    return candidate == self || candidate->HasFlag(kOut) || self->HasFlag(kOut);
  }
  bool Meets(const CInstance* self, CInstance* candidate) const {
    return Instance_MeetsAt(candidate, self, box_, px_, py_);
  }
  // The box at the trial position is computed during the test (at the first candidate's
  // refresh): the position differs, or the box was marked.
  bool Recomputes() const { return moves_ || dirty_; }
  bool Moves() const { return moves_; }
  // What the move there and back leaves. recomputed: the test recomputed the box at the trial
  // position.
  void LeaveMarks(CInstance* self, bool recomputed) const {
    if (recomputed) {
      self->SetFlag(INSTANCE_PRECISE_MASK, precise_);
      // A box already marked is not given back: it keeps the values of the trial position.
      if (dirty_) {
        self->bboxLeft = box_[0];
        self->bboxTop = box_[1];
        self->bboxRight = box_[2];
        self->bboxBottom = box_[3];
      }
    }
    if (moves_ || dirty_) {
      self->instanceFlags |= INSTANCE_BBOX_DIRTY;
      Instance_QueueCollisionUpdate(self);
    }
  }

 private:
  float box_[4];
  float px_ = 0, py_ = 0;
  bool precise_ = false;
  bool moves_ = false;
  bool dirty_ = false;
};

// The tree entries around a mover's last tree search, in the order the walk met them. Walls stand
// still: while the tree keeps its version, a search whose rectangle lies inside the recorded one
// meets exactly the recorded entries that meet its rectangle, in the recorded order, with no walk.
// A slot is recorded only when the tree kept its version since the mover's search before, so a
// tree that changes between every two searches costs a walk each as before, and no more.
constexpr int kNearbyEntries = 6;
constexpr int kNearbySlots = 2048;  // by instance id: the instances alive together have near ids
constexpr float kNearbyMargin = 8;
struct Nearby {
  const CInstance* self;
  const InstanceRTree* tree;
  uint64_t version;
  int32_t id;
  int32_t count;  // -1: no entries recorded (only the version seen); -2: too many to record
  RTreeRect around;
  RTreeRect rects[kNearbyEntries];
  CInstance* entries[kNearbyEntries];
};
Nearby g_nearby[kNearbySlots];

bool Inside(const RTreeRect& r, const RTreeRect& around) {
  return r.minX >= around.minX && r.minY >= around.minY && r.maxX <= around.maxX && r.maxY <= around.maxY;
}

// Calls visit for every entry of tree meeting rect, in the walk's order, until it returns false.
template <typename Visit>
void SearchNear(const CInstance* self, InstanceRTree* tree, const RTreeRect& rect, Visit&& visit) {
  Nearby& n = g_nearby[static_cast<uint32_t>(self->id) & (kNearbySlots - 1)];
  const bool same = n.self == self && n.id == self->id && n.tree == tree && n.version == tree->Version();
  if (same && n.count >= 0 && Inside(rect, n.around)) {
    for (int32_t i = 0; i < n.count; ++i)
      if (Instance_RTreeRectMeet(rect, n.rects[i]) && !visit(n.entries[i])) return;
    return;
  }
  const bool crowded = same && n.count == -2;
  n.self = self;
  n.id = self->id;
  n.tree = tree;
  n.version = tree->Version();
  n.count = crowded ? -2 : -1;
  if (!same || crowded) {
    tree->SearchWith(rect, visit);
    return;
  }
  // The tree stood still since this mover's last search: record the entries around this one.
  const RTreeRect around{rect.minX - kNearbyMargin, rect.minY - kNearbyMargin,
                         rect.maxX + kNearbyMargin, rect.maxY + kNearbyMargin};
  int32_t count = 0;
  bool whole = true;
  tree->SearchEntries(around, [&](CInstance* inst, const RTreeRect& r) {
    if (count < kNearbyEntries) {
      n.rects[count] = r;
      n.entries[count] = inst;
    }
    ++count;
    if (Instance_RTreeRectMeet(rect, r) && !visit(inst)) return whole = false;
    return true;
  });
  if (!whole || tree->Version() != n.version) return;
  if (count > kNearbyEntries) {
    n.count = -2;
    return;
  }
  n.around = around;
  n.count = count;
}

// Takes back the entries a test added to a list before it found it must move after all.
void TakeBack(CDS_List* list, int32_t size) {
  if (list == nullptr) return;
  while (list->Size() > size) list->Delete(list->Size() - 1);
}

// The tests the trial box cannot settle move the instance there and back. Kept out of line so
// that the common tests stay short.
[[gnu::noinline]] CInstance* SearchMoved(CInstance* self, float px, float py, int32_t target,
                                         int32_t tree, CDS_List* list) {
  TrialMove move(self, px, py);
  if (self->HasFlag(INSTANCE_BBOX_DIRTY)) Instance_ComputeBoundingBox(self, false);
  return SearchAround(self, tree, list, [target](CInstance* inst) {
    return AcceptPlaced(inst, target, "Not sure if this should happen");
  });
}

[[gnu::noinline]] CInstance* WalkMoved(CInstance* self, float px, float py, int32_t target,
                                       int32_t tree, CDS_List* list) {
  TrialMove move(self, px, py);
  CInstance* first = nullptr;
  auto consider = [&](CInstance* inst) {  // true ends the walk
    if (inst == self || Instance_CollisionCandidateGone(inst)) return false;
    if (Instance_GetCollisionTree(inst) != tree) return false;
    if (!Instance_CollidesWithInstance(inst, self, true)) return false;
    return bw::Instance_CollisionQueryTakeMet(list, inst, first);
  };
  if (target >= 100000) {
    if (CInstance* inst = Base_InstanceIdMapFind(target)) consider(inst);
  } else if (const ObjectAsset* obj = ObjectTable_Find(target)) {
    for (InstanceListNode* n = obj->instancesWithChildren.Head(); n != nullptr; n = n->next)
      if (consider(n->instance)) break;
  }
  return first;
}

}  // namespace
}  // namespace bw

CInstance* bw::Instance_PlaceQuery(CInstance* self, float px, float py, int32_t target,
                               CDS_List* list) {
  if (bw::g_currentRoom == nullptr) return nullptr;
  if (!bw::Value_IsInstanceObject(self)) {
    Runtime_ReportError("%s", bw::kNotInstance);
    return nullptr;
  }
  const int how = CollisionTrees_PrepareTarget(target, nullptr);
  if (how == -1) return nullptr;
  const int32_t tree = Instance_GetCollisionTree(self);
  if (how == 1) {
    CollisionTrees_RefreshQueued();
    if (self->HasFlag(bw::INSTANCE_BBOX_DIRTY)) Instance_ComputeBoundingBox(self, true);
    if (bw::TrialBox trial; trial.Prepare(self, px, py)) {
      const int32_t listed = list != nullptr ? list->Size() : 0;
      bool decided = true;
      CInstance* first = nullptr;
      bw::InstanceRTree* searched = CollisionTrees_Get(tree);
      searched->busy = true;
      bw::SearchNear(self, searched, trial.Rect(), [&](CInstance* inst) {
        if (inst == self || !bw::AcceptPlaced(inst, target, "Not sure if this should happen"))
          return true;
        if (bw::TrialBox::Excluded(self, inst)) return true;
        if (Sprite_InstanceHasSkeletonCollision(inst)) return decided = false;
        if (!trial.Meets(self, inst)) return true;
        return !bw::Instance_CollisionQueryTakeMet(list, inst, first);
      });
      searched->busy = false;
      if (decided) {
        trial.LeaveMarks(self, trial.Moves());
        return first;
      }
      bw::TakeBack(list, listed);
    }
    return bw::SearchMoved(self, px, py, target, tree, list);
  }
  // The walk without a tree refreshes each candidate's box and the caller's as it goes; the
  // caller's is computed at the trial position instead, when that touches no tree.
  if (bw::TrialBox trial; trial.Prepare(self, px, py) &&
                           (!trial.Recomputes() || !Instance_TreeEntryFollowsBox(self))) {
    const int32_t listed = list != nullptr ? list->Size() : 0;
    bool decided = true, recomputed = false;
    CInstance* first = nullptr;
    auto consider = [&](CInstance* inst) {  // true ends the walk
      if (inst == self || Instance_CollisionCandidateGone(inst)) return false;
      if (Instance_GetCollisionTree(inst) != tree) return false;
      if (bw::TrialBox::Excluded(self, inst)) return false;
      if (Sprite_InstanceHasSkeletonCollision(inst)) {
        decided = false;
        return true;
      }
      recomputed = recomputed || trial.Recomputes();
      if (inst->HasFlag(bw::INSTANCE_BBOX_DIRTY)) Instance_ComputeBoundingBox(inst, true);
      if (!trial.Meets(self, inst)) return false;
      return bw::Instance_CollisionQueryTakeMet(list, inst, first);
    };
    // The marks are left however the walk ends (a candidate's box may report), unless the move
    // is to answer after all.
    struct Marks {
      const bw::TrialBox& trial;
      CInstance* self;
      const bool& decided;
      const bool& recomputed;
      ~Marks() {
        if (decided) trial.LeaveMarks(self, recomputed);
      }
    };
    {
      Marks marks{trial, self, decided, recomputed};
      if (target >= 100000) {
        if (CInstance* inst = Base_InstanceIdMapFind(target)) consider(inst);
      } else if (const ObjectAsset* obj = ObjectTable_Find(target)) {
        for (InstanceListNode* n = obj->instancesWithChildren.Head(); n != nullptr; n = n->next)
          if (consider(n->instance)) break;
      }
    }
    if (decided) return first;
    bw::TakeBack(list, listed);
  }
  return bw::WalkMoved(self, px, py, target, tree, list);
}

bool bw::Instance_PlaceMeeting(CInstance* self, int32_t target, float px, float py) {
  if (!bw::Value_IsInstanceObject(self)) {
    Runtime_ReportError("%s", bw::kNotInstance);
    return false;
  }
  return bw::Instance_PlaceQuery(self, px, py, target, nullptr) != nullptr;
}

bool bw::Instance_PlaceEmpty(CInstance* self, float px, float py, int32_t target) {
  if (bw::g_currentRoom == nullptr) return true;
  if (!bw::Value_IsInstanceObject(self)) {
    Runtime_ReportError("%s", bw::kNotInstance);
    return true;
  }
  const int how = CollisionTrees_PrepareTarget(target, nullptr);
  if (how == 1) {
    CollisionTrees_RefreshQueued();
    bw::TrialMove move(self, px, py);
    if (self->HasFlag(bw::INSTANCE_BBOX_DIRTY)) Instance_ComputeBoundingBox(self, true);
    const int32_t selfId = self->id;
    return bw::SearchAround(self, Instance_GetCollisionTree(self), nullptr, [&](CInstance* inst) {
             return inst->id != selfId &&
                    bw::AcceptPlaced(inst, target, "Not sure if this should happen");
           }) == nullptr;
  }
  if (how == -1) return true;
  bw::TrialMove move(self, px, py);
  const int32_t tree = Instance_GetCollisionTree(self);
  if (target >= 100000) {
    CInstance* inst = Base_InstanceIdMapFind(target);
    if (inst == nullptr || Instance_CollisionCandidateGone(inst) ||
        Instance_GetCollisionTree(inst) != tree)
      return true;
    return !Instance_CollidesWithInstance(inst, self, true);
  }
  const ObjectAsset* obj = ObjectTable_Find(target);
  if (obj == nullptr) return true;
  for (InstanceListNode* n = obj->instancesWithChildren.Head(); n != nullptr; n = n->next) {
    CInstance* inst = n->instance;
    if (Instance_GetCollisionTree(inst) != tree) continue;
    if (Instance_CollidesWithInstance(inst, self, true)) return false;
  }
  return true;
}

bool bw::Instance_PlaceFree(CInstance* self, float px, float py) {
  if (!bw::Value_IsInstanceObject(self)) {
    Runtime_ReportError("%s", bw::kNotInstance);
    return true;
  }
  if (bw::g_currentRoom == nullptr) return true;
  const int32_t tree = Instance_GetCollisionTree(self);
  if (RollbackGameRunning) {
    // Managed instances are out of the trees while rollback runs: walk the room instead.
    bw::TrialMove move(self, px, py);
    for (CInstance* inst = bw::g_currentRoom->firstActive; inst != nullptr; inst = inst->roomNext)
      if (inst != self && inst->HasFlag(bw::INSTANCE_SOLID) &&
          Instance_GetCollisionTree(inst) == tree &&
          Instance_CollidesWithInstance(inst, self, true))
        return false;
    return true;
  }
  CollisionTrees_RefreshQueued();
  bw::TrialMove move(self, px, py);
  if (self->HasFlag(bw::INSTANCE_BBOX_DIRTY)) Instance_ComputeBoundingBox(self, true);
  const int32_t selfId = self->id;
  return bw::SearchAround(self, tree, nullptr, [selfId](CInstance* inst) {
           return !Instance_CollisionCandidateGone(inst) && inst->objectKind == OBJECT_KIND_INSTANCE &&
                  inst->id != selfId && inst->HasFlag(bw::INSTANCE_SOLID);
         }) == nullptr;
}
