#include "runner/input/input_state.h"

#include <cstdio>
#include <cstring>

#include "platform/sdl_window.h"
#include "runner/input/dinput_backend.h"
#include "runner/input/gamepad_record.h"
#include "runner/input/input_recorder.h"
#include "runner/input/pad_script.h"
#include "runner/input/raw_input_file.h"
#include "runner/input/virtual_keys.h"
#include "runner/input/xinput_backend.h"
#include "runner/input/pointer_records.h"
#include "runner/input/window_mouse.h"

namespace bw::input_state_detail {

constexpr int32_t kDevices = 10;
constexpr int32_t kTextCells = 1025;
constexpr uint32_t kActive = 0x80000000u;
constexpr int32_t kShift = 16, kLeftShift = 160, kRightShift = 161;

// The window copy: what the event handlers wrote since the last latch.
struct WindowCopy {
  uint8_t keyHeld[256], keyPressed[256], keyReleased[256];
  int32_t key, lastKey, previousKey, lastChar;
  uint32_t text[kTextCells];
  uint8_t buttonHeld[5], buttonPressed[5], buttonReleased[5];
  int32_t button, lastButton;
  uint8_t wheelUp, wheelDown;
  float wheelH, wheelV;
  int32_t mouseX, mouseY;
  int32_t lockedDx, lockedDy;
};

struct StepExtras {
  uint8_t anyKey[3];
  float wheelH[kDevices], wheelV[kDevices];
  int32_t pointerX[kDevices], pointerY[kDevices];
  uint32_t contact[kDevices], previousContact[kDevices];
  int32_t deltaX, deltaY, previousX, previousY;
  int32_t lockSkip;
  bool wasLocked;
};

InputStepState g_step;
WindowCopy g_window;
StepExtras g_extras;
int32_t g_textLength = 0;
int32_t g_keyMap[256];
int32_t g_stepCount = 0;
bool g_firstLatch = true;

void ClearKeyCopies(int32_t k) {
  g_window.keyHeld[k] = g_window.keyPressed[k] = g_window.keyReleased[k] = 0;
  g_step.keyHeld[k] = g_step.keyPressed[k] = g_step.keyReleased[k] = 0;
}

bool ValidButton(int32_t button, int32_t device) {
  return button >= 1 && button <= 5 && device >= 0 && device < kDevices;
}

// Text cells as UTF-8; the cells hold UTF-16 units, so surrogate pairs are joined.
std::string TextToUtf8(const uint32_t* cells, int32_t length) {
  std::string out;
  for (int32_t i = 0; i < length; ++i) {
    uint32_t c = cells[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && cells[i + 1] >= 0xDC00 && cells[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (cells[i + 1] - 0xDC00);
      ++i;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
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

void FirstLatch() {
  std::memcpy(g_window.keyHeld, g_step.keyHeld, 256);
  std::memcpy(g_window.keyPressed, g_step.keyPressed, 256);
  std::memcpy(g_window.keyReleased, g_step.keyReleased, 256);
  std::memcpy(g_window.text, g_step.text, sizeof g_window.text);
  g_window.lastChar = g_step.lastChar;
  g_window.key = g_step.key;
  g_window.lastKey = g_step.lastKey;
  std::memcpy(g_window.buttonHeld, g_step.buttonHeld, 5);
  std::memcpy(g_window.buttonPressed, g_step.buttonPressed, 5);
  std::memcpy(g_window.buttonReleased, g_step.buttonReleased, 5);
  g_window.wheelUp = g_step.wheelUp[0];
  g_window.wheelDown = g_step.wheelDown[0];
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
      if (!g_step.keyHeld[k]) g_window.keyPressed[k] = 1;
    } else {
      g_window.keyHeld[k] = 0;
      g_window.keyPressed[k] = 0;
      if (side[i] != (g_step.keyHeld[k] != 0)) g_window.keyReleased[k] = 1;
    }
  }
}

void MouseMovement() {
  const bool locked = Input_WindowGetMouseLocked();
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
    g_extras.deltaX = g_step.mouseX - g_extras.previousX;
    g_extras.deltaY = g_step.mouseY - g_extras.previousY;
  }
  g_window.lockedDx = g_window.lockedDy = 0;
  g_extras.previousX = g_step.mouseX;
  g_extras.previousY = g_step.mouseY;
}

// The mouse drives the device of the pointer slot its button took, else device 0 unless a touch
// contact holds that; the device (and the slot) take the step's mouse position. Returns the
// device, -1 for none; *fellBack when it is device 0 for want of a slot.
int32_t MouseToPointer(bool* fellBack) {
  PointerRecord* slots = Input_WindowPointerRecords();
  int32_t device = -1;
  *fellBack = false;
  for (int32_t i = 0; i < kDevices; ++i) {
    if ((slots[i].state & kActive) && slots[i].id == 0) {
      device = i;
      slots[i].state = kActive | 2;
      slots[i].x = g_step.mouseX;
      slots[i].y = g_step.mouseY;
      break;
    }
  }
  if (device < 0 && !((slots[0].state & kActive) && slots[0].id != 0)) {
    device = 0;
    *fellBack = true;
  }
  if (device >= 0) {
    g_extras.pointerX[device] = g_step.mouseX;
    g_extras.pointerY[device] = g_step.mouseY;
  }
  return device;
}

}  // namespace bw::input_state_detail

namespace bw {

InputStepState& Input_Step() { return input_state_detail::g_step; }
uint8_t* Input_AnyKeyFlags() { return input_state_detail::g_extras.anyKey; }

int32_t Input_PointerX(int32_t device) {
  return device >= 0 && device < 10 ? input_state_detail::g_extras.pointerX[device] : 0;
}
int32_t Input_PointerY(int32_t device) {
  return device >= 0 && device < 10 ? input_state_detail::g_extras.pointerY[device] : 0;
}
void Input_SetPointer(int32_t device, int32_t x, int32_t y) {
  if (device < 0 || device >= 10) return;
  input_state_detail::g_extras.pointerX[device] = x;
  input_state_detail::g_extras.pointerY[device] = y;
}
int32_t Input_MouseDeltaX() { return input_state_detail::g_extras.deltaX; }
int32_t Input_MouseDeltaY() { return input_state_detail::g_extras.deltaY; }

}  // namespace bw

namespace d = bw::input_state_detail;

void bw::Input_OnKeyDown(int32_t key, bool repeat) {
  if (key < 0 || key > 255) return;
  key = d::g_keyMap[key];
  if (key < 0 || key > 255) return;
  d::WindowCopy& w = d::g_window;
  w.previousKey = w.key;
  w.key = key;
  w.lastKey = key;
  if (!w.keyHeld[key] && !repeat) w.keyPressed[key] = 1;
  w.keyHeld[key] = 1;
}

void bw::Input_OnKeyUp(int32_t key) {
  if (key < 0 || key > 255) return;
  key = d::g_keyMap[key];
  if (key < 0 || key > 255) return;
  d::WindowCopy& w = d::g_window;
  if (w.key == key) {
    const int32_t prev = w.previousKey;
    const bool prevHeld = prev >= 0 && prev <= 255 && w.keyHeld[prev];
    w.key = prevHeld && prev != key ? prev : 0;
  }
  if (w.keyHeld[key]) {
    w.keyHeld[key] = 0;
    w.keyReleased[key] = 1;
  }
}

void bw::Input_OnChar(uint32_t character) {
  d::WindowCopy& w = d::g_window;
  w.lastChar = static_cast<int32_t>(character);
  if (d::g_textLength >= 1023) {
    w.text[0] = w.text[d::g_textLength - 1];
    d::g_textLength = 1;
  }
  if (character == 8) {
    if (d::g_textLength > 0) --d::g_textLength;
  } else if (character >= 32) {
    w.text[d::g_textLength++] = character;
  }
  w.text[d::g_textLength] = 0;
}

int32_t bw::Input_OnMouseButtonDown(int32_t button, int32_t x, int32_t y) {
  if (button < 1 || button > 5) return 10;
  d::WindowCopy& w = d::g_window;
  w.lastButton = w.button = button;
  if (!w.buttonHeld[button - 1]) w.buttonPressed[button - 1] = 1;
  w.buttonHeld[button - 1] = 1;
  if (button != 1) return 10;
  bw::PointerRecord* slots = bw::Input_WindowPointerRecords();
  for (int32_t i = 0; i < d::kDevices; ++i) {
    if (slots[i].state & d::kActive) continue;
    slots[i].x = x;
    slots[i].y = y;
    slots[i].id = 0;
    slots[i].state = d::kActive | 3;
    d::g_extras.contact[i] = 1;
    return i;
  }
  return 10;
}

void bw::Input_OnMouseButtonUp(int32_t button, int32_t x, int32_t y) {
  if (button < 1 || button > 5) return;
  d::WindowCopy& w = d::g_window;
  w.button = 0;
  w.buttonHeld[button - 1] = 0;
  w.buttonPressed[button - 1] = 0;
  w.buttonReleased[button - 1] = 1;
  if (button != 1) return;
  bw::PointerRecord* slots = bw::Input_WindowPointerRecords();
  for (int32_t i = 0; i < d::kDevices; ++i) {
    if (!(slots[i].state & d::kActive) || slots[i].id != 0) continue;
    slots[i].x = x;
    slots[i].y = y;
    slots[i].state = 0;
    d::g_extras.contact[i] = 0;
    return;
  }
}

void bw::Input_OnWheelUp() { d::g_window.wheelUp = 1; }
void bw::Input_OnWheelDown() { d::g_window.wheelDown = 1; }

void bw::Input_OnMouseMove(int32_t x, int32_t y) {
  d::g_window.mouseX = x;
  d::g_window.mouseY = y;
}

void bw::Input_OnWheelDelta(float horizontal, float vertical) {
  d::g_window.wheelH = horizontal;
  d::g_window.wheelV = vertical;
}

void bw::Input_OnLockedMotion(int32_t dx, int32_t dy) {
  d::g_window.lockedDx += dx;
  d::g_window.lockedDy += dy;
}

void bw::Input_OnTouchContact(int32_t slot, int32_t x, int32_t y, bool down) {
  if (slot < 0 || slot >= d::kDevices) return;
  d::g_extras.pointerX[slot] = x;
  d::g_extras.pointerY[slot] = y;
  d::g_extras.contact[slot] = down ? 1 : 0;
}

void bw::Input_NoteMouseLockChanged() {
  d::g_extras.lockSkip = 10;
  d::g_extras.wasLocked = bw::Input_WindowGetMouseLocked();
}

void bw::Input_Init() {
  d::g_step = bw::InputStepState{};
  d::g_window = d::WindowCopy{};
  d::g_extras = d::StepExtras{};
  d::g_textLength = 0;
  d::g_stepCount = 0;
  d::g_firstLatch = true;
  std::memset(bw::Input_WindowPreviousPointerRecords(), 0, sizeof(bw::PointerRecord) * bw::kPointerRecordCount);
  bw::Input_Clear();
  for (int32_t i = 0; i < 256; ++i) d::g_keyMap[i] = i;
  bw::Input_RawInputFileOpen();
  bw::Input_VirtualKeyCreateTable();
  bw::Input_DInputMakePool();
  bw::Input_XInputInit();
}

void bw::Input_LoadSettings(const char*) {}

void bw::Input_EndRun() { bw::Input_RawInputFileClose(); }

void bw::Input_Shutdown() {
  bw::Input_GamepadShutdown();
  bw::Input_RawInputFileClose();
  bw::Input_VirtualKeyFreeTable();
}

int32_t bw::Input_StepCount() { return d::g_stepCount; }

void bw::Input_PollWindowState() {
  bw::InputStepState& s = d::g_step;
  d::WindowCopy& w = d::g_window;
  if (d::g_firstLatch) {
    d::g_firstLatch = false;
    d::FirstLatch();
  }
  d::LatchShiftSides();
  s.lastChar = w.lastChar;
  std::memcpy(s.text, w.text, sizeof s.text);
  s.key = w.key;
  s.lastKey = w.lastKey;
  std::memcpy(s.keyHeld, w.keyHeld, 256);
  for (int i = 0; i < 256; ++i) {
    if (w.keyPressed[i]) s.keyPressed[i] = 1;
    if (w.keyReleased[i]) s.keyReleased[i] = 1;
  }
  s.button[0] = w.button;
  s.lastButton[0] = w.lastButton;
  std::memcpy(s.buttonHeld, w.buttonHeld, 5);
  s.wheelUp[0] = w.wheelUp;
  s.wheelDown[0] = w.wheelDown;
  d::g_extras.wheelH[0] = w.wheelH;
  d::g_extras.wheelV[0] = w.wheelV;

  bw::Platform_GetGlobalMouse(&s.screenX, &s.screenY);
  s.mouseX = w.mouseX;
  s.mouseY = w.mouseY;

  bool fellBack = false;
  const int32_t device = d::MouseToPointer(&fellBack);
  if (device >= 0) {
    for (int b = 0; b < 5; ++b) {
      if (w.buttonPressed[b]) s.buttonPressed[device * 5 + b] = 1;
      if (w.buttonReleased[b]) s.buttonReleased[device * 5 + b] = 1;
    }
  }
  for (int32_t i = fellBack ? 1 : 0; i < d::kDevices; ++i) {
    const uint32_t now = d::g_extras.contact[i] & 1u;
    s.buttonHeld[i * 5] = static_cast<uint8_t>(now);
    if (now != (d::g_extras.previousContact[i] & 1u)) {
      if (now) s.buttonPressed[i * 5] = 1;
      else s.buttonReleased[i * 5] = 1;
    }
  }
  std::memcpy(d::g_extras.previousContact, d::g_extras.contact, sizeof d::g_extras.contact);

  std::memset(w.keyPressed, 0, 256);
  std::memset(w.keyReleased, 0, 256);
  std::memset(w.buttonPressed, 0, 5);
  std::memset(w.buttonReleased, 0, 5);
  w.wheelUp = w.wheelDown = 0;
  w.wheelH = w.wheelV = 0;
}

void bw::Input_Update() {
  bw::InputStepState& s = d::g_step;
  ++d::g_stepCount;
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
    d::MouseToPointer(&fellBack);
    d::g_window.lockedDx = d::g_window.lockedDy = 0;
    d::MouseMovement();
    // Scripted pads are real devices to the back ends: they are polled like any pad.
    if (bw::Input_PadScriptActive()) {
      bw::Input_PadScriptStep();
      bw::Input_XInputPoll();
    }
  } else {
    bw::Input_PollWindowState();
    d::MouseMovement();
    bw::Input_XInputPoll();
    bw::Input_VirtualKeyUpdate();
    bw::Input_RecorderStep();
  }
  bw::Input_RawInputFileWriteStep(s);
}

bool bw::Input_KeyDown(int32_t key) { return key >= 0 && key <= 255 && d::g_step.keyHeld[key]; }
bool bw::Input_KeyPressed(int32_t key) { return key >= 0 && key <= 255 && d::g_step.keyPressed[key]; }
bool bw::Input_KeyReleased(int32_t key) { return key >= 0 && key <= 255 && d::g_step.keyReleased[key]; }

namespace {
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

bool bw::Input_AnyKeyDown() { return AnyFlagSet(d::g_step.keyHeld); }
bool bw::Input_AnyKeyPressed() { return AnyFlagSet(d::g_step.keyPressed); }
bool bw::Input_AnyKeyReleased() { return AnyFlagSet(d::g_step.keyReleased); }

bool bw::Input_MouseButtonDown(int32_t button, int32_t device) {
  return d::ValidButton(button, device) && d::g_step.buttonHeld[device * 5 + button - 1];
}
bool bw::Input_MouseButtonPressed(int32_t button, int32_t device) {
  return d::ValidButton(button, device) && d::g_step.buttonPressed[device * 5 + button - 1];
}
bool bw::Input_MouseButtonReleased(int32_t button, int32_t device) {
  return d::ValidButton(button, device) && d::g_step.buttonReleased[device * 5 + button - 1];
}
bool bw::Input_MouseWheelUp(int32_t device) { return device >= 0 && device < 10 && d::g_step.wheelUp[device]; }
bool bw::Input_MouseWheelDown(int32_t device) { return device >= 0 && device < 10 && d::g_step.wheelDown[device]; }
float bw::Input_GetWheelDeltaH(int32_t device) { return device >= 0 && device < 10 ? d::g_extras.wheelH[device] : 0.0f; }
float bw::Input_GetWheelDeltaV(int32_t device) { return device >= 0 && device < 10 ? d::g_extras.wheelV[device] : 0.0f; }

int32_t bw::Input_GetKeyMap(int32_t key) { return key >= 0 && key <= 255 ? d::g_keyMap[key] : key; }
void bw::Input_SetKeyMap(int32_t key, int32_t value) {
  if (key >= 0 && key <= 255) d::g_keyMap[key] = value;
}

void bw::Input_ClearKey(int32_t key) {
  if (key >= 0 && key <= 255) d::ClearKeyCopies(key);
}

void bw::Input_ClearKeyboard() {
  for (int32_t k = 0; k < 256; ++k) d::ClearKeyCopies(k);
  d::g_window.key = d::g_window.lastKey = d::g_window.previousKey = d::g_window.lastChar = 0;
  d::g_step.key = d::g_step.lastKey = d::g_step.lastChar = 0;
  std::memset(d::g_extras.anyKey, 0, sizeof d::g_extras.anyKey);
}

void bw::Input_ClearMouseButton(int32_t button, int32_t device) {
  if (!d::ValidButton(button, device)) return;
  const int32_t i = device * 5 + button - 1;
  d::g_step.buttonHeld[i] = d::g_step.buttonPressed[i] = d::g_step.buttonReleased[i] = 0;
  if (device == 0) {
    d::g_window.buttonHeld[button - 1] = d::g_window.buttonPressed[button - 1] = 0;
    d::g_window.buttonReleased[button - 1] = 0;
  }
  d::g_extras.contact[device] &= ~(1u << (button - 1));
}

void bw::Input_ClearMouseDevice(int32_t device) {
  if (device < 0 || device >= d::kDevices) return;
  bw::InputStepState& s = d::g_step;
  s.button[device] = s.lastButton[device] = 0;
  std::memset(s.buttonHeld + device * 5, 0, 5);
  std::memset(s.buttonPressed + device * 5, 0, 5);
  std::memset(s.buttonReleased + device * 5, 0, 5);
  d::g_extras.contact[device] = 0;
  s.wheelUp[device] = s.wheelDown[device] = 0;
  if (device == 0) {
    d::WindowCopy& w = d::g_window;
    w.button = w.lastButton = 0;
    std::memset(w.buttonHeld, 0, 5);
    std::memset(w.buttonPressed, 0, 5);
    std::memset(w.buttonReleased, 0, 5);
    w.wheelUp = w.wheelDown = 0;
  }
}

void bw::Input_Clear() {
  bw::Input_ClearKeyboard();
  d::g_textLength = 0;
  d::g_step.text[0] = 0;
  d::g_window.text[0] = 0;
  bw::Input_ClearMouseDevice(0);
}

void bw::Input_ResetDevices() {
  bw::Input_Clear();
  for (int32_t device = 1; device < d::kDevices; ++device) bw::Input_ClearMouseDevice(device);
}

std::string bw::Input_GetKeyboardString() {
  int32_t length = 0;
  while (length < d::kTextCells - 1 && d::g_step.text[length] != 0) ++length;
  return d::TextToUtf8(d::g_step.text, length);
}

// Decodes UTF-8 leniently: a malformed byte stands for itself. Characters beyond the 16-bit
// range are stored as surrogate pairs, as typed ones are.
void bw::Input_SetKeyboardString(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
  int32_t n = 0, characters = 0;
  while (*p != 0 && characters < 1024) {
    uint32_t c = *p;
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    int k = 1;
    if (extra > 0) {
      c &= 0x3Fu >> extra;
      for (; k <= extra && (p[k] & 0xC0) == 0x80; ++k) c = (c << 6) | (p[k] & 0x3Fu);
      if (k <= extra) {
        c = *p;
        k = 1;
      }
    }
    if (n + (c >= 0x10000 ? 2 : 1) > d::kTextCells - 1) break;
    if (c >= 0x10000) {
      d::g_step.text[n++] = 0xD800 + ((c - 0x10000) >> 10);
      d::g_step.text[n++] = 0xDC00 + ((c - 0x10000) & 0x3FF);
    } else {
      d::g_step.text[n++] = c;
    }
    ++characters;
    p += k;
  }
  d::g_step.text[n] = 0;
  d::g_textLength = n;
  std::memcpy(d::g_window.text, d::g_step.text, sizeof d::g_window.text);
}

int32_t bw::Input_GetKey() { return d::g_step.key; }
void bw::Input_SetKey(int32_t key) {
  if (key >= 0 && key <= 255) d::g_step.key = key;
}
int32_t bw::Input_GetLastKey() { return d::g_step.lastKey; }
void bw::Input_SetLastKey(int32_t key) {
  d::g_step.lastKey = d::g_window.lastKey = key;
  d::g_window.key = 0;
}
int32_t bw::Input_GetLastChar() { return d::g_step.lastChar; }
void bw::Input_SetLastChar(int32_t value) {
  d::g_step.lastChar = d::g_window.lastChar = static_cast<int8_t>(value & 0xFF);
}
int32_t bw::Input_GetMouseButton(int32_t device) {
  return device >= 0 && device < d::kDevices ? d::g_step.button[device] : 0;
}
void bw::Input_SetMouseButton(int32_t device, int32_t button) {
  if (device >= 0 && device < d::kDevices && button >= 1 && button <= 5) d::g_step.button[device] = button;
}
int32_t bw::Input_GetMouseLastButton(int32_t device) {
  return device >= 0 && device < d::kDevices ? d::g_step.lastButton[device] : 0;
}
void bw::Input_SetMouseLastButton(int32_t device, int32_t button) {
  if (device >= 0 && device < d::kDevices && button >= 1 && button <= 5) d::g_step.lastButton[device] = button;
}
