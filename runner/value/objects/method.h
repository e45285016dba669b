#pragma once
// CScriptRef: a method value's object (object kind 3). It calls exactly one of: an interpreted
// script (script record), a native routine (built-in signature) or a compiled script routine, and
// may be bound to a self. Object flags bit 2 marks a constructor.

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/vx_object.h"

class CScript;

// Used by "@@instanceof@@": 0 not an instance, 1 instance, 2 error.
using HasInstanceHook = int (*)(VxObjectBase* function, const RValue* value);
// Used by "@@new@@" on native "Function" objects.
using ConstructHook = void (*)(RValue& result, CInstance* self, CInstance* other, int argc,
                               RValue* args);

class CScriptRef : public VxObjectBase {
 public:
  CScriptRef(uint32_t slotCount, uint32_t defaultKind);
  ~CScriptRef() override;

  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  CScript* script = nullptr;
  BuiltinRoutine builtin = nullptr;
  CompiledRoutine compiled = nullptr;
  RValue boundValue;  // its struct, when it has one, is the outer object of the call's locals
  RValue boundSelf;   // kind 6 when bound
  VxObjectBase* statics = nullptr;
  HasInstanceHook hasInstance = nullptr;
  ConstructHook construct = nullptr;
  const char* name = nullptr;
};

namespace bw {
// The shared "[[Method]]" prototype of method values, made on first use.
VxObjectBase* MethodPrototype_Get();

// Whether the value is a method value (kind 6 over a method object).
inline bool Value_IsMethodValue(const RValue* v) {
  return (v->kind & KIND_MASK) == KIND_OBJECT && v->obj != nullptr &&
         v->obj->objectKind == OBJECT_KIND_METHOD;
}
// Whether the value names a script to run: a script index as a number, a method value or a
// script reference.
bool Value_IsScriptValue(const RValue& v);
// v becomes an unbound method of function id n (a built-in index or 100000 + a script index), as
// the `method` built-in makes it for a function id. n must name an existing function.
void Value_MakeUnboundMethod(RValue* v, int32_t n);
// Gives a method of a script the script's constructor flag and its static struct (made on first
// use, named for the script).
void Value_MethodTakeScriptStatics(CScriptRef* method, CScript* script);
// Forgets the shared "[[Method]]" prototype (the global container that pinned it is gone).
void Value_MethodPrototypeForget();
}  // namespace bw
