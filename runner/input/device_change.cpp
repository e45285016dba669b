#include "runner/input/device_change.h"

#include "runner/input/dinput_backend.h"
#include "runner/input/xinput_backend.h"

void Input_OnDeviceChange() {
  XInput_Scan();
  DInput_Rescan();
}
