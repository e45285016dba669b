#pragma once
// The three collision trees of the running room and the two queues in front of them.
//
// An instance that can collide is filed by its bounding box in one of three R-trees (chosen by
// the tree flags its layer gives it). Moving it does not touch the tree: it joins the refresh
// queue, and the queue is drained (boxes recomputed, entries moved) before any tree is read.
// The collision-check queue holds the instances the next collision event pass examines.

#include <cstdint>

#include "runner/base/instance.h"
#include "runner/instance/object_types.h"
#include "runner/instance/rtree.h"

// Once on, every instance that can have a box enters its tree whatever its object takes part
// in; switched on by the first query against all instances, off when the room is reset.
extern bool Collision_AllObjectsSwitch;
// When set, clearing `solid` leaves the instance in the collision structure.
extern bool KeepAllInCollisionFlag;

namespace bw {
bw::InstanceRTree* CollisionTrees_Get(int32_t index);
// The instance's tree index; null or a non-instance: the tree of the current self, else 0.
int32_t Instance_GetCollisionTree(const CInstance* inst);
// Queues inst's box for recomputation before the trees are next read, and inst for the next
// collision pass. Its first test is inline: most instances that move or turn take no part in
// collisions, and the step that moves them should not pay a call to learn that.
inline void Instance_QueueCollisionUpdate(CInstance* inst);
void Instance_QueueCollisionCheck(CInstance* inst);
void Instance_RefreshCollision(CInstance* inst);
// Called after every box recomputation with tree update; prevBox is left, top, right, bottom.
void Instance_UpdateTreeEntry(CInstance* inst, const float prevBox[4]);
// Whether Instance_UpdateTreeEntry would move the instance's entry now; false: its box may
// change without any tree hearing of it.
bool Instance_TreeEntryFollowsBox(const CInstance* inst);
void Instance_RemoveFromCollision(CInstance* inst);
void CollisionTrees_RefreshQueued();
void CollisionTrees_Reset();
void CollisionTrees_Free();
void CollisionTrees_Rebuild(bool clear);
// 1: search the tree; 2: walk the candidates without it; -1: there are none.
int CollisionTrees_PrepareTarget(int32_t target, ObjectAsset** outObject);
void CollisionTrees_BeginRollbackMode();
void CollisionTrees_EndRollbackMode();

constexpr uint32_t kTreeExclusionMask = 0x108003;

// Whether the object's instances have collision events of their own or are named by another's.
inline bool Instance_ObjectTakesPartInCollisions(const ObjectAsset* o) {
  return (o->flags & (OBJECT_COLLIDES | OBJECT_COLLIDES_EVENTS)) != 0;
}

// The rest of Instance_QueueCollisionUpdate, for an instance found to take part.
void Instance_CollisionQueuePushUpdate(CInstance* inst);

// The instance's tree entry rectangle: its box, normalised.
RTreeRect Instance_TreeRect(const CInstance* inst);

// The two queues, head first (tests and the collision pass).
CInstance* Instance_CollisionQueueRefreshHead();
CInstance* Instance_CollisionQueueCheckHead();
// The next instance after inst in the queue it is in, null at the end.
CInstance* Instance_CollisionQueueNext(const CInstance* inst, bool checkQueue);
// Takes the head of the collision-check queue out; null when empty.
CInstance* Instance_CollisionQueuePopCheck();
// Empties the collision-check queue.
void Instance_CollisionQueueClearChecks();


inline void Instance_QueueCollisionUpdate(CInstance* inst) {
  const ObjectAsset* o = inst->object;
  if (o == nullptr) return;
  if (!bw::Instance_ObjectTakesPartInCollisions(o) && !inst->HasFlag(bw::INSTANCE_SOLID)) return;
  bw::Instance_CollisionQueuePushUpdate(inst);
}
}  // namespace bw
