#pragma once
// The miscellaneous built-ins of the input and system folder, registered in one go.

void Misc_RegisterBuiltins();
