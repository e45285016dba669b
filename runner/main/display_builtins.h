#pragma once
// The display and window built-ins ("display_" and "window_"), registered with the graphics
// group.

namespace bw {
void Main_DisplayBuiltinsRegister();
}  // namespace bw
