/*
 * Reads up to two joysticks by index, starting SDL's subsystem and opening each device on first
 * use, and keeps the handles in a static array for later calls.
 */
#include "platform/sdl_joystick.h"

#include <SDL.h>

namespace bw {
namespace {

constexpr int kMaxDevices = 2;
SDL_Joystick* g_sdlJoystickOpen[kMaxDevices] = {};
bool g_started = false;
bool g_available = false;

bool Start() {
  // The first result is remembered, so a failed start is not retried.
  if (!g_started) {
    g_started = true;
    g_available = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  }
  return g_available;
}

}  // namespace

bool Joystick_ReadDevice(int32_t index, int32_t* x, int32_t* y, uint32_t* buttons) {
  if (index < 0 || index >= kMaxDevices || !Start()) return false;
  SDL_JoystickUpdate();
  SDL_Joystick*& joy = g_sdlJoystickOpen[index];
  // Dropping a detached handle lets the slot open whatever device now has this index.
  if (joy != nullptr && !SDL_JoystickGetAttached(joy)) {
    SDL_JoystickClose(joy);
    joy = nullptr;
  }
  if (joy == nullptr) {
    if (index >= SDL_NumJoysticks()) return false;
    joy = SDL_JoystickOpen(index);
    if (joy == nullptr) return false;
  }
  // Adding 32768 turns -32768 into 0 and 32767 into 65535; a missing axis reads as centred.
  const int axes = SDL_JoystickNumAxes(joy);
  *x = axes > 0 ? SDL_JoystickGetAxis(joy, 0) + 32768 : 32768;
  *y = axes > 1 ? SDL_JoystickGetAxis(joy, 1) + 32768 : 32768;
  uint32_t mask = 0;
  const int count = SDL_JoystickNumButtons(joy);
  // The mask has 32 bits, so later buttons are ignored.
  for (int b = 0; b < count && b < 32; ++b)
    if (SDL_JoystickGetButton(joy, b)) mask |= 1u << b;
  *buttons = mask;
  return true;
}

}  // namespace bw
