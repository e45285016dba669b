#include "runner/value/memory/memory_manager.h"
#include "runner/value/objects/globals.h"

#include <cstdlib>
#include <cstring>

#include "runner/value/objects/array_access.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/strings/shared_string.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/objects/variable_access.h"

namespace bw {
namespace {

constexpr uint32_t kFreshGlobalFlags = 7;

// An unset global named like a callable (a built-in or a script) reads as a method value for it.
bool ResolveCallableGlobal(int32_t id, RValue* out) {
  int32_t functionId = -1;
  if (!Function_Find(Variable_GetName(id), &functionId)) return false;
  // Built-ins and scripts have something to call; extension functions are reached otherwise.
  const bool builtin = functionId >= 0 && functionId < g_builtinFunctions.count;
  const bool script = functionId >= FUNCTION_ID_SCRIPT_BASE && functionId < FUNCTION_ID_EXTENSION_BASE;
  if (!builtin && !script) return false;
  Value_MakeUnboundMethod(out, functionId);
  return true;
}

// value-flags rule: the slot keeps its flags word; a slot that was unset gets flags 7.
void StoreKeepingFlags(RValue* slot, RValue* value, int32_t arrayIndex) {
  const bool wasUnset = slot->Kind() == KIND_UNSET;
  const uint32_t keep = slot->flags;
  RValue_SetIndexed(slot, value, g_globalObject, arrayIndex);
  slot->flags = wasUnset ? kFreshGlobalFlags : keep;
}

}  // namespace
bool Value_GlobalVariableResolveCallable(int32_t id, RValue* out) {
  return ResolveCallableGlobal(id, out);
}
void Value_GlobalVariableStoreKeepingFlags(RValue* slot, RValue* value, int32_t arrayIndex) {
  StoreKeepingFlags(slot, value, arrayIndex);
}
}  // namespace bw

bool bw::GlobalVariable_Get(int32_t id, int32_t arrayIndex, RValue* out, bool byReference, bool grow) {
  VxObjectBase* g = bw::g_globalObject;
  if (g == nullptr || g->slotCount == 0) return false;
  RValue* slot = VxObjectBase::GetMapSlot(g, id);
  if (byReference && slot->Kind() != KIND_ARRAY) {
    bw::RValue_ReleaseIfRef(slot);
    ScriptArray* a = bw::ScriptArray_Create();
    slot->arr = a;
    slot->kind = KIND_ARRAY;
    bw::GC_WriteBarrier(g, a->owner);
  }
  bw::g_variableCurrentObject = g;
  const bool ok =
      bw::RValue_GetIndexed(out, slot, g, arrayIndex, byReference, grow);
  bw::g_variableCurrentObject = nullptr;
  if (out->Kind() == KIND_UNSET && bw::ResolveCallableGlobal(id, out)) return true;
  return ok;
}

void bw::GlobalVariable_Set(int32_t id, int32_t arrayIndex, RValue* value) {
  VxObjectBase* g = bw::g_globalObject;
  if (g == nullptr) return;
  bw::GCRoots_Push(g);
  if (g->slotCount != 0)
    bw::StoreKeepingFlags(VxObjectBase::GetMapSlot(g, id), value, arrayIndex);
  bw::GCRoots_PopOne();
}
