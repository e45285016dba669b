#pragma once
// The array results that built-ins across the runner hand back (UV rectangles, matrices, lists of
// names or ids), and growing an array one element at a time while a result is built.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

struct ScriptArray;

namespace bw {
// `result` (released first) becomes a new array of `count` reals.
void ArrayValue_FromReals(RValue& result, int32_t count, const double* reals);
// A new array of `count` elements: element i is a new string of texts[i] when that is not null,
// else the real reals[i].
void ArrayValue_FromRealsOrStrings(RValue& result, int32_t count, const double* reals,
                                        const char* const* texts);
// Grows the array by one element holding a copy of `value` (references taken, the array's owner
// as the container of the write barrier). Nothing when `arrayValue` is not an array. The array
// record itself grows: no copy-on-write copy is made.
void ArrayValue_Append(RValue* arrayValue, const RValue* value);
// The array's length; -1 when the value is not an array.
int32_t ArrayValue_Length(const RValue* value);

// `result` (released first) becomes a new array of `length` elements reading as the real 0; the
// caller fills every element.
ScriptArray* Value_ResultSetNewArray(RValue& result, int32_t length);
}  // namespace bw
