/*
 * Tells scripts whether the target of one weak reference, or of any in a stretch of an array,
 * still exists. Both routines pick out weak references with AsWeakRef and ask TargetAlive. They
 * write the result only when there is an answer: a value that is no weak reference leaves it as
 * the caller set it, while a wrong argument count or an unusable array is reported.
 */
#include "runner/builtins/weak_ref_builtins.h"

#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/weak_ref_making.h"

namespace bw {
namespace {

inline const CWeakRef* AsWeakRef(const RValue& v) {
  return (v.kind & KIND_MASK) == KIND_OBJECT && v.obj != nullptr && v.obj->objectKind == OBJECT_KIND_WEAKREF
             ? static_cast<const CWeakRef*>(v.obj)
             : nullptr;
}

// A target that marking found unreachable is gone, even before the sweep reaches it.
inline bool TargetAlive(const CWeakRef* ref) {
  return ref->target != nullptr && !Value_GCIsCondemned(ref->target);
}

}  // namespace
}  // namespace bw

void weak_ref_alive(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::AsWeakRef;
  using bw::TargetAlive;
  if (argc != 1) {
    bw::Runtime_ReportError("incorrect number of arguments to weak_ref_alive");
    return;
  }
  const CWeakRef* ref = AsWeakRef(args[0]);
  if (ref == nullptr) return;
  bw::RValue_ReleaseIfRef(&result);
  bw::RValue_InitBool(&result, TargetAlive(ref) ? 1 : 0);
}

void weak_ref_any_alive(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::AsWeakRef;
  using bw::TargetAlive;
  if (argc < 1 || argc > 3) {
    bw::Runtime_ReportError("incorrect number of arguments to weak_ref_any_alive");
    return;
  }
  if ((args[0].kind & KIND_MASK) != KIND_ARRAY) {
    bw::Runtime_ReportError("first argument to weak_ref_any_alive is not an array");
    return;
  }
  const ScriptArray* array = args[0].arr;
  if (array == nullptr || array->elements == nullptr) {
    bw::Runtime_ReportError("array passed to weak_ref_any_alive is invalid");
    return;
  }
  const int64_t length = array->length;
  const int64_t offset = argc > 1 ? bw::Arg_GetInt32(args, 1) : 0;
  int64_t count = argc > 2 ? bw::Arg_GetInt32(args, 2) : length;
  // A negative offset uses up part of the count before the first element: with two elements and
  // offset -1, count becomes 1 and only element 0 is looked at.
  if (offset < 0) count += offset;
  const int64_t start = offset > 0 ? offset : 0;
  if (start >= length) return;
  // Clips the stretch to the array: two elements, start 0 and count 9 give 2. The sums are 64-bit,
  // so 32-bit arguments cannot overflow them.
  if (start + count >= length) count = length - start;
  if (count <= 0) return;
  bool anyAlive = false;
  bool onlyWeakRefs = true;
  // Every element is looked at: one that is not a weak reference spoils the answer.
  for (int64_t i = start; i < start + count; ++i) {
    const CWeakRef* ref = AsWeakRef(array->elements[i]);
    if (ref == nullptr) {
      onlyWeakRefs = false;
    } else if (TargetAlive(ref)) {
      anyAlive = true;
    }
  }
  if (!onlyWeakRefs) return;
  bw::RValue_ReleaseIfRef(&result);
  bw::RValue_InitBool(&result, anyAlive ? 1 : 0);
}
