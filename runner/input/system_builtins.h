#pragma once
// The system and device information built-ins.

namespace bw {
// The system built-ins in two runs: the release-mode switch (runner/builtins/release_mode.h)
// registers between them, so every built-in keeps its index.
void Input_SystemBuiltinsRegister();
// The device and permission answers of the other platforms, and the URL domain.
void Input_RegisterDeviceAnswers();
}  // namespace bw

