/*
 * Keeps a table of virtual joysticks made through SDL, keyed by handles given to the caller.
 * Attaching registers the device with SDL, opens it and records its instance id and control
 * counts. The setters look the handle up, check the control number against those counts, then
 * write to the joystick SDL currently holds for that id. Detaching closes and unregisters the
 * device and drops its entry. The table has no lock of its own.
 */
#include "platform/sdl_virtual_pad.h"

#include <SDL.h>

#include <cmath>
#include <map>

namespace bw {
namespace {

struct Pad {
  SDL_JoystickID instance = -1;
  SDL_Joystick* joystick = nullptr;  // opened so its values can be set
  int32_t axes = 0, buttons = 0, hats = 0;
};

std::map<int32_t, Pad> g_pads;
// Handles count up from 1 and are not reused after a detach, so an old handle finds nothing rather
// than a newer pad.
int32_t g_next = 1;

// SDL's device indices shift as devices come and go, so the index is searched for from the lasting
// instance id when needed; -1 when SDL no longer lists it.
int SdlVirtualPadDeviceIndexOf(SDL_JoystickID id) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  return -1;
}

Pad* SdlVirtualPadFind(int32_t handle) {
  auto it = g_pads.find(handle);
  return it == g_pads.end() ? nullptr : &it->second;
}

// The device's joystick as SDL holds it now: the runner's back ends open and close the same
// device, so the one this adapter opened first may no longer be the one SDL reads.
SDL_Joystick* Live(Pad* pad) {
  SDL_Joystick* j = SDL_JoystickFromInstanceID(pad->instance);
  return j != nullptr ? j : pad->joystick;
}

}  // namespace

int32_t VirtualPad_Attach(const VirtualPadDesc& desc, std::string* error) {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0 && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    *error = SDL_GetError();
    return -1;
  }
  // A scripted pad plays whether or not the window has the focus (a headless run never gives it).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_VirtualJoystickDesc d{};
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  d.naxes = static_cast<Uint16>(desc.axes);
  d.nbuttons = static_cast<Uint16>(desc.buttons);
  d.nhats = static_cast<Uint16>(desc.hats);
  d.vendor_id = desc.vendor;
  d.product_id = desc.product;
  d.name = desc.name.c_str();
  const int device = SDL_JoystickAttachVirtualEx(&d);
  if (device < 0) {
    *error = SDL_GetError();
    return -1;
  }
  Pad pad;
  pad.instance = SDL_JoystickGetDeviceInstanceID(device);
  pad.joystick = SDL_JoystickOpen(device);
  pad.axes = desc.axes;
  pad.buttons = desc.buttons;
  pad.hats = desc.hats;
  const int32_t handle = g_next++;
  g_pads[handle] = pad;
  return handle;
}

void VirtualPad_Detach(int32_t handle) {
  Pad* pad = SdlVirtualPadFind(handle);
  if (pad == nullptr) return;
  if (pad->joystick != nullptr) SDL_JoystickClose(pad->joystick);
  const int device = SdlVirtualPadDeviceIndexOf(pad->instance);
  if (device >= 0) SDL_JoystickDetachVirtual(device);
  g_pads.erase(handle);
}

bool VirtualPad_SetButton(int32_t handle, int32_t button, bool down) {
  Pad* pad = SdlVirtualPadFind(handle);
  if (pad == nullptr || button < 0 || button >= pad->buttons) return false;
  return SDL_JoystickSetVirtualButton(Live(pad), button, down ? 1 : 0) == 0;
}

bool VirtualPad_SetAxis(int32_t handle, int32_t axis, double value) {
  Pad* pad = SdlVirtualPadFind(handle);
  // NaN would slip through the clamp below, since both its comparisons are false; infinities are
  // refused too, not clamped.
  if (pad == nullptr || axis < 0 || axis >= pad->axes || !std::isfinite(value)) return false;
  const double v = value < -1 ? -1 : (value > 1 ? 1 : value);
  // Sint16 reaches one further below zero than above, hence two scales: -1 gives -32768, 1 gives
  // 32767, and 0.5 gives 16384.
  const Sint16 raw = static_cast<Sint16>(std::lround(v < 0 ? v * 32768.0 : v * 32767.0));
  return SDL_JoystickSetVirtualAxis(Live(pad), axis, raw) == 0;
}

bool VirtualPad_SetHat(int32_t handle, int32_t hat, int32_t bits) {
  Pad* pad = SdlVirtualPadFind(handle);
  if (pad == nullptr || hat < 0 || hat >= pad->hats || bits < 0 || bits > 15) return false;
  return SDL_JoystickSetVirtualHat(Live(pad), hat, static_cast<Uint8>(bits)) == 0;
}

// Each detach erases the first entry, so the loop takes begin() afresh instead of holding an
// iterator.
void VirtualPad_DetachAll() {
  while (!g_pads.empty()) VirtualPad_Detach(g_pads.begin()->first);
}

}  // namespace bw
