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

// Each call allocates a fresh instance with id 0 and object index -1, and the function keeps no
// pointer to it.
CInstance* ScratchInstance() { return new CInstance(0, 0, 0, -1, false); }

}  // namespace

// Must run before the value runtime calls one of these five hooks. Running it again is harmless,
// as it stores the same pointers.
void Instance_FillRuntimeHooks() {
  Value_RuntimeHooks().instanceWriteRefused = &Instance_WriteRefused;
  Value_RuntimeHooks().instanceId = &Instance_Id;
  Value_RuntimeHooks().firstInstanceOf = &Instance_FirstOfTarget;
  Value_RuntimeHooks().destroyPhysicsBody = &Instance_DestroyPhysicsBody;
  Value_RuntimeHooks().scratchInstance = &ScratchInstance;
}

}  // namespace bw
