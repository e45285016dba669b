#pragma once
// The mouse over the game window: its window position and movement, the lock that keeps it in
// the window, the cursor shown, and moving the pointer.

#include <cstdint>

namespace bw {

// The cursor slot of a cursor kind, -1 for a kind that leaves the shown cursor as it is.
int32_t Input_CursorSlotForKind(int32_t kind);
int32_t Input_WindowGetCursor();
int32_t Input_WindowGetMouseX();
int32_t Input_WindowGetMouseY();
int32_t Input_WindowGetMouseDeltaX();
int32_t Input_WindowGetMouseDeltaY();
bool Input_WindowGetMouseLocked();
void Input_WindowSetCursor(int32_t kind);
void Input_WindowSetMouseLocked(bool locked);
void Input_WindowSetMousePosition(int32_t x, int32_t y);
}  // namespace bw
