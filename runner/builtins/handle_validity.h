#pragma once
// Whether a handle names something alive, for handle_parse and the value runtime's hook (JSON
// references, runner/exchange), which Builtins_FillRuntimeHooks sets.

#include <cstdint>

// Whether a handle of the type names a live thing: assets by their tables, containers by theirs,
// instances by the ids given out so far; other run-time handles are valid for non-negative
// indexes, emitters, layers, flex panels and unknown codes always.
bool Handle_IsValid(uint32_t typeCode, int32_t index);

namespace bw {
// runner/builtins' part of the value runtime's hook table: the handle check.
void Builtins_FillRuntimeHooks();
}  // namespace bw
