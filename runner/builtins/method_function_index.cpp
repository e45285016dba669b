/*
 * Turns a method value into its function's number: a script at position 3 gives 100003, a wrapped
 * built-in gives its table index. Script, compiled routine and built-in are tried in that order,
 * and -1 means none matched.
 */
#include "runner/builtins/method_function_index.h"

#include "runner/value/function_registry.h"
#include "runner/value/method.h"
#include "runner/value/rvalue.h"
#include "runner/value/scripts.h"
#include "runner/value/vx_object.h"

int32_t Method_GetFunctionIndex(const RValue* method) {
  if (!bw::IsMethodValue(method)) return -1;
  const auto* m = static_cast<const CScriptRef*>(method->obj);
  if (m->script != nullptr) {
    for (int i = 0; i < Script_Count(); ++i)
      if (Script_Get(i) == m->script) return 100000 + i;
    return -1;
  }
  if (m->compiled != nullptr) {
    // The routine is mapped to its script first, so both script branches share one numbering.
    const CScript* s = Script_FindByRoutine(m->compiled);
    if (s == nullptr) return -1;
    for (int i = 0; i < Script_Count(); ++i)
      if (Script_Get(i) == s) return 100000 + i;
    return -1;
  }
  if (m->builtin != nullptr) {
    const bw::BuiltinFunctionTable& t = bw::g_builtinFunctions;
    for (int32_t i = 0; i < t.count; ++i)
      if (t.entries[i].routine == m->builtin) return i;
  }
  return -1;
}
