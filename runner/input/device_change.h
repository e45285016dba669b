#pragma once
// What the window's device-change notice starts: the gamepad scans of both back ends, then the
// joystick events' detection.

void Input_OnDeviceChange();
