#pragma once
// Stand-ins for what the game window needs of subsystems not built yet: the display layer's
// state and the input devices' state. Each section names its owner; the owner's
// work replaces the section and deletes it.

#include <cstdint>

// --- owner: graphics (the display layer's state the window geometry reads) ---
struct DisplayState {
  int32_t backBufferWidth = 0, backBufferHeight = 0;
  int32_t appSurfaceWidth = 0, appSurfaceHeight = 0;
  bool appSurfaceEnabled = true;
  bool keepAspectRatio = false;
  int32_t displayWidth = 0, displayHeight = 0;
  uint32_t multisampleMask = 0;  // 0x2, 0x4, 0x8, 0x10 for 2, 4, 8, 16 samples
  bool vsync = true;
  int32_t antialias = 0;
  int32_t resetCode = 0;         // 0 none, 1 full reset, 10 window change
  bool windowChanged = false;
  bool fullscreenApplied = false;  // the last state the display applied
};
namespace bw {
DisplayState& Display_GetState();
// Reads the back-buffer and display sizes from the window.
void Display_RefreshSizes();
// Once per frame: applies a pending reset or window change (full screen, size) and clears it.
void Display_ApplyPending();
}  // namespace bw
// Applies the requested client size to the window in windowed mode.
void GR_ApplyWindowSize();

// --- owner: input (keyboard, mouse and touch state) ---
struct MouseDevice {
  int32_t windowX = 0, windowY = 0;
  uint32_t buttonsDown = 0, buttonsPressed = 0, buttonsReleased = 0;  // bit b-1 for button b
  bool wheelUp = false, wheelDown = false;
};
namespace bw {
struct KeyboardStandIn {
  uint8_t down[256] = {}, pressed[256] = {}, released[256] = {};
  uint32_t lastModifiers = 0;
};
struct MouseStandIn {
  MouseDevice devices[10];
  int32_t rawX = 0, rawY = 0;  // the last position the window reported
  float wheelDelta = 0;
  int32_t deltaX = 0, deltaY = 0;  // motion while the mouse was locked, over the last frame
  int32_t pendingDeltaX = 0, pendingDeltaY = 0;  // motion since the last update
  int32_t lockSettle = 0;          // frames left before locked motion counts
  bool pauseSignalled = false;
};
struct TouchSlot {
  int32_t x = 0, y = 0;
  bool down = false;
};
KeyboardStandIn& Input_Keyboard();
MouseStandIn& Input_Mouse();
TouchSlot* Input_TouchSlots();  // 128 slots
// The input update's stand-in: clears the pressed and released marks, moves device 0 to the last
// reported position and refreshes the room mouse position the script variables read.
void Input_StandInUpdate();
// Motion reported while the mouse is locked.
void Input_AddMouseDelta(int32_t dx, int32_t dy);
void Input_ReportTouch(int32_t slot, int32_t x, int32_t y, bool down);
}  // namespace bw
void IO_OnKeyDown(int32_t key, uint32_t modifiers, bool repeat);
void IO_OnKeyUp(int32_t key, uint32_t modifiers);
void IO_OnChar(uint32_t character);
void IO_OnMouseButtonDown(int32_t button, int32_t x, int32_t y);
void IO_OnMouseButtonUp(int32_t button, int32_t x, int32_t y);
void IO_OnWheelUp(int32_t x, int32_t y);
void IO_OnWheelDown(int32_t x, int32_t y);
void IO_ResetKeyboardState();
void IO_ClearMouseDevice(int32_t device);
void OS_SignalPause();
