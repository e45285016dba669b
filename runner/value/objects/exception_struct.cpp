#include "runner/value/objects/exception_struct.h"

#include "runner/value/objects/array_access.h"
#include "runner/value/objects/struct_making.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

constexpr const char* kPrototypeClass = "[[VxBWSException]]";
VxObjectBase* g_prototype = nullptr;

// The remembered prototype is reused only while the current global object container still pins
// it: a container of an earlier launch (or test) may be gone, and a new one may even sit at the
// same address.
bool PrototypeStillPinned() {
  const GCObjectContainer* c = bw::g_globalObjectContainer;
  return g_prototype != nullptr && c != nullptr && c->set != nullptr &&
         c->set->Find(g_prototype) != nullptr && g_prototype->className == kPrototypeClass;
}

void ExceptionToString(RValue& result, CInstance* self, CInstance*, int, RValue*) {
  RValue_ReleaseIfRef(&result);
  VxObjectBase* object = reinterpret_cast<VxObjectBase*>(self);
  RValue* slot = object != nullptr ? VxObjectBase::FindSlotByName(object, "longMessage") : nullptr;
  if (slot != nullptr && slot->Kind() == KIND_STRING) {
    RValue_CopyInit(&result, slot);
  } else {
    RValue_InitString(&result, "");
  }
}

VxObjectBase* Prototype() {
  if (PrototypeStillPinned()) return g_prototype;
  RValue holder;
  RValue_InitNewStruct(&holder);
  VxObjectBase* proto = holder.obj;
  proto->flags |= VXOBJ_EXTENSIBLE;
  proto->prototype = nullptr;
  proto->className = kPrototypeClass;
  proto->objectKind = OBJECT_KIND_NATIVE_PROTOTYPE;
  proto->getOwnHook = Object_GetOwnDefault;
  // Pinned before the function is made: making it allocates.
  GlobalObjectContainer_Add(proto);
  g_prototype = proto;
  Value_PrototypeSetNativeToString(proto, ExceptionToString);
  return proto;
}

}  // namespace
}  // namespace bw

void bw::Exception_BuildStruct(RValue* out, const char* message, const char* longMessage,
                                    const char* script, int32_t line, const char* const* stackLines,
                                    int32_t stackCount) {
  VxObjectBase* proto = bw::Prototype();
  out->flags = 0;
  bw::RValue_InitNewStruct(out);
  VxObjectBase* e = out->obj;
  e->flags |= VXOBJ_EXTENSIBLE;
  e->className = "VxBWSException";
  e->prototype = proto;
  bw::GC_WriteBarrier(e, proto);
  const uint32_t attributes = PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
  e->SetString("message", message != nullptr ? message : "", attributes);
  e->SetString("longMessage", longMessage != nullptr ? longMessage : "", attributes);
  e->SetString("script", script != nullptr ? script : "", attributes);
  e->SetReal("line", line, attributes);
  RValue stack;
  stack.flags = 0;
  bw::Value_InitUndefined(&stack);
  // Last element first, so the array takes its full length at once.
  for (int32_t i = stackCount; i-- > 0;) {
    RValue text;
    text.flags = 0;
    bw::RValue_InitString(&text, stackLines[i] != nullptr ? stackLines[i] : "");
    bw::RValue_SetIndexed(&stack, &text, e, i);
    bw::RValue_ReleaseIfRef(&text);
  }
  if (stackCount <= 0) {
    stack.arr = bw::ScriptArray_Create();
    stack.kind = KIND_ARRAY;
  }
  VxObjectBase::SetValue(e, "stacktrace", &stack, attributes);
  bw::RValue_ReleaseIfRef(&stack);
}

namespace bw {
void Value_ExceptionPrototypeForget() {
  g_prototype = nullptr;
}
}  // namespace bw
