/*
 * The instance is unhooked from the id map, its lists and the container before its memory is
 * freed, which happens here only when the collector is off.
 */
#include "runner/instance/instance_release.h"

#include "runner/value/heap/gc.h"
#include "runner/base/instance.h"
#include "runner/value/heap/object_container.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_ties.h"

namespace bw {

void Instance_ReleaseToCollector(CInstance* inst) {
  // Another instance may be registered under the same id; its entry has to stay.
  if (Base_InstanceIdMapFind(inst->id) == inst) InstanceIdMap::Remove(inst);
  inst->roomNext = inst->roomPrev = nullptr;
  inst->SetFlag(INSTANCE_DESTROYED, true);
  Instance_UnlinkFromRoom(inst);
  GlobalObjectContainer_Remove(inst);
  if (!Value_GCIsEnabled()) {
    GC_ForgetObject(inst);
    delete inst;
  }
}

}  // namespace bw
