#pragma once
// The keyboard as the desktop sees it at this moment, read and driven by virtual-key code
// outside the runner's per-frame input state; and the text-input context that stands for the
// on-screen keyboard.

#include <cstdint>

namespace bw {

// True while a key with this virtual-key code is down.
bool DirectKey_IsDown(int32_t virtualKey);
// Queues a key-down or key-up of the key with this virtual-key code as if the keyboard sent it;
// false when no key of the keyboard has the code. The Num Lock key also flips the toggle.
bool DirectKey_Send(int32_t virtualKey, bool down);
bool DirectKey_NumLockOn();

// Detaches and reattaches text input from the game window.
void TextInput_Detach();
void TextInput_Attach();

}  // namespace bw
