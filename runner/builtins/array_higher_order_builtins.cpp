// The array built-ins that call a function per element: create_ext, map, filter, reduce, foreach,
// find_index, any, all and copy_while.
#include <cstdint>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/builtins/array_length.h"
#include "runner/builtins/array_range.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/objects/script_calls.h"

namespace bw {
namespace {

// Up to three counted copies handed to a callback, released on every exit.
struct CallArguments {
  RValue values[3];
  int count = 0;
  void Add(const RValue* v) {
    values[count].flags = 0;
    RValue_CopyInit(&values[count], v);
    ++count;
  }
  CallArguments() = default;
  CallArguments(const CallArguments&) = delete;
  CallArguments& operator=(const CallArguments&) = delete;
  ~CallArguments() {
    for (int i = 0; i < count; ++i) RValue_ReleaseIfRefNoThrow(&values[i]);
  }
};

// One ranged visit: the array, the function and the range, fetched in that order.
struct Visit {
  CInstance* self = nullptr;
  CInstance* other = nullptr;
  ScriptArray* array = nullptr;
  const RValue* function = nullptr;
  ArrayRange range;

  // The element copy handed to the last call (undefined when the index had gone).
  HeldValue element;
  // The last call's result.
  HeldValue answer;

  // Calls the function with (element, index), or (accumulator, element, index); the element is
  // read through the array record right before the call. False when the call cannot or must not
  // happen: the element is no longer in the array (a callback shortened it), or a script
  // exception is unwinding the interpreter.
  bool Call(int32_t index, const RValue* accumulator = nullptr) {
    if (index < 0 || index >= array->length) return false;
    RValue_Assign(&element.v, &array->elements[index]);
    // The callee owns nothing of its arguments but may overwrite them, so it gets counted copies
    // of its own, released after the call whatever they hold by then.
    CallArguments call;
    if (accumulator != nullptr) call.Add(accumulator);
    call.Add(&element.v);
    RValue position;
    position.flags = 0;
    RValue_InitReal(&position, double(index));
    call.Add(&position);
    RValue_ReleaseIfRef(&answer.v);
    Value_InitUndefined(&answer.v);
    return Method_InvokeWithOther(self, other, &answer.v, function, call.count, call.values) != 2;
  }
  bool Truth() const { return RValue_ToBool(&answer.v); }
};

// Fetches the array (mutable when asked) and the function, then works out the range from the
// arguments at offsetAt and countAt. False when either fetch failed (reported) or the range is
// empty.
bool Begin(Visit& visit, CInstance* self, CInstance* other, int argc, RValue* args, const char* name, bool mutableArray,
           int offsetAt, int countAt) {
  if (argc < 2) {
    Runtime_ReportError("%s : requires at least 2 arguments", name);
    return false;
  }
  visit.self = self;
  visit.other = other;
  visit.array = Arg_GetArray(args, 0, mutableArray);
  if (visit.array == nullptr) return false;
  visit.function = Arg_GetCallable(args, 1, self, other);
  if (visit.function == nullptr) return false;
  visit.range = Builtins_ArrayRangeFromArgs(visit.array->length, argc, args, offsetAt, countAt);
  return visit.range.count > 0;
}


}  // namespace
}  // namespace bw

void array_create_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  ScriptArray* created = bw::Builtins_NewArrayValue(result);
  if (argc < 2) {
    bw::Runtime_ReportError("array_create_ext : requires at least 2 arguments");
    return;
  }
  const RValue* function = bw::Arg_GetCallable(args, 1, self, other);
  if (function == nullptr) return;
  const int32_t size = bw::Arg_GetInt32(args, 0);
  if (size <= 0) return;
  bw::Value_ScriptArrayResize(created, size);
  if (created->length != size) return;  // the storage could not grow (reported)
  bw::HeldValue answer;
  for (int32_t i = 0; i < size; ++i) {
    RValue index;
    index.flags = 0;
    bw::RValue_InitReal(&index, double(i));
    bw::CallArguments call;
    call.Add(&index);
    bw::RValue_ReleaseIfRef(&answer.v);
    bw::Value_InitUndefined(&answer.v);
    if (bw::Method_InvokeWithOther(self, other, &answer.v, function, call.count, call.values) == 2) return;
    bw::ArrayValue_SetElement(&result, &answer.v, nullptr, i);
  }
}

void array_map(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  ScriptArray* mapped = bw::Builtins_NewArrayValue(result);
  bw::Visit visit;
  if (!bw::Begin(visit, self, other, argc, args, "array_map", false, 2, 3)) return;
  bw::Value_ScriptArrayResize(mapped, visit.range.count);
  if (mapped->length != visit.range.count) return;
  for (int32_t k = 0; k < visit.range.count; ++k) {
    if (!visit.Call(visit.range.IndexAt(k))) return;
    bw::ArrayValue_SetElement(&result, &visit.answer.v, nullptr, k);
  }
}

void array_map_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  bw::Value_ResultSetReal(result, 0);
  bw::Visit visit;
  if (!bw::Begin(visit, self, other, argc, args, "array_map_ext", true, 2, 3)) return;
  for (int32_t k = 0; k < visit.range.count; ++k) {
    const int32_t index = visit.range.IndexAt(k);
    if (!visit.Call(index)) break;
    bw::ArrayValue_SetElement(&args[0], &visit.answer.v, bw::Value_AsObject(self), index);
  }
  bw::Value_ResultSetReal(result, visit.range.count);
}

void array_filter(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  ScriptArray* kept = bw::Builtins_NewArrayValue(result);
  bw::Visit visit;
  if (!bw::Begin(visit, self, other, argc, args, "array_filter", false, 2, 3)) return;
  bw::Value_ScriptArrayResize(kept, visit.range.count);
  if (kept->length != visit.range.count) return;
  int32_t count = 0;
  for (int32_t k = 0; k < visit.range.count; ++k) {
    if (!visit.Call(visit.range.IndexAt(k))) break;
    if (visit.Truth()) bw::ArrayValue_SetElement(&result, &visit.element.v, nullptr, count++);
  }
  bw::ScriptArray_SetLength(kept, count);
}

void array_filter_ext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  bw::Value_ResultSetReal(result, 0);
  bw::Visit visit;
  if (!bw::Begin(visit, self, other, argc, args, "array_filter_ext", true, 2, 3)) return;
  int32_t write = visit.range.start;
  int32_t count = 0;
  for (int32_t k = 0; k < visit.range.count; ++k) {
    if (!visit.Call(visit.range.IndexAt(k))) break;
    if (!visit.Truth()) continue;
    bw::ArrayValue_SetElement(&args[0], &visit.element.v, bw::Value_AsObject(self), write);
    write += visit.range.step;
    ++count;
  }
  bw::Value_ResultSetReal(result, count);
}

void array_reduce(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  bw::Visit visit;
  const bool begun = bw::Begin(visit, self, other, argc, args, "array_reduce", false, 3, 4);
  if (visit.array == nullptr || visit.function == nullptr) return;
  bw::HeldValue accumulator;
  bw::ArrayRange rest = visit.range;
  if (argc >= 3) {
    bw::RValue_Assign(&accumulator.v, &args[2]);
  } else if (!begun) {
    bw::Runtime_ReportError("array_reduce :: called with both empty array and no initial value");
    return;
  } else {
    bw::RValue_Assign(&accumulator.v, &visit.array->elements[rest.start]);
    rest.start += rest.step;
    rest.count -= 1;
  }
  for (int32_t k = 0; k < rest.count; ++k) {
    if (!visit.Call(rest.IndexAt(k), &accumulator.v)) break;
    bw::RValue_Assign(&accumulator.v, &visit.answer.v);
  }
  bw::RValue_Assign(&result, &accumulator.v);
}

void array_foreach(RValue&, CInstance* self, CInstance* other, int argc, RValue* args) {
  bw::Visit visit;
  if (!bw::Begin(visit, self, other, argc, args, "array_foreach", false, 2, 3)) return;
  for (int32_t k = 0; k < visit.range.count; ++k) {
    if (!visit.Call(visit.range.IndexAt(k))) return;
  }
}

void array_find_index(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  bw::Value_ResultSetReal(result, -1);
  bw::Visit visit;
  if (!bw::Begin(visit, self, other, argc, args, "array_find_index", false, 2, 3)) return;
  for (int32_t k = 0; k < visit.range.count; ++k) {
    const int32_t index = visit.range.IndexAt(k);
    if (!visit.Call(index)) return;
    if (visit.Truth()) {
      bw::Value_ResultSetReal(result, index);
      return;
    }
  }
}

void array_any(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  bw::Value_ResultSetBool(result, false);
  bw::Visit visit;
  if (!bw::Begin(visit, self, other, argc, args, "array_any", false, 2, 3)) return;
  for (int32_t k = 0; k < visit.range.count; ++k) {
    if (!visit.Call(visit.range.IndexAt(k))) return;
    if (visit.Truth()) {
      bw::Value_ResultSetBool(result, true);
      return;
    }
  }
}

void array_all(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  bw::Value_ResultSetBool(result, true);
  bw::Visit visit;
  if (!bw::Begin(visit, self, other, argc, args, "array_all", false, 2, 3)) return;
  for (int32_t k = 0; k < visit.range.count; ++k) {
    if (!visit.Call(visit.range.IndexAt(k))) return;
    if (!visit.Truth()) {
      bw::Value_ResultSetBool(result, false);
      return;
    }
  }
}

void array_copy_while(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  ScriptArray* copied = bw::Builtins_NewArrayValue(result);
  bw::Visit visit;
  if (!bw::Begin(visit, self, other, argc, args, "array_copy_while", false, 2, 3)) return;
  bw::Value_ScriptArrayResize(copied, visit.range.count + 1);
  int32_t count = 0;
  for (int32_t k = 0; k < visit.range.count; ++k) {
    if (!visit.Call(visit.range.IndexAt(k)) || !visit.Truth()) break;
    bw::ArrayValue_SetElement(&result, &visit.element.v, nullptr, count++);
  }
  bw::ScriptArray_SetLength(copied, count);
}
