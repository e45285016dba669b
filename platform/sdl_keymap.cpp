/*
 * Maps an SDL key to a virtual-key code by trying rules in order: the keycode for letters and
 * digits, then scancode ranges, then the keypad table, then the table of single keys. The first
 * match wins, and the functions keep no state.
 */
#include "platform/sdl_keymap.h"

#include <SDL.h>

namespace bw {
namespace {

struct ScanVk {
  SDL_Scancode scancode;
  uint8_t vk;
};

// Keys placed by position; letters and digits come first from the keycode.
constexpr ScanVk kByScancode[] = {
    {SDL_SCANCODE_RETURN, 0x0D},       {SDL_SCANCODE_ESCAPE, 0x1B},
    {SDL_SCANCODE_BACKSPACE, 0x08},    {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_SPACE, 0x20},        {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_EQUALS, 0xBB},       {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_NONUSHASH, 0xDC},    {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},   {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_COMMA, 0xBC},        {SDL_SCANCODE_PERIOD, 0xBE},
    {SDL_SCANCODE_SLASH, 0xBF},        {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_CAPSLOCK, 0x14},     {SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDL_SCANCODE_SCROLLLOCK, 0x91},   {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_INSERT, 0x2D},       {SDL_SCANCODE_HOME, 0x24},
    {SDL_SCANCODE_PAGEUP, 0x21},       {SDL_SCANCODE_DELETE, 0x2E},
    {SDL_SCANCODE_END, 0x23},          {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_RIGHT, 0x27},        {SDL_SCANCODE_LEFT, 0x25},
    {SDL_SCANCODE_DOWN, 0x28},         {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A},  {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PLUS, 0x6B},      {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_APPLICATION, 0x5D},  {SDL_SCANCODE_LCTRL, 0x11},
    {SDL_SCANCODE_RCTRL, 0x11},        {SDL_SCANCODE_LSHIFT, 0x10},
    {SDL_SCANCODE_RSHIFT, 0x10},       {SDL_SCANCODE_LALT, 0x12},
    {SDL_SCANCODE_RALT, 0x12},         {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RGUI, 0x5C},         {SDL_SCANCODE_SEPARATOR, 0x6C},
};

// The keypad's digit keys and its decimal point: with Num Lock, without.
struct KeypadVk {
  SDL_Scancode scancode;
  uint8_t withNumLock, withoutNumLock;
};
// Num Lock picks the column: keypad 7 gives 0x67 with it on and 0x24, the Home code, with it off.
constexpr KeypadVk kKeypad[] = {
    {SDL_SCANCODE_KP_0, 0x60, 0x2D}, {SDL_SCANCODE_KP_1, 0x61, 0x23},
    {SDL_SCANCODE_KP_2, 0x62, 0x28}, {SDL_SCANCODE_KP_3, 0x63, 0x22},
    {SDL_SCANCODE_KP_4, 0x64, 0x25}, {SDL_SCANCODE_KP_5, 0x65, 0x0C},
    {SDL_SCANCODE_KP_6, 0x66, 0x27}, {SDL_SCANCODE_KP_7, 0x67, 0x24},
    {SDL_SCANCODE_KP_8, 0x68, 0x26}, {SDL_SCANCODE_KP_9, 0x69, 0x21},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E},
};

}  // namespace

int32_t Key_VirtualKeyFromSdl(int32_t scancode, int32_t keycode, bool numLock) {
  // The keycode goes first so that the layout decides: a key at Q's position that types A gives
  // 0x41.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return 0x41 + (keycode - SDLK_a);
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return 0x30 + (keycode - SDLK_0);
  // Reached when the layout gives neither a Latin letter nor a digit, as on a Cyrillic layout or a
  // digit row that types symbols; the position then decides.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 0x41 + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return 0x31 + (scancode - SDL_SCANCODE_1);
  // SDL numbers the digit row 1 to 9 and then 0, so 0 cannot share the range above.
  if (scancode == SDL_SCANCODE_0) return 0x30;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return 0x70 + (scancode - SDL_SCANCODE_F1);
  // F13 does not follow F12 in SDL's scancodes, though the virtual-key codes run on from 0x7B to
  // 0x7C. F24 gives 0x7C + 11 = 0x87.
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return 0x7C + (scancode - SDL_SCANCODE_F13);
  // Keypad digits have keycodes of their own, outside SDLK_0..SDLK_9, so the digit rule above does
  // not catch them.
  for (const KeypadVk& k : kKeypad) {
    if (k.scancode == scancode) return numLock ? k.withNumLock : k.withoutNumLock;
  }
  for (const ScanVk& k : kByScancode) {
    if (k.scancode == scancode) return k.vk;
  }
  return 0;
}

// Left and right Ctrl, Shift and Alt share one code in the table, so the side has to be asked for
// separately; the two GUI keys already differ, 0x5B and 0x5C.
bool Key_IsRightSide(int32_t scancode) {
  return scancode == SDL_SCANCODE_RCTRL || scancode == SDL_SCANCODE_RALT ||
         scancode == SDL_SCANCODE_RSHIFT || scancode == SDL_SCANCODE_RGUI;
}

}  // namespace bw
