/*
 * Keeps two copies of the keyboard and mouse state: event handlers write the window copy at any
 * time, and the script-facing tests read the step copy, which changes mainly once per IO_Update.
 * IO_Update clears the step's pressed and released marks, then either latches the window copy
 * through IO_PollWindowState or takes the step from a raw input file. Mouse movement is worked out
 * after that, and the finished step goes to the raw file writer. Functions that clear or set state
 * often have to change both copies, because the next latch copies the window's values over the
 * step's. Input_Init must run before the first event, since it fills the key map.
 */
#include "runner/input/input_state.h"

#include <cstdio>
#include <cstring>

#include "platform/sdl_window.h"
#include "runner/graphics/window_record.h"
#include "runner/input/dinput_backend.h"
#include "runner/input/gamepad_record.h"
#include "runner/input/input_recorder.h"
#include "runner/input/pad_script.h"
#include "runner/input/raw_input_file.h"
#include "runner/input/virtual_keys.h"
#include "runner/input/xinput_backend.h"
#include "runner/input/pointer_records.h"

namespace bw {
namespace {

constexpr int32_t kDevices = 10;
// Room for 1024 text cells and the closing 0.
constexpr int32_t kTextCells = 1025;
// The top bit of a slot's state marks it as taken. The mouse sets 3 in the low bits when it takes
// a slot and 2 at each latch after that.
constexpr uint32_t kActive = 0x80000000u;
constexpr int32_t kShift = 16, kLeftShift = 160, kRightShift = 161;

// The window copy: what the event handlers wrote since the last latch.
struct WindowCopy {
  // Pressed and released marks gather until the latch, so a key tapped down and up between two
  // steps still shows both.
  uint8_t keyHeld[256], keyPressed[256], keyReleased[256];
  int32_t key, lastKey, previousKey, lastChar;
  uint32_t text[kTextCells];
  uint8_t buttonHeld[5], buttonPressed[5], buttonReleased[5];
  int32_t button, lastButton;
  uint8_t wheelUp, wheelDown;
  float wheelH, wheelV;
  int32_t mouseX, mouseY;
  // Relative motion summed since the last step; MouseMovement takes it and sets it back to 0.
  int32_t lockedDx, lockedDy;
};

struct StepExtras {
  uint8_t anyKey[3];
  float wheelH[kDevices], wheelV[kDevices];
  int32_t pointerX[kDevices], pointerY[kDevices];
  // Bit 0 tells whether the device is touched. The latch compares it with the previous step's
  // value to find presses and releases.
  uint32_t contact[kDevices], previousContact[kDevices];
  int32_t deltaX, deltaY, previousX, previousY;
  // Steps left in which locked movement is reported as 0.
  int32_t lockSkip;
  bool wasLocked;
};

InputStepState g_inputStateStep;
WindowCopy g_window;
StepExtras g_extras;
// Cells in use in the window's text. It must match the position of the closing 0 there, because
// IO_OnChar appends at this index.
int32_t g_textLength = 0;
int32_t g_keyMap[256];
int32_t g_stepCount = 0;
bool g_firstLatch = true;

// Both copies are cleared: with only the step's copy cleared, the next latch would bring the held
// key back.
void ClearKeyCopies(int32_t k) {
  g_window.keyHeld[k] = g_window.keyPressed[k] = g_window.keyReleased[k] = 0;
  g_inputStateStep.keyHeld[k] = g_inputStateStep.keyPressed[k] = g_inputStateStep.keyReleased[k] = 0;
}

// Guards the index device * 5 + button - 1 into the button arrays, five cells per device: button 2
// of device 3 is cell 16.
bool ValidButton(int32_t button, int32_t device) {
  return button >= 1 && button <= 5 && device >= 0 && device < kDevices;
}

// Text cells as UTF-8; the cells hold UTF-16 units, so surrogate pairs are joined.
std::string TextToUtf8(const uint32_t* cells, int32_t length) {
  std::string out;
  for (int32_t i = 0; i < length; ++i) {
    uint32_t c = cells[i];
    // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its
    // partner is not joined and goes out as three bytes below.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && cells[i + 1] >= 0xDC00 && cells[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (cells[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      // The character 0xE9 becomes the bytes 0xC3 0xA9.
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Makes the window copy start from the step copy, so values set there before the first latch
// survive it. Keys, buttons and text that the handlers stored earlier are overwritten.
void FirstLatch() {
  std::memcpy(g_window.keyHeld, g_inputStateStep.keyHeld, 256);
  std::memcpy(g_window.keyPressed, g_inputStateStep.keyPressed, 256);
  std::memcpy(g_window.keyReleased, g_inputStateStep.keyReleased, 256);
  std::memcpy(g_window.text, g_inputStateStep.text, sizeof g_window.text);
  g_window.lastChar = g_inputStateStep.lastChar;
  g_window.key = g_inputStateStep.key;
  g_window.lastKey = g_inputStateStep.lastKey;
  std::memcpy(g_window.buttonHeld, g_inputStateStep.buttonHeld, 5);
  std::memcpy(g_window.buttonPressed, g_inputStateStep.buttonPressed, 5);
  std::memcpy(g_window.buttonReleased, g_inputStateStep.buttonReleased, 5);
  g_window.wheelUp = g_inputStateStep.wheelUp[0];
  g_window.wheelDown = g_inputStateStep.wheelDown[0];
}

// Left and right shift follow the system's own state of the two keys while the generic shift
// key is held in the window copy.
void LatchShiftSides() {
  bool side[2] = {false, false};
  Platform_ShiftSides(&side[0], &side[1]);
  for (int i = 0; i < 2; ++i) {
    const int32_t k = i == 0 ? kLeftShift : kRightShift;
    if (side[i] && g_window.keyHeld[kShift]) {
      g_window.keyHeld[k] = 1;
      g_window.keyReleased[k] = 0;
      // The step's held flags are still those of the previous step here, so this marks a press
      // only when the side was up before. The function therefore has to run before the latch
      // copies keyHeld.
      if (!g_inputStateStep.keyHeld[k]) g_window.keyPressed[k] = 1;
    } else {
      g_window.keyHeld[k] = 0;
      g_window.keyPressed[k] = 0;
      if (side[i] != (g_inputStateStep.keyHeld[k] != 0)) g_window.keyReleased[k] = 1;
    }
  }
}

void MouseMovement() {
  const bool locked = Graphics_WindowState().mouseLocked;
  // After a change of lock, the step that notices it and the nine that follow report no locked
  // movement.
  if (locked != g_extras.wasLocked) {
    g_extras.wasLocked = locked;
    g_extras.lockSkip = 10;
  }
  if (locked) {
    // Relative mode keeps the cursor still: the motion the window reported is the distance from
    // the centre the cursor is held at.
    if (g_extras.lockSkip > 0) {
      --g_extras.lockSkip;
      g_extras.deltaX = g_extras.deltaY = 0;
    } else {
      g_extras.deltaX = g_window.lockedDx;
      g_extras.deltaY = g_window.lockedDy;
    }
  } else {
    if (g_extras.lockSkip > 0) --g_extras.lockSkip;
    // The previous position is the one of the last step: going from x 100 to x 130 gives 30.
    g_extras.deltaX = g_inputStateStep.mouseX - g_extras.previousX;
    g_extras.deltaY = g_inputStateStep.mouseY - g_extras.previousY;
  }
  // Emptied in both modes, so motion reported during skipped or unlocked steps does not turn up
  // later as one jump.
  g_window.lockedDx = g_window.lockedDy = 0;
  // Kept up to date while locked too, so the first unlocked step measures from the latest position
  // and not from where the lock began.
  g_extras.previousX = g_inputStateStep.mouseX;
  g_extras.previousY = g_inputStateStep.mouseY;
}

// The mouse drives the device of the pointer slot its button took, else device 0 unless a touch
// contact holds that; the device (and the slot) take the step's mouse position. Returns the
// device, -1 for none; *fellBack when it is device 0 for want of a slot.
int32_t MouseToPointer(bool* fellBack) {
  PointerRecord* slots = Input_WindowPointerRecords();
  int32_t device = -1;
  *fellBack = false;
  for (int32_t i = 0; i < kDevices; ++i) {
    // The mouse's slot is the active one with id 0, the id that IO_OnMouseButtonDown stores.
    if ((slots[i].state & kActive) && slots[i].id == 0) {
      device = i;
      slots[i].state = kActive | 2;
      slots[i].x = g_inputStateStep.mouseX;
      slots[i].y = g_inputStateStep.mouseY;
      break;
    }
  }
  if (device < 0 && !((slots[0].state & kActive) && slots[0].id != 0)) {
    device = 0;
    *fellBack = true;
  }
  if (device >= 0) {
    g_extras.pointerX[device] = g_inputStateStep.mouseX;
    g_extras.pointerY[device] = g_inputStateStep.mouseY;
  }
  return device;
}

}  // namespace

// The reference is writable: the recorder's playback stores its values through it.
InputStepState& Input_Step() { return g_inputStateStep; }
uint8_t* Input_AnyKeyFlags() { return g_extras.anyKey; }

int32_t Input_PointerX(int32_t device) {
  return device >= 0 && device < 10 ? g_extras.pointerX[device] : 0;
}
int32_t Input_PointerY(int32_t device) {
  return device >= 0 && device < 10 ? g_extras.pointerY[device] : 0;
}
void Input_SetPointer(int32_t device, int32_t x, int32_t y) {
  if (device < 0 || device >= 10) return;
  g_extras.pointerX[device] = x;
  g_extras.pointerY[device] = y;
}
int32_t Input_MouseDeltaX() { return g_extras.deltaX; }
int32_t Input_MouseDeltaY() { return g_extras.deltaY; }

}  // namespace bw

void bw::IO_OnKeyDown(int32_t key, bool repeat) {
  if (key < 0 || key > 255) return;
  key = bw::g_keyMap[key];
  // Checked a second time because IO_SetKeyMap stores any value. A key mapped to -1, for instance,
  // is ignored here and in IO_OnKeyUp.
  if (key < 0 || key > 255) return;
  bw::WindowCopy& w = bw::g_window;
  w.previousKey = w.key;
  w.key = key;
  w.lastKey = key;
  // An automatic repeat sets the key held but is not a new press.
  if (!w.keyHeld[key] && !repeat) w.keyPressed[key] = 1;
  w.keyHeld[key] = 1;
}

void bw::IO_OnKeyUp(int32_t key) {
  if (key < 0 || key > 255) return;
  key = bw::g_keyMap[key];
  if (key < 0 || key > 255) return;
  bw::WindowCopy& w = bw::g_window;
  if (w.key == key) {
    // With A held and B then pressed and released, without repeats, the current key goes back to
    // A. If A is up by then, it becomes 0.
    const int32_t prev = w.previousKey;
    const bool prevHeld = prev >= 0 && prev <= 255 && w.keyHeld[prev];
    w.key = prevHeld && prev != key ? prev : 0;
  }
  // A key that was cleared while down gives no release when it is let go, unless a repeat has set
  // it held again.
  if (w.keyHeld[key]) {
    w.keyHeld[key] = 0;
    w.keyReleased[key] = 1;
  }
}

void bw::IO_OnChar(uint32_t character) {
  bw::WindowCopy& w = bw::g_window;
  w.lastChar = static_cast<int32_t>(character);
  // A full text starts again with its last character in cell 0, so the new character lands in cell
  // 1 and the closing 0 still fits.
  if (bw::g_textLength >= 1023) {
    w.text[0] = w.text[bw::g_textLength - 1];
    bw::g_textLength = 1;
  }
  // Backspace takes the last cell away and does nothing on empty text. Other characters below 32
  // change only lastChar.
  if (character == 8) {
    if (bw::g_textLength > 0) --bw::g_textLength;
  } else if (character >= 32) {
    w.text[bw::g_textLength++] = character;
  }
  w.text[bw::g_textLength] = 0;
}

// Returns the pointer slot taken, or 10 when there is none: an invalid button, a button other than
// 1, or no free slot.
int32_t bw::IO_OnMouseButtonDown(int32_t button, int32_t x, int32_t y) {
  if (button < 1 || button > 5) return 10;
  bw::WindowCopy& w = bw::g_window;
  w.lastButton = w.button = button;
  // A second down event without an up between them does not count as another press.
  if (!w.buttonHeld[button - 1]) w.buttonPressed[button - 1] = 1;
  w.buttonHeld[button - 1] = 1;
  if (button != 1) return 10;
  bw::PointerRecord* slots = bw::Input_WindowPointerRecords();
  for (int32_t i = 0; i < bw::kDevices; ++i) {
    if (slots[i].state & bw::kActive) continue;
    slots[i].x = x;
    slots[i].y = y;
    slots[i].id = 0;
    slots[i].state = bw::kActive | 3;
    // The contact makes the latch raise held and pressed for this slot's device, even when it is
    // not device 0.
    bw::g_extras.contact[i] = 1;
    return i;
  }
  return 10;
}

void bw::IO_OnMouseButtonUp(int32_t button, int32_t x, int32_t y) {
  if (button < 1 || button > 5) return;
  bw::WindowCopy& w = bw::g_window;
  w.button = 0;
  w.buttonHeld[button - 1] = 0;
  w.buttonPressed[button - 1] = 0;
  w.buttonReleased[button - 1] = 1;
  if (button != 1) return;
  bw::PointerRecord* slots = bw::Input_WindowPointerRecords();
  for (int32_t i = 0; i < bw::kDevices; ++i) {
    // Only the mouse's own slot is freed; active slots with another id stay taken.
    if (!(slots[i].state & bw::kActive) || slots[i].id != 0) continue;
    slots[i].x = x;
    slots[i].y = y;
    slots[i].state = 0;
    bw::g_extras.contact[i] = 0;
    return;
  }
}

void bw::IO_OnWheelUp() { bw::g_window.wheelUp = 1; }
void bw::IO_OnWheelDown() { bw::g_window.wheelDown = 1; }

void bw::Input_OnMouseMove(int32_t x, int32_t y) {
  bw::g_window.mouseX = x;
  bw::g_window.mouseY = y;
}

// The last wheel event before a latch sets the step's deltas; they are not summed.
void bw::Input_OnWheelDelta(float horizontal, float vertical) {
  bw::g_window.wheelH = horizontal;
  bw::g_window.wheelV = vertical;
}

// Several motion events can arrive in one step, so they add up: (3, 0) and (2, -1) give (5, -1).
void bw::Input_OnLockedMotion(int32_t dx, int32_t dy) {
  bw::g_window.lockedDx += dx;
  bw::g_window.lockedDy += dy;
}

// The position reaches the device at once, while press and release are found at the next latch
// from the change in contact.
void bw::Input_OnTouchContact(int32_t slot, int32_t x, int32_t y, bool down) {
  if (slot < 0 || slot >= bw::kDevices) return;
  bw::g_extras.pointerX[slot] = x;
  bw::g_extras.pointerY[slot] = y;
  bw::g_extras.contact[slot] = down ? 1 : 0;
}

void bw::Input_NoteMouseLockChanged() {
  bw::g_extras.lockSkip = 10;
  // Storing the new lock state here keeps MouseMovement from seeing the same change again and
  // restarting the count.
  bw::g_extras.wasLocked = bw::Graphics_WindowState().mouseLocked;
}

void bw::Input_Init() {
  bw::g_inputStateStep = bw::InputStepState{};
  bw::g_window = bw::WindowCopy{};
  bw::g_extras = bw::StepExtras{};
  bw::g_textLength = 0;
  bw::g_stepCount = 0;
  bw::g_firstLatch = true;
  std::memset(bw::Input_WindowPreviousPointerRecords(), 0, sizeof(bw::PointerRecord) * bw::kPointerRecordCount);
  bw::IO_Clear();
  // Each key starts mapped to itself. Left at 0, the map would turn every key into key 0, and
  // IO_Clear does not touch it.
  for (int32_t i = 0; i < 256; ++i) bw::g_keyMap[i] = i;
  bw::Input_RawInputFileOpen();
  bw::Input_VirtualKeyCreateTable();
  bw::DInput_MakePool();
  bw::XInput_Init();
}

void bw::IO_LoadSettings(const char*) {}

void bw::IO_EndRun() { bw::Input_RawInputFileClose(); }

void bw::IO_Shutdown() {
  bw::Gamepad_Shutdown();
  bw::Input_RawInputFileClose();
  bw::Input_VirtualKeyFreeTable();
}

// Counts the IO_Update calls since Input_Init.
int32_t bw::Input_StepCount() { return bw::g_stepCount; }

void bw::IO_PollWindowState() {
  bw::InputStepState& s = bw::g_inputStateStep;
  bw::WindowCopy& w = bw::g_window;
  if (bw::g_firstLatch) {
    bw::g_firstLatch = false;
    bw::FirstLatch();
  }
  // Runs before the key copies below, as it needs the previous step's held flags.
  bw::LatchShiftSides();
  s.lastChar = w.lastChar;
  std::memcpy(s.text, w.text, sizeof s.text);
  s.key = w.key;
  s.lastKey = w.lastKey;
  std::memcpy(s.keyHeld, w.keyHeld, 256);
  // Marks are added, not copied, which is why IO_Update has to clear the step's arrays first.
  for (int i = 0; i < 256; ++i) {
    if (w.keyPressed[i]) s.keyPressed[i] = 1;
    if (w.keyReleased[i]) s.keyReleased[i] = 1;
  }
  s.button[0] = w.button;
  s.lastButton[0] = w.lastButton;
  std::memcpy(s.buttonHeld, w.buttonHeld, 5);
  s.wheelUp[0] = w.wheelUp;
  s.wheelDown[0] = w.wheelDown;
  bw::g_extras.wheelH[0] = w.wheelH;
  bw::g_extras.wheelV[0] = w.wheelV;

  bw::Platform_GetGlobalMouse(&s.screenX, &s.screenY);
  s.mouseX = w.mouseX;
  s.mouseY = w.mouseY;

  bool fellBack = false;
  const int32_t device = bw::MouseToPointer(&fellBack);
  if (device >= 0) {
    // The mouse's presses and releases go to the device it drives. With device -1 they are dropped
    // when the window's marks are cleared below.
    for (int b = 0; b < 5; ++b) {
      if (w.buttonPressed[b]) s.buttonPressed[device * 5 + b] = 1;
      if (w.buttonReleased[b]) s.buttonReleased[device * 5 + b] = 1;
    }
  }
  // Contact decides button 1 of each device visited. When the mouse fell back to device 0, that
  // device is skipped, or its missing contact would wipe the held flag copied from the window. A
  // contact going from 0 to 1 gives a press, from 1 to 0 a release.
  for (int32_t i = fellBack ? 1 : 0; i < bw::kDevices; ++i) {
    const uint32_t now = bw::g_extras.contact[i] & 1u;
    s.buttonHeld[i * 5] = static_cast<uint8_t>(now);
    if (now != (bw::g_extras.previousContact[i] & 1u)) {
      if (now) s.buttonPressed[i * 5] = 1;
      else s.buttonReleased[i * 5] = 1;
    }
  }
  std::memcpy(bw::g_extras.previousContact, bw::g_extras.contact, sizeof bw::g_extras.contact);

  // The marks have been handed over; left in place, they would count again in the next step. Held
  // flags stay until an up event or a clear.
  std::memset(w.keyPressed, 0, 256);
  std::memset(w.keyReleased, 0, 256);
  std::memset(w.buttonPressed, 0, 5);
  std::memset(w.buttonReleased, 0, 5);
  w.wheelUp = w.wheelDown = 0;
  w.wheelH = w.wheelV = 0;
}

void bw::IO_Update() {
  bw::InputStepState& s = bw::g_inputStateStep;
  ++bw::g_stepCount;
  std::memset(s.keyPressed, 0, 256);
  std::memset(s.keyReleased, 0, 256);
  std::memset(s.buttonPressed, 0, sizeof s.buttonPressed);
  std::memset(s.buttonReleased, 0, sizeof s.buttonReleased);
  std::memset(s.wheelUp, 0, sizeof s.wheelUp);
  std::memset(s.wheelDown, 0, sizeof s.wheelDown);
  if (bw::Input_RawInputFilePlaying()) {
    bw::Input_RawInputFileReadStep(&s);
    // The played-back mouse reaches the pointer devices and the movement as a live one does; its
    // buttons are in the record already. Motion the window reports while locked is live input,
    // not the file's.
    bool fellBack = false;
    bw::MouseToPointer(&fellBack);
    bw::g_window.lockedDx = bw::g_window.lockedDy = 0;
    bw::MouseMovement();
    // Scripted pads are real devices to the back ends: they are polled like any pad.
    if (bw::Input_PadScriptActive()) {
      bw::Input_PadScriptStep();
      bw::XInput_Poll();
    }
  } else {
    // The latch comes first because the movement is taken from the step's new mouse position. The
    // recorder comes last, so it stores the finished values or replaces the live ones with a
    // recorded frame.
    bw::IO_PollWindowState();
    bw::MouseMovement();
    bw::XInput_Poll();
    bw::VirtualKey_Update();
    bw::Input_RecorderStep();
  }
  // Runs after both branches, so it gets the step as the scripts will see it.
  bw::Input_RawInputFileWriteStep(s);
}

// Events that arrive after the latch show here only from the next IO_Update on.
bool bw::IO_KeyDown(int32_t key) { return key >= 0 && key <= 255 && bw::g_inputStateStep.keyHeld[key]; }
bool bw::IO_KeyPressed(int32_t key) { return key >= 0 && key <= 255 && bw::g_inputStateStep.keyPressed[key]; }
bool bw::IO_KeyReleased(int32_t key) { return key >= 0 && key <= 255 && bw::g_inputStateStep.keyReleased[key]; }

namespace {
// Checks 32 words of eight flags each instead of 256 bytes. memcpy loads the words without any
// demand on the array's alignment.
bool AnyFlagSet(const uint8_t (&flags)[256]) {
  uint64_t any = 0;
  for (int i = 0; i < 256; i += 8) {
    uint64_t word;
    std::memcpy(&word, flags + i, 8);
    any |= word;
  }
  return any != 0;
}
}  // namespace

bool bw::Input_AnyKeyDown() { return AnyFlagSet(bw::g_inputStateStep.keyHeld); }
bool bw::Input_AnyKeyPressed() { return AnyFlagSet(bw::g_inputStateStep.keyPressed); }
bool bw::Input_AnyKeyReleased() { return AnyFlagSet(bw::g_inputStateStep.keyReleased); }

bool bw::IO_MouseButtonDown(int32_t button, int32_t device) {
  return bw::ValidButton(button, device) && bw::g_inputStateStep.buttonHeld[device * 5 + button - 1];
}
bool bw::IO_MouseButtonPressed(int32_t button, int32_t device) {
  return bw::ValidButton(button, device) && bw::g_inputStateStep.buttonPressed[device * 5 + button - 1];
}
bool bw::IO_MouseButtonReleased(int32_t button, int32_t device) {
  return bw::ValidButton(button, device) && bw::g_inputStateStep.buttonReleased[device * 5 + button - 1];
}
bool bw::IO_MouseWheelUp(int32_t device) { return device >= 0 && device < 10 && bw::g_inputStateStep.wheelUp[device]; }
bool bw::IO_MouseWheelDown(int32_t device) { return device >= 0 && device < 10 && bw::g_inputStateStep.wheelDown[device]; }
// Only device 0 gets wheel deltas from the latch; the other devices stay at 0.
float bw::IO_GetWheelDeltaH(int32_t device) { return device >= 0 && device < 10 ? bw::g_extras.wheelH[device] : 0.0f; }
float bw::IO_GetWheelDeltaV(int32_t device) { return device >= 0 && device < 10 ? bw::g_extras.wheelV[device] : 0.0f; }

// A key outside 0 to 255 has no entry and is returned unchanged.
int32_t bw::IO_GetKeyMap(int32_t key) { return key >= 0 && key <= 255 ? bw::g_keyMap[key] : key; }
void bw::IO_SetKeyMap(int32_t key, int32_t value) {
  if (key >= 0 && key <= 255) bw::g_keyMap[key] = value;
}

void bw::IO_ClearKey(int32_t key) {
  if (key >= 0 && key <= 255) bw::ClearKeyCopies(key);
}

void bw::IO_ClearKeyboard() {
  for (int32_t k = 0; k < 256; ++k) bw::ClearKeyCopies(k);
  bw::g_window.key = bw::g_window.lastKey = bw::g_window.previousKey = bw::g_window.lastChar = 0;
  bw::g_inputStateStep.key = bw::g_inputStateStep.lastKey = bw::g_inputStateStep.lastChar = 0;
  std::memset(bw::g_extras.anyKey, 0, sizeof bw::g_extras.anyKey);
}

void bw::IO_ClearMouseButton(int32_t button, int32_t device) {
  if (!bw::ValidButton(button, device)) return;
  const int32_t i = device * 5 + button - 1;
  bw::g_inputStateStep.buttonHeld[i] = bw::g_inputStateStep.buttonPressed[i] = bw::g_inputStateStep.buttonReleased[i] = 0;
  // The window copy holds a single mouse, whose held flags go to device 0, so it is cleared for
  // that device alone.
  if (device == 0) {
    bw::g_window.buttonHeld[button - 1] = bw::g_window.buttonPressed[button - 1] = 0;
    bw::g_window.buttonReleased[button - 1] = 0;
  }
  // Button 1 matches bit 0, the bit the latch reads. Left set, it would make the button held again
  // in the next step.
  bw::g_extras.contact[device] &= ~(1u << (button - 1));
}

void bw::IO_ClearMouseDevice(int32_t device) {
  if (device < 0 || device >= bw::kDevices) return;
  bw::InputStepState& s = bw::g_inputStateStep;
  s.button[device] = s.lastButton[device] = 0;
  std::memset(s.buttonHeld + device * 5, 0, 5);
  std::memset(s.buttonPressed + device * 5, 0, 5);
  std::memset(s.buttonReleased + device * 5, 0, 5);
  // Without this the next latch would set button 1 of the device held again.
  bw::g_extras.contact[device] = 0;
  s.wheelUp[device] = s.wheelDown[device] = 0;
  if (device == 0) {
    bw::WindowCopy& w = bw::g_window;
    w.button = w.lastButton = 0;
    std::memset(w.buttonHeld, 0, 5);
    std::memset(w.buttonPressed, 0, 5);
    std::memset(w.buttonReleased, 0, 5);
    w.wheelUp = w.wheelDown = 0;
  }
}

void bw::IO_Clear() {
  bw::IO_ClearKeyboard();
  // The text is emptied by its first cell and the length together; the old cells behind the 0 are
  // not read as text.
  bw::g_textLength = 0;
  bw::g_inputStateStep.text[0] = 0;
  bw::g_window.text[0] = 0;
  bw::IO_ClearMouseDevice(0);
}

void bw::IO_ResetDevices() {
  bw::IO_Clear();
  // IO_Clear handles device 0 only, so the loop starts at 1.
  for (int32_t device = 1; device < bw::kDevices; ++device) bw::IO_ClearMouseDevice(device);
}

std::string bw::IO_GetKeyboardString() {
  // Stops at the closing 0, or at 1024 cells if there is none before that.
  int32_t length = 0;
  while (length < bw::kTextCells - 1 && bw::g_inputStateStep.text[length] != 0) ++length;
  return bw::TextToUtf8(bw::g_inputStateStep.text, length);
}

// Decodes UTF-8 leniently: a malformed byte stands for itself. Characters beyond the 16-bit
// range are stored as surrogate pairs, as typed ones are.
void bw::IO_SetKeyboardString(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
  int32_t n = 0, characters = 0;
  while (*p != 0 && characters < 1024) {
    uint32_t c = *p;
    // The lead byte tells how many bytes follow. For E2 82 AC it is 2: the mask 0x0F leaves 2, and
    // the two following bytes build 0x82 and then 0x20AC.
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    int k = 1;
    if (extra > 0) {
      c &= 0x3Fu >> extra;
      // The text's closing 0 is not a continuation byte, so a sequence cut off by the end stops
      // here and nothing behind it is read.
      for (; k <= extra && (p[k] & 0xC0) == 0x80; ++k) c = (c << 6) | (p[k] & 0x3Fu);
      // In E2 41 the second byte does not continue the first, so 0xE2 is stored alone and 41 is
      // decoded next as its own character.
      if (k <= extra) {
        c = *p;
        k = 1;
      }
    }
    // A pair needs two cells. It is left out whole when only one remains, and the last cell is
    // kept for the closing 0.
    if (n + (c >= 0x10000 ? 2 : 1) > bw::kTextCells - 1) break;
    if (c >= 0x10000) {
      // 0x1F600 is stored as 0xD83D and 0xDE00, which TextToUtf8 joins again.
      bw::g_inputStateStep.text[n++] = 0xD800 + ((c - 0x10000) >> 10);
      bw::g_inputStateStep.text[n++] = 0xDC00 + ((c - 0x10000) & 0x3FF);
    } else {
      bw::g_inputStateStep.text[n++] = c;
    }
    ++characters;
    p += k;
  }
  bw::g_inputStateStep.text[n] = 0;
  bw::g_textLength = n;
  // The window needs the same text and length, because the next latch copies its text over the
  // step's and typed characters are added to its end.
  std::memcpy(bw::g_window.text, bw::g_inputStateStep.text, sizeof bw::g_window.text);
}

int32_t bw::IO_GetKey() { return bw::g_inputStateStep.key; }
// Changes the step only; the next latch puts the window's key back.
void bw::IO_SetKey(int32_t key) {
  if (key >= 0 && key <= 255) bw::g_inputStateStep.key = key;
}
int32_t bw::IO_GetLastKey() { return bw::g_inputStateStep.lastKey; }
void bw::IO_SetLastKey(int32_t key) {
  bw::g_inputStateStep.lastKey = bw::g_window.lastKey = key;
  // The window's current key is dropped as well, so the next latch sets the step's key to 0 unless
  // a key event comes first.
  bw::g_window.key = 0;
}
int32_t bw::IO_GetLastChar() { return bw::g_inputStateStep.lastChar; }
void bw::IO_SetLastChar(int32_t value) {
  // Only the low byte is kept, and it is read as signed: 65 stays 65, while 200 becomes -56.
  bw::g_inputStateStep.lastChar = bw::g_window.lastChar = static_cast<int8_t>(value & 0xFF);
}
int32_t bw::IO_GetMouseButton(int32_t device) {
  return device >= 0 && device < bw::kDevices ? bw::g_inputStateStep.button[device] : 0;
}
// Values outside 1 to 5 are ignored, so 0 cannot be set this way. For device 0 the next latch puts
// the window's button back.
void bw::IO_SetMouseButton(int32_t device, int32_t button) {
  if (device >= 0 && device < bw::kDevices && button >= 1 && button <= 5) bw::g_inputStateStep.button[device] = button;
}
int32_t bw::IO_GetMouseLastButton(int32_t device) {
  return device >= 0 && device < bw::kDevices ? bw::g_inputStateStep.lastButton[device] : 0;
}
void bw::IO_SetMouseLastButton(int32_t device, int32_t button) {
  if (device >= 0 && device < bw::kDevices && button >= 1 && button <= 5) bw::g_inputStateStep.lastButton[device] = button;
}
