#pragma once
// variable_clone: a copy of a value whose arrays, plain structs and method values are duplicated
// down to a depth. A value reached twice is cloned once, cycles are reproduced, and method values
// of the copy bound to a cloned struct are re-bound to that struct's clone.

#include "runner/value/heap/rvalue.h"

void variable_clone(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

namespace bw {
constexpr int32_t kCloneDefaultDepth = 128;
}  // namespace bw
