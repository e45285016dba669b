#pragma once
// The mouse over the game window: its window position and movement, the lock that keeps it in
// the window, the cursor shown, and moving the pointer.

#include <cstdint>

namespace bw {

// The cursor slot of a cursor kind, -1 for a kind that leaves the shown cursor as it is.
int32_t Input_CursorSlotForKind(int32_t kind);
int32_t Window_GetCursor();
int32_t Window_GetMouseX();
int32_t Window_GetMouseY();
int32_t Window_GetMouseDeltaX();
int32_t Window_GetMouseDeltaY();
bool Window_GetMouseLocked();
void Window_SetCursor(int32_t kind);
void Window_SetMouseLocked(bool locked);
void Window_SetMousePosition(int32_t x, int32_t y);
}  // namespace bw
