#pragma once
// The gamepad built-ins; registering them also fills the mapping database.

namespace bw {
void Input_GamepadBuiltinsRegister();
}  // namespace bw
