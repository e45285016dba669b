#pragma once
// The global built-in variables: runner state that ignores the instance they are read through
// (room, score, input, time, folders, the running event...).

// Registers the global family; VariableTable_Init runs it through the runtime's hook table after
// the instance family.
void BuiltinVariables_RegisterGlobal();
