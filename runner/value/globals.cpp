/*
 * Reads and writes script globals as slots of one object, g_globalObject, and keeps a separate
 * byte of flags per global id. GlobalVariable_Get and GlobalVariable_Set map the id to a slot, and
 * neither touches a slot while the object is null or its slotCount is 0. A read that comes out
 * unset is tried again as a method value for the callable of the same name. Writes go through
 * StoreKeepingFlags, so a slot's flags word outlives the value stored in it.
 */
#include "runner/value/memory_manager.h"
#include "runner/value/globals.h"

#include <cstdlib>
#include <cstring>

#include "runner/value/array_access.h"
#include "runner/value/script_array.h"
#include "runner/value/function_registry.h"
#include "runner/value/gc.h"
#include "runner/value/method.h"
#include "runner/value/property_map.h"
#include "runner/value/runtime_error.h"
#include "runner/value/rvalue_convert.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"
#include "runner/value/variable_names.h"
#include "runner/value/vx_object.h"
#include "runner/value/variable_access.h"

GlobalVariableFlagArray GlobalVariableFlags{nullptr, 0};

namespace bw {
VxObjectBase* g_globalObject = nullptr;
}  // namespace bw

namespace bw::globals_detail {

constexpr uint32_t kFreshGlobalFlags = 7;

// An unset global named like a callable (a built-in or a script) reads as a method value for it.
bool ResolveCallableGlobal(int32_t id, RValue* out) {
  int32_t functionId = -1;
  if (!Function_Find(Variable_GetName(id), &functionId)) return false;
  // Built-ins and scripts have something to call; extension functions are reached otherwise.
  const bool builtin = functionId >= 0 && functionId < g_builtinFunctions.count;
  const bool script = functionId >= FUNCTION_ID_SCRIPT_BASE && functionId < FUNCTION_ID_EXTENSION_BASE;
  if (!builtin && !script) return false;
  MakeUnboundMethod(out, functionId);
  return true;
}

// value-flags rule: the slot keeps its flags word; a slot that was unset gets flags 7.
void StoreKeepingFlags(RValue* slot, RValue* value, int32_t arrayIndex) {
  // Both facts are taken before the store, because RValue_SetIndexed may overwrite the slot's kind
  // and flags.
  const bool wasUnset = slot->Kind() == KIND_UNSET;
  const uint32_t keep = slot->flags;
  RValue_SetIndexed(slot, value, g_globalObject, arrayIndex);
  slot->flags = wasUnset ? kFreshGlobalFlags : keep;
}

}  // namespace bw::globals_detail

namespace bw {
bool GlobalVariable_ResolveCallable(int32_t id, RValue* out) {
  return globals_detail::ResolveCallableGlobal(id, out);
}
void GlobalVariable_StoreKeepingFlags(RValue* slot, RValue* value, int32_t arrayIndex) {
  globals_detail::StoreKeepingFlags(slot, value, arrayIndex);
}
}  // namespace bw

void Variable_Global_Init() {
  MemoryManager::Free(GlobalVariableFlags.bytes);
  GlobalVariableFlags.bytes = static_cast<uint8_t*>(BW_ALLOC_ZERO(bw::kGlobalFlagCount));
  // A failed allocation leaves the length 0, so GlobalVariable_GetFlag answers 0 for every id and
  // never reads through the null pointer.
  GlobalVariableFlags.length = GlobalVariableFlags.bytes != nullptr ? bw::kGlobalFlagCount : 0;
}

void bw::GlobalVariableFlags_Free() {
  MemoryManager::Free(GlobalVariableFlags.bytes);
  GlobalVariableFlags.bytes = nullptr;
  GlobalVariableFlags.length = 0;
}

uint8_t GlobalVariable_GetFlag(int32_t id) {
  // The subtraction is done in 64 bits so that a very negative id cannot overflow. Id 100000 reads
  // byte 0 and 109999 reads byte 9999; 110000 is out of range and answers 0.
  const int64_t i = int64_t(id) - 100000;
  if (i < 0 || i >= GlobalVariableFlags.length) return 0;
  return GlobalVariableFlags.bytes[i];
}

bool GlobalVariable_Get(int32_t id, int32_t arrayIndex, RValue* out, bool byReference, bool grow) {
  VxObjectBase* g = bw::g_globalObject;
  if (g == nullptr || g->slotCount == 0) return false;
  RValue* slot = VxObjectBase::GetMapSlot(g, id);
  // A by-reference read needs an array to point into, so any other value in the slot is released
  // and replaced by a new empty array. The barrier then records that the global object refers to
  // the array's owner.
  if (byReference && slot->Kind() != KIND_ARRAY) {
    RValue_ReleaseIfRef(slot);
    ScriptArray* a = ScriptArray_Create();
    slot->arr = a;
    slot->kind = KIND_ARRAY;
    GC_WriteBarrier(g, a->owner);
  }
  bw::g_variableCurrentObject = g;
  const bool ok =
      RValue_GetIndexed(out, slot, g, arrayIndex, byReference, grow);
  bw::g_variableCurrentObject = nullptr;
  // The test looks at the value and not at ok, so a matching callable turns even a failed read
  // into a success.
  if (out->Kind() == KIND_UNSET && bw::globals_detail::ResolveCallableGlobal(id, out)) return true;
  return ok;
}

void GlobalVariable_Set(int32_t id, int32_t arrayIndex, RValue* value) {
  VxObjectBase* g = bw::g_globalObject;
  if (g == nullptr) return;
  // The global object stays on the root stack while the store runs; the pop has to match this push
  // on both outcomes of the slotCount test.
  GCRoots_Push(g);
  if (g->slotCount != 0)
    bw::globals_detail::StoreKeepingFlags(VxObjectBase::GetMapSlot(g, id), value, arrayIndex);
  GCRoots_PopOne();
}
