/*
 * Builds array values for results: a new array replaces the old value of the result, and its
 * elements are then filled in place. The fill loops run to the array's own length and not to the
 * requested count. Appending works on an array that already exists and grows it by one.
 */
#include "runner/value/heap/array_results.h"

#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
ScriptArray* Value_ResultSetNewArray(RValue& result, int32_t length) {
  ScriptArray* array = ScriptArray_Create();
  if (length > 0) Value_ScriptArrayResize(array, length);
  RValue_ReleaseIfRef(&result);
  result.arr = array;
  result.kind = KIND_ARRAY;
  result.flags = 0;
  return array;
}
}  // namespace bw

void bw::ArrayValue_FromReals(RValue& result, int32_t count, const double* reals) {
  ScriptArray* a = bw::Value_ResultSetNewArray(result, count);
  // A failed allocation has been reported and leaves the array empty.
  for (int32_t i = 0; i < a->length; ++i) bw::RValue_InitReal(&a->elements[i], reals[i]);
}

// Both inputs are indexed in step, and reals[i] is read only where texts[i] is null. With texts
// {"a", null} and reals {5, 7} the array becomes "a", 7.
void bw::ArrayValue_FromRealsOrStrings(RValue& result, int32_t count, const double* reals,
                                            const char* const* texts) {
  ScriptArray* a = bw::Value_ResultSetNewArray(result, count);
  for (int32_t i = 0; i < a->length; ++i) {
    if (texts[i] != nullptr) {
      RValue_InitString(&a->elements[i], texts[i]);
    } else {
      bw::RValue_InitReal(&a->elements[i], reals[i]);
    }
  }
}

namespace bw {
namespace {
void ScriptArray_AppendValue(ScriptArray* array, const RValue* value) {
  if (array == nullptr) return;
  // The value may live inside this very array: copy it out before the storage moves.
  RValue copy = *value;
  // The old length is the index of the new element: an array of 3 grows to 4 and the value lands
  // in elements[3].
  const int32_t n = array->length;
  bw::Value_ScriptArrayResize(array, n + 1);
  if (array->length != n + 1) return;  // the allocation failed and was reported
  RValue* slot = &array->elements[n];
  slot->flags = 0;
  bw::Value_InitUndefined(slot);
  // The owner is on top of the root stack during the copy so that the write barrier sees it as the
  // container.
  GCRoots_Push(array->owner);
  RValue_CopyInit(slot, &copy);
  GCRoots_PopOne();
}
}  // namespace
}  // namespace bw

void bw::ArrayValue_Append(RValue* arrayValue, const RValue* value) {
  if (arrayValue->Kind() != KIND_ARRAY) return;
  ScriptArray_AppendValue(arrayValue->arr, value);
}

int32_t bw::ArrayValue_Length(const RValue* value) {
  if (value->Kind() != KIND_ARRAY) return -1;
  // An array value with a null record counts as empty, which callers can tell apart from the -1
  // for other kinds.
  return value->arr != nullptr ? value->arr->length : 0;
}
