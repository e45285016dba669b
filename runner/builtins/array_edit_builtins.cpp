// Growing, shrinking, copying, joining and comparing arrays.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/builtins/array_compare.h"
#include "runner/builtins/array_length.h"
#include "runner/builtins/array_range.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// An element count the 32-bit length cannot hold is reported as the allocation it would need.
bool FitsLength(int64_t count) {
  if (count <= INT32_MAX) return true;
  Runtime_ReportError("Memory allocation failed: Attempting to allocate %llu bytes\n",
                           static_cast<unsigned long long>(count) * sizeof(RValue));
  return false;
}

// A real destination index as an element index; past the 32-bit range it stays at the top, where
// the element writer reports the allocation it cannot make.
int32_t ElementIndex(double at) {
  if (!(at < 2147483647.0)) return INT32_MAX;
  return at > 0 ? int32_t(at) : 0;
}

}  // namespace
}  // namespace bw

void array_resize(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 2) {
    bw::Runtime_ReportError("array_resize :: takes 2 arguments");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, true);
  if (array == nullptr) return;
  bw::ScriptArray_SetLength(array, bw::Arg_GetInt32(args, 1));
}

void array_push(RValue&, CInstance* self, CInstance*, int argc, RValue* args) {
  if (argc < 1) {
    bw::Runtime_ReportError("array_push :: argument 0 is not an array");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, true);
  if (array == nullptr || argc < 2) return;
  const int64_t length = array->length;
  if (!bw::FitsLength(length + argc - 1)) return;
  bw::OwnerStampScope stamp(array->stamp);
  // The last value first, so the storage grows once.
  for (int k = argc - 1; k >= 1; --k) {
    bw::RValue_SetIndexed(&args[0], &args[k], bw::Value_AsObject(self), int32_t(length + k - 1));
  }
}

void array_pop(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  if (argc < 1) {
    bw::Runtime_ReportError("array_pop :: argument 0 is not an array");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, true);
  if (array == nullptr || array->length == 0) return;
  bw::RValue_GetIndexed(&result, &args[0], bw::Value_AsObject(self), array->length - 1, false, false);
  bw::ScriptArray_SetLength(array, array->length - 1);
}

void array_shift(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  if (argc < 1) {
    bw::Runtime_ReportError("array_shift :: argument 0 is not an array");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, true);
  if (array == nullptr || array->length == 0) return;
  bw::RValue_GetIndexed(&result, &args[0], bw::Value_AsObject(self), 0, false, false);
  RValue* elements = array->elements;
  const int32_t length = array->length;
  bw::RValue_ReleaseIfRef(&elements[0]);
  bw::Value_ScriptArrayNoteReorder(array);
  std::memmove(&elements[0], &elements[1], sizeof(RValue) * size_t(length - 1));
  bw::RValue_InitUnset(&elements[length - 1]);  // moved down: this copy owns nothing
  bw::Value_ScriptArrayResize(array, length - 1);
}

void array_insert(RValue&, CInstance* self, CInstance*, int argc, RValue* args) {
  if (argc < 3) {
    bw::Runtime_ReportError("array_insert :: takes at least 3 arguments.");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, true);
  if (array == nullptr) return;
  const int32_t length = array->length;
  int32_t index = bw::Arg_GetInt32(args, 1);
  if (index < -length) index = -length;
  if (index < 0) index += length;
  const int32_t count = argc - 2;
  if (!bw::FitsLength(int64_t(length) + count) || !bw::FitsLength(int64_t(index) + count)) return;
  bw::Value_ScriptArrayResize(array, length + count);
  if (array->length != length + count) return;  // the storage could not grow (reported)
  if (index < length) {
    RValue* elements = array->elements;
    bw::Value_ScriptArrayNoteReorder(array);
    std::memmove(&elements[index + count], &elements[index], sizeof(RValue) * size_t(length - index));
    std::memset(static_cast<void*>(&elements[index]), 0, sizeof(RValue) * size_t(count));
  }
  bw::OwnerStampScope stamp(array->stamp);
  for (int k = count - 1; k >= 0; --k) {
    bw::RValue_SetIndexed(&args[0], &args[2 + k], bw::Value_AsObject(self), index + k);
  }
}

void array_delete(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc != 3) {
    bw::Runtime_ReportError("array_delete :: takes 3 arguments.");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, true);
  if (array == nullptr) return;
  const bw::ArrayRange range =
      bw::Builtins_ArrayRangeMake(array->length, bw::Arg_GetReal(args, 1), bw::Arg_GetReal(args, 2));
  if (range.count == 0) return;
  const int32_t first = range.Lowest();
  const int32_t length = array->length;
  RValue* elements = array->elements;
  for (int32_t i = first; i < first + range.count; ++i) bw::RValue_ReleaseIfRef(&elements[i]);
  const int32_t after = first + range.count;
  bw::Value_ScriptArrayNoteReorder(array);
  std::memmove(&elements[first], &elements[after], sizeof(RValue) * size_t(length - after));
  std::memset(static_cast<void*>(&elements[length - range.count]), 0, sizeof(RValue) * size_t(range.count));
  bw::Value_ScriptArrayResize(array, length - range.count);
}

void array_first(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  if (argc < 1) {
    bw::Runtime_ReportError("array_first :: argument 0 is not an array");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, false);
  if (array == nullptr || array->length == 0) return;
  bw::RValue_GetIndexed(&result, &args[0], bw::Value_AsObject(self), 0, false, false);
}

void array_last(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  if (argc < 1) {
    bw::Runtime_ReportError("array_last :: argument 0 is not an array");
    return;
  }
  ScriptArray* array = bw::Arg_GetArray(args, 0, false);
  if (array == nullptr || array->length == 0) return;
  bw::RValue_GetIndexed(&result, &args[0], bw::Value_AsObject(self), array->length - 1, false, false);
}

void array_copy(RValue&, CInstance* self, CInstance*, int argc, RValue* args) {
  if (argc != 5) {
    bw::Runtime_ReportError("array_copy :: takes 5 arguments");
    return;
  }
  ScriptArray* destination = bw::Arg_GetArray(args, 0, true);
  if (destination == nullptr) return;
  ScriptArray* source = bw::Arg_GetArray(args, 2, false);
  if (source == nullptr) return;
  const double sourceIndex = bw::Arg_GetReal(args, 3);
  const double count = bw::Arg_GetReal(args, 4);
  double at = bw::Arg_GetReal(args, 1);
  const bw::ArrayRange range = bw::Builtins_ArrayRangeMake(source->length, sourceIndex, count);
  if (range.count == 0) return;
  if (at < 0) at = std::max(at + destination->length, 0.0);
  // The last element of the range first, so the destination grows once; each source element is
  // fetched right before its store, since a store into the same array may move the elements.
  for (int32_t k = range.count - 1; k >= 0; --k) {
    bw::Value_ClearArrayIndexError();
    const RValue* element = &source->elements[range.IndexAt(k)];
    bw::ArrayValue_SetElement(&args[0], element, bw::Value_AsObject(self), bw::ElementIndex(std::trunc(at) + k));
    if (ArrayIndexError.raised) return;
  }
}

void array_concat(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 2) {
    bw::Runtime_ReportError("array_concat :: needs at least 2 arguments to operate on");
    return;
  }
  bw::Builtins_NewArrayValue(result);
  int64_t total = 0;
  for (int i = 0; i < argc; ++i) {
    ScriptArray* array = bw::Arg_GetArray(args, i, false);
    if (array == nullptr && args[i].Kind() != KIND_ARRAY) return;  // reported
    if (array != nullptr) total += array->length;
  }
  if (total == 0 || !bw::FitsLength(total)) return;
  int32_t at = int32_t(total);
  for (int i = argc - 1; i >= 0; --i) {
    const ScriptArray* array = args[i].arr;
    if (array == nullptr) continue;
    for (int32_t j = array->length - 1; j >= 0; --j) {
      bw::ArrayValue_SetElement(&result, &array->elements[j], nullptr, --at);
    }
  }
}

void array_equals(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::RValue_InitBool(&result, false);
  if (argc != 2) bw::Runtime_ReportError("array_equals :: takes 2 arguments");
  if (argc < 2) return;
  if (args[0].Kind() != KIND_ARRAY || args[1].Kind() != KIND_ARRAY) return;
  const ScriptArray* a = args[0].arr;
  const ScriptArray* b = args[1].arr;
  bool equal;
  if (a == nullptr || b == nullptr) {
    // An array value without a record reads as an empty array.
    equal = (a == nullptr || a->length == 0) && (b == nullptr || b->length == 0);
  } else {
    equal = bw::ScriptArray_Compare(a, b) == 0;
  }
  bw::RValue_InitBool(&result, equal);
}
