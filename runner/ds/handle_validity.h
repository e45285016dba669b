#pragma once
// Whether a handle names something alive, for handle_parse (runner/builtins) and the JSON
// references (runner/json).

#include <cstdint>

namespace bw {
// Whether a handle of the type names a live thing: assets by their tables (through the value
// runtime's asset-name hook), containers by theirs, instances by the ids given out so far; other
// run-time handles are valid for non-negative indexes, emitters, layers, flex panels and unknown
// codes always.
bool Ds_HandleIsValid(uint32_t typeCode, int32_t index);
}  // namespace bw
