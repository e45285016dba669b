#pragma once
// The keyboard built-ins that bypass the runner's per-frame input state: the desktop's key state
// at this moment, synthetic key presses (remembered so that none stays down after the game
// ends), the Num Lock toggle, and the on-screen keyboard's text-input context.

#include "runner/value/heap/rvalue.h"

namespace bw {
// Entries 22-25, 32 and 38-41 of the interaction group.
void Io_DirectKeyboardBuiltinsRegisterKeys();
void Io_DirectKeyboardBuiltinsRegisterCheck();
void Io_DirectKeyboardBuiltinsRegisterVirtual();

// Releases every key a script pressed and has not released.
void Keyboard_ReleaseSyntheticKeys();

// Test support: whether a script's press of the key is still outstanding.
bool Io_DirectKeyboardIsMarked(int32_t key);
}  // namespace bw
