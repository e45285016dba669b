#pragma once
// Keyboard, mouse and pointer state. The window copy is written by the window's event handlers
// between frames; the step copy is what every reader sees. IO_Update latches the one into the
// other once per frame, so pressed and released mean "since the previous step" for a whole step.

#include <cstdint>
#include <string>

namespace bw {

// Window side.
void IO_OnKeyDown(int32_t key, bool repeat);
void IO_OnKeyUp(int32_t key);
void IO_OnChar(uint32_t character);
// Returns the pointer slot button 1 took, 10 when none was free (and for other buttons).
int32_t IO_OnMouseButtonDown(int32_t button, int32_t x, int32_t y);
void IO_OnMouseButtonUp(int32_t button, int32_t x, int32_t y);
void IO_OnWheelUp();
void IO_OnWheelDown();
void Input_OnMouseMove(int32_t x, int32_t y);
// The wheel's turn in notches; a positive vertical turn is "up".
void Input_OnWheelDelta(float horizontal, float vertical);
// Motion reported while the mouse is locked (relative mode gives no absolute position).
void Input_OnLockedMotion(int32_t dx, int32_t dy);
// A touch contact on pointer slot `slot` (only the first ten slots drive devices).
void Input_OnTouchContact(int32_t slot, int32_t x, int32_t y, bool down);
// The mouse-lock switch: the next ten steps report no movement.
void Input_NoteMouseLockChanged();
// Step side.
void Input_Init();
// The game loader hands over its settings file; nothing in it concerns input.
void IO_LoadSettings(const char* settingsFile);
void IO_Shutdown();
// Closes the raw record or playback file at the end of a run.
void IO_EndRun();
void IO_Update();
void IO_PollWindowState();

bool IO_KeyDown(int32_t key);
bool IO_KeyPressed(int32_t key);
bool IO_KeyReleased(int32_t key);
bool IO_MouseButtonDown(int32_t button, int32_t device);
bool IO_MouseButtonPressed(int32_t button, int32_t device);
bool IO_MouseButtonReleased(int32_t button, int32_t device);
bool IO_MouseWheelUp(int32_t device);
bool IO_MouseWheelDown(int32_t device);
float IO_GetWheelDeltaH(int32_t device);
float IO_GetWheelDeltaV(int32_t device);
int32_t IO_GetKeyMap(int32_t key);
void IO_SetKeyMap(int32_t key, int32_t value);

void IO_ClearKey(int32_t key);
void IO_ClearKeyboard();
void IO_ClearMouseButton(int32_t button, int32_t device);
void IO_ClearMouseDevice(int32_t device);
void IO_Clear();
// A restart: the keyboard, the typed text and every mouse and touch device let go.
void IO_ResetDevices();

void IO_SetKeyboardString(const char* text);
int32_t IO_GetKey();
void IO_SetKey(int32_t key);
int32_t IO_GetLastKey();
void IO_SetLastKey(int32_t key);
int32_t IO_GetLastChar();
void IO_SetLastChar(int32_t value);
int32_t IO_GetMouseButton(int32_t device);
void IO_SetMouseButton(int32_t device, int32_t button);
int32_t IO_GetMouseLastButton(int32_t device);
void IO_SetMouseLastButton(int32_t device, int32_t button);

// The step state, in the layout the raw frame file stores.
struct InputStepState {
  int32_t lastChar;
  uint32_t text[1025];
  int32_t lastKey, key;
  uint8_t keyHeld[256], keyReleased[256], keyPressed[256];
  int32_t lastButton[10], button[10];
  uint8_t buttonHeld[50], buttonReleased[50], buttonPressed[50];
  uint8_t wheelUp[10], wheelDown[10];
  int32_t screenX, screenY;
  int32_t mouseX, mouseY;
};

InputStepState& Input_Step();
// Any-key flags that only buffer playback sets; the keyboard events OR them into their any-key
// events.
uint8_t* Input_AnyKeyFlags();  // pressed, released, held

// Pointer device positions (window client pixels), device 0..9; 0 outside.
int32_t Input_PointerX(int32_t device);
int32_t Input_PointerY(int32_t device);
void Input_SetPointer(int32_t device, int32_t x, int32_t y);
int32_t Input_MouseDeltaX();
int32_t Input_MouseDeltaY();

int32_t Input_StepCount();
// Whether any of the 256 keys answers IO_KeyDown, IO_KeyPressed or IO_KeyReleased (the any-key
// checks), in one pass over the flags instead of a test per key.
bool Input_AnyKeyDown();
bool Input_AnyKeyPressed();
bool Input_AnyKeyReleased();
std::string IO_GetKeyboardString();

}  // namespace bw
