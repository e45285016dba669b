/*
 * Opens SDL devices on demand and turns their state into raw joystick or controller records.
 * Callers name a device by instance id; a shared map holds the handles opened for it, and the
 * read, subtype and rumble calls fill that map through Joystick or Controller. PadSource_Start
 * must have succeeded before devices can be found, and PadSource_Update refreshes the values that
 * the reads then pick up. Handles stay open until PadSource_Close or PadSource_CloseAll.
 */
#include "platform/sdl_gamepad_source.h"

#include <SDL.h>

#include <cstring>
#include <map>

namespace bw {
namespace {

// Handles held for one device. Both are set when it was first read raw and then as a controller;
// both are null when opening failed.
struct SdlGamepadSourceOpen {
  SDL_Joystick* joystick = nullptr;
  SDL_GameController* controller = nullptr;
};

// Keyed by instance id, since device indices shift as devices come and go.
std::map<SDL_JoystickID, SdlGamepadSourceOpen> g_sdlGamepadSourceOpen;

// Rumble is sent every step; each request outlasts a slow frame so the motors never pause.
constexpr Uint32 kRumbleMs = 250;

// SDL opens devices by index, so the id is looked up in the current list each time; -1 means it is
// not there.
int SdlGamepadSourceDeviceIndexOf(SDL_JoystickID id) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  return -1;
}

SdlGamepadSourceOpen* SdlGamepadSourceFind(SDL_JoystickID id) {
  auto it = g_sdlGamepadSourceOpen.find(id);
  return it == g_sdlGamepadSourceOpen.end() ? nullptr : &it->second;
}

// Prefers the joystick inside an open controller to opening a second handle. A failed open leaves
// null in the entry, so the next call tries again.
SDL_Joystick* Joystick(SDL_JoystickID id) {
  SdlGamepadSourceOpen& o = g_sdlGamepadSourceOpen[id];
  if (o.joystick == nullptr && o.controller == nullptr) {
    const int index = SdlGamepadSourceDeviceIndexOf(id);
    if (index >= 0) o.joystick = SDL_JoystickOpen(index);
  }
  return o.controller != nullptr ? SDL_GameControllerGetJoystick(o.controller) : o.joystick;
}

// Opens the controller even when a raw joystick handle exists, because SDL counts the two opens
// separately. Null for a device without a standard mapping.
SDL_GameController* Controller(SDL_JoystickID id) {
  SdlGamepadSourceOpen& o = g_sdlGamepadSourceOpen[id];
  if (o.controller == nullptr) {
    const int index = SdlGamepadSourceDeviceIndexOf(id);
    if (index >= 0 && SDL_IsGameController(index)) o.controller = SDL_GameControllerOpen(index);
  }
  return o.controller;
}

// Negating -32768 gives 32768, which does not fit in 16 bits, so it is held at 32767.
int16_t Negated(Sint16 v) { return v == -32768 ? 32767 : static_cast<int16_t>(-v); }

// Scales 0..32767 to 0..1 and treats negative readings as released.
float Trigger(SDL_GameController* gc, SDL_GameControllerAxis axis) {
  const int v = SDL_GameControllerGetAxis(gc, axis);
  return v <= 0 ? 0.0f : static_cast<float>(v) / 32767.0f;
}

}  // namespace

bool PadSource_Start() {
  constexpr Uint32 kSystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
  // The check comes first because PadSource_List calls this on each listing, and every further
  // init would raise SDL's reference count.
  return SDL_WasInit(kSystems) == kSystems || SDL_InitSubSystem(kSystems) == 0;
}

void PadSource_Update() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) SDL_JoystickUpdate();
}

void PadSource_List(std::vector<PadDevice>* out) {
  out->clear();
  if (!PadSource_Start()) return;
  // Lets SDL notice arrivals and removals before the devices are counted.
  SDL_JoystickUpdate();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    PadDevice d;
    d.instanceId = SDL_JoystickGetDeviceInstanceID(i);
    d.controller = SDL_IsGameController(i) == SDL_TRUE;
    d.vendor = SDL_JoystickGetDeviceVendor(i);
    d.product = SDL_JoystickGetDeviceProduct(i);
    const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
    std::memcpy(d.guid, guid.data, 16);
    const char* name = SDL_JoystickNameForIndex(i);
    // A std::string cannot be built from a null pointer, so an unnamed device gets the empty name.
    d.name = name != nullptr ? name : "";
    out->push_back(std::move(d));
  }
}

bool PadSource_Attached(int32_t instanceId) {
  SdlGamepadSourceOpen* o = SdlGamepadSourceFind(instanceId);
  // A device not opened yet counts as attached while SDL still lists it.
  if (o == nullptr) return SdlGamepadSourceDeviceIndexOf(instanceId) >= 0;
  SDL_Joystick* j = o->controller != nullptr ? SDL_GameControllerGetJoystick(o->controller) : o->joystick;
  return j != nullptr && SDL_JoystickGetAttached(j) == SDL_TRUE;
}

void PadSource_Close(int32_t instanceId) {
  SdlGamepadSourceOpen* o = SdlGamepadSourceFind(instanceId);
  if (o == nullptr) return;
  // Each handle took its own reference in SDL, so both must be closed before the entry is erased.
  if (o->controller != nullptr) SDL_GameControllerClose(o->controller);
  if (o->joystick != nullptr) SDL_JoystickClose(o->joystick);
  g_sdlGamepadSourceOpen.erase(instanceId);
}

// Each PadSource_Close erases its entry, which is what ends the loop.
void PadSource_CloseAll() {
  while (!g_sdlGamepadSourceOpen.empty()) PadSource_Close(g_sdlGamepadSourceOpen.begin()->first);
}

bool JoystickSource_Read(int32_t instanceId, RawPad* out) {
  SDL_Joystick* joy = Joystick(instanceId);
  if (joy == nullptr || SDL_JoystickGetAttached(joy) != SDL_TRUE) return false;
  const int axes = SDL_JoystickNumAxes(joy), buttons = SDL_JoystickNumButtons(joy), hats = SDL_JoystickNumHats(joy);
  // SDL reports a failed count as a negative number; that becomes an empty list.
  out->axes.resize(static_cast<size_t>(axes > 0 ? axes : 0));
  for (size_t a = 0; a < out->axes.size(); ++a) {
    const int v = SDL_JoystickGetAxis(joy, static_cast<int>(a));
    // The negative side reaches one step further, so each side has its own divisor: -32768 gives
    // exactly -1 and 32767 exactly 1.
    out->axes[a] = v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f;
  }
  out->buttons.resize(static_cast<size_t>(buttons > 0 ? buttons : 0));
  for (size_t b = 0; b < out->buttons.size(); ++b)
    out->buttons[b] = SDL_JoystickGetButton(joy, static_cast<int>(b)) ? 1.0f : 0.0f;
  out->hats.resize(static_cast<size_t>(hats > 0 ? hats : 0));
  for (size_t h = 0; h < out->hats.size(); ++h) out->hats[h] = SDL_JoystickGetHat(joy, static_cast<int>(h));
  return true;
}

bool ControllerSource_Read(int32_t instanceId, ControllerState* out) {
  SDL_GameController* gc = Controller(instanceId);
  if (gc == nullptr || SDL_GameControllerGetAttached(gc) != SDL_TRUE) return false;
  // The position in the table is the bit number: A sits at 12 and sets 0x1000. Positions 10 and 11
  // have no button, so those bits stay 0.
  static const SDL_GameControllerButton kBits[16] = {
      SDL_CONTROLLER_BUTTON_DPAD_UP,       SDL_CONTROLLER_BUTTON_DPAD_DOWN,     SDL_CONTROLLER_BUTTON_DPAD_LEFT,
      SDL_CONTROLLER_BUTTON_DPAD_RIGHT,    SDL_CONTROLLER_BUTTON_START,         SDL_CONTROLLER_BUTTON_BACK,
      SDL_CONTROLLER_BUTTON_LEFTSTICK,     SDL_CONTROLLER_BUTTON_RIGHTSTICK,    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
      SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_INVALID,       SDL_CONTROLLER_BUTTON_INVALID,
      SDL_CONTROLLER_BUTTON_A,             SDL_CONTROLLER_BUTTON_B,             SDL_CONTROLLER_BUTTON_X,
      SDL_CONTROLLER_BUTTON_Y};
  // Bits are only ORed in below, so the previous reading must be cleared first.
  out->buttons = 0;
  for (int bit = 0; bit < 16; ++bit)
    if (kBits[bit] != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(gc, kBits[bit]))
      out->buttons = static_cast<uint16_t>(out->buttons | (1u << bit));
  out->leftTrigger = Trigger(gc, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  out->rightTrigger = Trigger(gc, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  // SDL's sticks point down for positive y; the layout here points up.
  out->leftX = SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTX);
  out->leftY = Negated(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_LEFTY));
  out->rightX = SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_RIGHTX);
  out->rightY = Negated(SDL_GameControllerGetAxis(gc, SDL_CONTROLLER_AXIS_RIGHTY));
  return true;
}

// May open the controller; a device that cannot be opened as one also gets 1.
int32_t ControllerSource_SubType(int32_t instanceId) {
  SDL_GameController* gc = Controller(instanceId);
  if (gc == nullptr) return 1;
  switch (SDL_JoystickGetType(SDL_GameControllerGetJoystick(gc))) {
    case SDL_JOYSTICK_TYPE_WHEEL: return 2;
    case SDL_JOYSTICK_TYPE_ARCADE_STICK: return 3;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK: return 4;
    case SDL_JOYSTICK_TYPE_DANCE_PAD: return 5;
    case SDL_JOYSTICK_TYPE_GUITAR: return 6;
    case SDL_JOYSTICK_TYPE_DRUM_KIT: return 8;
    case SDL_JOYSTICK_TYPE_ARCADE_PAD: return 19;
    default: return 1;
  }
}

// Each call replaces the running request. When calls stop, the motors stop by themselves once
// kRumbleMs has passed; passing 0 for both stops them at once.
bool ControllerSource_Rumble(int32_t instanceId, uint16_t low, uint16_t high) {
  SDL_GameController* gc = Controller(instanceId);
  return gc != nullptr && SDL_GameControllerRumble(gc, low, high, kRumbleMs) == 0;
}

}  // namespace bw
