#pragma once
// The gamepad built-ins; registering them also fills the mapping database.

namespace bw {
void GamepadBuiltins_Register();
}  // namespace bw
