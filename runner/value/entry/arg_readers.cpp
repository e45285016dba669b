/*
 * Turns the arguments of a built-in call into C++ values: numbers, text, pointers, structs,
 * arrays, callables and handles. Each reader switches on the argument's kind, converts what it
 * accepts and otherwise reports a runtime error naming g_currentBuiltin, which must therefore be
 * set to the running built-in. The number readers send strings and objects through ToNumberValue
 * and read the resulting temporary again. After a report that returns, a reader still yields a
 * fallback such as 0, null or -1. The handle readers with range or validity tests build on
 * Arg_GetHandle.
 */
#include "runner/value/entry/arg_readers.h"

#include <cmath>
#include <cstring>

#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/nursery.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_text.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Bits outside KIND_MASK are dropped so that the switches compare the bare kind.
inline uint32_t KindOf(const RValue* v) { return v->kind & KIND_MASK; }

// The index counts from 0 but the message counts from 1, so args[0] is reported as argument 1.
inline void ReportType(const RValue* args, int index, const char* format) {
  Runtime_ReportError(format, BuiltinFunction_Name(bw::g_currentBuiltin), index + 1, RValue_KindName(&args[index]));
}

// The string test of the number readers: the text must begin with a decimal digit.
inline bool StartsWithDigit(const RValue* v) {
  // Only the first character is judged here: "12abc" passes on to the conversion, while "-5" and "
  // 5" do not.
  const char* t = Value_StringText(v);
  return t != nullptr && t[0] >= '0' && t[0] <= '9';
}

// A string or struct argument as its primitive number, in a temporary value.
inline bool ToNumberValue(const RValue* v, RValue* out, bool keepInteger) {
  // The callers pass a bare local, so it is made a valid undefined value before JS_ToNumber sees
  // it. A return of 0 means the conversion succeeded.
  out->flags = 0;
  out->kind = KIND_UNDEFINED;
  out->i64 = 0;
  return JS_ToNumber(out, v, keepInteger) == 0;
}

// Truncation to 64 bits as the processor does it: NaN and out-of-range values give the most
// negative 64-bit integer.
inline int64_t Truncate64(double d) {
  // The test is written as a negated range because every comparison with NaN is false. The upper
  // bound is exclusive: 2^63 is a double but does not fit in the result.
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(d);
}
// The 32-bit counterpart of Truncate64. The bounds lie one past the integer range because
// truncation moves toward zero: -2147483648.9 still gives -2147483648.
inline int32_t Truncate32(double d) {
  if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(d);
}

// A negative value makes Arg_GetCallable search again, so a failed lookup (-1) is also retried on
// the next call.
int32_t g_methodBuiltin = -2;  // the `method` built-in's id, looked up once

}  // namespace
}  // namespace bw

const char* bw::BuiltinFunction_Name(const BuiltinFunctionEntry* entry) {
  return entry == nullptr || entry->name == nullptr ? "Unknown Function" : entry->name;
}

bool bw::Value_ArgGetBoolGeneral(const RValue* args, int index) {
  const RValue* v = &args[index];
  switch (KindOf(v)) {
    // Reals count as true only above one half: 0.5 and -1 are false, 0.6 is true. The integer
    // kinds below need a value above zero, so -1 is false there too. Strings are not converted and
    // reach the report.
    case KIND_REAL: return v->real > 0.5;
    case KIND_BOOL: return v->real != 0.0;
    case KIND_PTR:
    case KIND_OBJECT: return v->ptr != nullptr;
    case KIND_INT32:
    case KIND_REF: return v->i32 > 0;
    case KIND_INT64: return v->i64 > 0;
    case KIND_UNDEFINED: return false;
    default:
      ReportType(args, index, "%s argument %d incorrect type (%s) expecting a Boolean (VxGB)");
      return false;
  }
}

float bw::Value_ArgGetFloatGeneral(const RValue* args, int index) {
  const RValue* v = &args[index];
  switch (KindOf(v)) {
    case KIND_REAL:
    case KIND_BOOL: return static_cast<float>(v->real);
    case KIND_STRING: {
      const char* t = bw::Value_StringText(v);
      // Unlike the other number readers, this one also takes a minus sign followed by a digit:
      // "-3" passes, "-.5" and "+3" do not.
      const bool numeric = t != nullptr && ((t[0] >= '0' && t[0] <= '9') ||
                                            (t[0] == '-' && t[1] >= '0' && t[1] <= '9'));
      if (!numeric) break;
      [[fallthrough]];
    }
    case KIND_OBJECT: {
      RValue n;
      if (!ToNumberValue(v, &n, false)) break;
      // The number is copied out before the temporary is released.
      const float r = static_cast<float>(RValue_ToReal(&n));
      bw::RValue_ReleaseIfRef(&n);
      return r;
    }
    case KIND_INT32:
    case KIND_REF: return static_cast<float>(v->i32);
    case KIND_INT64: return static_cast<float>(v->i64);
    default: break;
  }
  ReportType(args, index, "%s argument %d incorrect type (%s) expecting a Number (VxGF)");
  return 0.0f;
}

int32_t bw::Value_ArgGetInt32General(const RValue* args, int index) {
  const RValue* v = &args[index];
  switch (KindOf(v)) {
    case KIND_REAL:
    // Going through 64 bits keeps the low 32 bits of a large value instead of saturating:
    // 4294967297.0 gives 1. NaN becomes the most negative 64-bit integer, whose low half is 0.
    case KIND_BOOL: return static_cast<int32_t>(Truncate64(v->real));
    case KIND_STRING:
      if (!StartsWithDigit(v)) break;
      [[fallthrough]];
    case KIND_OBJECT: {
      RValue n;
      if (!ToNumberValue(v, &n, false)) break;
      // The temporary stands in as a one-element argument list, hence index 0.
      const int32_t r = bw::Arg_GetInt32(&n, 0);
      bw::RValue_ReleaseIfRef(&n);
      return r;
    }
    case KIND_INT32:
    case KIND_INT64:
    // A 64-bit integer is read through i32 as well, so half of its bits are ignored and no range
    // is checked.
    case KIND_REF: return v->i32;
    default: break;
  }
  ReportType(args, index, "%s argument %d incorrect type (%s) expecting a Number (VxGI32)");
  return 0;
}

int64_t bw::Value_ArgGetInt64General(const RValue* args, int index) {
  const RValue* v = &args[index];
  switch (KindOf(v)) {
    case KIND_REAL:
    case KIND_BOOL: return Truncate64(v->real);
    case KIND_STRING:
      if (!StartsWithDigit(v)) break;
      [[fallthrough]];
    case KIND_OBJECT: {
      RValue n;
      // This reader alone asks to keep integers. A double cannot hold every 64-bit integer:
      // 9007199254740993 would round to 9007199254740992.
      if (!ToNumberValue(v, &n, true)) break;
      const int64_t r = bw::Arg_GetInt64(&n, 0);
      bw::RValue_ReleaseIfRef(&n);
      return r;
    }
    case KIND_INT32:
    case KIND_REF: return static_cast<int64_t>(v->i32);
    case KIND_INT64: return v->i64;
    default: break;
  }
  ReportType(args, index, "%s argument %d incorrect type (%s) expecting a Number");
  return 0;
}

uint32_t bw::Arg_GetUInt32(const RValue* args, int index) {
  using bw::KindOf;
  using bw::ReportType;
  using bw::StartsWithDigit;
  using bw::ToNumberValue;
  using bw::Truncate32;
  using bw::Truncate64;
  const RValue* v = &args[index];
  switch (KindOf(v)) {
    case KIND_REAL:
    case KIND_BOOL:
      // Negative reals are cut to 32 signed bits and then reinterpreted: -1.0 gives 4294967295,
      // and anything too low gives 2147483648. Other values go through 64 bits so that
      // 3000000000.0 survives, while 4294967296.0 wraps to 0.
      if (v->real < 0) return static_cast<uint32_t>(Truncate32(v->real));
      return static_cast<uint32_t>(Truncate64(v->real));
    case KIND_STRING:
      if (!StartsWithDigit(v)) break;
      [[fallthrough]];
    case KIND_OBJECT: {
      RValue n;
      if (!ToNumberValue(v, &n, false)) break;
      const uint32_t r = Arg_GetUInt32(&n, 0);
      bw::RValue_ReleaseIfRef(&n);
      return r;
    }
    case KIND_INT32:
    case KIND_INT64:
    case KIND_REF: return static_cast<uint32_t>(v->i32);
    default: break;
  }
  ReportType(args, index, "%s argument %d incorrect type (%s) expecting a Number (VxGU32)");
  return 0;
}

double bw::Value_ArgGetRealGeneral(const RValue* args, int index) {
  const RValue* v = &args[index];
  switch (KindOf(v)) {
    case KIND_REAL:
    case KIND_BOOL: return v->real;
    case KIND_STRING:
      if (!StartsWithDigit(v)) break;
      [[fallthrough]];
    case KIND_OBJECT: {
      RValue n;
      if (!ToNumberValue(v, &n, false)) break;
      const double r = bw::Arg_GetReal(&n, 0);
      bw::RValue_ReleaseIfRef(&n);
      return r;
    }
    case KIND_INT32:
    case KIND_REF: return static_cast<double>(v->i32);
    // Integers beyond 2^53 in magnitude may be rounded here.
    case KIND_INT64: return static_cast<double>(v->i64);
    default: break;
  }
  ReportType(args, index, "%s argument %d incorrect type (%s) expecting a Number (ZaDA)");
  return 0.0;
}

// A string argument yields a pointer to its own text, with no copy. Other supported kinds are
// formatted into a growing heap buffer, then copied to nursery memory so that the heap buffer can
// be freed here. Missing text and failed allocations give EmptyText instead of null.
const char* bw::Arg_GetString(const RValue* args, int index) {
  using bw::KindOf;
  using bw::ReportType;
  const RValue* v = &args[index];
  switch (KindOf(v)) {
    case KIND_STRING: {
      const char* t = bw::Value_StringText(v);
      return t == nullptr ? EmptyText : t;
    }
    case KIND_REAL:
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_UNDEFINED:
    case KIND_OBJECT:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF: {
      int32_t capacity = 16;
      char* start = static_cast<char*>(BW_ALLOC(static_cast<size_t>(capacity)));
      if (start == nullptr) return EmptyText;
      start[0] = 0;
      char* cursor = start;
      try {
        // The buffer may move as it grows, which is why cursor, start and capacity are passed by
        // address. Only their updated values count afterwards.
        bw::RValue_AppendText(&cursor, &start, &capacity, v);
      } catch (...) {
        // Formatting can throw, and nothing else would free the buffer then.
        MemoryManager::Free(start);
        throw;
      }
      // The cursor ends on the terminator, so one byte is added for it: "abc" advances it by 3 and
      // copies 4 bytes.
      const size_t n = static_cast<size_t>(cursor - start) + 1;
      char* scratch = static_cast<char*>(bw::Nursery_Alloc(n));
      if (scratch != nullptr) std::memcpy(scratch, start, n);
      MemoryManager::Free(start);
      return scratch == nullptr ? EmptyText : scratch;
    }
    default:
      ReportType(args, index, "%s argument %d incorrect type (%s) expecting a String (VxGS)");
      return EmptyText;
  }
}

void* bw::Arg_GetPointer(const RValue* args, int index) {
  using bw::KindOf;
  using bw::ReportType;
  // Numbers are not converted to addresses; any other kind is reported and gives null.
  if (KindOf(&args[index]) == KIND_PTR) return args[index].ptr;
  ReportType(args, index, "%s argument %d incorrect type (%s) expecting a Pointer");
  return nullptr;
}

int64_t bw::Arg_GetNumberOrPointer(const RValue* args, int index) {
  using bw::KindOf;
  using bw::ReportType;
  using bw::Truncate64;
  const RValue* v = &args[index];
  switch (KindOf(v)) {
    case KIND_REAL: return Truncate64(v->real);
    // A pointer is returned as its address bits. Booleans and strings are not accepted and reach
    // the report, after which the result is -1.
    case KIND_PTR:
    case KIND_INT64: return v->i64;
    case KIND_INT32:
    case KIND_REF: return static_cast<int64_t>(v->i32);
    default:
      ReportType(args, index, "%s argument %d incorrect type (%s) expecting a Number or Pointer");
      return -1;
  }
}

VxObjectBase* bw::Arg_GetStruct(const RValue* args, int index) {
  using bw::ReportType;
  const RValue* v = &args[index];
  // Any object that is not an instance passes, methods included.
  if (v->kind == KIND_OBJECT && v->obj != nullptr && v->obj->objectKind != OBJECT_KIND_INSTANCE) return v->obj;
  ReportType(args, index, "%s argument %d incorrect type (%s) needs to be a struct");
  return nullptr;
}

ScriptArray* bw::Arg_GetArray(const RValue* args, int index, bool mustBeMutable) {
  using bw::KindOf;
  const RValue* v = &args[index];
  if (KindOf(v) != KIND_ARRAY) {
    bw::Runtime_ReportError("%s :: argument %d is not an array", BuiltinFunction_Name(bw::g_currentBuiltin), index);
    return nullptr;
  }
  // An array value with a null record passes both tests and is returned as null without a report,
  // so callers must allow for null.
  if (mustBeMutable && v->arr != nullptr && (v->arr->flags & SCRIPT_ARRAY_IMMUTABLE) != 0) {
    bw::Runtime_ReportError("%s :: argument %d cannot be an immutable array", BuiltinFunction_Name(bw::g_currentBuiltin), index);
    return nullptr;
  }
  return v->arr;
}

// Returns a method value for the argument. An existing method is returned in place, as a pointer
// into args. A number or script reference is wrapped by calling the `method` built-in, and that
// result lives in nursery memory. Null comes back when the nursery has no room or after a report.
RValue* bw::Arg_GetCallable(RValue* args, int index, CInstance* self, CInstance* other) {
  using bw::KindOf;
  using bw::g_methodBuiltin;
  RValue* v = &args[index];
  const uint32_t kind = KindOf(v);
  if (kind == KIND_OBJECT && v->obj != nullptr && v->obj->objectKind == OBJECT_KIND_METHOD) return v;
  const bool number = kind == KIND_REAL || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
  const bool script = kind == KIND_REF && bw::Value_RefTypeCode(v->i64) == bw::kHandleScript;
  if (number || script) {
    // The id is looked up once; a cleared or rebuilt table makes it look again.
    if (g_methodBuiltin >= bw::g_builtinFunctions.count ||
        (g_methodBuiltin >= 0 && std::strcmp(bw::g_builtinFunctions.entries[g_methodBuiltin].name, "method") != 0))
      g_methodBuiltin = -2;
    if (g_methodBuiltin < 0) {
      int id = -1;
      // The id is later used to index the built-in table, so ids from the script range upward are
      // refused.
      g_methodBuiltin = bw::Function_Find("method", &id) && id >= 0 && id < FUNCTION_ID_SCRIPT_BASE ? id : -1;
    }
    if (g_methodBuiltin >= 0) {
      // A script reference carries its index in the handle bits, while a plain number is the
      // function id itself.
      const int32_t function = script ? bw::Value_RefIndex(v->i64) : bw::RValue_ToInt32(v);
      RValue* result = static_cast<RValue*>(bw::Nursery_Alloc(sizeof(RValue)));
      if (result == nullptr) return nullptr;
      result->flags = 0;
      bw::Value_InitUndefined(result);
      // Builds the call method(undefined, function), passing on the caller's self and other.
      RValue methodArgs[2];
      methodArgs[0].flags = 0;
      bw::Value_InitUndefined(&methodArgs[0]);
      methodArgs[1].flags = 0;
      bw::RValue_InitReal(&methodArgs[1], static_cast<double>(function));
      bw::g_builtinFunctions.entries[g_methodBuiltin].routine(*result, self, other, 2, methodArgs);
      return result;
    }
  }
  bw::Runtime_ReportError("%s :: argument %d is neither a method or a function", BuiltinFunction_Name(bw::g_currentBuiltin), index);
  return nullptr;
}

int32_t bw::Arg_GetHandle(const RValue* args, int index, uint32_t typeCode, bool lenient) {
  using bw::KindOf;
  const RValue* v = &args[index];
  switch (KindOf(v)) {
    case KIND_UNDEFINED:
    case KIND_OBJECT:
      // Objects stop here; the default branch would otherwise let Arg_GetInt32 convert them to a
      // number. The lenient flag only silences the report, and the result is -1 either way.
      if (!lenient)
        bw::Runtime_ReportError("%s argument %d incorrect type (%s) expecting a %s", BuiltinFunction_Name(bw::g_currentBuiltin),
                                     index + 1, bw::RValue_KindName(v), bw::HandleType_Name(typeCode));
      return -1;
    case KIND_REF: {
      const uint32_t code = bw::Value_RefTypeCode(v->i64);
      // The type code must match before the index means anything, since handles of different types
      // can share an index.
      if (code == typeCode) return bw::Value_RefIndex(v->i64);
      if (!lenient)
        bw::Runtime_ReportError("%s argument %d incorrect type (%s) expecting a %s", BuiltinFunction_Name(bw::g_currentBuiltin),
                                     index + 1, bw::HandleType_Name(code), bw::HandleType_Name(typeCode));
      return -1;
    }
    default:
      // Plain numbers are taken as the index with no type check, and lenient has no effect on this
      // path.
      return bw::Arg_GetInt32(args, index);
  }
}

int32_t bw::Arg_GetHandleInRange(const RValue* args, int index, uint32_t typeCode, int32_t count, void* const* table,
                                      bool allowInvalid, bool lenient) {

  const int32_t handle = Arg_GetHandle(args, index, typeCode, lenient);
  // The range is tested before the table is indexed, so a handle of -1 never reaches it. With a
  // count of 5, handles 0 to 4 pass if their slot is filled; a null table leaves only the range
  // test. With allowInvalid set, callers can receive -1 or an index past the end and must check it
  // themselves.
  if (!allowInvalid && (handle < 0 || handle >= count || (table != nullptr && table[handle] == nullptr))) {
    bw::Runtime_ReportError("%s argument %d invalid reference to (%s) - requested %d max is %d",
                                 BuiltinFunction_Name(bw::g_currentBuiltin), index + 1, bw::HandleType_Name(typeCode), handle, count);
  }
  return handle;
}

int32_t bw::Arg_GetHandleChecked(const RValue* args, int index, uint32_t typeCode, bool (*validityTest)(int32_t),
                                      bool skipTest, bool lenient) {

  const int32_t handle = Arg_GetHandle(args, index, typeCode, lenient);
  // A mismatched argument arrives here as -1, so validityTest must cope with negative handles.
  if (!skipTest && validityTest != nullptr && !validityTest(handle)) {
    bw::Runtime_ReportError("%s argument %d invalid reference to (%s) - requested %d", BuiltinFunction_Name(bw::g_currentBuiltin),
                                 index + 1, bw::HandleType_Name(typeCode), handle);
  }
  return handle;
}

void bw::Builtin_RequireInstance(CInstance* self) {

  // CInstance derives from VxObjectBase alone, so the object record starts at the same address.
  const VxObjectBase* object = reinterpret_cast<const VxObjectBase*>(self);
  // A null self is reported in the same way as a non-instance, and has to be tested first because
  // objectKind is read through the pointer.
  if (object == nullptr || object->objectKind != OBJECT_KIND_INSTANCE)
    bw::Runtime_ReportError("%s() must be called in an instance context", BuiltinFunction_Name(bw::g_currentBuiltin));
}
