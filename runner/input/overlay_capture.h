#pragma once
// Whether the debug overlay, floors above, takes the keyboard or the mouse from the game, and
// the characters typed for it. The overlay fills these when it starts (DebugOverlay_Init);
// unfilled, the game gets all input and a typed character goes to the game alone.

#include <cstdint>

namespace bw {
struct OverlayCaptureHooks {
  bool (*wantsKeyboard)() = nullptr;             // null: false
  bool (*wantsMouse)() = nullptr;                // null: false
  void (*addCharacter)(uint32_t c) = nullptr;    // null: nothing
};
OverlayCaptureHooks& Overlay_CaptureHooks();

bool Overlay_WantsKeyboard();
bool Overlay_WantsMouse();
void Overlay_AddInputCharacter(uint32_t character);
}  // namespace bw
