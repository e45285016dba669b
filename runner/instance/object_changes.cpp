#include "runner/instance/object_changes.h"

#include <vector>

#include "runner/base/instance.h"
#include "runner/base/frame_state.h"
#include "runner/instance/instance_ties.h"

namespace bw {

void Instance_CommitObjectChanges() {
  std::vector<CInstance*>& changed = g_pendingLists.changed;
  for (CInstance* inst : changed) {
    inst->instanceFlags &= ~INSTANCE_OBJECT_CHANGED;
    // A deactivated instance filed in the room's deactivated list is in no object's lists: it
    // joins its new object's when it is activated.
    if (inst->HasFlag(INSTANCE_DEACTIVATED_COMMITTED))
      inst->preChangeObject = nullptr;
    else
      Instance_CommitObjectChange(inst);
  }
  changed.clear();
}

}  // namespace bw
