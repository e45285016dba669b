#include "runner/builtins/runtime_hooks_fill.h"

#include "runner/ds/ds_services.h"
#include "runner/builtins/handle_validity.h"
#include "runner/value/runtime_hooks.h"

namespace bw {

void Builtins_FillRuntimeHooks() {
  Ds_FillRuntimeHooks();
  Runtime_Hooks().handleIsValid = &Handle_IsValid;
}

}  // namespace bw
