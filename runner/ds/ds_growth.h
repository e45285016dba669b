#pragma once
// Raw growth of a container's value array: reallocated to `to` slots, the slots it gains
// zero-filled (the real 0). Out of memory is a runtime error.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

namespace bw {
RValue* Ds_Regrow(RValue* items, int32_t from, int32_t to);
}  // namespace bw
