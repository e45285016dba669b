#include "runner/value/objects/method.h"

#include "runner/value/objects/struct_making.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"

// The memory manager's 216-byte class holds method objects, some twelve thousand of which the
// game makes before its title: grown past it, each would take a 256-byte element again.
static_assert(sizeof(CScriptRef) <= 216);

namespace bw {
namespace {
VxObjectBase* g_methodPrototype = nullptr;
}  // namespace
}  // namespace bw

CScriptRef::CScriptRef(uint32_t slotCountArg, uint32_t defaultKindArg)
    : VxObjectBase(slotCountArg, defaultKindArg) {
  bw::RValue_InitUnset(&boundValue);
  boundValue.flags = 0;
  bw::RValue_InitUnset(&boundSelf);
  boundSelf.flags = 0;
  objectKind = OBJECT_KIND_METHOD;
  RegisterWithCollector();
  prototype = bw::MethodPrototype_Get();
}

CScriptRef::~CScriptRef() = default;

bool CScriptRef::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  bw::GC_MarkValue(&boundValue, this);
  bw::GC_MarkValue(&boundSelf, this);
  if (statics != nullptr) bw::GC_MarkObject(statics, false, this);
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

VxObjectBase* bw::MethodPrototype_Get() {
  VxObjectBase*& proto = bw::g_methodPrototype;
  if (proto != nullptr) return proto;
  RValue v;
  bw::RValue_InitNewStruct(&v);
  proto = v.obj;
  proto->flags |= VXOBJ_EXTENSIBLE;
  proto->prototype = nullptr;
  proto->className = "[[Method]]";
  proto->objectKind = OBJECT_KIND_NATIVE_PROTOTYPE;
  proto->getOwnHook = Object_GetOwnDefault;
  // Pinned before the "toString" function is made: making it allocates.
  bw::GlobalObjectContainer_Add(proto);
  bw::Value_PrototypeSetNativeToString(proto, MethodPrototype_ToString);
  return proto;
}

namespace bw {

void Value_MethodPrototypeForget() { g_methodPrototype = nullptr; }

void Value_MakeUnboundMethod(RValue* v, int32_t n) {
  // Most such methods are passing values: a function named as a value to call, or handed to
  // `method`, which binds a copy of it (an input binding's methods, some five thousand before
  // the title, each made so beside the one it keeps).
  {
    const MemoryPassingScope passing;
    RValue_InitNewMethod(v);
  }
  CScriptRef* method = static_cast<CScriptRef*>(v->obj);
  if (n < 100000) {
    const BuiltinFunctionEntry& entry = g_builtinFunctions.entries[n];
    method->builtin = entry.routine;
    method->name = entry.name;
    return;
  }
  CScript* s = Script_Get(n - 100000);
  method->name = Script_GetName(n);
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
    s->statics = Prototype_Create();
    s->statics->className = s->name;
  }
  method->statics = s->statics;
  GC_WriteBarrier(method, s->statics);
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
