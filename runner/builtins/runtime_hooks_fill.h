#pragma once
// runner/builtins' part of the value runtime's hook table: the handle check.

namespace bw {
void Builtins_FillRuntimeHooks();
}  // namespace bw
