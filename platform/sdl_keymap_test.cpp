#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl_keymap.h"

namespace bw::sdl_keymap_test {

struct KeyCase {
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  bool numLock;
  int32_t vk;
};

// Scripts see the codes Windows gives: letters and digits by the layout, the rest by position,
// the keypad by the Num Lock state.
TEST(KeyMap, SdlKeysBecomeWindowsVirtualKeys) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, SDLK_a, false, 0x41},
      {SDL_SCANCODE_Q, SDLK_a, false, 0x41},          // a layout that puts A where Q is
      {SDL_SCANCODE_1, SDLK_AMPERSAND, false, 0x31},  // a digit row giving symbols
      {SDL_SCANCODE_0, SDLK_0, false, 0x30},
      {SDL_SCANCODE_F1, SDLK_F1, false, 0x70},
      {SDL_SCANCODE_F24, SDLK_F24, false, 0x87},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, false, 0x0D},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, false, 0x0D},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false, 0x1B},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, false, 0x25},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, false, 0x22},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, false, 0x11},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, false, 0x11},
      {SDL_SCANCODE_RALT, SDLK_RALT, false, 0x12},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false, 0x10},
      {SDL_SCANCODE_LGUI, SDLK_LGUI, false, 0x5B},
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, false, 0xBA},
      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, false, 0xC0},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, false, 0xDE},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, true, 0x67},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, false, 0x24},    // Home without Num Lock
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, 0x2E},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, false, 0x6F},
      {SDL_SCANCODE_PAUSE, SDLK_PAUSE, false, 0x13},
      {SDL_SCANCODE_MUTE, SDLK_MUTE, false, 0},       // no code
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Key_VirtualKeyFromSdl(c.scancode, c.keycode, c.numLock), c.vk) << SDL_GetScancodeName(c.scancode);
  }
  EXPECT_TRUE(Key_IsRightSide(SDL_SCANCODE_RCTRL));
  EXPECT_FALSE(Key_IsRightSide(SDL_SCANCODE_LALT));
}

}  // namespace bw::sdl_keymap_test
