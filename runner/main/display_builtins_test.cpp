/*
 * Calls the display and window built-ins by their script names and checks both what they answer
 * and what they leave in the shared window, display and timing state. The fixture saves that
 * state, registers the built-ins in an emptied function table and opens a 400 by 300 window, then
 * undoes it after the test. Tests that change a size or full screen often pump the window events
 * before reading again, because part of the change is applied there. Settings outside the
 * fixture's saved set are put back by the test that changes them.
 */
#include <gtest/gtest.h>

#include "runner/base/command_line.h"

#include "platform/sdl_window.h"
#include "tests/fixtures/runner/io/builtin_by_name_test_support.h"
#include "runner/main/game_data.h"
#include "runner/main/display_builtins.h"
#include "runner/main/main_loop.h"
#include "runner/graphics/display_state.h"
#include "runner/input/input_state.h"
#include "runner/base/shared_runner_block.h"
#include "runner/main/window_create.h"
#include "runner/input/window_events.h"
#include "runner/graphics/window_placement.h"
#include "runner/input/window_mouse.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/script_array.h"

namespace bw::display_builtins_test {

using testing_io::CallResult;
using testing_io::Num;
using testing_io::Str;

// The display and window built-ins on a real window of the offscreen driver.
class DisplayBuiltins : public ::testing::Test {
 protected:
  // The copies are taken before the window is made, since creating it changes the state being
  // saved.
  void SetUp() override {
    block_ = *Graphics_WindowBlock();
    display_ = Graphics_DisplayGetState();
    timing_ = Base_FrameTiming();
    displayName_ = g_GameData.displayName;
    g_GameData.displayName.clear();  // no display name: the default caption
    // An empty table makes the first display built-in entry 0, which the index checks rely on.
    Function_Clear();
    Main_DisplayBuiltinsRegister();
    bw::Window_Create(400, 300);
    ASSERT_TRUE(Window_Exists());
  }
  // The window goes first, so that whatever its destruction writes to the shared state is
  // overwritten by the saved copies.
  void TearDown() override {
    Window_Destroy();
    Function_Clear();
    *Graphics_WindowBlock() = block_;
    Graphics_DisplayGetState() = display_;
    Base_FrameTiming() = timing_;
    // Reset to a new value rather than to a saved one, so requested sizes and the cursor do not
    // carry over to the next test.
    Graphics_WindowState() = WindowState{};
    g_GameData.displayName = displayName_;
  }
  static CallResult Call(const char* name, std::vector<RValue> args = {}) {
    return testing_io::CallNamed(name, std::move(args));
  }
  static double Real(const char* name) { return Call(name).real(); }
  SharedRunnerBlock block_;
  DisplayState display_;
  FrameTiming timing_;
  std::string displayName_;
};

TEST_F(DisplayBuiltins, RegisteredInTableOrderWithTheirArgumentCounts) {
  // 14 display entries and 52 window entries.
  ASSERT_EQ(g_builtinFunctions.count, 66);
  // Samples from the start, middle and end of the table: an entry added, dropped or moved between
  // two of them shows up as a wrong name.
  const struct {
    int index;
    const char* name;
    int argc;
  } spots[] = {{0, "display_get_width", 0},           {4, "display_reset", 1},
               {7, "display_mouse_set", 2},           {42, "window_set_rectangle", 4},
               {49, "window_get_visible_rects", 4},   {60, "window_view_mouse_get_x", 1},
               {62, "window_view_mouse_set", 3},      {65, "window_views_mouse_set", 2}};
  for (const auto& s : spots) {
    EXPECT_STREQ(g_builtinFunctions.entries[s.index].name, s.name);
    EXPECT_EQ(g_builtinFunctions.entries[s.index].argc, s.argc) << s.name;
  }
}

TEST_F(DisplayBuiltins, DisplayAndWindowSizesComeFromTheWindowSystem) {
  int32_t dw = 0, dh = 0;
  ASSERT_TRUE(Platform_CurrentDisplaySize(&dw, &dh));
  EXPECT_EQ(Real("display_get_width"), dw);
  EXPECT_EQ(Real("display_get_height"), dh);
  EXPECT_EQ(Real("window_get_width"), 400);
  EXPECT_EQ(Real("window_get_height"), 300);

  // The new size reads back at once, while the reset code of 10 shows that the display has yet to
  // follow; pumping the events clears it to 0.
  Call("window_set_size", {Num(320), Num(200)});
  EXPECT_EQ(Real("window_get_width"), 320);
  EXPECT_EQ(Real("window_get_height"), 200);
  EXPECT_EQ(Graphics_DisplayGetState().resetCode, 10);
  Input_WindowPumpEvents();  // the display applies the change
  EXPECT_EQ(Graphics_DisplayGetState().resetCode, 0);
  EXPECT_EQ(Real("window_get_width"), 320);
  EXPECT_EQ(Graphics_WindowBlock()->clientWidth, 320);

  // A width of 0 is refused, and the earlier request of 320 stays on record too.
  Call("window_set_size", {Num(0), Num(100)});
  EXPECT_EQ(Real("window_get_width"), 320);
  EXPECT_EQ(Graphics_WindowState().requestedWidth, 320);

  Call("window_set_position", {Num(40), Num(30)});
  EXPECT_EQ(Real("window_get_x"), 40);
  EXPECT_EQ(Real("window_get_y"), 30);
}

TEST_F(DisplayBuiltins, CentringAndKeepingTheWindowOnScreen) {
  const DisplayState& ds = Graphics_DisplayGetState();
  Call("window_center");
  // On a display 1920 wide this expects (1920 - 400) / 2 = 760.
  EXPECT_EQ(Real("window_get_x"), (ds.displayWidth - 400) / 2);
  EXPECT_EQ(Real("window_get_y"), (ds.displayHeight - 300) / 2);
  // Off every monitor, to the right: brought back to the nearest monitor's right edge.
  Call("window_set_position", {Num(ds.displayWidth + 500), Num(10)});
  Window_KeepOnScreen();
  // The whole window must fit again: at a display width of 1920, x goes from 2420 to 1520, which
  // leaves room for its 400. The y of 10 was already on the screen and stays.
  EXPECT_EQ(Real("window_get_x"), ds.displayWidth - 400);
  EXPECT_EQ(Real("window_get_y"), 10);
}

TEST_F(DisplayBuiltins, WithoutAWindowTheClientSizeCannotBeRead) {
  // TearDown destroys the window again, so it has to cope with one that is already gone.
  Window_Destroy();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Real("window_get_width"), 0);
  Call("window_set_size", {Num(123), Num(45)});
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("GetClientRect failed (1400)\n"), std::string::npos) << out;
  EXPECT_EQ(Graphics_WindowState().requestedWidth, 123);  // still recorded
}

// A borderless window keeping its aspect ratio, asked for twice the display: the display's size.
TEST_F(DisplayBuiltins, CreationClampsTheHeaderSizeToTheDisplay) {
  // The fixture's window was made with other flags, so it is replaced by one created under the
  // flags set here.
  Window_Destroy();
  const uint32_t flags = g_GameData.windowFlags;
  g_GameData.windowFlags = kWindowFlagKeepAspect | kWindowFlagBorderless;
  int32_t dw = 0, dh = 0;
  ASSERT_TRUE(Platform_CurrentDisplaySize(&dw, &dh));
  bw::Window_Create(dw * 2, dh * 2);
  // The flags are not part of the fixture's saved state, so they are put back here once the window
  // has been made.
  g_GameData.windowFlags = flags;
  ASSERT_TRUE(Window_Exists());
  EXPECT_EQ(Real("window_get_width"), dw);
  EXPECT_EQ(Real("window_get_height"), dh);
  EXPECT_EQ(Real("window_get_showborder"), 0);
}

TEST_F(DisplayBuiltins, FullScreenFlagAndBorder) {
  EXPECT_EQ(Real("window_get_fullscreen"), 0);
  EXPECT_EQ(Real("window_get_showborder"), 1);
  Call("window_set_fullscreen", {Num(1)});
  EXPECT_EQ(Real("window_get_fullscreen"), 1);
  // The windowed width is saved on entering full screen, which is how 400 can be expected again
  // after leaving it.
  EXPECT_EQ(Graphics_WindowBlock()->savedWidth, 400);  // the windowed size comes back on leaving
  Input_WindowPumpEvents();
  Call("window_set_fullscreen", {Num(0)});
  Input_WindowPumpEvents();
  EXPECT_EQ(Real("window_get_fullscreen"), 0);
  EXPECT_EQ(Real("window_get_width"), 400);

  Call("window_set_showborder", {Num(0)});
  EXPECT_EQ(Real("window_get_showborder"), 0);
  Call("window_set_showborder", {Num(1)});
  EXPECT_EQ(Real("window_get_showborder"), 1);
  Call("window_enable_borderless_fullscreen", {Num(1)});
  EXPECT_EQ(Real("window_get_borderless_fullscreen"), 1);
}

// "-inawindow" holds the window against a script's full screen; leaving full screen is still
// obeyed, and the player's own toggle is not a script's.
TEST_F(DisplayBuiltins, InAWindowAScriptCannotTurnFullScreenOn) {
  // A global switch that the fixture does not save, hence the reset in the last line.
  Base_Switches().inAWindow = true;
  Call("window_set_fullscreen", {Num(1)});
  EXPECT_EQ(Real("window_get_fullscreen"), 0);
  // Goes round the built-in, as the player's toggle does, to show that the switch binds scripts
  // and not the window code.
  Window_SetFullscreen(true);
  EXPECT_EQ(Real("window_get_fullscreen"), 1);
  Input_WindowPumpEvents();
  Call("window_set_fullscreen", {Num(0)});
  Input_WindowPumpEvents();
  EXPECT_EQ(Real("window_get_fullscreen"), 0);
  Base_Switches().inAWindow = false;
}

TEST_F(DisplayBuiltins, DisplaySettings) {
  Call("display_set_timing_method", {Num(2)});
  // Out of range, so the 2 set before it must survive.
  Call("display_set_timing_method", {Num(5)});
  EXPECT_EQ(Real("display_get_timing_method"), 2);

  // With levels 4 and 8 on offer, the request for 3 below ends as 0, while the later one for 4 is
  // kept.
  Graphics_DisplayGetState().multisampleMask = 4 | 8;
  // Starts off, so that finding it on afterwards proves the second argument was read.
  Graphics_DisplayGetState().vsync = false;
  Call("display_reset", {Num(3), Num(1)});
  EXPECT_EQ(Graphics_DisplayGetState().antialias, 0);
  EXPECT_TRUE(Graphics_DisplayGetState().vsync);
  EXPECT_EQ(Graphics_DisplayGetState().resetCode, 1);
  Call("display_reset", {Num(0x104)});  // low 8 bits: 4; no flag given keeps vertical sync
  EXPECT_EQ(Graphics_DisplayGetState().antialias, 4);
  EXPECT_TRUE(Graphics_DisplayGetState().vsync);

  Call("display_set_sleep_margin", {Num(7)});
  EXPECT_EQ(Real("display_get_sleep_margin"), 7);
}

TEST_F(DisplayBuiltins, WindowStateReadsBackAndEmptyOnesAnswerZero) {
  // The default caption appears because SetUp cleared the display name.
  EXPECT_EQ(Call("window_get_caption").text(), "Made with Brasswick");
  // The two bytes beyond ASCII must come back unchanged.
  Call("window_set_caption", {Str("Brass \xC3\xA9")});
  EXPECT_EQ(Call("window_get_caption").text(), "Brass \xC3\xA9");

  const int32_t slot = Graphics_WindowState().cursorSlot;
  Call("window_set_cursor", {Num(-20)});
  // The number asked for is remembered although no cursor slot changes for it.
  EXPECT_EQ(Real("window_get_cursor"), -20);
  EXPECT_EQ(Graphics_WindowState().cursorSlot, slot);

  Call("window_set_colour", {Num(0x123456)});
  // Set under one spelling and read under the other, which shows that the two share their state.
  EXPECT_EQ(Real("window_get_color"), 0x123456);

  Call("window_set_showicons", {Num(1)});
  EXPECT_EQ(Real("window_get_showicons"), 0);
  EXPECT_EQ(Real("window_get_visible"), 1);
  EXPECT_EQ(Real("display_get_orientation"), 0);
  // The mask keeps the low 24 bits of the kind, so bits above them do not affect the comparison.
  EXPECT_EQ(Call("window_minimise").value.kind & 0xFFFFFF, static_cast<uint32_t>(KIND_UNDEFINED));

  Call("window_set_min_width", {Num(100)});
  EXPECT_EQ(Graphics_WindowBlock()->minWidth, 100);

  Call("window_mouse_set_locked", {Num(1)});
  const CallResult locked = Call("window_mouse_get_locked");
  EXPECT_EQ(locked.value.kind & 0xFFFFFF, static_cast<uint32_t>(KIND_BOOL));
  EXPECT_EQ(locked.real(), 1);
  // Motion arrives and one update runs, which is too few for a delta to appear.
  Input_OnLockedMotion(5, 5);
  IO_Update();
  EXPECT_EQ(Window_GetMouseDeltaX(), 0);  // locking settles for ten steps first
  // Unlocks again, so the locked mouse does not reach the next test.
  Call("window_mouse_set_locked", {Num(0)});
}

TEST_F(DisplayBuiltins, VisibleRectsGiveEightRealsPerMonitor) {
  CallResult r = Call("window_get_visible_rects", {Num(0), Num(0), Num(10), Num(10)});
  ASSERT_EQ(r.value.kind & 0xFFFFFF, static_cast<uint32_t>(KIND_ARRAY));
  // The count depends on the number of displays and not on the area asked for, so the test holds
  // on any monitor setup.
  EXPECT_EQ(r.value.arr->length, 8 * static_cast<int32_t>(Platform_Displays().size()));
  // The test holds the returned array itself and gives it up here.
  RValue_ReleaseIfRef(&r.value);
}

}  // namespace bw::display_builtins_test
