#pragma once
// Stand-in until runner/input builds the keyboard, mouse and touch state that the window feeds.

#include <cstdint>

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
