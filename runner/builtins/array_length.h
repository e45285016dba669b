#pragma once
// Setting an array's element count, for the built-ins that grow, shrink or cut arrays.

#include <cstdint>

struct ScriptArray;

namespace bw {
// A negative count counts as 0. Shrinking releases every dropped element (leaving it undefined)
// before the storage shrinks; growing adds elements that read as the real 0.
void ScriptArray_SetLength(ScriptArray* array, int32_t count);
}  // namespace bw
