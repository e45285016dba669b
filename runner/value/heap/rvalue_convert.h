#pragma once
// Conversions of values to plain C++ types, kind names and hashing. A conversion never changes the
// value; a kind it cannot convert reports through Runtime_ReportError (which does not return while
// error reporting is live) and yields the documented fallback when reporting is suppressed.

#include <climits>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runner/value/heap/rvalue.h"

namespace bw {
bool RValue_ToBool(const RValue* v);
bool RValue_AsBool(const RValue* v);
int32_t Value_ToInt32Slow(const RValue* v);

// A real truncated toward zero to 32 bits; NaN and values outside the 32-bit range give the most
// negative integer. That is exactly what the processor's truncating conversion answers for them,
// so on x86 the conversion is the one instruction, without the two range tests.
inline int32_t Value_TruncateRealToInt32(double d) {
#if defined(__SSE2__)
  return _mm_cvttsd_si32(_mm_set_sd(d));
#else
  return d > -2147483649.0 && d < 2147483648.0 ? static_cast<int32_t>(d) : INT32_MIN;
#endif
}
// A real converts inline (bw::Value_TruncateRealToInt32).
inline int32_t RValue_ToInt32(const RValue* v) {
  if (v->kind == KIND_REAL) [[likely]] return bw::Value_TruncateRealToInt32(v->real);
  const RValue copy = *v;
  return bw::Value_ToInt32Slow(&copy);
}
int32_t RValue_AsInt32(const RValue* v);
int64_t RValue_ToInt64(const RValue* v);
// A pointer-sized integer: strings are read as hexadecimal.
int64_t RValue_ToPointer(const RValue* v);
double RValue_ToReal(const RValue* v);

// The payload of a plain real (whole kind word 0), else RValue_ToReal.
inline double RValue_AsReal(const RValue* v) {
  return v->kind == KIND_REAL ? v->real : bw::RValue_ToReal(v);
}
inline double RValue_AsRealAlt(const RValue* v) { return RValue_AsReal(v); }

// The kind word without its flag bits.
inline uint32_t RValue_KindOf(const RValue* v) { return v->kind & KIND_MASK; }

// "number", "string", "array", "ptr", ..., "method" for a method object, "unknown" otherwise.
const char* RValue_KindName(const RValue* v);
// The kind name by kind number alone (kind 6 gives "struct").
const char* Value_KindNameOfKind(uint32_t kind);

// 64-bit hash for set functions on values; 32-bit hash offered to native extensions.
int64_t RValue_Hash(const RValue* v);
uint32_t RValue_Hash32(const RValue* v);

}  // namespace bw
