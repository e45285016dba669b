#include "runner/base/method_function_index.h"

#include "runner/value/heap/compiled_code.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/vx_object.h"

// Both tables are searched from their last entry down: where names share one routine
// (`randomize` and `randomise`), the later name is the one found.
int32_t bw::Method_GetFunctionIndex(const RValue* method) {
  if (!bw::Value_IsMethodValue(method)) return -1;
  const auto* m = static_cast<const CScriptRef*>(method->obj);
  if (m->script != nullptr || m->compiled != nullptr) {
    for (int i = bw::Script_Count() - 1; i >= 0; --i) {
      const CScript* s = bw::Script_Get(i);
      if (s == nullptr) continue;
      if (m->script != nullptr ? s == m->script
                               : s->compiled != nullptr && bw::Value_CompiledEntryRoutine(s->compiled) == m->compiled)
        return 100000 + i;
    }
    return -1;
  }
  if (m->builtin != nullptr) {
    const bw::BuiltinFunctionTable& t = bw::g_builtinFunctions;
    for (int32_t i = t.count - 1; i >= 0; --i)
      if (t.entries[i].routine == m->builtin) return i;
  }
  return -1;
}
