#pragma once
// What a device plugged in or out starts in the input devices: the gamepad scans of both back
// ends. The window's device-change notice runs them and then looks for the joysticks again
// (joystick_devices.h).

namespace bw {
void Input_OnDeviceChange();
}  // namespace bw
