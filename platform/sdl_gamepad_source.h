#pragma once
// The system's gamepads for the runner's gamepad records, over SDL2. Devices SDL knows in its
// standard controller layout are read as game controllers (buttons in the bit order of the
// controller state word the first four slots expect); every other joystick is read raw (axes as
// -1..1, buttons as 0 or 1, hats as direction bits 1 up, 2 right, 4 down, 8 left). Devices are
// named by SDL's instance id, which stays the same while the device stays attached.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

struct PadDevice {
  int32_t instanceId = -1;
  bool controller = false;  // SDL has a standard mapping for it
  uint16_t vendor = 0, product = 0;
  uint8_t guid[16] = {};  // SDL's own GUID bytes
  std::string name;
};

struct RawPad {
  std::vector<float> axes, buttons;
  std::vector<int32_t> hats;
};

// The controller state in the layout of the first four slots: button bits 0..3 d-pad up, down,
// left, right; 4 start; 5 back; 6, 7 stick presses; 8, 9 shoulders; 12..15 A, B, X, Y. Sticks
// are signed 16-bit with up positive; triggers 0..1.
struct ControllerState {
  uint16_t buttons = 0;
  float leftTrigger = 0, rightTrigger = 0;
  int16_t leftX = 0, leftY = 0, rightX = 0, rightY = 0;
};

// Starts SDL's joystick and game-controller subsystems; false when the system refuses.
bool PadSource_Start();
// Reads every open device's latest state from the system (once per step, before the reads).
void PadSource_Update();
// The attached devices in SDL's device order.
void PadSource_List(std::vector<PadDevice>* out);
// Whether an open device is still attached.
bool PadSource_Attached(int32_t instanceId);
// Closes one device (no effect when it is not open) or all of them.
void PadSource_Close(int32_t instanceId);
void PadSource_CloseAll();

// Raw joystick side: opens on first use; false when the device is not attached.
bool JoystickSource_Read(int32_t instanceId, RawPad* out);

// Controller side: opens on first use; false when the device is not attached or not a controller.
bool ControllerSource_Read(int32_t instanceId, ControllerState* out);
// The device kind in the controller subtype numbering (1 gamepad, 2 wheel, 3 arcade stick,
// 4 flight stick, 5 dance pad, 6 guitar, 8 drum kit, 19 arcade pad); 1 when the system does not
// say.
int32_t ControllerSource_SubType(int32_t instanceId);
// Motor speeds 0..65535; false when the device has no rumble.
bool ControllerSource_Rumble(int32_t instanceId, uint16_t low, uint16_t high);

}  // namespace bw
