#pragma once
// Windows virtual-key codes for SDL keys: scripts see the codes they see on Windows.

#include <cstdint>

namespace bw {

// Letters and digits follow the keycode (and so the keyboard layout); everything else follows
// the physical key. The keypad gives digits with Num Lock on and navigation keys with it off.
// 0 for a key with no code.
int32_t Key_VirtualKeyFromSdl(int32_t scancode, int32_t keycode, bool numLock);

// True for the keys whose right-hand twin is told apart by the extended-key bit.
bool Key_IsRightSide(int32_t scancode);

}  // namespace bw
