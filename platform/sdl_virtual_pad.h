#pragma once
// Scripted pads over SDL's virtual joysticks: a device the system lists like any joystick, with
// the vendor and product ids, counts and name given, whose buttons, axes and hats the caller sets.
// The runner's gamepad back ends then find and read it as they find and read a real pad.

#include <cstdint>
#include <string>

namespace bw {

struct VirtualPadDesc {
  uint16_t vendor = 0, product = 0;
  int32_t axes = 0, buttons = 0, hats = 0;
  std::string name;
};

// Attaches a device; its handle, or -1 when the system refuses (the reason in *error).
int32_t VirtualPad_Attach(const VirtualPadDesc& desc, std::string* error);
// Detaches it (no effect for an unknown handle).
void VirtualPad_Detach(int32_t handle);
// Sets a control; false for an unknown handle or a control the device does not have. Axes are
// -1..1, buttons 0 or 1, hats direction bits (1 up, 2 right, 4 down, 8 left).
bool VirtualPad_SetButton(int32_t handle, int32_t button, bool down);
bool VirtualPad_SetAxis(int32_t handle, int32_t axis, double value);
bool VirtualPad_SetHat(int32_t handle, int32_t hat, int32_t bits);
// Detaches every device attached here.
void VirtualPad_DetachAll();

}  // namespace bw
