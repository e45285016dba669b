#include "runner/value/objects/method.h"

#include "runner/value/objects/struct_making.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {
VxObjectBase* g_methodPrototype = nullptr;
}  // namespace
}  // namespace bw

CScriptRef::CScriptRef(uint32_t slotCountArg, uint32_t defaultKindArg)
    : VxObjectBase(slotCountArg, defaultKindArg) {
  bw::Value_InitUnset(&boundValue);
  boundValue.flags = 0;
  bw::Value_InitUnset(&boundSelf);
  boundSelf.flags = 0;
  objectKind = OBJECT_KIND_METHOD;
  RegisterWithCollector();
  prototype = bw::Value_MethodPrototypeGet();
}

CScriptRef::~CScriptRef() = default;

bool CScriptRef::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  bw::Value_GCMarkValue(&boundValue, this);
  bw::Value_GCMarkValue(&boundSelf, this);
  if (statics != nullptr) bw::Value_GCMarkObject(statics, false, this);
  return true;
}

void CScriptRef::ReleaseAndDelete(bool keepMap) {
  PrepareRelease();
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void CScriptRef::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

VxObjectBase* bw::Value_MethodPrototypeGet() {
  VxObjectBase*& proto = bw::g_methodPrototype;
  if (proto != nullptr) return proto;
  RValue v;
  bw::Value_InitNewStruct(&v);
  proto = v.obj;
  proto->flags |= VXOBJ_EXTENSIBLE;
  proto->prototype = nullptr;
  proto->className = "[[Method]]";
  proto->objectKind = OBJECT_KIND_NATIVE_PROTOTYPE;
  proto->getOwnHook = Value_ObjectGetOwnDefault;
  // Pinned before the "toString" function is made: making it allocates.
  bw::Value_GlobalObjectContainerAdd(proto);
  bw::Value_PrototypeSetNativeToString(proto, Value_MethodPrototypeToString);
  return proto;
}

namespace bw {

void Value_MethodPrototypeForget() { g_methodPrototype = nullptr; }

void Value_MakeUnboundMethod(RValue* v, int32_t n) {
  Value_InitNewMethod(v);
  CScriptRef* method = static_cast<CScriptRef*>(v->obj);
  if (n < 100000) {
    const BuiltinFunctionEntry& entry = g_builtinFunctions.entries[n];
    method->builtin = entry.routine;
    method->name = entry.name;
    return;
  }
  CScript* s = Value_ScriptGet(n - 100000);
  method->name = Value_ScriptGetName(n);
  if (s == nullptr) return;
  if (s->compiled != nullptr) {
    method->compiled = Value_CompiledEntryRoutine(s->compiled);
  } else {
    method->script = s;
  }
  Value_MethodTakeScriptStatics(method, s);
}

}  // namespace bw

namespace bw {

void Value_MethodTakeScriptStatics(CScriptRef* method, CScript* s) {
  if (s->codeNumber & 0x80000000u) method->flags |= VXOBJ_CONSTRUCTOR;
  if (s->statics == nullptr) {
    s->statics = Value_PrototypeCreate();
    s->statics->className = s->name;
  }
  method->statics = s->statics;
  Value_GCWriteBarrier(method, s->statics);
}

}  // namespace bw

namespace bw {
bool Value_IsScriptValue(const RValue& v) {
  switch (v.Kind()) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL: return true;
    case KIND_OBJECT: return Value_IsMethodValue(&v);
    case KIND_REF: return Value_RefTypeCode(v.i64) == kHandleScript;
    default: return false;
  }
}
}  // namespace bw
