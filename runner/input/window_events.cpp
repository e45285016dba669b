#include "runner/input/window_events.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl_window.h"
#include "runner/base/frame_timing.h"
#include "runner/base/game_options.h"
#include "runner/base/launch.h"
#include "runner/base/consoles.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/graphics/display_state.h"
#include "runner/input/device_change.h"
#include "runner/input/input_phase.h"
#include "runner/input/joystick_devices.h"
#include "runner/input/overlay_capture.h"
#include "runner/input/virtual_keys.h"
#include "runner/input/input_state.h"
#include "runner/input/os_pause_state.h"
#include "runner/input/raw_input_file.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/window_placement.h"
#include "runner/graphics/window_record.h"

namespace bw {
namespace {

PointerRecord (&g_pointers)[kPointerRecordCount] = g_pointerRecords;
PointerRecord (&g_previousPointers)[kPointerRecordCount] = g_previousPointerRecords;
int32_t g_heldButtons = 0;
// Return was pressed with Alt for the full-screen toggle: the toggle took it, so neither it, its
// repeats nor its release reach the game, which would read it as its own Return (a menu's choice,
// the inventory).
bool g_returnTaken = false;

constexpr uint32_t kPointerPressed = 0x80000003u;
constexpr uint32_t kPointerMoved = 0x80000002u;
constexpr int32_t kVkControl = 0x11, kVkAlt = 0x12, kVkReturn = 0x0D, kVkF4 = 0x73;

void FreePointers() {
  for (PointerRecord& p : g_pointers) p = PointerRecord{0, 0, 0, 0, -1};
}

int32_t FindPointer(int32_t id) {
  for (int i = 0; i < kPointerRecordCount; ++i) {
    if (g_pointers[i].id == id && static_cast<int32_t>(g_pointers[i].state) != 0) return i;
  }
  return -1;
}

// The side-specific code that goes with Control and Alt.
int32_t SideKey(int32_t key, bool right) {
  if (key == kVkControl) return right ? 0xA3 : 0xA2;
  if (key == kVkAlt) return right ? 0xA5 : 0xA4;
  return 0;
}

// The characters a key sends besides its text: backspace, tab, return, escape, Control+letter.
uint32_t ControlCharacter(int32_t key, uint32_t modifiers) {
  if (modifiers & 2) return 0;
  switch (key) {
    case 0x08: case 0x09: case 0x0D: case 0x1B: return static_cast<uint32_t>(key);
    default: break;
  }
  if ((modifiers & 4) && key >= 0x41 && key <= 0x5A) return static_cast<uint32_t>(key - 0x40);
  return 0;
}

// Feeds UTF-8 text to the keyboard as 16-bit units, one by one.
void FeedText(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    uint32_t c = *p;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra > 0) c &= 0x3Fu >> extra;
    ++p;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) c = (c << 6) | (*p & 0x3Fu);
    if (extra > 0) continue;  // a cut sequence gives nothing
    Input_OverlayAddInputCharacter(c);
    if (c >= 0x10000) {
      c -= 0x10000;
      IO_OnChar(0xD800 + (c >> 10));
      IO_OnChar(0xDC00 + (c & 0x3FF));
    } else {
      IO_OnChar(c);
    }
  }
}

void CloseRequest() {
  Value_MainConsolePrintf("###game_end###254\n");
  Window_PostQuit();
}

void FocusChange(bool gained) {
  SharedRunnerBlock* b = Graphics_WindowBlock();
  // Coming back to an exclusive full-screen window: the display is reset over the next frames.
  if (gained && !b->hasFocus && b->fullscreen && !b->borderlessFullscreen && Graphics_DisplayGetState().resetCode == 0) {
    Value_ErrorConsoleWrite("Trying to reset display as we're not in fullscreen\n");
    Base_FrameTiming().resizeCountdown = 10;
  }
  b->hasFocus = gained ? 1 : 0;
  if (!gained) {
    for (PointerRecord& p : g_pointers) {
      if (p.state & 2u) p = PointerRecord{0, 0, 0, 0, -1};
    }
    g_heldButtons = 0;
    // A replay pauses where its recording lost the focus (raw_input_file.h), not where this
    // window does.
    if (!Input_RawInputFilePlaying()) OS_RequestPauseEvent();
  }
  // The application's activation clears the keyboard and the mouse buttons either way.
  IO_ClearKeyboard();
  g_returnTaken = false;
  IO_ClearMouseDevice(0);
  if (b->fullscreen && !b->borderlessFullscreen) {
    if (gained) Window_Restore();
    else Window_Minimise();
  }
}

void KeyDown(const PlatformEvent& e) {
  if (e.key == kVkF4 && (e.modifiers & 2)) {
    CloseRequest();  // Alt+F4 closes the window
    return;
  }
  if (e.key == kVkReturn) {
    // A Return already held when Alt joins it stays the game's: only a fresh press toggles.
    if ((e.modifiers & 2) && g_Options.altEnterFullscreen && (!e.repeat || g_returnTaken)) {
      if (!e.repeat) Window_SetFullscreen(!Window_IsFullscreen());
      g_returnTaken = true;
      return;
    }
    g_returnTaken = false;
  }
  Keyboard_PostKeyDown(e.key, e.repeat);
  if (const int32_t side = SideKey(e.key, e.rightSide); side != 0) Keyboard_PostKeyDown(side, e.repeat);
  if (const uint32_t c = ControlCharacter(e.key, e.modifiers); c != 0) IO_OnChar(c);
}

void KeyUp(const PlatformEvent& e) {
  if (e.key == kVkReturn && g_returnTaken) {
    g_returnTaken = false;
    return;
  }
  Keyboard_PostKeyUp(e.key);
  if (const int32_t side = SideKey(e.key, e.rightSide); side != 0) Keyboard_PostKeyUp(side);
}

void ButtonDown(const PlatformEvent& e) {
  if (++g_heldButtons == 1 && !Graphics_WindowState().wallpaper) PlatformWindow_CaptureMouse(true);
  IO_OnMouseButtonDown(e.button, e.x, e.y);
}

void ButtonUp(const PlatformEvent& e) {
  if (g_heldButtons > 0 && --g_heldButtons == 0 && !Graphics_WindowState().wallpaper) {
    PlatformWindow_CaptureMouse(false);
  }
  IO_OnMouseButtonUp(e.button, e.x, e.y);
}

void Touch(const PlatformEvent& e) {
  const int32_t id = static_cast<int32_t>(e.pointerId);
  if (e.kind == PlatformEventKind::kTouchDown) {
    for (int i = 0; i < kPointerRecordCount; ++i) {
      if (static_cast<int32_t>(g_pointers[i].state) < 0) continue;
      g_pointers[i] = PointerRecord{kPointerPressed, e.x, e.y, 0, id};
      Input_OnTouchContact(i, e.x, e.y, true);
      return;
    }
    return;
  }
  const int32_t slot = FindPointer(id);
  if (slot < 0) return;
  PointerRecord& p = g_pointers[slot];
  if (e.kind == PlatformEventKind::kTouchMove) {
    p.x = e.x;
    p.y = e.y;
    p.state = kPointerMoved;
    Input_OnTouchContact(slot, e.x, e.y, true);
  } else {
    Input_OnTouchContact(slot, e.x, e.y, false);
    p = PointerRecord{0, e.x, e.y, 0, -1};
  }
}

void Resized(const PlatformEvent& e, bool byUser) {
  Graphics_DisplayRefreshSizes();
  const SharedRunnerBlock* b = Graphics_WindowBlock();
  const bool fullscreen = b->fullscreen != 0 || Graphics_DisplayGetState().fullscreenApplied;
  Input_WindowNoteResized(e.width, e.height, fullscreen, byUser);
}

// The game option that stops the frame while the window is not the active one.
bool PausedWhileInactive() { return g_Options.pauseInBackground && !Input_RawInputFileFocused(Graphics_WindowBlock()->hasFocus != 0); }

}  // namespace

void Input_WindowNoteResized(int32_t width, int32_t height, bool fullscreen, bool dragEnd) {
  FrameTiming& t = Base_FrameTiming();
  if (dragEnd) {
    t.requestedWidth = std::max(width, 1);
    t.requestedHeight = std::max(height, 1);
  } else {
    if (fullscreen || t.resizeCountdown != 0) return;
    const bool empty = width == 0 || height == 0;
    t.requestedWidth = empty ? -1 : width;
    t.requestedHeight = empty ? -1 : height;
  }
  t.resizedByUser = true;
  t.resizeCountdown = 10;
}

int32_t Input_WindowHeldButtonCount() { return g_heldButtons; }

void Input_WindowResetEventState() {
  FreePointers();
  g_heldButtons = 0;
  g_returnTaken = false;
}

void Input_WindowHandleEvent(const PlatformEvent& e) {
  using K = PlatformEventKind;
  switch (e.kind) {
    case K::kQuit:
    case K::kClose: CloseRequest(); break;
    case K::kFocusGained: FocusChange(true); break;
    case K::kFocusLost: FocusChange(false); break;
    case K::kSizeChanged: Resized(e, false); break;
    case K::kUserResized: Resized(e, true); break;
    case K::kKeyDown: KeyDown(e); break;
    case K::kKeyUp: KeyUp(e); break;
    case K::kText: FeedText(e.text); break;
    case K::kMouseMove:
      Input_OnMouseMove(e.x, e.y);
      if (Graphics_WindowState().mouseLocked) Input_OnLockedMotion(e.dx, e.dy);
      break;
    case K::kButtonDown: ButtonDown(e); break;
    case K::kButtonUp: ButtonUp(e); break;
    case K::kWheel:
      if (e.wheel == 0) break;
      Input_OnWheelDelta(0.0f, static_cast<float>(e.wheel));
      if (e.wheel > 0) IO_OnWheelUp();
      else IO_OnWheelDown();
      break;
    case K::kTouchDown:
    case K::kTouchMove:
    case K::kTouchUp: Touch(e); break;
    case K::kDeviceChange:
      // A joystick or game controller added or removed: the gamepads are scanned again, then the
      // joysticks the joystick events watch are looked for.
      Input_OnDeviceChange();
      Joystick_Redetect();
      break;
    case K::kMoved: {
      // The block always holds where the window is, ready for a hand-over.
      SharedRunnerBlock* b = Graphics_WindowBlock();
      b->windowX = e.x;
      b->windowY = e.y;
      break;
    }
    case K::kMinimised:
    case K::kRestored:
    case K::kNone: break;
  }
}

bool Input_WindowPausedWhileInactive() { return PausedWhileInactive(); }

void Input_WindowPumpEvents() {
  std::memcpy(g_previousPointers, g_pointers, sizeof g_pointers);
  PlatformEvent e;
  while (PlatformWindow_NextEvent(&e)) Input_WindowHandleEvent(e);
  Graphics_DisplayApplyPending();
}

}  // namespace bw

void bw::Keyboard_PostKeyDown(int32_t key, bool repeat) { bw::IO_OnKeyDown(key, repeat); }
void bw::Keyboard_PostKeyUp(int32_t key) { bw::IO_OnKeyUp(key); }
