#pragma once
// The result writers that built-ins share: each releases what the result held, clears its flags
// and stores the new value. Written inline, as cell and math built-ins write a result per call.

#include <cstdint>

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {

inline void Result_SetReal(RValue& result, double value) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitReal(&result, value);
}

inline void Result_SetBool(RValue& result, bool value) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitBool(&result, value ? 1 : 0);
}

inline void Result_SetRef(RValue& result, uint32_t typeCode, int32_t index) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  InitRef(&result, typeCode, index);
}

}  // namespace bw
