#pragma once
// Whether the debug overlay, floors above, takes the keyboard or the mouse from the game, and
// the characters typed for it. The overlay's GUI decides what it takes once a frame, as its GUI
// frame starts: the overlay writes that here (DebugOverlay_BeginFrame), and the game reads it
// while the overlay is open (the debug flags). Unwritten, the game gets all input. A typed
// character is handed to the overlay as it comes, through the entry the overlay fills when it
// starts (DebugOverlay_Init); unfilled, a typed character goes to the game alone.

#include <cstdint>

namespace bw {
// What the overlay's GUI asked for at its last frame's start.
struct OverlayCapture {
  bool keyboard = false;
  bool mouse = false;
};
OverlayCapture& Input_OverlayCapture();

struct OverlayCaptureHooks {
  void (*addCharacter)(uint32_t c) = nullptr;    // null: nothing
};
OverlayCaptureHooks& Input_OverlayCaptureHooks();

bool Input_OverlayWantsKeyboard();
bool Input_OverlayWantsMouse();
void Input_OverlayAddInputCharacter(uint32_t character);
}  // namespace bw
