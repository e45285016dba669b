#include "runner/value/heap/array_results.h"

#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
ScriptArray* Value_ResultSetNewArray(RValue& result, int32_t length) {
  ScriptArray* array = Value_ScriptArrayCreate();
  if (length > 0) Value_ScriptArrayResize(array, length);
  Value_ReleaseIfRef(&result);
  result.arr = array;
  result.kind = KIND_ARRAY;
  result.flags = 0;
  return array;
}
}  // namespace bw

void bw::Value_ArrayValueFromReals(RValue& result, int32_t count, const double* reals) {
  ScriptArray* a = bw::Value_ResultSetNewArray(result, count);
  // A failed allocation has been reported and leaves the array empty.
  for (int32_t i = 0; i < a->length; ++i) bw::Value_InitReal(&a->elements[i], reals[i]);
}

void bw::Value_ArrayValueFromRealsOrStrings(RValue& result, int32_t count, const double* reals,
                                            const char* const* texts) {
  ScriptArray* a = bw::Value_ResultSetNewArray(result, count);
  for (int32_t i = 0; i < a->length; ++i) {
    if (texts[i] != nullptr) {
      Value_InitString(&a->elements[i], texts[i]);
    } else {
      bw::Value_InitReal(&a->elements[i], reals[i]);
    }
  }
}

namespace bw {
namespace {
void ScriptArrayAppendValue(ScriptArray* array, const RValue* value) {
  if (array == nullptr) return;
  // The value may live inside this very array: copy it out before the storage moves.
  RValue copy = *value;
  const int32_t n = array->length;
  bw::Value_ScriptArrayResize(array, n + 1);
  if (array->length != n + 1) return;  // the allocation failed and was reported
  RValue* slot = &array->elements[n];
  slot->flags = 0;
  bw::Value_InitUndefined(slot);
  Value_GCRootsPush(array->owner);
  Value_CopyInit(slot, &copy);
  Value_GCRootsPopOne();
}
}  // namespace
}  // namespace bw

void bw::Value_ArrayValueAppend(RValue* arrayValue, const RValue* value) {
  if (arrayValue->Kind() != KIND_ARRAY) return;
  ScriptArrayAppendValue(arrayValue->arr, value);
}

int32_t bw::Value_ArrayValueLength(const RValue* value) {
  if (value->Kind() != KIND_ARRAY) return -1;
  return value->arr != nullptr ? value->arr->length : 0;
}
