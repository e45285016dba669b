// runner/instance's part of the value runtime's hook table.

#include "runner/instance/builtin_variable_lists.h"
#include "runner/base/instance.h"
#include "runner/instance/instance_ties.h"
#include "runner/instance/instance_selection.h"
#include "runner/instance/target_variable_access.h"
#include "runner/instance/with_iteration.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

CInstance* ScratchInstance() { return new CInstance(0, 0, 0, -1, false); }

}  // namespace

void Instance_FillRuntimeHooks() {
  Runtime_Hooks().instanceWriteRefused = &Instance_WriteRefused;
  Runtime_Hooks().instanceId = &Instance_Id;
  Runtime_Hooks().firstInstanceOf = &Instance_FirstOfTarget;
  Runtime_Hooks().destroyPhysicsBody = &Instance_DestroyPhysicsBody;
  Runtime_Hooks().scratchInstance = &ScratchInstance;
}

}  // namespace bw
