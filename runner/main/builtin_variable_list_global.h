#pragma once
// The global built-in variables: runner state that ignores the instance they are read through
// (room, score, input, time, folders, the running event...).

namespace bw {
// Registers the global family, after the instance family (Runner_RegisterVariables).
void BuiltinVariables_RegisterGlobal();
}  // namespace bw
