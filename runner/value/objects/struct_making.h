#pragma once
// Making structs and methods: a new struct, a method over a compiled routine, a method's
// prototype, a call's locals, and the static struct of a script (made on first use and
// remembered).

#include "runner/value/heap/instance_object.h"
#include "runner/value/heap/rvalue.h"

class VxObjectBase;

namespace bw {
VxObjectBase* Value_ScriptGetStatics(int functionId);
VxObjectBase* Value_PrototypeCreate();

// The object of Value_InitNewStruct; never null (a failed allocation throws).
[[gnu::returns_nonnull]] VxObjectBase* Value_NewStructObject();
// Inline, so that a routine sees the kind and the object of the struct value it makes: a member
// access of a local struct then needs no test of its kind or of a null object.
inline void Value_InitNewStruct(RValue* v) {
  v->obj = bw::Value_NewStructObject();
  v->kind = KIND_OBJECT;
}
void Value_InitNewMethod(RValue* v);
void Value_MethodCreateFromRoutine(RValue* v, CompiledRoutine routine, VxObjectBase* self);
// Kind 6 over a new method object calling `routine`, bound to `self` when not null. Returns v.
RValue* Value_InitMethod(RValue* v, CompiledRoutine routine, VxObjectBase* self);
VxObjectBase* Value_LocalsCreate(int n);

// Drops the remembered static structs (the script table they belong to is going).
void Value_StaticsForgetAll();
}  // namespace bw
