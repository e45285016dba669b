/*
 * Writes strings and arrays of reals or references into a built-in's result, letting go of the old
 * value first and then filling the new one in place.
 */
#include "runner/base/asset_builtin_results.h"

#include <cstddef>

#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {

void Base_ResultSetString(RValue& result, const char* text) {
  // The old value goes first, so text must not point into a string that only this result holds.
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  RValue_InitString(&result, text);
}

void Base_ResultSetRealArray(RValue& result, const std::vector<int32_t>& values) {
  ScriptArray* a = Value_ResultSetNewArray(result, static_cast<int32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) RValue_InitReal(&a->elements[i], values[i]);
}

void Base_ResultSetRefArray(RValue& result, uint32_t typeCode, const std::vector<int32_t>& indexes) {
  ScriptArray* a = Value_ResultSetNewArray(result, static_cast<int32_t>(indexes.size()));
  for (size_t i = 0; i < indexes.size(); ++i) Value_InitRef(&a->elements[i], typeCode, indexes[i]);
}

}  // namespace bw
