#include "runner/input/device_change.h"

#include "runner/input/dinput_backend.h"
#include "runner/input/xinput_backend.h"

void bw::Input_OnDeviceChange() {
  bw::Input_XInputScan();
  bw::Input_DInputRescan();
}
