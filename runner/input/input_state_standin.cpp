// Stand-in until runner/input builds the keyboard, mouse and touch state (see
// input_state_standin.h).

#include "runner/input/input_state_standin.h"

#include <algorithm>

#include "runner/main/window_geometry.h"
#include "runner/value/builtin_variable_state.h"

namespace bw {

// The object is built on the first call and the same one is returned from then on, so the event
// handlers and the update work on one shared state.
KeyboardStandIn& Input_Keyboard() {
  static KeyboardStandIn keyboard;
  return keyboard;
}

MouseStandIn& Input_Mouse() {
  static MouseStandIn mouse;
  return mouse;
}

// Returns the first of 128 slots with no bounds check, so a caller must keep its index within 0 to
// 127, as Input_ReportTouch does.
TouchSlot* Input_TouchSlots() {
  static TouchSlot slots[128];
  return slots;
}

// Ends one frame's worth of events. Marks set by the handlers since the previous call are wiped
// here, so code that wants a press or release must read it before this runs. Held keys and buttons
// stay as they are.
void Input_StandInUpdate() {
  KeyboardStandIn& k = Input_Keyboard();
  std::fill(std::begin(k.pressed), std::end(k.pressed), 0);
  std::fill(std::begin(k.released), std::end(k.released), 0);
  MouseStandIn& m = Input_Mouse();
  for (MouseDevice& d : m.devices) {
    d.buttonsPressed = d.buttonsReleased = 0;
    d.wheelUp = d.wheelDown = false;
  }
  m.devices[0].windowX = m.rawX;
  m.devices[0].windowY = m.rawY;
  // Motion gathered since the last update becomes this frame's delta and the sum restarts at zero:
  // reports of 3 and 4 between two updates read as 7 for one frame.
  m.deltaX = m.pendingDeltaX;
  m.deltaY = m.pendingDeltaY;
  m.pendingDeltaX = m.pendingDeltaY = 0;
  // Counts updates, not reports: at 2, Input_AddMouseDelta drops all motion until two updates have
  // passed.
  if (m.lockSettle > 0) --m.lockSettle;
  g_inputVars.mouseRoomX = Mouse_GetRoomX(0);
  g_inputVars.mouseRoomY = Mouse_GetRoomY(0);
}

void Input_AddMouseDelta(int32_t dx, int32_t dy) {
  MouseStandIn& m = Input_Mouse();
  if (m.lockSettle > 0) return;
  m.pendingDeltaX += dx;
  m.pendingDeltaY += dy;
}

void Input_ReportTouch(int32_t slot, int32_t x, int32_t y, bool down) {
  if (slot < 0 || slot >= 128) return;
  // The whole slot is replaced, so a lifted contact keeps the position it was lifted at.
  Input_TouchSlots()[slot] = TouchSlot{x, y, down};
}

}  // namespace bw

void IO_OnKeyDown(int32_t key, uint32_t modifiers, bool repeat) {
  // Rejected before any indexing, as the arrays have 256 entries; key 0 is left free to mean "no
  // key" in keyboardKey.
  if (key <= 0 || key > 255) return;
  bw::KeyboardStandIn& k = bw::Input_Keyboard();
  k.lastModifiers = modifiers;
  // An auto-repeat counts as a press only if the key is not known to be down, as after
  // IO_ResetKeyboardState while the key is still held.
  if (!repeat || !k.down[key]) k.pressed[key] = 1;
  k.down[key] = 1;
  bw::g_inputVars.keyboardKey = key;
  bw::g_inputVars.keyboardLastKey = key;
}

void IO_OnKeyUp(int32_t key, uint32_t modifiers) {
  if (key <= 0 || key > 255) return;
  bw::KeyboardStandIn& k = bw::Input_Keyboard();
  k.lastModifiers = modifiers;
  // A key-up without a recorded key-down leaves no release mark.
  if (k.down[key]) k.released[key] = 1;
  k.down[key] = 0;
  // Cleared only by the key it names: hold 65, then 66, and releasing 65 leaves 66. Releasing 66
  // gives 0 even if 65 is still held.
  if (bw::g_inputVars.keyboardKey == key) bw::g_inputVars.keyboardKey = 0;
}

void IO_OnChar(uint32_t character) {
  bw::g_inputVars.keyboardLastChar = character;
  std::u32string& s = bw::g_inputVars.keyboardString;
  // Backspace shortens the text, or does nothing when it is empty; it has already been recorded as
  // the last character.
  if (character == 8) {
    if (!s.empty()) s.pop_back();
    return;
  }
  if (character < 32) return;
  // The oldest character makes room, so typing keeps the newest 1024.
  if (s.size() >= 1024) s.erase(0, 1);
  s.push_back(character);
}

void IO_OnMouseButtonDown(int32_t button, int32_t x, int32_t y) {
  if (button < 1 || button > 5) return;
  bw::MouseStandIn& m = bw::Input_Mouse();
  MouseDevice& d = m.devices[0];
  // Button b uses bit b - 1, so button 3 sets the value 4; the range check above keeps the shift
  // within 0 to 4.
  d.buttonsDown |= 1u << (button - 1);
  d.buttonsPressed |= 1u << (button - 1);
  m.rawX = x;
  m.rawY = y;
  bw::g_inputVars.mouseButton = button;
  bw::g_inputVars.mouseLastButton = button;
}

void IO_OnMouseButtonUp(int32_t button, int32_t x, int32_t y) {
  if (button < 1 || button > 5) return;
  bw::MouseStandIn& m = bw::Input_Mouse();
  MouseDevice& d = m.devices[0];
  d.buttonsDown &= ~(1u << (button - 1));
  d.buttonsReleased |= 1u << (button - 1);
  m.rawX = x;
  m.rawY = y;
  if (bw::g_inputVars.mouseButton == button) bw::g_inputVars.mouseButton = 0;
}

void IO_OnWheelUp(int32_t x, int32_t y) {
  bw::MouseStandIn& m = bw::Input_Mouse();
  m.devices[0].wheelUp = true;
  m.rawX = x;
  m.rawY = y;
}

void IO_OnWheelDown(int32_t x, int32_t y) {
  bw::MouseStandIn& m = bw::Input_Mouse();
  m.devices[0].wheelDown = true;
  m.rawX = x;
  m.rawY = y;
}

void IO_ResetKeyboardState() {
  // Drops held keys, marks and modifiers together; the last key and the typed text live in
  // g_inputVars and survive.
  bw::Input_Keyboard() = bw::KeyboardStandIn{};
  bw::g_inputVars.keyboardKey = 0;
}

void IO_ClearMouseDevice(int32_t device) {
  if (device < 0 || device > 9) return;
  // Only buttons and wheel are let go; the device keeps its position.
  MouseDevice& d = bw::Input_Mouse().devices[device];
  d.buttonsDown = d.buttonsPressed = d.buttonsReleased = 0;
  d.wheelUp = d.wheelDown = false;
}

void OS_SignalPause() { bw::Input_Mouse().pauseSignalled = true; }
