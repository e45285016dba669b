// Setting an array's element count (see array_length.h).
#include "runner/builtins/array_length.h"

#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"

void bw::ScriptArray_SetLength(ScriptArray* array, int32_t count) {
  if (array == nullptr) return;
  if (count < 0) count = 0;
  // Only dropped slots are visited: going from 5 elements to 2 clears indices 2 to 4 while length
  // still covers them. Growing skips the loop.
  for (int32_t i = count; i < array->length; ++i) {
    RValue* slot = &array->elements[i];
    bw::RValue_ReleaseIfRef(slot);
    bw::Value_InitUndefined(slot);
  }
  bw::Value_ScriptArrayResize(array, count);
}
