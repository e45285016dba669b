#pragma once
// Arithmetic on dynamically typed values, as compiled script code calls it.
//
// Compound assignments change the value in place and return it. The kind pair decides the result:
// two int32s stay int32 (wrapping at 32 bits), an int64 side widens to int64 (wrapping at 64 bits),
// a real side gives a real, a bool on the left turns into a real first, string + string joins,
// number * string repeats the string. Unsupported pairs report
// "invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)" and leave the value unchanged.
//
// Two-value forms initialise the destination as a copy of the left value (taking references) and
// then apply the compound assignment; if that raises an error the destination is released.
//
// The real-op-real pair is handled inline; everything else goes to the out-of-line routines.

#include <cmath>
#include <cstdint>

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_convert.h"

namespace bw {
// Both values are plain reals (whole kind words 0, KIND_REAL): one test of the two kind words
// joined, where two tests would take a branch each.
inline bool Value_BothPlainReals(const RValue* a, const RValue* b) {
  static_assert(KIND_REAL == 0);
  return (a->kind | b->kind) == 0;
}

RValue* Value_AddAssignSlow(RValue* value, const RValue* right);
RValue* Value_SubAssignSlow(RValue* value, const RValue* right);
RValue* Value_MulAssignSlow(RValue* value, const RValue* right);
RValue* Value_DivAssignSlow(RValue* value, const RValue* right);

// value += right
inline RValue* RValue_AddAssign(RValue* value, const RValue* right) {
  if (bw::Value_BothPlainReals(value, right)) {
    value->real += right->real;
    return value;
  }
  return bw::Value_AddAssignSlow(value, right);
}
// value -= right
inline RValue* RValue_SubAssign(RValue* value, const RValue* right) {
  if (bw::Value_BothPlainReals(value, right)) {
    value->real -= right->real;
    return value;
  }
  return bw::Value_SubAssignSlow(value, right);
}
// value *= right
inline RValue* RValue_MulAssign(RValue* value, const RValue* right) {
  if (bw::Value_BothPlainReals(value, right)) {
    value->real *= right->real;
    return value;
  }
  return bw::Value_MulAssignSlow(value, right);
}
// value /= right (a real zero divisor gives an infinity or NaN, no error)
inline RValue* RValue_DivAssign(RValue* value, const RValue* right) {
  if (bw::Value_BothPlainReals(value, right)) {
    value->real /= right->real;
    return value;
  }
  return bw::Value_DivAssignSlow(value, right);
}
// value %= right ("unable to mod by 0" for a zero or NaN divisor)
RValue* RValue_ModAssign(RValue* value, const RValue* right);
}  // namespace bw
// value += n, deciding by the whole kind word (a real inline).
namespace bw {
RValue* Value_AddAssignIntSlow(RValue* value, int32_t n);
inline RValue* RValue_AddAssignInt(RValue* value, int32_t n) {
  if (value->kind == KIND_REAL) {
    value->real += double(n);
    return value;
  }
  RValue v = *value;
  bw::Value_AddAssignIntSlow(&v, n);
  *value = v;
  return value;
}
}  // namespace bw


// Two-value forms: dest = left op right. Each returns dest. The common kind pairs (real with
// real, int32 with int32, a real with a constant) are computed inline with exactly the result of
// the general path: the left value's flags, the result kind the pair gives. Everything else goes
// to the out-of-line forms, which copy the left value and apply the compound assignment.
namespace bw {
RValue* Value_AddSlow(RValue* dest, const RValue* left, const RValue* right);
RValue* Value_AddIntSlow(RValue* dest, const RValue* left, int32_t right);
RValue* Value_SubSlow(RValue* dest, const RValue* left, const RValue* right);
RValue* Value_MulSlow(RValue* dest, const RValue* left, const RValue* right);
RValue* Value_MulRealSlow(RValue* dest, const RValue* left, double right);
RValue* Value_DivSlow(RValue* dest, const RValue* left, const RValue* right);

// The out-of-line forms as the inline ones call them: on copies of the operands, into a value of
// their own that becomes dest when they return (rvalue.h says why; dest is taken only then).
#define BW_TWO_VALUE_SLOW_OF(name, RightType, rightCopy)                        \
  inline RValue* name##Of(RValue* dest, const RValue* left, RightType right) { \
    const RValue l = *left;                                                   \
    rightCopy;                                                                \
    RValue out;                                                               \
    name(&out, &l, r);                                                        \
    *dest = out;                                                              \
    return dest;                                                              \
  }
BW_TWO_VALUE_SLOW_OF(Value_AddSlow, const RValue*, const RValue rc = *right; const RValue* r = &rc)
BW_TWO_VALUE_SLOW_OF(Value_SubSlow, const RValue*, const RValue rc = *right; const RValue* r = &rc)
BW_TWO_VALUE_SLOW_OF(Value_MulSlow, const RValue*, const RValue rc = *right; const RValue* r = &rc)
BW_TWO_VALUE_SLOW_OF(Value_DivSlow, const RValue*, const RValue rc = *right; const RValue* r = &rc)
BW_TWO_VALUE_SLOW_OF(Value_AddIntSlow, int32_t, const int32_t r = right)
BW_TWO_VALUE_SLOW_OF(Value_MulRealSlow, double, const double r = right)
#undef BW_TWO_VALUE_SLOW_OF

// Results of the inline paths. The payload is computed before dest is written, so dest may be
// either operand.
inline RValue* Value_StoreRealResult(RValue* dest, double value, uint32_t leftFlags) {
  dest->real = value;
  Value_SetFlagsAndKind(dest, leftFlags, KIND_REAL);
  return dest;
}
inline RValue* Value_StoreInt32Result(RValue* dest, uint32_t value, uint32_t leftFlags) {
  dest->i64 = static_cast<int64_t>(static_cast<uint64_t>(value));
  Value_SetFlagsAndKind(dest, leftFlags, KIND_INT32);
  return dest;
}
inline RValue Value_RealConstant(double d) {
  RValue v;
  v.real = d;
  Value_SetFlagsAndKind(&v, 0, KIND_REAL);
  return v;
}

inline RValue* RValue_Add(RValue* dest, const RValue* left, const RValue* right) {
  if (bw::Value_BothPlainReals(left, right)) [[likely]]
    return bw::Value_StoreRealResult(dest, left->real + right->real, left->flags);
  if (left->kind == KIND_INT32 && right->kind == KIND_INT32)
    return bw::Value_StoreInt32Result(dest, uint32_t(left->i32) + uint32_t(right->i32), left->flags);
  return bw::Value_AddSlowOf(dest, left, right);
}
inline RValue* RValue_AddInt(RValue* dest, const RValue* left, int32_t right) {
  if (left->kind == KIND_REAL) [[likely]] return bw::Value_StoreRealResult(dest, left->real + double(right), left->flags);
  if (left->kind == KIND_INT32)
    return bw::Value_StoreInt32Result(dest, uint32_t(left->i32) + uint32_t(right), left->flags);
  return bw::Value_AddIntSlowOf(dest, left, right);
}
inline RValue* RValue_IntAdd(RValue* dest, int32_t left, const RValue* right) {
  const RValue l = bw::Value_RealConstant(double(left));
  return RValue_Add(dest, &l, right);
}
// dest = real d + right; always a real (a string right is parsed as a number).
inline RValue* RValue_RealAdd(RValue* dest, double left, const RValue* right) {
  const RValue l = bw::Value_RealConstant(left);
  return RValue_Add(dest, &l, right);
}
inline RValue* RValue_Sub(RValue* dest, const RValue* left, const RValue* right) {
  if (bw::Value_BothPlainReals(left, right)) [[likely]]
    return bw::Value_StoreRealResult(dest, left->real - right->real, left->flags);
  if (left->kind == KIND_INT32 && right->kind == KIND_INT32)
    return bw::Value_StoreInt32Result(dest, uint32_t(left->i32) - uint32_t(right->i32), left->flags);
  return bw::Value_SubSlowOf(dest, left, right);
}
inline RValue* RValue_SubInt(RValue* dest, const RValue* left, int32_t right) {
  const RValue r = bw::Value_RealConstant(double(right));
  return RValue_Sub(dest, left, &r);
}
inline RValue* RValue_SubReal(RValue* dest, const RValue* left, double right) {
  const RValue r = bw::Value_RealConstant(right);
  return RValue_Sub(dest, left, &r);
}
inline RValue* RValue_RealSub(RValue* dest, double left, const RValue* right) {
  const RValue l = bw::Value_RealConstant(left);
  return RValue_Sub(dest, &l, right);
}
inline RValue* Value_Mul(RValue* dest, const RValue* left, const RValue* right) {
  if (bw::Value_BothPlainReals(left, right)) [[likely]]
    return bw::Value_StoreRealResult(dest, left->real * right->real, left->flags);
  return bw::Value_MulSlowOf(dest, left, right);
}
inline RValue* RValue_MulInt(RValue* dest, const RValue* left, int32_t right) {
  if (left->kind == KIND_REAL) [[likely]] return bw::Value_StoreRealResult(dest, left->real * double(right), left->flags);
  const RValue r = bw::Value_RealConstant(double(right));
  return bw::Value_MulSlowOf(dest, left, &r);
}
inline RValue* RValue_MulReal(RValue* dest, const RValue* left, double right) {
  if (left->kind == KIND_REAL) [[likely]] return bw::Value_StoreRealResult(dest, left->real * right, left->flags);
  return bw::Value_MulRealSlowOf(dest, left, right);
}
inline RValue* RValue_Div(RValue* dest, const RValue* left, const RValue* right) {
  if (bw::Value_BothPlainReals(left, right)) [[likely]]
    return bw::Value_StoreRealResult(dest, left->real / right->real, left->flags);
  return bw::Value_DivSlowOf(dest, left, right);
}
inline RValue* RValue_DivReal(RValue* dest, const RValue* left, double right) {
  const RValue r = bw::Value_RealConstant(right);
  return RValue_Div(dest, left, &r);
}
RValue* RValue_Mod(RValue* dest, const RValue* left, const RValue* right);
}  // namespace bw

// Numbers kept in C++ locals. A compiled routine may hold a variable that only ever holds reals in
// a double. With such a number on the left, + and - give exactly what the value operators give for
// a real left value: a real, with the right value read as a real (and its conversion reports).
namespace bw {
double Value_ToRealSlow(const RValue* v);
inline double Value_RealPlus(double left, const RValue* right) {
  return left + (right->kind == KIND_REAL ? right->real : Value_ToRealSlow(right));
}
inline double Value_RealMinus(double left, const RValue* right) {
  return left - (right->kind == KIND_REAL ? right->real : Value_ToRealSlow(right));
}

// fmod(x, right) for right != 0. A whole x within 32 bits takes the integer remainder, which is
// fmod's exact result there; the sign of x is kept, so a zero remainder of a negative x is -0.
// The truncation answers the most negative integer for NaN and for x outside the 32-bit range, which
// converts back to x only when x is that integer: the one test finds every whole x within 32 bits.
inline double Value_RealModInt(double x, int32_t right) {
  const int32_t whole = Value_TruncateRealToInt32(x);
  if (static_cast<double>(whole) == x) [[likely]] {
    const int32_t r = right == -1 ? 0 : whole % right;  // INT32_MIN % -1 would trap
    return std::copysign(static_cast<double>(r), x);
  }
  return std::fmod(x, double(right));
}

inline RValue* RValue_ModInt(RValue* dest, const RValue* left, int32_t right) {
  if (left->kind == KIND_REAL && right != 0) [[likely]]
    return bw::Value_StoreRealResult(dest, bw::Value_RealModInt(left->real, right), left->flags);
  const RValue r = bw::Value_RealConstant(double(right));
  const RValue l = *left;
  RValue out;
  bw::RValue_Mod(&out, &l, &r);
  *dest = out;
  return dest;
}
}  // namespace bw

// out = a copy of value (with its own reference), then value++. Returns out; if the increment
// raises, out is released before the error leaves. A real counter is handled inline.
namespace bw {
RValue* Value_PostIncrementSlow(RValue* value, RValue* out);
inline RValue* RValue_PostIncrement(RValue* value, RValue* out) {
  if (value->kind == KIND_REAL) {
    bw::Value_CopyPlain(out, value);
    value->real += 1.0;
    return out;
  }
  return bw::Value_PostIncrementSlow(value, out);
}
}  // namespace bw
