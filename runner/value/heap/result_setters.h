#pragma once
// The result writers that built-ins share: each releases what the result held, clears its flags
// and stores the new value. Written inline, as cell and math built-ins write a result per call.

#include <cstdint>

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {

inline void Value_ResultSetReal(RValue& result, double value) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitReal(&result, value);
}

inline void Value_ResultSetBool(RValue& result, bool value) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitBool(&result, value ? 1 : 0);
}

inline void Value_ResultSetRef(RValue& result, uint32_t typeCode, int32_t index) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  Value_InitRef(&result, typeCode, index);
}

}  // namespace bw
