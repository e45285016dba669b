#include "runner/value/objects/variable_access.h"

#include <cstring>

#include "runner/value/objects/array_access.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/running_code.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

bool VariableTargetNotFound = false;

namespace bw {
VxObjectBase* g_variableCurrentObject = nullptr;
}

namespace bw {
namespace {

// The instance record derives from VxObjectBase as its first base, so an object of instance kind
// is the same address as its instance; its definition belongs to runner/instance.
inline CInstance* VariableAccessAsInstance(VxObjectBase* object) { return reinterpret_cast<CInstance*>(object); }

// Reads slot `slot` of `owner` as the current object, through the indexed read.
[[gnu::noinline]] bool ReadSlotIndexed(VxObjectBase* owner, RValue* slot, int32_t arrayIndex, RValue* out,
                                       bool byReference, bool grow) {
  VxObjectBase* saved = g_variableCurrentObject;
  g_variableCurrentObject = owner;
  const bool ok = RValue_GetIndexed(out, slot, owner, arrayIndex, byReference, grow);
  g_variableCurrentObject = saved;
  return ok;
}

// The same; the whole value of a slot that holds no reference, into a value that holds none, is
// the plain copy the indexed read makes of it, made here without the call (no accessor, array or
// reference is met, so the current object is never looked at).
inline bool ReadSlot(VxObjectBase* owner, RValue* slot, int32_t arrayIndex, RValue* out, bool byReference,
                     bool grow) {
  if (arrayIndex == ARRAY_INDEX_NONE && Value_KindsCopyPlain(out->kind, slot->kind)) {
    Value_CopyPlain(out, slot);
    return true;
  }
  return ReadSlotIndexed(owner, slot, arrayIndex, out, byReference, grow);
}

// A store into the object's own slot (or an inherited native accessor) as a write would do.
void StoreIntoObject(VxObjectBase* object, int32_t id, int32_t arrayIndex, RValue* value) {
  GCRoots_Push(object);
  RValue* slot = object->FindMapSlot(id);
  if (slot == nullptr && object->prototype != nullptr) {
    RValue* inherited = object->prototype->FindMapSlot(id);
    if (inherited != nullptr && inherited->kind == KIND_OBJECT && inherited->obj != nullptr &&
        inherited->obj->objectKind == 4) {
      slot = inherited;
    }
  }
  if (slot == nullptr) slot = VxObjectBase::GetMapSlot(object, id);
  // The whole value, neither side holding a reference (nor the slot an accessor): the plain copy
  // the indexed write makes, which no barrier needs to see.
  if (arrayIndex == ARRAY_INDEX_NONE && Value_KindsCopyPlain(slot->kind, value->kind)) {
    Value_CopyPlain(slot, value);
  } else {
    RValue_SetIndexed(slot, value, object, arrayIndex);
  }
  GCRoots_PopOne();
}

}  // namespace

int32_t Value_VariableTargetIdFromValue(const RValue& target) {
  switch (target.Kind()) {
    case KIND_INT32:
    case KIND_REF:
      return int32_t(target.i64 & 0xffffffff);
    case KIND_REAL:
      // NaN and values outside the 32-bit range take the conversion's defined result.
      if (target.real > -2147483649.0 && target.real < 2147483648.0) return int32_t(target.real);
      return RValue_ToInt32(&target);
    default:
      return RValue_ToInt32(&target);
  }
}

namespace {

// Value_ObjectGetVariable but for the plain copy it makes in front.
[[gnu::noinline]] bool GetVariableRest(VxObjectBase* object, int32_t id, int32_t arrayIndex, RValue* out,
                                       bool byReference, bool grow) {
  if (Value_ObjectIdIsInstanceBuiltin(object, id)) {
    return BuiltinVariableTable[id].getter(VariableAccessAsInstance(object), arrayIndex, out);
  }
  RValue* slot = object->FindMapSlot(id);
  if (slot == nullptr) {
    VxObjectBase* chain = object->prototype != nullptr ? object->prototype : Value_CurrentCodeStatics();
    for (VxObjectBase* p = chain; p != nullptr; p = p->prototype) {
      if (RValue* s = p->FindMapSlot(id)) return ReadSlot(p, s, arrayIndex, out, byReference, grow);
    }
    if (!byReference) {
      out->i64 = 0;
      out->kind = KIND_UNSET;
      return false;
    }
    slot = VxObjectBase::GetMapSlot(object, id);
    ScriptArray* array = ScriptArray_Create();
    slot->arr = array;
    slot->flags = 0;
    slot->kind = KIND_ARRAY;
    GC_WriteBarrier(object, Value_ScriptArrayOwnerOf(array));
  }
  return ReadSlot(object, slot, arrayIndex, out, byReference, grow);
}

}  // namespace

bool Value_ObjectGetVariable(VxObjectBase* object, int32_t id, int32_t arrayIndex, RValue* out,
                        bool byReference, bool grow) {
  // The read compiled code makes most first, saving no register and making no further call.
  if (Value_ObjectGetPlainMemberAtHome(object, id, arrayIndex, out)) return true;
  return GetVariableRest(object, id, arrayIndex, out, byReference, grow);
}

}  // namespace bw

bool bw::Variable_SetOnObject(VxObjectBase* object, int32_t id, int32_t arrayIndex, RValue* value) {
  if (bw::Value_ObjectSetPlainMemberAtHome(object, id, arrayIndex, value)) return true;
  const bool isInstance = object->objectKind == 1;
  if (isInstance && RollbackGameRunning) {
    // Writes into managed objects follow the rollback rules of the instance subsystem.
    auto refused = bw::Value_RuntimeHooks().instanceWriteRefused;
    if (refused != nullptr && refused(bw::VariableAccessAsInstance(object), id, value)) return true;
  }
  if (isInstance && uint32_t(id) <= uint32_t(bw::kBuiltinVariableIdLimit) &&
      id < InstanceBuiltinCount) {
    const BuiltinVariableEntry& e = BuiltinVariableTable[id];
    if (e.settable) return e.setter(bw::VariableAccessAsInstance(object), arrayIndex, value);
    bw::Runtime_ReportError("unable to set built in variable %s\n", e.name);
    return false;
  }
  bw::StoreIntoObject(object, id, arrayIndex, value);
  return true;
}
