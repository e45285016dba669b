#pragma once
// The keyboard and mouse phases of the update: the step's input state turned into keyboard (5),
// key press (9), key release (10) and mouse (6) events on the instances listed for them.

#include <cstdint>

namespace bw {
void Events_DispatchKeyboard();
void Events_DispatchMouse();
}  // namespace bw
