/*
 * Carries out the arithmetic operators on tagged values, sorting out the operand kinds. The
 * assigning forms switch on the left kind and then the right one, compute, and overwrite the left
 * value in place; the three-operand forms copy the left value into dest and run the assigning form
 * on it. Integer results wrap, an int64 or a real on the right widens an int32, and strings have
 * rules of their own. Errors go to Runtime_ReportError, which returns when reporting is
 * suppressed, so the code after a report has to leave the value in a usable state.
 */
#include "runner/value/objects/value_arith.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_text.h"

namespace bw {
namespace {

// real(x): the payload of a real, else the general conversion (which reports what it cannot read).
inline double RealOf(const RValue* x) {
  // The conversion may report and unwind, so callers read the right operand before they store
  // anything.
  return x->Kind() == KIND_REAL ? x->real : RValue_ToReal(x);
}

// Results replace a number in place: numbers own nothing, so no release is needed.
inline void StoreReal(RValue* v, double d) {
  v->real = d;
  v->kind = KIND_REAL;
}
inline void StoreInt32(RValue* v, int32_t i) {
  // Clears the whole 64-bit payload first, so that nothing of the earlier number stays beside the
  // 32-bit one.
  v->i64 = 0;
  v->i32 = i;
  v->kind = KIND_INT32;
}
inline void StoreInt64(RValue* v, int64_t i) {
  v->i64 = i;
  v->kind = KIND_INT64;
}

// Wrapping integer arithmetic (two's complement, never undefined behaviour).
inline int32_t Add32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t Sub32(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
// 65536 * 65536 wraps to 0 here, where the signed product would be undefined.
inline int32_t Mul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
inline int64_t Add64(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }
inline int64_t Sub64(int64_t a, int64_t b) { return int64_t(uint64_t(a) - uint64_t(b)); }
inline int64_t Mul64(int64_t a, int64_t b) { return int64_t(uint64_t(a) * uint64_t(b)); }
// The most negative value divided by -1 wraps to itself (and its remainder is 0) instead of
// trapping.
inline int32_t Div32(int32_t a, int32_t b) { return b == -1 ? Sub32(0, a) : a / b; }
// The remainder takes the sign of the dividend: Rem32(-7, 3) is -1. A zero divisor must be turned
// away before the call, as IntDivisorUsable does.
inline int32_t Rem32(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }
inline int64_t Div64(int64_t a, int64_t b) { return b == -1 ? Sub64(0, a) : a / b; }
inline int64_t Rem64(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

// A real remainder; a zero or NaN divisor reports first and, when reporting is suppressed, gives
// what fmod gives (NaN).
double RealRemainder(double left, double right) {
  if (right == 0.0 || std::isnan(right)) Runtime_ReportError("unable to mod by 0");
  return std::fmod(left, right);
}

// Reports a zero integer divisor; false means the operation must not be performed.
bool IntDivisorUsable(int64_t divisor, const char* message) {
  // With reporting suppressed the report returns, and the false answer makes the caller skip its
  // store, so the left value keeps its old number.
  if (divisor != 0) return true;
  Runtime_ReportError("%s", message);
  return false;
}

constexpr const char* kDivideByZero = "divide by zero";
constexpr const char* kModByZero = "unable to mod by 0";

// Reports "invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)".
void RValue_ReportInvalidOperands(const char* symbol, const RValue* left, const RValue* right) {
  // The rendered texts are copied out so the builders are freed before the report unwinds.
  char leftText[400];
  char rightText[400];
  const RValue* sides[2] = {left, right};
  char* texts[2] = {leftText, rightText};
  for (int i = 0; i < 2; ++i) {
    StringBuilder sb = {nullptr, 0, 0};
    StringBuilder_AppendValue(&sb, sides[i]);
    // Texts are cut at 399 characters plus the NUL. Both buffers have the same size, so the size
    // of the first serves for either.
    std::snprintf(texts[i], sizeof leftText, "%s", sb.text != nullptr ? sb.text : "");
    StringBuilder_Free(&sb);
  }
  bw::Runtime_ReportError("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", symbol, leftText,
                               int(left->Kind()), rightText, int(right->Kind()));
}

// The number-times-string case of *=: value becomes the string's text repeated
// RValue_ToInt32(value) times (nothing for a count <= 0).
void RValue_RepeatString(RValue* value, const RValue* string) {
  // Taken first, as value is both the count here and the place of the result at the end.
  const int32_t count = RValue_ToInt32(value);
  const SharedString* record = string->str;
  const char* text = record != nullptr && record->text != nullptr ? record->text : "";
  const int64_t length = int64_t(bw::Value_StringLength(record));
  // In 64 bits the product of two 31-bit numbers cannot overflow: 3 times "ab" gives 2 * 3 = 6.
  const int64_t total = count > 0 ? length * count : 0;
  // Texts are limited to 31-bit lengths; a longer result is an allocation the runtime cannot make.
  if (total >= int64_t(SHARED_STRING_LENGTH_MASK)) {
    // The size named is one above total, for the NUL. If the report returns, value is left as the
    // number it was.
    bw::Runtime_ReportError("Memory allocation failed: Attempting to allocate %llu bytes\n",
                                 static_cast<unsigned long long>(total + 1));
    return;
  }
  StringBuilder sb = {nullptr, 0, 0};
  if (total > 0) {
    char* out = StringBuilder_Reserve(&sb, int32_t(total));
    // Copy i lands at i * length, so "ab" three times fills offsets 0, 2 and 4 and the NUL goes to
    // 6.
    for (int32_t i = 0; i < count; ++i) std::memcpy(out + int64_t(i) * length, text, size_t(length));
    out[total] = '\0';
    sb.length = int32_t(total);
  }
  bw::RValue_AssignString(value, sb.text != nullptr ? sb.text : "");
  StringBuilder_Free(&sb);
}

}  // namespace
}  // namespace bw

namespace bw {

RValue* Value_AddAssignSlow(RValue* value, const RValue* right) {
  const uint32_t rk = right->Kind();
  switch (value->Kind()) {
    case KIND_STRING:
      if (rk == KIND_STRING) {
        RValue_AppendString(value, right);
      } else {
        // The number is not turned into text; the left string stays as it was if the report
        // returns.
        Runtime_ReportError("unable to add a number to string");
      }
      break;
    case KIND_INT32:
      if (rk == KIND_REAL) {
        // A real on the right turns the result real, so 1 += 0.5 gives 1.5 instead of being cut to
        // an integer.
        StoreReal(value, double(value->i32) + right->real);
      } else if (rk == KIND_INT64) {
        StoreInt64(value, Add64(value->i32, right->i64));
      } else {
        // The remaining right kinds, a bool among them, are converted to int32, so the result
        // keeps the left kind: 2147483647 += 1 wraps to -2147483648.
        const int32_t r = RValue_ToInt32(right);
        StoreInt32(value, Add32(value->i32, r));
      }
      break;
    case KIND_INT64:
      if (rk == KIND_REAL) {
        StoreReal(value, double(value->i64) + right->real);
      } else {
        const int64_t r = RValue_ToInt64(right);
        StoreInt64(value, Add64(value->i64, r));
      }
      break;
    case KIND_REAL:
    case KIND_BOOL: {
      // A bool's number sits in the real field as well, so both kinds share this case and true +=
      // 1 gives the real 2.0.
      const double r = RealOf(right);
      StoreReal(value, value->real + r);
      break;
    }
    default:
      RValue_ReportInvalidOperands("+=", value, right);
      break;
  }
  return value;
}

RValue* Value_SubAssignSlow(RValue* value, const RValue* right) {
  const uint32_t rk = right->Kind();
  switch (value->Kind()) {
    case KIND_STRING: {
      // Unlike +=, a left string is parsed as a number: "10" -= 3 gives the real 7.
      // Value_AssignReal takes the place of StoreReal because the string's reference has to be
      // dropped.
      const double l = RValue_ToReal(value);
      const double r = RealOf(right);
      Value_AssignReal(value, l - r);
      break;
    }
    case KIND_INT32:
      if (rk == KIND_REAL) {
        StoreReal(value, double(value->i32) - right->real);
      } else if (rk == KIND_INT64) {
        // The int32 is widened before the subtraction, so the result holds all 64 bits: 0 -=
        // 4294967296 gives -4294967296.
        StoreInt64(value, Sub64(value->i32, right->i64));
      } else {
        const int32_t r = RValue_ToInt32(right);
        StoreInt32(value, Sub32(value->i32, r));
      }
      break;
    case KIND_INT64:
      if (rk == KIND_REAL) {
        StoreReal(value, double(value->i64) - right->real);
      } else {
        const int64_t r = RValue_ToInt64(right);
        StoreInt64(value, Sub64(value->i64, r));
      }
      break;
    case KIND_REAL:
    case KIND_BOOL: {
      const double r = RealOf(right);
      StoreReal(value, value->real - r);
      break;
    }
    default:
      RValue_ReportInvalidOperands("-=", value, right);
      break;
  }
  return value;
}

// Multiplication is not symmetric for strings: 3 *= "ab" repeats the text, while a string on the
// left falls to the default case and is reported.
RValue* Value_MulAssignSlow(RValue* value, const RValue* right) {
  const uint32_t rk = right->Kind();
  // The repeat test compares the whole kind word, where the switch goes by Kind(), so only a left
  // value whose word is exactly one of the four number kinds repeats a string.
  const uint32_t word = value->kind;
  if (rk == KIND_STRING &&
      (word == KIND_REAL || word == KIND_INT32 || word == KIND_INT64 || word == KIND_BOOL)) {
    RValue_RepeatString(value, right);
    return value;
  }
  switch (value->Kind()) {
    case KIND_INT32:
      if (rk == KIND_INT32) {
        StoreInt32(value, Mul32(value->i32, right->i32));
      } else if (rk == KIND_INT64) {
        StoreInt64(value, Mul64(value->i32, right->i64));
      } else {
        // Unlike +=, a right kind other than the two integers gives a real here: 5 *= true is the
        // real 5.0.
        const double r = RealOf(right);
        StoreReal(value, double(value->i32) * r);
      }
      break;
    case KIND_INT64:
      if (rk == KIND_INT32) {
        StoreInt64(value, Mul64(value->i64, right->i32));
      } else if (rk == KIND_INT64) {
        StoreInt64(value, Mul64(value->i64, right->i64));
      } else {
        const double r = RealOf(right);
        StoreReal(value, double(value->i64) * r);
      }
      break;
    case KIND_REAL:
    case KIND_BOOL: {
      const double r = RealOf(right);
      StoreReal(value, r * value->real);
      break;
    }
    default:
      RValue_ReportInvalidOperands("*=", value, right);
      break;
  }
  return value;
}

// Two integers divide as integers and cut toward zero, so 7 /= 2 is 3 and -7 /= 2 is -3, while 7
// /= 2.0 is 3.5. Only integer divisors are tested for zero; a real zero gives infinity or NaN
// without a report.
RValue* Value_DivAssignSlow(RValue* value, const RValue* right) {
  const uint32_t rk = right->Kind();
  switch (value->Kind()) {
    case KIND_STRING: {
      const double l = RValue_ToReal(value);
      const double r = RealOf(right);
      Value_AssignReal(value, l / r);
      break;
    }
    case KIND_INT32:
      if (rk == KIND_INT32) {
        if (IntDivisorUsable(right->i32, kDivideByZero)) StoreInt32(value, Div32(value->i32, right->i32));
      } else if (rk == KIND_INT64) {
        if (IntDivisorUsable(right->i64, kDivideByZero)) StoreInt64(value, Div64(value->i32, right->i64));
      } else {
        const double r = RealOf(right);
        StoreReal(value, double(value->i32) / r);
      }
      break;
    case KIND_INT64:
      if (rk == KIND_PTR) {
        RValue_ReportInvalidOperands("/=", value, right);
      } else if (rk == KIND_INT32) {
        if (IntDivisorUsable(right->i32, kDivideByZero)) StoreInt64(value, Div64(value->i64, right->i32));
      } else if (rk == KIND_INT64) {
        if (IntDivisorUsable(right->i64, kDivideByZero)) StoreInt64(value, Div64(value->i64, right->i64));
      } else {
        const double r = RealOf(right);
        StoreReal(value, double(value->i64) / r);
      }
      break;
    case KIND_REAL:
    case KIND_BOOL:
      if (rk == KIND_PTR) {
        RValue_ReportInvalidOperands("/=", value, right);
      } else {
        const double r = RealOf(right);
        StoreReal(value, value->real / r);
      }
      break;
    default:
      RValue_ReportInvalidOperands("/=", value, right);
      break;
  }
  return value;
}

}  // namespace bw

// An integer divisor of zero is reported and leaves value alone, whereas a real one is reported
// and then stores NaN if the report returns.
RValue* bw::RValue_ModAssign(RValue* value, const RValue* right) {
  using bw::IntDivisorUsable;
  using bw::RealOf;
  using bw::RealRemainder;
  using bw::Rem32;
  using bw::Rem64;
  using bw::StoreInt32;
  using bw::StoreInt64;
  using bw::StoreReal;
  using bw::kModByZero;
  const uint32_t rk = right->Kind();
  switch (value->Kind()) {
    case KIND_STRING: {
      // "7.5" %= 2 parses to 7.5 and leaves the real 1.5; both numbers are read before the string
      // is dropped.
      const double l = bw::RValue_ToReal(value);
      const double r = RealOf(right);
      bw::Value_AssignReal(value, RealRemainder(l, r));
      break;
    }
    case KIND_INT32:
      if (rk == KIND_PTR) {
        RValue_ReportInvalidOperands("%=", value, right);
      } else if (rk == KIND_INT32) {
        if (IntDivisorUsable(right->i32, kModByZero)) StoreInt32(value, Rem32(value->i32, right->i32));
      } else if (rk == KIND_INT64) {
        if (IntDivisorUsable(right->i64, kModByZero)) StoreInt64(value, Rem64(value->i32, right->i64));
      } else {
        const double r = RealOf(right);
        StoreReal(value, RealRemainder(double(value->i32), r));
      }
      break;
    case KIND_INT64:
      if (rk == KIND_PTR) {
        RValue_ReportInvalidOperands("%=", value, right);
      } else if (rk == KIND_INT32) {
        if (IntDivisorUsable(right->i32, kModByZero)) StoreInt64(value, Rem64(value->i64, right->i32));
      } else if (rk == KIND_INT64) {
        if (IntDivisorUsable(right->i64, kModByZero)) StoreInt64(value, Rem64(value->i64, right->i64));
      } else {
        const double r = RealOf(right);
        StoreReal(value, RealRemainder(double(value->i64), r));
      }
      break;
    case KIND_REAL:
    case KIND_BOOL:
      if (rk == KIND_PTR) {
        RValue_ReportInvalidOperands("%=", value, right);
      } else {
        const double r = RealOf(right);
        StoreReal(value, RealRemainder(value->real, r));
      }
      break;
    default:
      RValue_ReportInvalidOperands("%=", value, right);
      break;
  }
  return value;
}

// The int32 operand never widens an integer: an int32 wraps in 32 bits and an int64 in 64, while a
// bool turns real.
RValue* bw::Value_AddAssignIntSlow(RValue* value, int32_t n) {
  switch (value->kind) {
    case KIND_STRING:
      Runtime_ReportError("unable to add a number to string");
      break;
    case KIND_INT32:
      StoreInt32(value, Add32(value->i32, n));
      break;
    case KIND_INT64:
      StoreInt64(value, Add64(value->i64, n));
      break;
    case KIND_REAL:
    case KIND_BOOL:
      StoreReal(value, value->real + double(n));
      break;
    default: {
      // Built only so that the report has a right operand to render.
      RValue right;
      right.flags = 0;
      bw::RValue_InitRealFromInt(&right, n);
      RValue_ReportInvalidOperands("+=", value, &right);
      break;
    }
  }
  return value;
}

namespace bw {
namespace {

// dest = a copy of left, then apply(dest); on an error dest is released before it propagates.
template <typename Apply>
inline RValue* CopyThenApply(RValue* dest, const RValue* left, Apply apply) {
  // dest is overwritten before right is read, so right must not be the same value as dest. dest
  // itself needs no set-up, because it is initialised here.
  RValue_CopyInit(dest, left);
  try {
    apply(dest);
  } catch (...) {
    RValue_ReleaseIfRefNoThrow(dest);
    throw;
  }
  return dest;
}

}  // namespace

RValue* Value_AddSlow(RValue* dest, const RValue* left, const RValue* right) {
  // Two strings: the joined record is made from the operands' records as they stand. The general
  // form's copy of left takes a count of left's record that the join drops again at once: two
  // atomic changes of a count shared with the collector thread, for the same result. Where the
  // join cannot be made, or raises, dest is what the general form leaves.
  if (left->Kind() == KIND_STRING && right->Kind() == KIND_STRING) {
    SharedString* joined;
    try {
      joined = Value_SharedStringJoin(left->str, right->str);
    } catch (...) {
      dest->str = nullptr;  // the copy of left, released
      Value_SetFlagsAndKind(dest, left->flags, left->kind);
      throw;
    }
    if (joined == nullptr) {
      RValue_CopyInit(dest, left);
      return dest;
    }
    dest->str = joined;
    // The flags come from left, as a copy of it would have carried them.
    Value_SetFlagsAndKind(dest, left->flags, KIND_STRING);
    return dest;
  }
  return CopyThenApply(dest, left,
                                           [right](RValue* d) { RValue_AddAssign(d, right); });
}
RValue* Value_AddIntSlow(RValue* dest, const RValue* left, int32_t right) {
  return CopyThenApply(dest, left,
                                           [right](RValue* d) { RValue_AddAssignInt(d, right); });
}
RValue* Value_SubSlow(RValue* dest, const RValue* left, const RValue* right) {
  return CopyThenApply(dest, left,
                                           [right](RValue* d) { RValue_SubAssign(d, right); });
}
RValue* Value_MulSlow(RValue* dest, const RValue* left, const RValue* right) {
  return CopyThenApply(dest, left,
                                           [right](RValue* d) { RValue_MulAssign(d, right); });
}
RValue* Value_MulRealSlow(RValue* dest, const RValue* left, double right) {
  // A real owns nothing, so this local can end with the call: dest keeps no link to it.
  const RValue r = Value_RealConstant(right);
  return Value_MulSlow(dest, left, &r);
}
RValue* Value_DivSlow(RValue* dest, const RValue* left, const RValue* right) {
  return CopyThenApply(dest, left,
                                           [right](RValue* d) { RValue_DivAssign(d, right); });
}

}  // namespace bw

RValue* bw::RValue_Mod(RValue* dest, const RValue* left, const RValue* right) {
  return bw::CopyThenApply(dest, left,
                                               [right](RValue* d) { RValue_ModAssign(d, right); });
}

double bw::Value_ToRealSlow(const RValue* v) { return bw::RealOf(v); }

namespace bw {
namespace {
// value++ in place: numbers add one in their own kind (a bool turns real), a string becomes the
// real one above its parsed number; other kinds report the "+=" invalid-type message.
RValue* RValue_Increment(RValue* value) {
  // Needed because += would report a number added to a string: "5"++ gives the real 6.
  if (value->Kind() == KIND_STRING) {
    bw::Value_AssignReal(value, bw::RValue_ToReal(value) + 1.0);
    return value;
  }
  return RValue_AddAssignInt(value, 1);
}
}  // namespace
}  // namespace bw

RValue* bw::Value_PostIncrementSlow(RValue* value, RValue* out) {
  // The old value has to be copied out before the increment overwrites it in place; out is then
  // the result of the expression. If the increment raises, out's reference is dropped, since the
  // caller gets no result to release.
  bw::RValue_CopyInit(out, value);
  try {
    RValue_Increment(value);
  } catch (...) {
    RValue_ReleaseIfRefNoThrow(out);
    throw;
  }
  return out;
}
