/*
 * Marks an instance's box out of date, recomputes it and queues a collision update for it.
 */
#include "runner/instance/collision_refresh.h"

#include "runner/instance/collision_tree_standin.h"
#include "runner/instance/instance.h"

namespace bw {
void Instance_RefreshCollision(CInstance* inst) {
  inst->instanceFlags |= INSTANCE_BBOX_DIRTY;
  inst->ComputeBoundingBox(false);
  Instance_QueueCollisionUpdate(inst);
}
}  // namespace bw
