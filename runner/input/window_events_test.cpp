#include <gtest/gtest.h>

#include "platform/sdl_window.h"
#include "runner/base/frame_timing.h"
#include "runner/base/game_options.h"
#include "runner/graphics/display_state.h"
#include "runner/input/input_state.h"
#include "runner/input/joystick_devices.h"
#include "runner/input/os_pause_state.h"
#include "runner/base/shared_runner_block.h"
#include "runner/input/window_events.h"
#include "runner/graphics/window_placement.h"
#include "runner/input/window_mouse.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw::window_events_test {

using K = PlatformEventKind;

// Events as the window system reports them, handled with no window open.
class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    block_ = *Graphics_WindowBlock();
    timing_ = Base_FrameTiming();
    vars_ = g_inputVars;
    altEnter_ = g_Options.altEnterFullscreen;
    Input_Init();
    IO_Update();  // the first latch takes the step copy as it stands
    Input_WindowResetEventState();
  }
  void TearDown() override {
    *Graphics_WindowBlock() = block_;
    Base_FrameTiming() = timing_;
    g_inputVars = vars_;
    g_Options.altEnterFullscreen = altEnter_;
    Graphics_DisplayGetState().resetCode = 0;
    Graphics_DisplayGetState().windowChanged = false;
    Input_SetJoystickReader(nullptr);
    Input_ResetJoysticks();
    Input_WindowResetEventState();
  }
  static void Key(K kind, int32_t key, bool right = false, uint32_t modifiers = 0) {
    PlatformEvent e;
    e.kind = kind;
    e.key = key;
    e.rightSide = right;
    e.modifiers = modifiers;
    Input_WindowHandleEvent(e);
  }
  static void Pointer(K kind, int32_t button, int32_t x, int32_t y, int64_t id = 0) {
    PlatformEvent e;
    e.kind = kind;
    e.button = button;
    e.x = x;
    e.y = y;
    e.pointerId = id;
    Input_WindowHandleEvent(e);
  }
  SharedRunnerBlock block_;
  FrameTiming timing_;
  InputVariableState vars_;
  bool altEnter_ = true;
};

TEST_F(WindowEvents, ControlAndAltAlsoPressTheirSideSpecificKeys) {
  Key(K::kKeyDown, 0x11, true);
  IO_Update();
  EXPECT_TRUE(IO_KeyDown(0x11));
  EXPECT_TRUE(IO_KeyDown(0xA3));
  EXPECT_FALSE(IO_KeyDown(0xA2));
  Key(K::kKeyDown, 0x12, false);
  IO_Update();
  EXPECT_TRUE(IO_KeyDown(0xA4));
  Key(K::kKeyUp, 0x11, true);
  IO_Update();
  EXPECT_FALSE(IO_KeyDown(0x11));
  EXPECT_FALSE(IO_KeyDown(0xA3));
  EXPECT_TRUE(IO_KeyReleased(0xA3));
  Key(K::kKeyDown, 0x10, true);  // Shift has no side code of its own here
  IO_Update();
  EXPECT_FALSE(IO_KeyDown(0xA1));
}

TEST_F(WindowEvents, TextArrivesAsSixteenBitUnitsAndKeysSendControlCharacters) {
  PlatformEvent e;
  e.kind = K::kText;
  std::snprintf(e.text, sizeof e.text, "a\xC3\xA9\xF0\x9F\x98\x80");
  Input_WindowHandleEvent(e);
  IO_Update();
  EXPECT_EQ(IO_GetKeyboardString(), "a\xC3\xA9\xF0\x9F\x98\x80");  // a surrogate pair joined again
  EXPECT_EQ(IO_GetLastChar(), 0xDE00);
  Key(K::kKeyDown, 0x41, false, 4);  // Control+A
  IO_Update();
  EXPECT_EQ(IO_GetLastChar(), 1);
  Key(K::kKeyDown, 0x1B);
  IO_Update();
  EXPECT_EQ(IO_GetLastChar(), 27);
  Key(K::kKeyDown, 0x08);  // backspace takes the last unit off
  IO_Update();
  EXPECT_EQ(IO_GetKeyboardString(), "a\xC3\xA9\xED\xA0\xBD");
}

TEST_F(WindowEvents, AltEnterTogglesFullScreenOnlyWhenTheGameAllowsIt) {
  Graphics_WindowBlock()->fullscreen = 0;
  g_Options.altEnterFullscreen = false;
  Key(K::kKeyDown, 0x0D, false, 2);
  EXPECT_FALSE(Window_IsFullscreen());
  IO_Update();
  EXPECT_TRUE(IO_KeyDown(0x0D));  // the key itself still reaches the keyboard
  Key(K::kKeyUp, 0x0D);
  g_Options.altEnterFullscreen = true;
  Key(K::kKeyDown, 0x0D, false, 2);
  EXPECT_TRUE(Window_IsFullscreen());
  Key(K::kKeyUp, 0x0D);
  Key(K::kKeyDown, 0x0D, false, 0);  // Enter alone
  EXPECT_TRUE(Window_IsFullscreen());
}

// The chord the runtime takes for its toggle is not the game's Return: not its press, its repeats,
// its character nor its release. A Return held before Alt joins it, and one pressed alone after
// the chord, are the game's as ever.
TEST_F(WindowEvents, AltEnterTakenForTheToggleNeverReachesTheGameAsReturn) {
  Graphics_WindowBlock()->fullscreen = 0;
  g_Options.altEnterFullscreen = true;
  const auto repeat = [](uint32_t modifiers) {
    PlatformEvent e;
    e.kind = K::kKeyDown;
    e.key = 0x0D;
    e.modifiers = modifiers;
    e.repeat = true;
    Input_WindowHandleEvent(e);
  };
  Key(K::kKeyDown, 0x12);
  Key(K::kKeyDown, 0x0D, false, 2);
  repeat(2);
  IO_Update();
  EXPECT_TRUE(Window_IsFullscreen());
  EXPECT_FALSE(IO_KeyDown(0x0D));
  EXPECT_FALSE(IO_KeyPressed(0x0D));
  EXPECT_NE(IO_GetLastChar(), 13);
  Key(K::kKeyUp, 0x0D);
  IO_Update();
  EXPECT_FALSE(IO_KeyReleased(0x0D));
  EXPECT_TRUE(IO_KeyDown(0x12)) << "Alt itself is still the game's key";
  Key(K::kKeyUp, 0x12);

  // Return first, then Alt: the held Return's repeats neither toggle nor let it go.
  Key(K::kKeyDown, 0x0D);
  repeat(2);
  IO_Update();
  EXPECT_TRUE(Window_IsFullscreen());
  EXPECT_TRUE(IO_KeyDown(0x0D));
  Key(K::kKeyUp, 0x0D);
  IO_Update();
  EXPECT_TRUE(IO_KeyReleased(0x0D));

  // After a chord whose release was lost to a focus change, a plain Return is pressed and let go.
  Key(K::kKeyDown, 0x0D, false, 2);
  EXPECT_FALSE(Window_IsFullscreen());
  Key(K::kKeyDown, 0x0D);
  IO_Update();
  EXPECT_TRUE(IO_KeyPressed(0x0D));
  Key(K::kKeyUp, 0x0D);
  IO_Update();
  EXPECT_FALSE(IO_KeyDown(0x0D));
}

TEST_F(WindowEvents, MouseStaysCapturedUntilTheLastButtonIsReleased) {
  Pointer(K::kButtonDown, 1, 10, 20);
  Pointer(K::kButtonDown, 2, 10, 20);
  Pointer(K::kButtonUp, 1, 12, 22);
  EXPECT_EQ(Input_WindowHeldButtonCount(), 1);
  IO_Update();
  EXPECT_TRUE(IO_MouseButtonDown(2, 0));
  EXPECT_FALSE(IO_MouseButtonDown(1, 0));
  Pointer(K::kButtonUp, 2, 12, 22);
  EXPECT_EQ(Input_WindowHeldButtonCount(), 0);
  Pointer(K::kButtonUp, 2, 12, 22);  // a stray release never goes below 0
  EXPECT_EQ(Input_WindowHeldButtonCount(), 0);

  Pointer(K::kMouseMove, 0, 33, 44);
  IO_Update();
  EXPECT_EQ(Window_GetMouseX(), 33);
  EXPECT_EQ(Window_GetMouseY(), 44);
  PlatformEvent wheel;
  wheel.kind = K::kWheel;
  wheel.wheel = -1;
  Input_WindowHandleEvent(wheel);
  IO_Update();
  EXPECT_TRUE(IO_MouseWheelDown(0));
  EXPECT_FALSE(IO_MouseWheelUp(0));
  EXPECT_EQ(IO_GetWheelDeltaV(0), -1.0f);
}

TEST_F(WindowEvents, LockedMotionIsTheFramesDeltaAndMovesReachTheBlock) {
  Graphics_WindowState().mouseLocked = true;
  for (int i = 0; i < 10; ++i) IO_Update();  // the first ten locked steps report no movement
  PlatformEvent move;
  move.kind = K::kMouseMove;
  move.dx = 3;
  move.dy = -2;
  Input_WindowHandleEvent(move);
  Input_WindowHandleEvent(move);
  IO_Update();
  EXPECT_EQ(Window_GetMouseDeltaX(), 6);
  EXPECT_EQ(Window_GetMouseDeltaY(), -4);
  IO_Update();  // nothing moved since
  EXPECT_EQ(Window_GetMouseDeltaX(), 0);
  Graphics_WindowState().mouseLocked = false;

  PlatformEvent moved;
  moved.kind = K::kMoved;
  moved.x = 120;
  moved.y = 80;
  Input_WindowHandleEvent(moved);
  EXPECT_EQ(Graphics_WindowBlock()->windowX, 120);
  EXPECT_EQ(Graphics_WindowBlock()->windowY, 80);
}

TEST_F(WindowEvents, TouchesFillPointerRecordsAndFocusLossFreesThem) {
  const PointerRecord* p = Input_WindowPointerRecords();
  Pointer(K::kTouchDown, 0, 5, 6, 70);
  Pointer(K::kTouchDown, 0, 7, 8, 71);
  EXPECT_EQ(p[0].state, 0x80000003u);
  EXPECT_EQ(p[1].id, 71);
  Pointer(K::kTouchMove, 0, 9, 10, 71);
  EXPECT_EQ(p[1].state, 0x80000002u);
  EXPECT_EQ(p[1].x, 9);
  IO_Update();
  EXPECT_TRUE(IO_MouseButtonDown(1, 1));
  EXPECT_EQ(Input_PointerX(1), 9);
  Pointer(K::kTouchUp, 0, 11, 12, 70);
  EXPECT_EQ(p[0].id, -1);
  IO_Update();
  EXPECT_FALSE(IO_MouseButtonDown(1, 0));  // slot 0 free again: the mouse drives device 0
  EXPECT_TRUE(IO_MouseButtonDown(1, 1));
  Pointer(K::kTouchMove, 0, 1, 1, 99);  // no record with that id: nothing
  Pointer(K::kTouchDown, 0, 1, 2, 72);  // the freed record is taken first
  EXPECT_EQ(p[0].id, 72);

  Key(K::kKeyDown, 0x41);
  PlatformEvent lost;
  lost.kind = K::kFocusLost;
  Input_WindowHandleEvent(lost);
  EXPECT_EQ(Graphics_WindowBlock()->hasFocus, 0);
  EXPECT_EQ(p[0].id, -1);
  EXPECT_EQ(p[1].id, -1);
  IO_Update();
  OS_UpdatePausedState();
  EXPECT_FALSE(IO_KeyDown(0x41));
  EXPECT_TRUE(Input_OSIsPaused());
  OS_UpdatePausedState();

  // Focus back on an exclusive full-screen window starts the display reset countdown.
  Graphics_WindowBlock()->fullscreen = 1;
  Graphics_WindowBlock()->borderlessFullscreen = 0;
  Base_FrameTiming().resizeCountdown = 0;
  PlatformEvent gained;
  gained.kind = K::kFocusGained;
  Input_WindowHandleEvent(gained);
  EXPECT_EQ(Graphics_WindowBlock()->hasFocus, 1);
  EXPECT_EQ(Base_FrameTiming().resizeCountdown, 10);
}

namespace {
bool g_secondPlugged = false;
bool TwoJoysticks(int32_t id, JoystickPosition*) { return id == 0 || (id == 1 && g_secondPlugged); }
}  // namespace

TEST_F(WindowEvents, DeviceChangesAndResizesReachTheirHandlers) {
  // A joystick plugged in is found at the window's device-change notice once the joystick events
  // watch the joysticks, and not before.
  Input_SetJoystickReader(&TwoJoysticks);
  Input_ResetJoysticks();
  g_secondPlugged = false;
  PlatformEvent e;
  e.kind = K::kDeviceChange;
  Input_WindowHandleEvent(e);
  EXPECT_FALSE(Input_JoystickPresent(0)) << "nobody watches the joysticks yet";
  Input_WatchJoysticks();
  EXPECT_TRUE(Input_JoystickPresent(0));
  EXPECT_FALSE(Input_JoystickPresent(1));
  g_secondPlugged = true;
  EXPECT_FALSE(Input_JoystickPresent(1)) << "until the notice";
  Input_WindowHandleEvent(e);
  EXPECT_TRUE(Input_JoystickPresent(1));
  g_secondPlugged = false;
  Input_WindowHandleEvent(e);
  EXPECT_FALSE(Input_JoystickPresent(1)) << "unplugged";

  Graphics_WindowBlock()->fullscreen = 0;
  Base_FrameTiming().resizeCountdown = 0;
  e.kind = K::kUserResized;
  e.width = 500;
  e.height = 0;
  Input_WindowHandleEvent(e);
  EXPECT_EQ(Base_FrameTiming().resizeCountdown, 10);
  EXPECT_EQ(Base_FrameTiming().requestedWidth, 500);
  EXPECT_EQ(Base_FrameTiming().requestedHeight, 1);
}

}  // namespace bw::window_events_test
