/*
 * Reads the mouse and cursor state for the game and passes changes on to the platform window.
 * Positions come from the input step, while the cursor kind and the lock live in the shared window
 * state. Lock and cursor depend on each other: a lock change sets the cursor again.
 */
#include "runner/input/window_mouse.h"

#include "platform/sdl_window.h"
#include "runner/base/game_options.h"
#include "runner/graphics/window_placement.h"
#include "runner/input/input_state.h"

namespace bw {

// Several kinds can share a slot: -13 to -18 all give 11. A kind without a case, such as -20,
// gives -1.
int32_t Input_CursorSlotForKind(int32_t kind) {
  switch (kind) {
    case 0: case -2: return 0;
    case -1: case -5: return 1;
    case -3: return 2;
    case -4: return 3;
    case -6: return 4;
    case -7: return 5;
    case -8: return 6;
    case -9: return 7;
    case -10: return 8;
    case -11: return 9;
    case -12: case -21: return 10;
    case -13: case -14: case -15: case -16: case -17: case -18: return 11;
    case -19: return 12;
    case -22: return 14;
    default: return -1;
  }
}

}  // namespace bw

int32_t bw::Window_GetCursor() { return Graphics_WindowState().cursorKind; }
int32_t bw::Window_GetMouseX() { return bw::Input_Step().mouseX; }
int32_t bw::Window_GetMouseY() { return bw::Input_Step().mouseY; }
int32_t bw::Window_GetMouseDeltaX() { return bw::Input_MouseDeltaX(); }
int32_t bw::Window_GetMouseDeltaY() { return bw::Input_MouseDeltaY(); }
bool bw::Window_GetMouseLocked() { return Graphics_WindowState().mouseLocked; }

void bw::Window_SetCursor(int32_t kind) {
  bw::WindowState& st = Graphics_WindowState();
  // Stored before the early return, so the kind is remembered even when nothing is shown.
  st.cursorKind = kind;
  const int32_t slot = st.mouseLocked ? 1 : bw::Input_CursorSlotForKind(kind);
  if (slot < 0 || !bw::g_Options.showCursor) return;
  bw::PlatformWindow_SetCursor(slot);
  st.cursorSlot = slot;
}

void bw::Window_SetMouseLocked(bool locked) {
  bw::WindowState& st = Graphics_WindowState();
  if (st.mouseLocked == locked) return;
  st.mouseLocked = locked;
  bw::Input_NoteMouseLockChanged();
  bw::PlatformWindow_SetMouseRelative(locked);
  // Needs the new flag: locking shows slot 1, unlocking returns to the stored kind's slot.
  bw::Window_SetCursor(st.cursorKind);
}

void bw::Window_SetMousePosition(int32_t x, int32_t y) {
  if (!bw::Window_Exists()) return;
  bw::PlatformWindow_WarpMouse(x, y);
}
