/*
 * Translates virtual-key codes to and from SDL's keyboard by running scancodes through
 * Key_VirtualKeyFromSdl with the current Num Lock state. Queries read SDL's key-state array, while
 * sending pushes a made-up event onto SDL's queue.
 */
#include "platform/sdl_direct_keyboard.h"

#include <SDL.h>

#include "platform/sdl_keymap.h"

namespace bw {
namespace {

constexpr int32_t kNumLockKey = 144;

// The first scancode whose key carries the virtual-key code, SDL_SCANCODE_UNKNOWN for none.
SDL_Scancode ScancodeFor(int32_t virtualKey) {
  // Num Lock decides which codes the keypad yields: with it off, no key gives 0x67, so that code
  // finds nothing.
  const bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
  for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
    if (Key_VirtualKeyFromSdl(sc, key, numLock) == virtualKey) return static_cast<SDL_Scancode>(sc);
  }
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace

// Scans all held keys because several can share a code: either Ctrl key answers to 0x11.
bool DirectKey_IsDown(int32_t virtualKey) {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  const bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
  for (int sc = 1; sc < count; ++sc) {
    if (state[sc] == 0) continue;
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
    if (Key_VirtualKeyFromSdl(sc, key, numLock) == virtualKey) return true;
  }
  return false;
}

bool DirectKey_Send(int32_t virtualKey, bool down) {
  const SDL_Scancode sc = ScancodeFor(virtualKey);
  if (sc == SDL_SCANCODE_UNKNOWN) return false;
  // Flipping on the press alone makes a press and release toggle once, and doing it first puts the
  // new state in the event's modifiers.
  if (virtualKey == kNumLockKey && down) {
    SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() ^ KMOD_NUM));
  }
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  e.key.keysym.mod = static_cast<Uint16>(SDL_GetModState());
  return SDL_PushEvent(&e) == 1;
}

bool DirectKey_NumLockOn() { return (SDL_GetModState() & KMOD_NUM) != 0; }

void TextInput_Detach() { SDL_StopTextInput(); }
void TextInput_Attach() { SDL_StartTextInput(); }

}  // namespace bw
