/*
 * Puts Handle_IsValid into the shared hook table, replacing the pointer held there.
 */
#include "runner/builtins/runtime_hooks_fill.h"

#include "runner/builtins/handle_validity.h"
#include "runner/value/runtime_hooks.h"

namespace bw {

void Builtins_FillRuntimeHooks() {
  Runtime_Hooks().handleIsValid = &Handle_IsValid;
}

}  // namespace bw
