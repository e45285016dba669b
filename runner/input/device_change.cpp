#include "runner/input/device_change.h"

#include "runner/input/dinput_backend.h"
#include "runner/input/xinput_backend.h"
#include "runner/main/event_phases.h"

void Input_OnDeviceChange() {
  XInput_Scan();
  DInput_Rescan();
  Joystick_Redetect();
}
