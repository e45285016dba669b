// The public mouse and keyboard queries with the library's flags: a blocked mouse or keyboard
// reads as idle, a cleared step has no presses, a tap reads as a left click; the mouse position
// in each space and the default space; capture's state; and the set of ignored keys.

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_mouse_keyboard_api_test {

// Calls the public input scripts by name and checks their answers. Two helper scripts reach into
// the library's global struct, one to set the flags and one to read the step noted by capture. The
// button and key tests inject raw input, run a step, and set the flags after it, right before the
// queries, so that each query sees the flags just given.
BW_VAR(__mouse_allowed);
BW_VAR(__keyboard_allowed);
BW_VAR(__cleared);
BW_VAR(__tap_click);
BW_VAR(__window_focus_block_mouse);
BW_VAR(__capture);
BW_VAR(__sensitivity);
BW_VAR(__blocked);
BW_VAR(__mouse_capture_frame);
BW_FUNCTION(__input_global);

// Arguments: mouse allowed, cleared, tap click, focus block, keyboard allowed.
BW_TEST_SCRIPT(TestMouse_Flags) {
  const Value g = Call(__input_global);
  Member(g, __mouse_allowed) = Arg(0);
  Member(g, __cleared) = Arg(1);
  Member(g, __tap_click) = Arg(2);
  Member(g, __window_focus_block_mouse) = Arg(3);
  // Defaults to true, so the mouse cases, which pass four arguments, leave the keyboard allowed.
  Member(g, __keyboard_allowed) = Arg(4, true);
}
BW_TEST_SCRIPT(TestMouse_CaptureFrame) { Return(Member(Call(__input_global), __mouse_capture_frame)); }

class MouseKeyboardApi : public test::VerbWorld {
 protected:
  // Releases both buttons and runs an update before the base teardown, so that no test hands on a
  // held button.
  void TearDown() override {
    IO_OnMouseButtonUp(1, 0, 0);
    IO_OnMouseButtonUp(2, 0, 0);
    IO_Update();
    VerbWorld::TearDown();
  }
  // Gives one character per button in the order asked: ".11.." for 0, 1, -1, 2, 7 means that only
  // left and any answered yes.
  static std::string Answers(const char* query, std::initializer_list<int> buttons) {
    std::string seen;
    for (int b : buttons) seen += CallScript(query, {b}).Truthy() ? '1' : '.';
    return seen;
  }
};

// Buttons asked: none (0), left (1), any (-1), right (2), and 7, which no mouse has.
TEST_F(MouseKeyboardApi, MouseButtonsReadThroughTheFlagsAndATapIsALeftClick) {
  struct Case {
    const char* what;
    int held;  // button held on the mouse, 0 for none
    bool allowed, cleared, tap, block;
    const char* check;    // input_mouse_check for 0, 1, -1, 2, 7
    const char* pressed;  // input_mouse_check_pressed for the same
  };
  // The blocked rows answer yes to button 0 alone, as an idle mouse does. The cleared row
  // separates the two queries: the held check ignores that flag and the pressed check honours it.
  // The tap row answers yes to left and any with no button down.
  const Case cases[] = {
      {"nothing held", 0, true, false, false, false, "1....", "1...."},
      {"left held", 1, true, false, false, false, ".11..", ".11.."},
      {"right held", 2, true, false, false, false, "..11.", "..11."},
      {"mouse not allowed", 1, false, false, false, false, "1....", "1...."},
      {"window focus block", 1, true, false, false, true, "1....", "1...."},
      {"cleared step", 1, true, true, false, false, ".11..", "1...."},
      {"tap", 0, true, false, true, false, ".11..", ".11.."},
  };
  for (const Case& c : cases) {
    if (c.held != 0) IO_OnMouseButtonDown(c.held, 5, 5);
    // Makes the injected press this step's press, which the pressed query needs; the step after
    // the release readies the mouse for the next row.
    Step();
    CallScript("TestMouse_Flags", {c.allowed, c.cleared, c.tap, c.block});
    EXPECT_EQ(Answers("input_mouse_check", {0, 1, -1, 2, 7}), c.check) << c.what;
    EXPECT_EQ(Answers("input_mouse_check_pressed", {0, 1, -1, 2, 7}), c.pressed) << c.what;
    if (c.held != 0) IO_OnMouseButtonUp(c.held, 5, 5);
    Step();
  }
  IO_OnWheelUp();
  Step();
  CallScript("TestMouse_Flags", {true, false, false, true});
  EXPECT_TRUE(CallScript("input_mouse_wheel_up").Truthy()) << "the focus block leaves the wheel alone";
  // No step runs between these wheel queries, so the same wheel movement is still current and only
  // the flags can change the answer.
  CallScript("TestMouse_Flags", {true, true, false, false});
  EXPECT_FALSE(CallScript("input_mouse_wheel_up").Truthy()) << "cleared";
  CallScript("TestMouse_Flags", {false, false, false, false});
  EXPECT_FALSE(CallScript("input_mouse_wheel_up").Truthy());
  EXPECT_FALSE(CallScript("input_mouse_moved").Truthy());
}

TEST_F(MouseKeyboardApi, TheMousePositionIsReadInTheNamedOrTheDefaultSpace) {
  // Run before any space is set, so it pins the starting default to space 0.
  EXPECT_EQ(CallScript("input_mouse_x"), CallScript("input_mouse_x", {0}));
  CallScript("input_mouse_coord_space_set", {1});
  EXPECT_EQ(CallScript("input_mouse_coord_space_get"), Value(1));
  EXPECT_EQ(CallScript("input_mouse_y"), CallScript("input_mouse_y", {1}));
  // A fractional space is cut to a whole number: 1.9 reads the entry of space 1.
  EXPECT_EQ(CallScript("input_mouse_x", {1.9}), CallScript("input_mouse_x", {1}));
  EXPECT_EQ(CallScript("input_mouse_dx", {2}), Value(0)) << "nothing moved";
  EXPECT_NE(CallReporting("input_mouse_x", {3}), "") << "no fourth space";
}

TEST_F(MouseKeyboardApi, CaptureKeepsItsStateAndSensitivity) {
  CallScript("input_mouse_capture_set", {false, 2});
  Value state = CallScript("input_mouse_capture_get");
  EXPECT_FALSE(RoutineFrame::Member(state, __capture).Truthy());
  EXPECT_EQ(RoutineFrame::Member(state, __sensitivity).Get(), Value(2));
  const Value frame = CallScript("TestMouse_CaptureFrame");
  // Moves the step counter on, so that the number noted next can differ from the one just read.
  Step();
  // The sensitivity is left out here and must fall back to 1, not keep the earlier 2.
  CallScript("input_mouse_capture_set", {1});
  state = CallScript("input_mouse_capture_get");
  EXPECT_EQ(RoutineFrame::Member(state, __capture).Get(), Value(1)) << "stored as given";
  EXPECT_EQ(RoutineFrame::Member(state, __sensitivity).Get(), Value(1));
  EXPECT_NE(CallScript("TestMouse_CaptureFrame"), frame) << "switching on notes the step";
  CallScript("input_mouse_capture_set", {false});
  // Switching off returns before the monitors are looked at, so this holds wherever the window
  // lies.
  EXPECT_FALSE(RoutineFrame::Member(CallScript("input_mouse_capture_get"), __blocked).Truthy());
}

TEST_F(MouseKeyboardApi, KeysReadThroughTheFlagsAndIgnoredKeysAreKeptOnceEach) {
  UseKeyboard();
  Step();
  Press('A');
  Step();
  EXPECT_TRUE(CallScript("input_keyboard_check", {65.7}).Truthy());
  EXPECT_TRUE(CallScript("input_keyboard_check_pressed", {65}).Truthy());
  CallScript("TestMouse_Flags", {false, true, false, false, true});
  EXPECT_TRUE(CallScript("input_keyboard_check", {65}).Truthy()) << "a cleared step still has held keys";
  EXPECT_FALSE(CallScript("input_keyboard_check_pressed", {65}).Truthy());
  CallScript("TestMouse_Flags", {false, false, false, false, false});
  // Unlike the blocked mouse, which answers yes to button 0, a blocked keyboard answers no to key
  // 0.
  EXPECT_FALSE(CallScript("input_keyboard_check", {0}).Truthy()) << "a blocked keyboard reads as nothing";
  Lift('A');
  Step();

  CallScript("input_ignore_key_add", {"a"});
  // "a" and 65 name the same key, so this add finds it already in the set.
  CallScript("input_ignore_key_add", {65});
  EXPECT_NE(Traces().find("Could not ignore keycode 65, it is already ignored"), std::string::npos);
  EXPECT_TRUE(CallScript("__input_key_is_ignored", {65}).Truthy());
  // Text is read as a character, so "1" is code 49, while the number 1 further down is refused.
  CallScript("input_ignore_key_add", {"1"});
  EXPECT_TRUE(CallScript("__input_key_is_ignored", {49}).Truthy()) << "the digit, not the any-key code";
  EXPECT_NE(CallReporting("input_ignore_key_add", {1}).find("Cannot ignore vk_anykey (=1)"), std::string::npos);
  CallScript("input_ignore_key_remove", {65});
  EXPECT_FALSE(CallScript("__input_key_is_ignored", {65}).Truthy());
  CallScript("input_ignore_key_remove", {65});
  EXPECT_NE(Traces().find("Could not un-ignore keycode 65, it is already permitted"), std::string::npos);
  CallScript("input_keyboard_virtual_show");
  CallScript("input_keyboard_virtual_show");
  const std::string warning = "Warning! Onscreen keyboard is not suitable for use on the current platform";
  const size_t first = Traces().find(warning);
  EXPECT_NE(first, std::string::npos);
  // If the first search found nothing, first + 1 wraps to 0 and this check passes; the check above
  // is then the one that fails.
  EXPECT_EQ(Traces().find(warning, first + 1), std::string::npos) << "warned once";
}

}  // namespace bw::game::input_mouse_keyboard_api_test
