// runner/instance's part of the value runtime's hook table.

#include "runner/instance/builtin_variable_lists.h"
#include "runner/instance/target_variable_access.h"
#include "runner/value/runtime_hooks.h"

namespace bw {

void Instance_FillRuntimeHooks() {
  Runtime_Hooks().registerInstanceVariables = &BuiltinVariables_RegisterInstance;
  Runtime_Hooks().instanceWriteRefused = &Instance_WriteRefused;
}

}  // namespace bw
