/*
 * Builds weak-reference structs for scripts and answers reads of their target. weak_ref_create
 * resolves its argument to an object, constructs the reference, then links the two both ways. The
 * "ref" slot holds an accessor rather than the target, so the target's state is checked afresh on
 * each read.
 */
#include "runner/value/objects/weak_ref_making.h"

#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/objects/struct_making.h"

// A weak reference is made as a plain struct with its "ref" accessor, the object layer's work, so
// its constructor stands here beside the accessor's getter; its marking and release are the
// heap's (heap/weak_ref.cpp).
CWeakRef::CWeakRef() : VxObjectBase(0, KIND_UNSET) {
  objectKind = OBJECT_KIND_WEAKREF;
  RegisterWithCollector();
  // Must come before the "ref" member is added: this makes the object extensible, which the test
  // below requires.
  bw::Struct_InitPlain(this);
  className = "WeakRef";
  VxObjectBase* accessor = bw::Accessor_Create(this, bw::CWeakRef_RefGetter, nullptr);
  if (accessor != nullptr && IsExtensible()) {
    RValue* slot = GetOwnSlot(bw::Variable_GetOrAddId("ref"));
    bw::RValue_ReleaseIfRef(slot);
    slot->obj = accessor;
    slot->flags = 0;
    slot->kind = KIND_OBJECT;
    // The slot's fields were written directly, so the collector has to be told here that this
    // object now refers to the accessor.
    bw::GC_WriteBarrier(this, accessor);
  }
}

RValue& bw::CWeakRef_RefGetter(CInstance* self, CInstance*, RValue& result, int argc,
                                    RValue** args) {
  // This one int64 value marks a read without an index; a read such as ref[0] passes another index
  // and ends in the error below.
  if (argc >= 1 && (args[0]->kind & KIND_MASK) == KIND_INT64 &&
      args[0]->i64 == INT64_C(-2147483648)) {
    const CWeakRef* ref = reinterpret_cast<const CWeakRef*>(bw::Value_AsObject(self));
    bw::RValue_ReleaseIfRef(&result);
    // A target that marking found unreachable is gone, even before the sweep reaches it.
    if (ref->target == nullptr || bw::Value_GCIsCondemned(ref->target)) {
      bw::Value_InitUndefined(&result);
    } else {
      result.obj = ref->target;
      result.kind = KIND_OBJECT;
    }
    result.flags = 0;
    return result;
  }
  bw::Runtime_ReportError("trying to index a property which is not an array");
  return result;
}

void weak_ref_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  if (argc != 1) {
    bw::Runtime_ReportError("incorrect number of arguments to weak_ref_create");
    return;
  }
  const uint32_t k = args[0].kind & KIND_MASK;
  VxObjectBase* target = nullptr;
  if (k == KIND_OBJECT) {
    target = args[0].obj;
  } else if (k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64 || k == KIND_BOOL ||
             k == KIND_REF) {
    // A number is cut to an int32 and only the first instance the iterator yields becomes the
    // target, even when several match.
    target = bw::Value_AsObject(bw::InstanceIterator_FirstOf(self, other, bw::RValue_ToInt32(&args[0])));
  }
  // Catches both an argument of an unsupported kind, such as a string, and a lookup that found no
  // instance.
  if (target == nullptr) {
    bw::Runtime_ReportError("invalid argument passed to weak_ref_create");
    return;
  }
  CWeakRef* ref = new CWeakRef();
  ref->SetTarget(target);
  target->AddWeakRef(ref);
  bw::RValue_ReleaseIfRef(&result);
  result.obj = ref;
  result.kind = KIND_OBJECT;
}
