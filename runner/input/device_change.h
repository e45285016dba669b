#pragma once
// What the window's device-change notice starts in the input devices: the gamepad scans of both
// back ends (start-up adds the joystick events' detection after it).

namespace bw {
void Input_OnDeviceChange();
}  // namespace bw
