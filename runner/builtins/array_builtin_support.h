#pragma once
// Small pieces the array built-ins share: the array argument in its direct or by-reference form,
// new array results, the temporary owner stamp of writes into an argument, and values that are
// released on every exit.

#include <cstdint>

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"

namespace bw {

// The array value an argument names: the argument itself, or the array value a pointer argument
// points at (the by-reference form compiled scripts pass). Anything else comes back unchanged.
inline RValue* Builtins_ArrayArgument(RValue* arg) {
  if (arg->Kind() == KIND_PTR && arg->ptr != nullptr &&
      static_cast<RValue*>(arg->ptr)->Kind() == KIND_ARRAY) {
    return static_cast<RValue*>(arg->ptr);
  }
  return arg;
}

inline bool Builtins_IsArrayWithRecord(const RValue* v) { return v->Kind() == KIND_ARRAY && v->arr != nullptr; }

// `value` (released first) becomes a new empty array with the current owner stamp.
inline ScriptArray* Builtins_NewArrayValue(RValue& value) {
  RValue_ReleaseIfRef(&value);
  ScriptArray* array = ScriptArray_Create();
  array->stamp = ArrayOwnerStamp;
  value.arr = array;
  value.flags = 0;
  value.kind = KIND_ARRAY;
  return array;
}

// Sets the current owner stamp for a scope and puts the previous one back on every exit, so a
// write into an argument array is never turned into a copy.
class OwnerStampScope {
 public:
  explicit OwnerStampScope(int64_t stamp) : saved_(ArrayOwnerStamp) { ArrayOwnerStamp = stamp; }
  ~OwnerStampScope() { ArrayOwnerStamp = saved_; }
  OwnerStampScope(const OwnerStampScope&) = delete;
  OwnerStampScope& operator=(const OwnerStampScope&) = delete;

 private:
  int64_t saved_;
};

// A value the built-in holds for a while (a callback's result, a fetched element): undefined at
// first, released when the scope ends, also when a script error passes through.
class HeldValue {
 public:
  HeldValue() {
    v.flags = 0;
    Value_InitUndefined(&v);
  }
  ~HeldValue() { RValue_ReleaseIfRefNoThrow(&v); }
  HeldValue(const HeldValue&) = delete;
  HeldValue& operator=(const HeldValue&) = delete;
  RValue v;
};

}  // namespace bw
