/*
 * Keeps the entries of three R-trees in step with the boxes of the instances, and holds the queues
 * of instances waiting for a box refresh or a collision check. A changed instance is queued;
 * draining the refresh queue recomputes its box, and the box code then calls back to move the tree
 * entry. Objects that take part in no collisions stay out until a query names them:
 * CollisionTrees_PrepareTarget then flags the object and files its instances.
 * INSTANCE_IN_COLLISION_TREE records that an entry exists, so it has to be cleared whenever trees
 * are replaced under living instances.
 */
#include "runner/instance/collision_trees.h"

#include <cstddef>
#include "runner/value/memory/invariant.h"

#include "runner/base/instance.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/base/room.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/objects/variable_access.h"

bool Collision_AllObjectsSwitch = false;
bool KeepAllInCollisionFlag = false;

namespace bw {
namespace {

// Slot 0 is the default, 1 belongs to INSTANCE_TREE_A and 2 to INSTANCE_TREE_B. A null slot is a
// tree not made yet.
InstanceRTree* g_trees[3] = {nullptr, nullptr, nullptr};
// Instances with any of these flags are not filed by a query or a rebuild. Rollback mode adds
// INSTANCE_MANAGED.
uint32_t g_exclusionMask = kTreeExclusionMask;

// An intrusive queue of instances through one of their links; sentinel.next is the head.
struct InstanceQueue {
  // An empty queue is a sentinel that points at itself, so linking and unlinking need no null
  // checks.
  InstanceLink sentinel{&sentinel, &sentinel, nullptr};
};
InstanceQueue g_refreshQueue;
InstanceQueue g_checkQueue;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr std::ptrdiff_t kBboxLinkOffset = offsetof(CInstance, bboxLink);
constexpr std::ptrdiff_t kCheckLinkOffset = offsetof(CInstance, collisionLink);
#pragma GCC diagnostic pop

// Steps back from a link to the instance that contains it. The offset must be that of the same
// link member, or the result points into the wrong place.
inline CInstance* FromLink(InstanceLink* link, std::ptrdiff_t offset) {
  return reinterpret_cast<CInstance*>(reinterpret_cast<char*>(link) - offset);
}

void CollisionTreesUnlink(InstanceLink* link) {
  // A link in no queue is left as it is, so callers may unlink without asking first. The link
  // finds its neighbours itself, whichever queue it is in.
  if (link->list == nullptr) return;
  BW_ASSERT(link->next->prev == link && link->prev->next == link,
            "a queued instance's neighbours link back to it");
  link->prev->next = link->next;
  link->next->prev = link->prev;
  link->Reset();
}

// Queueing an instance already queued moves it to the head.
void PushHead(InstanceQueue& q, InstanceLink* link) {
  CollisionTreesUnlink(link);
  BW_ASSERT(!link->Linked() && link->list == nullptr, "an unlinked queue link points at itself");
  link->next = q.sentinel.next;
  link->prev = &q.sentinel;
  q.sentinel.next->prev = link;
  q.sentinel.next = link;
  link->list = &q;
}

CInstance* Head(InstanceQueue& q, std::ptrdiff_t offset) {
  return q.sentinel.next == &q.sentinel ? nullptr : FromLink(q.sentinel.next, offset);
}

void Empty(InstanceQueue& q) {
  while (q.sentinel.next != &q.sentinel) CollisionTreesUnlink(q.sentinel.next);
}

constexpr uint32_t kCollisionTreesGone = INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED;

void DestroyTrees() {
  for (InstanceRTree*& t : g_trees) {
    delete t;
    t = nullptr;
  }
}

void MakeTrees() {
  for (InstanceRTree*& t : g_trees) t = new InstanceRTree();
}

// Trees that hold nothing are as good as new ones: a room reset where no instance was ever
// filed (every room asset, as it is read and as it goes) then costs no allocation.
bool TreesArePristine() {
  for (const InstanceRTree* t : g_trees) {
    if (t == nullptr || !t->IsPristine()) return false;
  }
  return true;
}

// Removes inst's entry: under rect in its own tree, else through that tree's cover, else from
// whichever tree still holds it (its tree flags may have changed since it was filed there), so
// no tree keeps a pointer to an instance that left the collision system.
// forget: the instance leaves the tree for good, rather than moving within it.
void RemoveEntry(CInstance* inst, const RTreeRect& rect, bool forget) {
  auto remove = [inst, forget](InstanceRTree* t, const RTreeRect& r) {
    return forget ? t->RemoveAndForget(r, inst) : t->Remove(r, inst);
  };
  const int32_t own = Instance_GetCollisionTree(inst);
  InstanceRTree* tree = CollisionTrees_Get(own);
  // The exact rectangle leads straight to the entry. If the box changed without the tree hearing
  // of it, that search misses, and the cover of the whole tree reaches every entry.
  if (remove(tree, rect) || remove(tree, tree->RootCover())) return;
  for (int32_t i = 0; i < 3; ++i) {
    if (i == own || g_trees[i] == nullptr) continue;
    if (g_trees[i]->RemoveAndForget(g_trees[i]->RootCover(), inst)) return;
  }
}

void InsertEntry(CInstance* inst) {
  CollisionTrees_Get(Instance_GetCollisionTree(inst))->Insert(Instance_TreeRect(inst), inst);
  inst->instanceFlags |= INSTANCE_IN_COLLISION_TREE;
}

// Recomputes a flagged box (without tree update) and files the instance.
void InsertForQuery(CInstance* inst) {
  // Recomputed without tree update because the entry is inserted right below; an update here could
  // file the instance a second time.
  if (inst->HasFlag(INSTANCE_BBOX_DIRTY)) Instance_ComputeBoundingBox(inst, false);
  InsertEntry(inst);
}

// Starts at the parent, so an object is not its own descendant; callers compare the object itself
// separately.
bool IsDescendantOf(const ObjectAsset* o, int32_t ancestor) {
  // Bounded so that a damaged parent chain cannot loop.
  int32_t steps = 0;
  for (const ObjectAsset* p = o->parent; p != nullptr && steps < 1 << 20; p = p->parent, ++steps)
    if (p->index == ancestor) return true;
  return false;
}

struct MarkWalk {
  int32_t root;
};
void MarkParticipant(void* user, ObjectAsset* o) {
  const int32_t root = static_cast<MarkWalk*>(user)->root;
  if (Instance_ObjectTakesPartInCollisions(o)) return;
  if (o->index == root || IsDescendantOf(o, root)) o->flags |= OBJECT_COLLIDES_EVENTS;
}

void MarkAllAndInsert(void*, ObjectAsset* o) {
  if (Instance_ObjectTakesPartInCollisions(o)) return;
  o->flags |= OBJECT_COLLIDES_EVENTS;
  if (o->instancesWithChildren.empty() || o->instances.empty()) return;
  // Walks the object's direct instances only. The walk visits every object, so using
  // instancesWithChildren would file an instance once for each of its ancestors.
  for (CInstance* inst : o->instances) {
    if (inst->instanceFlags & g_exclusionMask) continue;
    // A mask index of 0 or more takes the place of the sprite. With neither sprite found there is
    // no shape to file.
    if (Sprite_Get(inst->maskIndex >= 0 ? inst->maskIndex : inst->spriteIndex) == nullptr) continue;
    InsertForQuery(inst);
  }
}

void ClearQueryFlag(void*, ObjectAsset* o) { o->flags &= ~OBJECT_COLLIDES_EVENTS; }

}  // namespace

// Edges may be stored swapped: left 30 and right 10 give minX 10 and maxX 30. Entries are filed
// and removed under this ordered form.
RTreeRect Instance_TreeRect(const CInstance* inst) {
  RTreeRect r;
  r.minX = inst->bboxLeft < inst->bboxRight ? inst->bboxLeft : inst->bboxRight;
  r.maxX = inst->bboxLeft < inst->bboxRight ? inst->bboxRight : inst->bboxLeft;
  r.minY = inst->bboxTop < inst->bboxBottom ? inst->bboxTop : inst->bboxBottom;
  r.maxY = inst->bboxTop < inst->bboxBottom ? inst->bboxBottom : inst->bboxTop;
  return r;
}

CInstance* Instance_CollisionQueueRefreshHead() { return Head(g_refreshQueue, kBboxLinkOffset); }
CInstance* Instance_CollisionQueueCheckHead() { return Head(g_checkQueue, kCheckLinkOffset); }

CInstance* Instance_CollisionQueueNext(const CInstance* inst, bool checkQueue) {
  const InstanceLink* link = checkQueue ? &inst->collisionLink : &inst->bboxLink;
  InstanceQueue& q = checkQueue ? g_checkQueue : g_refreshQueue;
  // An instance that is not in the queue asked for also gives null, not just the last one.
  if (link->list != &q || link->next == &q.sentinel) return nullptr;
  return FromLink(link->next, checkQueue ? kCheckLinkOffset : kBboxLinkOffset);
}

CInstance* Instance_CollisionQueuePopCheck() {
  CInstance* head = Instance_CollisionQueueCheckHead();
  if (head != nullptr) CollisionTreesUnlink(&head->collisionLink);
  return head;
}

void Instance_CollisionQueueClearChecks() { Empty(g_checkQueue); }

}  // namespace bw

bw::InstanceRTree* bw::CollisionTrees_Get(int32_t index) {
  // A reference to the slot, so a tree made on demand is kept. The index is not checked and must
  // be 0 to 2.
  bw::InstanceRTree*& t = bw::g_trees[index];
  if (t == nullptr) t = new bw::InstanceRTree();
  return t;
}

int32_t bw::Instance_GetCollisionTree(const CInstance* inst) {
  if (inst == nullptr || inst->objectKind != OBJECT_KIND_INSTANCE) {
    VxObjectBase* self = bw::g_variableCurrentObject;
    if (self == nullptr || self->objectKind != OBJECT_KIND_INSTANCE) return 0;
    inst = static_cast<const CInstance*>(self);
  }
  // With both tree flags set, tree 2 wins.
  if (inst->HasFlag(bw::INSTANCE_TREE_B)) return 2;
  if (inst->HasFlag(bw::INSTANCE_TREE_A)) return 1;
  return 0;
}

void bw::Instance_CollisionQueuePushUpdate(CInstance* inst) {
  bw::PushHead(bw::g_refreshQueue, &inst->bboxLink);
  Instance_QueueCollisionCheck(inst);
}

void bw::Instance_QueueCollisionCheck(CInstance* inst) {
  // Narrower than the refresh queue: a solid instance, or one whose object was only flagged by a
  // query, has its box refreshed but is not put up for a collision check.
  if (inst->object == nullptr || !(inst->object->flags & bw::OBJECT_COLLIDES)) return;
  bw::PushHead(bw::g_checkQueue, &inst->collisionLink);
}

void bw::Instance_RefreshCollision(CInstance* inst) {
  bw::Instance_ComputeBoundingBox(inst, true);
  Instance_QueueCollisionCheck(inst);
}

bool bw::Instance_TreeEntryFollowsBox(const CInstance* inst) {
  const ObjectAsset* obj = inst->object;
  if (obj == nullptr) return false;
  // An instance that is gone still follows its box while it has an entry, so the entry does not go
  // stale; without one it is not filed anew.
  if (!inst->HasFlag(bw::INSTANCE_IN_COLLISION_TREE) && (inst->instanceFlags & bw::kCollisionTreesGone)) return false;
  // The instance's own flags first: most boxes that change (every mover's, at every step and
  // trial move) belong to instances no query files, and these tests need no tree.
  if (!(obj->flags & bw::OBJECT_MAY_ENTER_TREES)) return false;
  if (!Collision_AllObjectsSwitch && !bw::Instance_ObjectTakesPartInCollisions(obj) && !inst->HasFlag(bw::INSTANCE_SOLID))
    return false;
  if (inst->HasFlag(bw::INSTANCE_MANAGED) && RollbackGameRunning) return false;
  // A busy tree is not changed. The entry then stays under its old rectangle, and a later removal
  // finds it through the tree's cover.
  return !CollisionTrees_Get(Instance_GetCollisionTree(inst))->busy;
}

void bw::Instance_UpdateTreeEntry(CInstance* inst, const float prevBox[4]) {
  if (!bw::Instance_TreeEntryFollowsBox(inst)) return;
  if (inst->HasFlag(bw::INSTANCE_IN_COLLISION_TREE)) {
    // Ordered the same way as Instance_TreeRect, since the entry was filed under that form of the
    // previous box.
    bw::RTreeRect prev{prevBox[0] < prevBox[2] ? prevBox[0] : prevBox[2],
                       prevBox[1] < prevBox[3] ? prevBox[1] : prevBox[3],
                       prevBox[0] < prevBox[2] ? prevBox[2] : prevBox[0],
                       prevBox[1] < prevBox[3] ? prevBox[3] : prevBox[1]};
    bw::RemoveEntry(inst, prev, false);
  }
  bw::InsertEntry(inst);
}

void bw::Instance_RemoveFromCollision(CInstance* inst) {
  if (inst->HasFlag(bw::INSTANCE_IN_COLLISION_TREE)) {
    bw::RemoveEntry(inst, bw::Instance_TreeRect(inst), true);
    inst->instanceFlags &= ~bw::INSTANCE_IN_COLLISION_TREE;
  }
  // Outside the test above, because an instance can be queued without having a tree entry yet.
  bw::CollisionTreesUnlink(&inst->bboxLink);
  bw::CollisionTreesUnlink(&inst->collisionLink);
}

void bw::CollisionTrees_RefreshQueued() {
  while (CInstance* inst = bw::Head(bw::g_refreshQueue, bw::kBboxLinkOffset)) {
    // Taken out before the recomputation, so every pass shortens the queue. Instances that are
    // gone are dropped with their box left as it is.
    bw::CollisionTreesUnlink(&inst->bboxLink);
    if (!(inst->instanceFlags & bw::kCollisionTreesGone)) bw::Instance_ComputeBoundingBox(inst, true);
  }
}

void bw::CollisionTrees_Reset() {
  bw::DestroyTrees();
  bw::MakeTrees();
  bw::Empty(bw::g_refreshQueue);
  bw::Empty(bw::g_checkQueue);
}

// The slots are left null, and CollisionTrees_Get makes each tree again when it is next asked for.
void bw::CollisionTrees_Free() { bw::DestroyTrees(); }

void bw::CollisionTrees_Rebuild(bool clear) {
  if (!bw::TreesArePristine()) {
    bw::DestroyTrees();
    bw::MakeTrees();
  }
  CRoom* room = bw::g_currentRoom;
  if (room == nullptr) return;
  // Comes before the room walk, so objects that only queries had flagged are no longer queued or
  // filed below; the next query flags them again.
  if (clear) bw::Instance_ObjectTableForEach(bw::ClearQueryFlag, nullptr);
  for (CInstance* inst = room->firstActive; inst != nullptr; inst = inst->roomNext) {
    // The new trees hold nothing, so the old mark would send the update looking for an entry to
    // remove.
    inst->instanceFlags = (inst->instanceFlags & ~bw::INSTANCE_IN_COLLISION_TREE) |
                          bw::INSTANCE_BBOX_DIRTY;
    const ObjectAsset* obj = inst->object;
    if (obj == nullptr) continue;
    if (bw::Instance_ObjectTakesPartInCollisions(obj) || inst->HasFlag(bw::INSTANCE_SOLID)) {
      bw::PushHead(bw::g_refreshQueue, &inst->bboxLink);
      Instance_QueueCollisionCheck(inst);
    }
    if (!(inst->instanceFlags & bw::g_exclusionMask) && (obj->flags & bw::OBJECT_MAY_ENTER_TREES))
      bw::Instance_ComputeBoundingBox(inst, true);
  }
  // Deactivated instances are not filed again, but their entries went with the old trees, so the
  // mark has to go too.
  for (CInstance* inst = room->firstDeactivated; inst != nullptr; inst = inst->roomNext)
    inst->instanceFlags &= ~bw::INSTANCE_IN_COLLISION_TREE;
}

int bw::CollisionTrees_PrepareTarget(int32_t target, ObjectAsset** outObject) {
  // Instance ids and -3 leave this null. outObject is written only on the object path further
  // down, so a caller must not count on it after the earlier returns.
  ObjectAsset* obj = target >= 0 && target < 100000 ? ObjectTable_Find(target) : nullptr;
  if ((RollbackGameRunning && obj != nullptr && (obj->flags & bw::OBJECT_MANAGED)) ||
      target >= 100000)
    return 2;
  if (target == -3) {
    if (Collision_AllObjectsSwitch) return 1;
    // Stays on, so later calls return at once, and instances whose boxes change from now on are
    // filed whatever their object's flags.
    Collision_AllObjectsSwitch = true;
    bw::Instance_ObjectTableForEach(bw::MarkAllAndInsert, nullptr);
    return 1;
  }
  if (outObject != nullptr) *outObject = obj;
  if (obj == nullptr || obj->instancesWithChildren.empty()) return -1;
  // A tree not made yet would be made with its root a leaf (level 0).
  const size_t count = obj->instancesWithChildren.size();
  auto level = [](int i) { return bw::g_trees[i] != nullptr ? size_t(bw::g_trees[i]->Root()->level) : 0; };
  // With fewer candidates than the tree has levels, walking them is the shorter way: 2 instances
  // against a root at level 3 give 2.
  if (count < level(0) || count < level(1)) return 2;
  if (bw::Instance_ObjectTakesPartInCollisions(obj) || Collision_AllObjectsSwitch) return 1;
  bw::MarkWalk walk{obj->index};
  // Descendants are flagged as well, since their instances also answer to this target. From then
  // on their box changes reach the trees, and the loop below files those that already exist.
  bw::Instance_ObjectTableForEach(bw::MarkParticipant, &walk);
  for (CInstance* inst : obj->instancesWithChildren)
    if (!(inst->instanceFlags & bw::g_exclusionMask)) bw::InsertForQuery(inst);
  return 1;
}

void bw::CollisionTrees_BeginRollbackMode() {
  // Changed before the rebuild, which reads the mask to decide what to file.
  bw::g_exclusionMask |= bw::INSTANCE_MANAGED;
  CollisionTrees_Rebuild(true);
}

void bw::CollisionTrees_EndRollbackMode() {
  bw::g_exclusionMask &= ~static_cast<uint32_t>(bw::INSTANCE_MANAGED);
  // RollbackGameRunning must already be false here, or Instance_TreeEntryFollowsBox still keeps
  // managed instances out of the trees.
  CollisionTrees_Rebuild(true);
}
