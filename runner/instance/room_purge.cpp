// The destroyed instances leave the room's lists at the safe point: a deferred destroy that is
// due by the rollback frame runs first, then every destroyed instance goes from its layer, the
// id map, its list and the collector's pin.
#include <vector>

#include "runner/base/frame_context.h"
#include "runner/base/frame_state.h"
#include "runner/base/instance.h"
#include "runner/base/room.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/instance_lifecycle.h"
#include "runner/instance/instance_release.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/layers/layer_instances.h"

void bw::Instance_RoomPurgeDestroyedInstances(CRoom* room, bool includeCurrentFrame) {
  using namespace bw;
  const int64_t due = includeCurrentFrame ? Rollback_GetFrame() + 1 : Base_RollbackGetConfirmedFrame();
  if (g_deferredDestroyCount > 0) {
    for (CInstance* inst = room->firstActive; inst != nullptr;) {
      CInstance* next = inst->roomNext;
      if ((inst->instanceFlags & INSTANCE_DESTROY_DEFERRED) != 0 && inst->deferredDestroyFrame < due) {
        inst->instanceFlags &= ~INSTANCE_DESTROY_DEFERRED;
        if ((inst->instanceFlags & INSTANCE_DEFERRED_RUNS_DESTROY) != 0) {
          Instance_RunDestroyEvents(inst);
        } else {
          Instance_PerformEventCatching(inst, inst, 12, 0);
          inst->instanceFlags |= INSTANCE_DESTROYED;
          ++g_destroyedInstanceCount;
        }
        --g_deferredDestroyCount;
      }
      inst = next;
    }
  }
  // Many removals at once cost less as one rebuild than as single tree removals.
  const bool dropTrees = g_destroyedInstanceCount > 250;
  if (dropTrees) CollisionTrees_Free();
  for (bool deactivatedList : {false, true}) {
    if (g_destroyedInstanceCount <= 0) break;
    for (CInstance* inst = deactivatedList ? room->firstDeactivated : room->firstActive; inst != nullptr;) {
      CInstance* next = inst->roomNext;
      if ((inst->instanceFlags & INSTANCE_DESTROYED) != 0) {
        std::erase(g_depthChangeList, inst);
        bw::Layers_RoomRemoveInstanceFromLayer(room, inst);
        room_lists::Withdraw(inst);
        room_lists::Unlink(room, inst, (inst->instanceFlags & INSTANCE_DEACTIVATED) != 0);
        Instance_ReleaseToCollector(inst);
        --g_destroyedInstanceCount;
      }
      inst = next;
    }
  }
  if (dropTrees) CollisionTrees_Rebuild(false);
  g_destroyedInstanceCount = 0;
}
