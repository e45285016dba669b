#pragma once
// CScriptRef: a method value's object (object kind 3). It calls exactly one of: an interpreted
// script (script record), a native routine (built-in signature) or a compiled script routine, and
// may be bound to a self. Object flags bit 2 marks a constructor.

#include "runner/value/rvalue.h"
#include "runner/value/vx_object_base.h"

class CScript;

// Used by "@@instanceof@@": 0 not an instance, 1 instance, 2 error.
using HasInstanceHook = int (*)(VxObjectBase* function, const RValue* value);
// Used by "@@new@@" on native "Function" objects.
using ConstructHook = void (*)(RValue& result, CInstance* self, CInstance* other, int argc,
                               RValue* args);

constexpr int32_t OBJECT_FLAG_CONSTRUCTOR = 4;

class CScriptRef : public VxObjectBase {
 public:
  CScriptRef(uint32_t slotCount, uint32_t defaultKind);
  ~CScriptRef() override;

  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, bw::CollectorList* list) override;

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

// The shared "[[Method]]" prototype of method values, made on first use.
VxObjectBase* MethodPrototype_Get();
