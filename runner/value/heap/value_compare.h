#pragma once
// Comparison of dynamically typed values: one three-way routine and the tests built on it.
//
// RValue_Compare gives -1 (left is less), 0 (equal), 1 (left is greater, or simply not equal) or
// -2 (not comparable: undefined against a number, struct or ref). Reals compare within an epsilon;
// equality tests are non-strict, ordering tests strict: in strict mode comparing with an array
// reports "Illegal array use" and a string that does not parse as the needed number reports its
// conversion error. An ordering test is false whenever the result is -2.
//
// The real-against-real pair is handled inline; everything else goes to RValue_Compare.

#include <cmath>
#include <cstdint>

#include "runner/value/heap/rvalue.h"

// The process-wide comparison tolerance that math_set_epsilon changes; 0.00001 at start.
extern double MathEpsilon;

namespace bw {
int RValue_Compare(const RValue* left, const RValue* right, double epsilon, bool strict);
// RValue_Compare as the inline tests call it: on copies of the operands (rvalue.h says why).
inline int Value_CompareCopies(const RValue* left, const RValue* right, double epsilon, bool strict) {
  const RValue l = *left, r = *right;
  return RValue_Compare(&l, &r, epsilon, strict);
}


// Real against real: a NaN difference counts as equal when both sides are infinite, else as
// 2 * epsilon (so NaN compares as greater).
int Value_CompareRealsRest(double left, double right, double epsilon);
inline int Value_CompareReals(double left, double right, double epsilon) {
  const double d = left - right;
  if (std::fabs(d) <= epsilon) return 0;
  if (d < 0) return -1;
  if (d > 0) return 1;
  return Value_CompareRealsRest(left, right, epsilon);  // a NaN difference, or 0 against a negative epsilon
}

inline int Value_CompareFast(const RValue* left, const RValue* right, bool strict) {
  static_assert(KIND_REAL == 0);
  if ((left->kind | right->kind) == KIND_REAL) {  // two plain reals: one test of both kind words
    return Value_CompareReals(left->real, right->real, MathEpsilon);
  }
  return bw::Value_CompareCopies(left, right, MathEpsilon, strict);
}

// The ordering tests on two plain reals, each exactly Value_CompareReals' answer tested: the sign of the
// difference settles most pairs with one comparison against the epsilon, and a zero or NaN
// difference takes the whole three-way comparison.
inline bool Value_RealsGreater(double left, double right, double epsilon) {
  const double d = left - right;
  if (d > 0) return !(d <= epsilon);  // written so, a NaN epsilon answers as Value_CompareReals does
  if (d < 0) return false;
  return Value_CompareReals(left, right, epsilon) == 1;
}
inline bool Value_RealsLess(double left, double right, double epsilon) {
  const double d = left - right;
  if (d < 0) return !(d >= -epsilon);
  if (d > 0) return false;
  return Value_CompareReals(left, right, epsilon) == -1;
}
inline bool Value_RealsGreaterEqual(double left, double right, double epsilon) {
  const double d = left - right;
  if (d > 0) return true;
  if (d < 0) return d >= -epsilon;
  const int c = Value_CompareReals(left, right, epsilon);
  return c == 0 || c == 1;
}

inline RValue Value_RealOperand(double d) {
  RValue v;
  v.real = d;
  v.flags = 0;
  v.kind = KIND_REAL;
  return v;
}
inline RValue Value_Int64Operand(int64_t i) {
  RValue v;
  v.i64 = i;
  v.flags = 0;
  v.kind = KIND_INT64;
  return v;
}


inline bool RValue_Equals(const RValue* left, const RValue* right) {
  return bw::Value_CompareFast(left, right, false) == 0;
}
inline bool RValue_EqualsInt(const RValue* value, int32_t n) {
  const RValue right = bw::Value_RealOperand(double(n));
  return bw::Value_CompareFast(value, &right, false) == 0;
}
inline bool RValue_Greater(const RValue* left, const RValue* right) {
  if ((left->kind | right->kind) == KIND_REAL) [[likely]] return bw::Value_RealsGreater(left->real, right->real, MathEpsilon);
  return bw::Value_CompareCopies(left, right, MathEpsilon, true) == 1;
}
inline bool RValue_GreaterEqual(const RValue* left, const RValue* right) {
  if ((left->kind | right->kind) == KIND_REAL) [[likely]]
    return bw::Value_RealsGreaterEqual(left->real, right->real, MathEpsilon);
  const int c = bw::Value_CompareCopies(left, right, MathEpsilon, true);
  return c == 0 || c == 1;
}
inline bool RValue_Less(const RValue* left, const RValue* right) {
  if ((left->kind | right->kind) == KIND_REAL) [[likely]] return bw::Value_RealsLess(left->real, right->real, MathEpsilon);
  return bw::Value_CompareCopies(left, right, MathEpsilon, true) == -1;
}
inline bool RValue_GreaterInt(const RValue* value, int32_t n) {
  if (value->kind == KIND_REAL) [[likely]] return bw::Value_RealsGreater(value->real, double(n), MathEpsilon);
  const RValue right = bw::Value_RealOperand(double(n));
  return bw::Value_CompareCopies(value, &right, MathEpsilon, true) == 1;
}
inline bool RValue_EqualsInt64(const RValue* value, int64_t n) {
  const RValue right = bw::Value_Int64Operand(n);
  return bw::Value_CompareCopies(value, &right, MathEpsilon, false) == 0;
}
inline bool RValue_NotEqualsInt64(const RValue* value, int64_t n) {
  const RValue right = bw::Value_Int64Operand(n);
  return bw::Value_CompareCopies(value, &right, MathEpsilon, false) != 0;
}
// The 64-bit integer a against any value, the integer on the left: true unless they compare equal.
inline bool RValue_Int64NotEquals(int64_t a, const RValue* value) {
  const RValue left = bw::Value_Int64Operand(a);
  return bw::Value_CompareCopies(&left, value, MathEpsilon, false) != 0;
}
inline bool RValue_GreaterEqualInt64(const RValue* value, int64_t n) {
  const RValue right = bw::Value_Int64Operand(n);
  const int c = bw::Value_CompareCopies(value, &right, MathEpsilon, true);
  return c == 0 || c == 1;
}
// value <= d, strictly: an unordered pair (-2) is not less or equal.
inline bool RValue_LessEqualReal(const RValue* value, double d) {
  const RValue right = bw::Value_RealOperand(d);
  const int c = bw::Value_CompareFast(value, &right, true);
  return c == -1 || c == 0;
}
}  // namespace bw
