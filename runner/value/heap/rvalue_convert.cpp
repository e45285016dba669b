#include "runner/value/heap/rvalue_convert.h"

#include <cmath>
#include <cstdlib>

#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/heap_hooks.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/strings/string_parse.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Truncation toward zero; NaN and values outside the 32-bit range give the most negative integer.
inline int32_t RealToInt32(double d) {
  if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(d);
}

inline int64_t RealToInt64(double d) {
  if (std::isnan(d)) return 0;
  if (std::isinf(d)) return d > 0 ? INT64_MAX : INT64_MIN;
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(d);
}

// The 64-bit truncation of a real as the processor does it: out of range gives the most negative.
inline int64_t RealTruncate64(double d) {
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(d);
}

// A struct's primitive number value; false when it has none.
inline bool StructNumber(const RValue* v, RValue* out) {
  out->flags = 0;
  out->kind = KIND_UNDEFINED;
  out->i64 = 0;
  const auto number = Value_HeapHooks().structNumber;
  return number != nullptr && number(out, v);
}

}  // namespace

const char* Value_KindNameOfKind(uint32_t kind) {
  switch (kind & KIND_MASK) {
    case KIND_REAL: return "number";
    case KIND_STRING: return "string";
    case KIND_ARRAY: return "array";
    case KIND_PTR: return "ptr";
    case KIND_VEC3: return "vec3";
    case KIND_UNDEFINED: return "undefined";
    case KIND_OBJECT: return "struct";
    case KIND_INT32: return "int32";
    case KIND_VEC4: return "vec4";
    case KIND_VEC44: return "vec44";
    case KIND_INT64: return "int64";
    case KIND_ACCESSOR: return "accessor";
    case KIND_NULL: return "null";
    case KIND_BOOL: return "bool";
    case KIND_ITERATOR: return "iterator";
    case KIND_REF: return "ref";
    default: return "unknown";
  }
}

}  // namespace bw

bool bw::RValue_ToBool(const RValue* v) {
  switch (v->kind & KIND_MASK) {
    case KIND_REAL:
    case KIND_BOOL:
      return v->real > 0.5;
    case KIND_STRING: {
      const char* t = bw::Value_StringText(v);
      if (t == nullptr) return false;
      bool b = false;
      if (bw::String_ToBool(t, &b)) return b;
      bw::Runtime_ReportError("unable to convert string \"%s\" to bool", t);
      return false;
    }
    case KIND_ARRAY:
      bw::Runtime_ReportError("bool argument is array");
      return false;
    case KIND_PTR:
    case KIND_OBJECT:
      return v->ptr != nullptr;
    case KIND_INT32:
    case KIND_REF:
      return v->i32 > 0;
    case KIND_INT64:
      return v->i64 > 0;
    case KIND_UNDEFINED:
      return false;
    case KIND_UNSET:
      bw::Runtime_ReportError("bool argument is unset");
      return false;
    default:
      bw::Runtime_ReportError("bool argument incorrect type %d", static_cast<int>(v->kind & KIND_MASK));
      return false;
  }
}

bool bw::RValue_AsBool(const RValue* v) { return RValue_ToBool(v); }

int32_t bw::Value_ToInt32Slow(const RValue* v) {
  switch (v->kind & KIND_MASK) {
    case KIND_REAL:
    case KIND_BOOL:
      return RealToInt32(v->real);
    case KIND_STRING: {
      const char* t = bw::Value_StringText(v);
      if (t == nullptr) return 0;
      int32_t n = 0;
      if (!String_ToInt32(t, &n)) Runtime_ReportError("unable to convert string \"%s\" to integer", t);
      return n;
    }
    case KIND_ARRAY:
      Runtime_ReportError("I32 argument is array");
      return 0;
    case KIND_PTR:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_REF:
      return v->i32;
    case KIND_UNDEFINED:
      Runtime_ReportError("I32 argument is undefined");
      return 0;
    case KIND_OBJECT: {
      RValue n;
      if (!StructNumber(v, &n)) return 0;
      const int32_t r = bw::RValue_ToInt32(&n);
      bw::RValue_ReleaseIfRef(&n);
      return r;
    }
    case KIND_UNSET:
      Runtime_ReportError("I32 argument is unset");
      return 0;
    default:
      Runtime_ReportError("I32 argument incorrect type %d", static_cast<int>(v->kind & KIND_MASK));
      return 0;
  }
}

int32_t bw::RValue_AsInt32(const RValue* v) { return bw::RValue_ToInt32(v); }

int64_t bw::RValue_ToInt64(const RValue* v) {
  using bw::RealToInt64;
  using bw::StructNumber;
  switch (v->kind & KIND_MASK) {
    case KIND_REAL:
    case KIND_BOOL:
      return RealToInt64(v->real);
    case KIND_STRING: {
      const char* t = bw::Value_StringText(v);
      if (t == nullptr) return 0;
      int64_t n = 0;
      if (!bw::String_ToInt64(t, &n)) bw::Runtime_ReportError("unable to convert string \"%s\" to int64", t);
      return n;
    }
    case KIND_ARRAY:
      bw::Runtime_ReportError("INT64 argument is array");
      return 0;
    case KIND_PTR:
    case KIND_INT64:
      return v->i64;
    case KIND_INT32:
    case KIND_REF:
      return static_cast<int64_t>(v->i32);
    case KIND_UNDEFINED:
      bw::Runtime_ReportError("I64 argument is undefined");
      return 0;
    case KIND_OBJECT: {
      RValue n;
      if (!StructNumber(v, &n)) return 0;
      const int64_t r = RValue_ToInt64(&n);
      bw::RValue_ReleaseIfRef(&n);
      return r;
    }
    case KIND_UNSET:
      bw::Runtime_ReportError("I64 argument is unset");
      return 0;
    default:
      bw::Runtime_ReportError("I64 argument incorrect type %d", static_cast<int>(v->kind & KIND_MASK));
      return 0;
  }
}

int64_t bw::RValue_ToPointer(const RValue* v) {
  using bw::RealTruncate64;
  switch (v->kind & KIND_MASK) {
    case KIND_REAL:
    case KIND_BOOL:
      return RealTruncate64(v->real);
    case KIND_STRING: {
      const char* t = bw::Value_StringText(v);
      if (t == nullptr) return 0;
      return static_cast<int64_t>(std::strtoull(t, nullptr, 16));
    }
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_OBJECT:
    case KIND_INT64:
      return v->i64;
    case KIND_INT32:
    case KIND_REF:
      return static_cast<int64_t>(v->i32);
    case KIND_UNDEFINED:
      bw::Runtime_ReportError("PTR argument is undefined");
      return 0;
    case KIND_UNSET:
      bw::Runtime_ReportError("PTR argument is unset");
      return 0;
    default:
      bw::Runtime_ReportError("PTR argument incorrect type %d", static_cast<int>(v->kind & KIND_MASK));
      return 0;
  }
}

double bw::RValue_ToReal(const RValue* v) {
  using bw::StructNumber;
  switch (v->kind & KIND_MASK) {
    case KIND_REAL:
    case KIND_BOOL:
      return v->real;
    case KIND_STRING: {
      const char* t = bw::Value_StringText(v);
      if (t == nullptr) return 0.0;
      double d = 0.0;
      if (!bw::String_ToReal(t, &d)) bw::Runtime_ReportError("unable to convert string \"%s\" to number", t);
      return d;
    }
    case KIND_INT32:
    case KIND_REF:
      return static_cast<double>(v->i32);
    case KIND_INT64:
      return static_cast<double>(v->i64);
    case KIND_OBJECT: {
      RValue n;
      if (!StructNumber(v, &n)) return 0.0;
      const double r = RValue_ToReal(&n);
      bw::RValue_ReleaseIfRef(&n);
      return r;
    }
    case KIND_UNSET:
      bw::Runtime_ReportError("REAL argument is unset");
      return 0.0;
    default:
      bw::Runtime_ReportError("REAL argument incorrect type %s", bw::Value_KindNameOfKind(v->kind));
      return 0.0;
  }
}

const char* bw::RValue_KindName(const RValue* v) {
  if ((v->kind & KIND_MASK) == KIND_OBJECT && v->obj != nullptr && v->obj->objectKind == OBJECT_KIND_METHOD)
    return "method";
  return bw::Value_KindNameOfKind(v->kind);
}

int64_t bw::RValue_Hash(const RValue* v) {
  switch (v->kind & KIND_MASK) {
    case KIND_STRING:
      return v->str == nullptr ? 0 : static_cast<int64_t>(bw::Value_StringCrc32(v->str));
    case KIND_UNDEFINED:
      return 1;
    case KIND_INT32:
      return static_cast<int64_t>(v->i32);
    case KIND_UNSET:
      bw::Runtime_ReportError("HASH argument is unset");
      return v->i64;
    default:
      return v->i64;
  }
}

uint32_t bw::RValue_Hash32(const RValue* v) {
  switch (v->kind & KIND_MASK) {
    case KIND_REAL:
      return static_cast<uint32_t>(bw::RealToInt32(v->real));
    case KIND_STRING:
      return v->str == nullptr ? 0 : bw::Value_StringCrc32(v->str);
    case KIND_ARRAY:
      return v->arr == nullptr ? 0 : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(v->arr->elements));
    case KIND_UNDEFINED:
      return 1;
    case KIND_UNSET:
      bw::Runtime_ReportError("HASH argument is unset");
      return static_cast<uint32_t>(v->i64);
    default:
      return static_cast<uint32_t>(v->i64);
  }
}
