#pragma once
// The miscellaneous built-ins of the input and system folder, registered in one go after the
// system built-ins' first run (system_builtins.h) and the release-mode switch.

void Misc_RegisterBuiltins();
