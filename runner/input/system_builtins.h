#pragma once
// The system and device information built-ins.

void SystemBuiltins_Register();
