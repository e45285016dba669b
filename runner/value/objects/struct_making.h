#pragma once
// Making structs and methods: a new struct, a method over a compiled routine, a method's
// prototype, a call's locals, and the static struct of a script (made on first use and
// remembered).

#include "runner/value/heap/instance_object.h"
#include "runner/value/heap/rvalue.h"

class VxObjectBase;

namespace bw {
VxObjectBase* Script_GetStatics(int functionId);
VxObjectBase* Prototype_Create();

// The object of RValue_InitNewStruct; never null (a failed allocation throws).
[[gnu::returns_nonnull]] VxObjectBase* Value_NewStructObject();
// Inline, so that a routine sees the kind and the object of the struct value it makes: a member
// access of a local struct then needs no test of its kind or of a null object.
inline void RValue_InitNewStruct(RValue* v) {
  v->obj = bw::Value_NewStructObject();
  v->kind = KIND_OBJECT;
}
void RValue_InitNewMethod(RValue* v);
void Method_CreateFromRoutine(RValue* v, CompiledRoutine routine, VxObjectBase* self);
// Kind 6 over a new method object calling `routine`, bound to `self` when not null. Returns v.
RValue* RValue_InitMethod(RValue* v, CompiledRoutine routine, VxObjectBase* self);
VxObjectBase* Locals_Create(int n);

// Drops the remembered static structs (the script table they belong to is going).
void Value_StaticsForgetAll();
}  // namespace bw
