#pragma once
// Joystick positions for the runner's joystick events: SDL2 joysticks by device index, with
// their first two axes moved to the range 0..65535 (centre 32768) and up to 32 buttons.

#include <cstdint>

namespace bw {

// False when no joystick is attached at that index (the joystick subsystem is started on the
// first call).
bool Joystick_ReadDevice(int32_t index, int32_t* x, int32_t* y, uint32_t* buttons);

}  // namespace bw
