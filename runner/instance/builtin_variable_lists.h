#pragma once
// The instance built-in variables (x, y, sprite_index, ... and the physics family): getters and
// setters over the instance record, registered into the value runtime's built-in variable table.

namespace bw {
// Registers the instance family (physics last), first into the emptied table
// (Main_RunnerRegisterVariables).
void BuiltinVariables_RegisterInstance();

void Instance_BuiltinVariablesRegisterInstancePhysics();
// Sets runner/instance's entries of the value runtime's hook table.
void Instance_FillRuntimeHooks();
}  // namespace bw
