#pragma once
// The game window's event handling: what the window system reports becomes keyboard, mouse and
// touch input, focus changes, resize requests and the close request. It stands with the input
// state it writes, so a key press goes from the platform layer straight into this floor's keyboard
// state; the launch loop only pumps (runner/main/process_entry.cpp).

#include <cstdint>

#include "runner/input/pointer_records.h"

namespace bw {

struct PlatformEvent;

// A resize reported by the window (a size change, or the end of a sizing drag when `dragEnd`).
// Ignored while full screen or while a countdown runs, unless it ends a drag.
void Input_WindowNoteResized(int32_t width, int32_t height, bool fullscreen, bool dragEnd);

// Mouse buttons held over the window (the mouse is captured while above 0).
int32_t Input_WindowHeldButtonCount();

// Handles one event as the window procedure does.
void Input_WindowHandleEvent(const PlatformEvent& event);
// Handles every pending event, then lets the display apply what the pass changed.
void Input_WindowPumpEvents();
// The window is inactive and the options pause the game then.
bool Input_WindowPausedWhileInactive();
// Puts the handling state back (pointer records free, no button held).
void Input_WindowResetEventState();
// Pass a key to the keyboard state with the modifier bits (1 Shift, 2 Alt, 4 Control) held now.
void Keyboard_PostKeyDown(int32_t key, bool repeat);
void Keyboard_PostKeyUp(int32_t key);
}  // namespace bw
