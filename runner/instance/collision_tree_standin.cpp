// Stand-in until runner/instance builds the collision queues and trees (see
// collision_tree_standin.h).
#include "runner/instance/collision_tree_standin.h"

#include "runner/instance/instance.h"
#include "runner/instance/object_types.h"

namespace bw {
CollisionQueues g_collisionQueues;
}  // namespace bw

bool Collision_AllObjectsSwitch = false;
bool KeepAllInCollisionFlag = false;

// Counts a request only if the instance is solid or its object has a collision flag; otherwise
// nothing changes.
void Instance_QueueCollisionUpdate(CInstance* inst) {
  bool collides = inst->HasFlag(bw::INSTANCE_SOLID) ||
                  (inst->object && (inst->object->flags & (bw::OBJECT_COLLIDES |
                                                           bw::OBJECT_COLLIDES_EVENTS)));
  if (!collides) return;
  ++bw::g_collisionQueues.queued;
  // An unlinked link points at itself, so null neighbours pass for queued. They must not be
  // followed.
  inst->bboxLink.next = inst->bboxLink.prev = nullptr;  // linked (the queue itself is not built)
  if (inst->object && inst->object->hasCollisionEvents)
    inst->collisionLink.next = inst->collisionLink.prev = nullptr;
}

void Instance_RemoveFromCollision(CInstance* inst) {
  // Tested before the marks are cleared below, and counted once per call however many of the three
  // are set.
  if (inst->bboxLink.Linked() || inst->collisionLink.Linked() ||
      inst->HasFlag(bw::INSTANCE_IN_COLLISION_TREE))
    ++bw::g_collisionQueues.removed;
  inst->bboxLink.Reset();
  inst->collisionLink.Reset();
  inst->instanceFlags &= ~bw::INSTANCE_IN_COLLISION_TREE;
}

// Files whatever it is given and ignores the old box; the flag and the count are its whole effect.
bool Instance_UpdateCollisionTree(CInstance* inst, const float*) {
  ++bw::g_collisionQueues.treeUpdates;
  inst->instanceFlags |= bw::INSTANCE_IN_COLLISION_TREE;
  return true;
}

void CollisionTrees_Free() { ++bw::g_collisionQueues.drops; }
void CollisionTrees_Rebuild(bool) { ++bw::g_collisionQueues.rebuilds; }
