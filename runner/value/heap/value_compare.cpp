#include "runner/value/heap/value_compare.h"

#include <cmath>
#include <cstring>

#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/strings/shared_string.h"
#include "runner/value/strings/string_parse.h"

double MathEpsilon = 0.00001;

namespace bw {
namespace {

// Parsers of the comparison: `failed` is set when the text is not the needed number; in strict
// mode the failure is also reported ("unable to convert string \"%s\" to bool/float/int64").
bool VM_StringToBool(const char* text, bool strict, bool* failed) {
  bool result = false;
  *failed = !String_ToBool(text, &result);
  if (*failed) {
    if (strict) Runtime_ReportError("unable to convert string \"%s\" to bool", text);
    return false;
  }
  return result;
}

double VM_StringToReal(const char* text, bool strict, bool* failed) {
  double result = 0.0;
  *failed = !String_ToReal(text, &result);
  if (*failed && strict) Runtime_ReportError("unable to convert string \"%s\" to float", text);
  return result;
}

int64_t VM_StringToInt64(const char* text, bool strict, bool* failed) {
  int64_t result = 0;
  *failed = !String_ToInt64(text, &result);
  if (*failed && strict) Runtime_ReportError("unable to convert string \"%s\" to int64", text);
  return result;
}

template <typename T>
inline int Sign(T left, T right) {
  return left < right ? -1 : (left > right ? 1 : 0);
}

// Reals against 32-bit integers compare in single precision.
inline int CompareSingles(float left, float right, double epsilon) {
  const float d = left - right;
  if (std::fabs(d) <= epsilon) return 0;
  return d < 0 ? -1 : 1;
}

inline int CompareDifference(double d, double epsilon) {
  if (std::fabs(d) <= epsilon) return 0;
  return d < 0 ? -1 : 1;
}

inline bool IsInt32OrRef(uint32_t k) { return k == KIND_INT32 || k == KIND_REF; }
inline bool IsIntegerLike(uint32_t k) {
  return k == KIND_INT32 || k == KIND_REF || k == KIND_BOOL || k == KIND_INT64;
}
// The kinds an array, undefined or unset value is measured against in their rows.
inline bool IsScalarOrObject(uint32_t k) {
  return k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64 || k == KIND_BOOL ||
         k == KIND_OBJECT || k == KIND_REF;
}
inline bool IsUnsetPeer(uint32_t k) {
  return k == KIND_REAL || k == KIND_ARRAY || k == KIND_OBJECT || k == KIND_INT32 ||
         k == KIND_INT64 || k == KIND_BOOL || k == KIND_REF || k == KIND_UNSET;
}

// An int32, ref (its index), bool (truncated) or int64 as a 64-bit integer.
inline int64_t IntegerOf(const RValue* v) {
  switch (v->Kind()) {
    case KIND_INT64:
      return v->i64;
    case KIND_BOOL:
      return int64_t(v->real);
    default:
      return v->i32;
  }
}

// A null record counts as the empty text; a record with a null text stays null.
inline const char* ParseText(const RValue* v) {
  if (v->str == nullptr) return "";
  return v->str->text != nullptr ? v->str->text : "";
}

int CompareStrings(const RValue* left, const RValue* right) {
  const char* a = left->str == nullptr ? "" : left->str->text;
  const char* b = right->str == nullptr ? "" : right->str->text;
  if (a == nullptr || b == nullptr) {
    // A null text equals an empty text and is "not equal" (1) to anything else, on either side.
    const char* other = a == nullptr ? b : a;
    return (other == nullptr || other[0] == '\0') ? 0 : 1;
  }
  const int c = std::strcmp(a, b);  // compares as unsigned bytes
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A string against a number kind; `stringOnLeft` keeps the sides in order. Returns 1 for a string
// that is not the needed number; `handled` is false for kinds that take the general last row.
int CompareStringWithNumber(const RValue* string, const RValue* number, bool stringOnLeft,
                            double epsilon, bool strict, bool* handled) {
  *handled = true;
  const char* text = ParseText(string);
  bool failed = false;
  int c = 0;
  switch (number->Kind()) {
    case KIND_REAL: {
      const double d = VM_StringToReal(text, strict, &failed);
      if (failed) return 1;
      return stringOnLeft ? Value_CompareReals(d, number->real, epsilon)
                          : Value_CompareReals(number->real, d, epsilon);
    }
    case KIND_INT32:
    case KIND_REF: {
      const int32_t low = int32_t(VM_StringToInt64(text, strict, &failed));
      if (failed) return 1;
      c = Sign(low, number->i32);
      break;
    }
    case KIND_INT64: {
      const int64_t i = VM_StringToInt64(text, strict, &failed);
      if (failed) return 1;
      c = Sign(i, number->i64);
      break;
    }
    case KIND_BOOL: {
      const int64_t b = VM_StringToBool(text, strict, &failed) ? 1 : 0;
      if (failed) return 1;
      c = Sign(b, int64_t(number->real));
      break;
    }
    default:
      *handled = false;
      return 0;
  }
  return stringOnLeft ? c : -c;
}

}  // namespace
}  // namespace bw

// The cases Value_CompareReals leaves: a NaN difference counts as equal when both sides are infinite,
// else as 2 * epsilon; a zero difference beyond a negative epsilon is "greater".
int bw::Value_CompareRealsRest(double left, double right, double epsilon) {
  double d = left - right;
  if (std::isnan(d)) d = (std::isinf(left) && std::isinf(right)) ? 0.0 : 2.0 * epsilon;
  if (std::fabs(d) <= epsilon) return 0;
  return d < 0 ? -1 : 1;
}

int bw::RValue_Compare(const RValue* left, const RValue* right, double epsilon, bool strict) {
  using bw::CompareDifference;
  using bw::CompareSingles;
  using bw::CompareStringWithNumber;
  using bw::CompareStrings;
  using bw::IntegerOf;
  using bw::IsInt32OrRef;
  using bw::IsIntegerLike;
  using bw::IsScalarOrObject;
  using bw::IsUnsetPeer;
  using bw::Sign;
  const uint32_t lk = left->Kind();
  const uint32_t rk = right->Kind();

  if (bw::Value_KindIsRealOrBool(lk) && bw::Value_KindIsRealOrBool(rk)) return bw::Value_CompareReals(left->real, right->real, epsilon);
  if (lk == KIND_REAL && IsInt32OrRef(rk)) {
    return CompareSingles(float(left->real), float(right->i32), epsilon);
  }
  if (IsInt32OrRef(lk) && rk == KIND_REAL) {
    return CompareSingles(float(left->i32), float(right->real), epsilon);
  }
  if (lk == KIND_REAL && rk == KIND_INT64) return CompareDifference(left->real - double(right->i64), epsilon);
  if (lk == KIND_INT64 && rk == KIND_REAL) return CompareDifference(double(left->i64) - right->real, epsilon);

  if (lk == KIND_STRING || rk == KIND_STRING) {
    if (lk == KIND_STRING && rk == KIND_STRING) return CompareStrings(left, right);
    bool handled = false;
    const int c = lk == KIND_STRING
                      ? CompareStringWithNumber(left, right, true, epsilon, strict, &handled)
                      : CompareStringWithNumber(right, left, false, epsilon, strict, &handled);
    if (handled) return c;
  } else if (lk == KIND_REF && rk == KIND_REF) {
    return Sign(left->i64, right->i64);
  } else if (IsIntegerLike(lk) && IsIntegerLike(rk)) {
    return Sign(IntegerOf(left), IntegerOf(right));
  } else if (lk == KIND_ARRAY || rk == KIND_ARRAY) {
    if (lk == KIND_ARRAY && rk == KIND_ARRAY) {
      return (left->arr != nullptr && left->arr == right->arr) ? 0 : 1;
    }
    const RValue* array = lk == KIND_ARRAY ? left : right;
    const uint32_t other = lk == KIND_ARRAY ? rk : lk;
    if (other == KIND_UNDEFINED) return array->arr != nullptr ? 1 : 0;
    if (IsScalarOrObject(other)) {
      if (strict) bw::Runtime_ReportError("Illegal array use");
      return 1;
    }
  } else if (lk == rk && (lk == KIND_PTR || lk == KIND_OBJECT)) {
    // Descending address order.
    const uintptr_t a = reinterpret_cast<uintptr_t>(left->ptr);
    const uintptr_t b = reinterpret_cast<uintptr_t>(right->ptr);
    return a == b ? 0 : (a < b ? 1 : -1);
  } else if (lk == KIND_UNDEFINED || rk == KIND_UNDEFINED) {
    if (lk == rk) return 0;
    if (IsScalarOrObject(lk == KIND_UNDEFINED ? rk : lk)) return -2;
  }

  if ((lk == KIND_UNSET && IsUnsetPeer(rk)) || (rk == KIND_UNSET && IsUnsetPeer(lk))) {
    bw::Runtime_ReportError("Cannot compare unset variables");
    return 0;
  }
  return lk == KIND_REAL ? -1 : 1;
}
