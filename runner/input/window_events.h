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
void Window_NoteResized(int32_t width, int32_t height, bool fullscreen, bool dragEnd);

// Mouse buttons held over the window (the mouse is captured while above 0).
int32_t Window_HeldButtonCount();

// Handles one event as the window procedure does.
void Window_HandleEvent(const PlatformEvent& event);
// Handles every pending event, then lets the display apply what the pass changed.
void Window_PumpEvents();
// The window is inactive and the options pause the game then.
bool Window_PausedWhileInactive();
// Puts the handling state back (pointer records free, no button held).
void Window_ResetEventState();
}  // namespace bw

// Pass a key to the keyboard state with the modifier bits (1 Shift, 2 Alt, 4 Control) held now.
void Keyboard_PostKeyDown(int32_t key, bool repeat);
void Keyboard_PostKeyUp(int32_t key);
