// Searching arrays for values: array_contains, array_contains_ext and array_get_index.
#include <cstdint>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/array_builtins.h"
#include "runner/builtins/array_range.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/value_compare.h"

namespace bw {
namespace {

// Equality is a comparison result of 0 under MathEpsilon, so reals need not be identical to match.
inline bool SameValue(const RValue* element, const RValue* value) {
  return RValue_Compare(element, value, MathEpsilon, false) == 0;
}

// The index of the first element of the array's range (in range order) equal to the value, or -1.
int32_t FindInRange(const ScriptArray* array, const ArrayRange& range, const RValue* value) {
  // A backward range finds the match nearest its start: in 5,7,5 with offset 2 and length -3,
  // searching for 5 returns 2. The result is an index into the array, not a position within the
  // range.
  for (int32_t k = 0; k < range.count; ++k) {
    const int32_t index = range.IndexAt(k);
    if (SameValue(&array->elements[index], value)) return index;
  }
  return -1;
}

}  // namespace
}  // namespace bw

void array_contains(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // Set first, so each early return below leaves false as the answer.
  bw::RValue_InitBool(&result, false);
  if (argc < 2) {
    bw::Runtime_ReportError("array_contains : requires at least 2 arguments");
    return;
  }
  const ScriptArray* array = bw::Arg_GetArray(args, 0, false);
  if (array == nullptr) return;
  const bw::ArrayRange range = bw::Builtins_ArrayRangeFromArgs(array->length, argc, args, 2, 3);
  // Index 0 is a match too, hence the test against 0 and not for a nonzero index.
  bw::RValue_InitBool(&result, bw::FindInRange(array, range, &args[1]) >= 0);
}

void array_get_index(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // The same -1 stands for no match and for an argument that could not be used.
  bw::RValue_InitReal(&result, -1);
  if (argc < 2) {
    bw::Runtime_ReportError("array_get_index : requires at least 2 arguments");
    return;
  }
  const ScriptArray* array = bw::Arg_GetArray(args, 0, false);
  if (array == nullptr) return;
  const bw::ArrayRange range = bw::Builtins_ArrayRangeFromArgs(array->length, argc, args, 2, 3);
  bw::RValue_InitReal(&result, bw::FindInRange(array, range, &args[1]));
}

void array_contains_ext(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::RValue_InitBool(&result, false);
  if (argc < 2) {
    bw::Runtime_ReportError("array_contains_ext : requires at least 2 arguments");
    return;
  }
  // Without the third argument one shared value is enough.
  const bool all = argc > 2 ? bw::Arg_GetBool(args, 2) : false;
  const ScriptArray* array = bw::Arg_GetArray(args, 0, false);
  if (array == nullptr) return;
  const ScriptArray* values = bw::Arg_GetArray(args, 1, false);
  if (values == nullptr) {
    // An array value without a record holds no values, which every array contains.
    if (args[1].Kind() == KIND_ARRAY) bw::RValue_InitBool(&result, true);
    return;
  }
  // Decided before the range is worked out, so an empty list answers true in both modes, even for
  // an empty array.
  if (values->length == 0) {
    bw::RValue_InitBool(&result, true);
    return;
  }
  // Offset and length sit one place later than in the other two searches, because argument 2 holds
  // the mode.
  const bw::ArrayRange range = bw::Builtins_ArrayRangeFromArgs(array->length, argc, args, 3, 4);
  int32_t matches = 0;
  for (int32_t k = 0; k < range.count; ++k) {
    const RValue* element = &array->elements[range.IndexAt(k)];
    bool match = false;
    for (int32_t v = 0; v < values->length && !match; ++v) {
      match = bw::SameValue(element, &values->elements[v]);
    }
    if (!match) continue;
    // When one shared value is enough, the first hit settles the answer and the rest of the range
    // is not visited.
    if (!all) {
      bw::RValue_InitBool(&result, true);
      return;
    }
    ++matches;
  }
  bw::RValue_InitBool(&result, all && matches == values->length);
}
