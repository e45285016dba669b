#pragma once
// The copy the interpreter and the debugger's value writers make of a value.

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
// dst, taken as holding nothing, becomes src with a reference of its own for strings, arrays and
// structs (a plain copy otherwise).
inline RValue* RValue_CopyInitAlt(RValue* dst, const RValue* src) {
  dst->i64 = 0;
  RValue_CopyInit(dst, src);
  return dst;
}
}  // namespace bw
