/*
 * Rescans the XInput pads first, then the DInput joysticks.
 */
#include "runner/input/device_change.h"

#include "runner/input/dinput_backend.h"
#include "runner/input/xinput_backend.h"

void bw::Input_OnDeviceChange() {
  bw::XInput_Scan();
  bw::DInput_Rescan();
}
