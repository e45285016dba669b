/*
 * Checks how queued SDL events become the key, button, wheel, touch and text state that the
 * built-in functions report. A test queues events with the fixture's helpers, runs Step to take
 * them in, then reads the result by function name through Call or straight from the IO_ and Input_
 * functions. The window, the function registry and the shared runner block are process-wide, so
 * the fixture sets them up and puts them back around the tests.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl_window.h"
#include "runner/input/input_check_builtins.h"
#include "runner/input/input_state.h"
#include "tests/fixtures/runner/io/builtin_by_name_test_support.h"
#include "runner/base/shared_runner_block.h"
#include "runner/main/window_create.h"
#include "runner/input/window_events.h"
#include "runner/graphics/window_placement.h"
#include "runner/value/objects/function_registry.h"

namespace bw::input_state_test {

using testing_io::Num;

// The runner's own window on the offscreen driver, fed with SDL events as the system would
// queue them; each Step is the frame's event pump and input update.
class InputState : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the window is created, so that TearDown can put back what the block held
    // beforehand.
    block_ = *Graphics_WindowBlock();
    Function_Clear();
    // Call finds functions by name, so these groups must be registered after Function_Clear and
    // before a test runs.
    Input_CheckBuiltinsRegisterKeyboard();
    Input_CheckBuiltinsRegisterMouse();
    Input_CheckBuiltinsRegisterClearing();
    bw::Window_Create(400, 300);
    ASSERT_TRUE(Window_Exists());
    Input_Init();
    Step();
  }
  void TearDown() override {
    IO_Shutdown();
    Window_Destroy();
    Input_WindowResetEventState();
    Function_Clear();
    *Graphics_WindowBlock() = block_;
    Graphics_WindowState() = WindowState{};
  }
  // The pump must run first: it brings queued events into the window's copy of the input, from
  // which IO_Update makes the frame's state. Swapped, an event would show up one Step late.
  static void Step() {
    Input_WindowPumpEvents();
    IO_Update();
  }
  static void Key(bool down, SDL_Keycode sym, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }
  static void Button(bool down, int button, int x = 10, int y = 20) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // x and y are fractions of the window, as SDL reports touches: 0.5 across the 400 wide window is
  // pixel 200.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  static double Call(const char* name, std::vector<RValue> args = {}) {
    return testing_io::CallNamed(name, std::move(args)).real();
  }
  SharedRunnerBlock block_;
};

TEST_F(InputState, KeyEdgesLastForOneStepAndBothShowWhenBetweenTwoSteps) {
  // Down and up arrive before the same Step, so both edges are set while the held state ends as
  // up.
  Key(true, SDLK_a, SDL_SCANCODE_A);
  Key(false, SDLK_a, SDL_SCANCODE_A);
  Step();
  EXPECT_EQ(Call("keyboard_check_pressed", {Num(65)}), 1);
  EXPECT_EQ(Call("keyboard_check_released", {Num(65)}), 1);
  EXPECT_EQ(Call("keyboard_check", {Num(65)}), 0);
  EXPECT_EQ(Call("keyboard_check_pressed", {Num(65)}), 1);  // however often it is read
  Step();
  EXPECT_EQ(Call("keyboard_check_pressed", {Num(65)}), 0);
  EXPECT_EQ(Call("keyboard_check_released", {Num(65)}), 0);

  Key(true, SDLK_b, SDL_SCANCODE_B);
  Step();
  Key(true, SDLK_b, SDL_SCANCODE_B, true);  // auto-repeat
  Step();
  EXPECT_EQ(Call("keyboard_check", {Num(66)}), 1);
  // The repeat was a second down event, but the key was already held, so it makes no new pressed
  // edge.
  EXPECT_EQ(Call("keyboard_check_pressed", {Num(66)}), 0);
}

TEST_F(InputState, ReleasingTheCurrentKeyHandsBackToTheEarlierOneStillHeld) {
  Key(true, SDLK_a, SDL_SCANCODE_A);
  Key(true, SDLK_b, SDL_SCANCODE_B);
  Step();
  EXPECT_EQ(IO_GetKey(), 66);
  Key(false, SDLK_b, SDL_SCANCODE_B);
  Step();
  // B was the newest key; with it up, the current key falls back to A (65), while the last key
  // remains B (66).
  EXPECT_EQ(IO_GetKey(), 65);
  EXPECT_EQ(IO_GetLastKey(), 66);
  Key(false, SDLK_a, SDL_SCANCODE_A);
  Step();
  EXPECT_EQ(IO_GetKey(), 0);
}

TEST_F(InputState, KeyTestsFollowTheNoKeyAndAnyKeyRules) {
  struct Case {
    const char* name;
    double key;
    // Expected answers with no key down, and after A goes down. Code 0 asks for no key and 1 for
    // any key, so keyboard_check(0) goes from 1 to 0 and keyboard_check(1) from 0 to 1; 256 and -5
    // lie outside the key range and answer 0 both times.
    double before, held;
  };
  const Case cases[] = {
      {"keyboard_check", 0, 1, 0},          {"keyboard_check", 1, 0, 1},
      {"keyboard_check", 65, 0, 1},         {"keyboard_check", 256, 0, 0},
      {"keyboard_check", -5, 0, 0},         {"keyboard_check_pressed", 1, 0, 1},
      {"keyboard_check_released", 1, 0, 0}, {"keyboard_check_pressed", 0, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(c.name, {Num(c.key)}), c.before) << c.name << " " << c.key;
  Key(true, SDLK_a, SDL_SCANCODE_A);
  Step();
  for (const Case& c : cases) EXPECT_EQ(Call(c.name, {Num(c.key)}), c.held) << c.name << " " << c.key;
  EXPECT_TRUE(Direct_keyboard_check(65));
  EXPECT_FALSE(Direct_keyboard_check(0));
}

TEST_F(InputState, TheKeyMapTranslatesIncomingKeysButNotTheTests) {
  // 300 is outside the map and comes back unchanged.
  EXPECT_EQ(Call("keyboard_get_map", {Num(300)}), 300);
  Call("keyboard_set_map", {Num(65), Num(66)});
  EXPECT_EQ(Call("keyboard_get_map", {Num(65)}), 66);
  Key(true, SDLK_a, SDL_SCANCODE_A);
  Step();
  // The A event was stored as 66, and the 65 asked for here is not mapped in turn, or this would
  // read 1.
  EXPECT_EQ(Call("keyboard_check", {Num(65)}), 0);
  EXPECT_EQ(Call("keyboard_check", {Num(66)}), 1);
  Call("keyboard_set_map", {Num(67), Num(400)});  // a code above 255 makes the key ignored
  Key(true, SDLK_c, SDL_SCANCODE_C);
  Step();
  EXPECT_EQ(IO_GetKey(), 66);
  Call("keyboard_unset_map");
  EXPECT_EQ(Call("keyboard_get_map", {Num(65)}), 65);
}

TEST_F(InputState, AClickBetweenTwoStepsReadsReleasedOnlyAndButtonTestsFollowTheirRules) {
  Button(true, SDL_BUTTON_LEFT);
  Button(false, SDL_BUTTON_LEFT);
  Step();
  // Unlike a key, a button released before the Step loses its pressed edge; only the release is
  // seen.
  EXPECT_EQ(Call("mouse_check_button_pressed", {Num(1)}), 0);
  EXPECT_EQ(Call("mouse_check_button_released", {Num(1)}), 1);
  EXPECT_EQ(Call("mouse_check_button", {Num(1)}), 0);

  Button(true, SDL_BUTTON_RIGHT);
  Button(true, SDL_BUTTON_X2);
  Step();
  // SDL numbers the right button 3, the built-ins 2; X2 is 5 in both. -1 asks for any button and 0
  // for none, so with two held they answer 1 and 0.
  EXPECT_EQ(Call("mouse_check_button", {Num(2)}), 1);
  EXPECT_EQ(Call("mouse_check_button", {Num(5)}), 1);
  EXPECT_EQ(Call("mouse_check_button", {Num(-1)}), 1);
  EXPECT_EQ(Call("mouse_check_button", {Num(0)}), 0);
  EXPECT_EQ(Call("mouse_check_button", {Num(6)}), 0);
  RValue r;
  MouseButton_Check(r, nullptr, nullptr, 2, 12);
  EXPECT_EQ(r.real, 0);
  EXPECT_EQ(IO_GetMouseButton(0), 5);
  Call("mouse_clear", {Num(-1)});
  EXPECT_EQ(Call("mouse_check_button", {Num(-1)}), 0);
  EXPECT_EQ(Call("mouse_check_button", {Num(0)}), 1);
}

TEST_F(InputState, TheWheelSetsItsFlagsAndNotchesForOneStep) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  e.wheel.preciseY = 2.0f;
  SDL_PushEvent(&e);
  Step();
  EXPECT_EQ(Call("mouse_wheel_up"), 1);
  EXPECT_EQ(Call("mouse_wheel_down"), 0);
  EXPECT_EQ(IO_GetWheelDeltaV(0), 2.0f);
  Step();
  EXPECT_EQ(Call("mouse_wheel_up"), 0);
}

TEST_F(InputState, TypedTextIsCutToItsLastCharacterWhenFull) {
  // 1022 x and one y make 1023 characters, a full text. The next character first cuts it to its
  // last one, y, and then z is appended, giving yz.
  IO_SetKeyboardString(std::string(1022, 'x').append("y").c_str());
  Text("z");
  Step();
  EXPECT_EQ(IO_GetKeyboardString(), "yz");
  // Two characters are left, so the first two backspaces empty the text; a repeat deletes too,
  // though it makes no pressed edge.
  Key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  Key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true);
  Key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, true);  // on an empty text: nothing
  Key(true, SDLK_TAB, SDL_SCANCODE_TAB);  // not stored, but the last character
  Step();
  EXPECT_EQ(IO_GetKeyboardString(), "");
  EXPECT_EQ(IO_GetLastChar(), 9);
  IO_SetLastChar(200);
  // The last character is read back as a signed byte: 200 - 256 = -56.
  EXPECT_EQ(IO_GetLastChar(), -56);
}

TEST_F(InputState, ClearingEmptiesKeysButIoClearAlsoTheText) {
  Text("ab");
  Key(true, SDLK_a, SDL_SCANCODE_A);
  Step();
  Call("keyboard_clear", {Num(65)});
  EXPECT_EQ(Call("keyboard_check", {Num(65)}), 0);
  Step();  // the window copy was cleared too: the key stays up
  EXPECT_EQ(Call("keyboard_check", {Num(65)}), 0);
  EXPECT_EQ(IO_GetKeyboardString(), "ab");
  Call("io_clear");
  EXPECT_EQ(IO_GetKeyboardString(), "");
}

TEST_F(InputState, ATouchOnSlotZeroMakesTheMouseDriveDeviceOne) {
  // Finger id 7 lands in slot 0, so device 0 belongs to the touch and the mouse events that follow
  // report as device 1.
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  Step();
  EXPECT_TRUE(IO_MouseButtonPressed(1, 0));
  EXPECT_EQ(Input_PointerX(0), 200);
  Button(true, SDL_BUTTON_LEFT, 30, 40);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 30;
  move.motion.y = 40;
  SDL_PushEvent(&move);
  Step();
  EXPECT_TRUE(IO_MouseButtonPressed(1, 1));
  EXPECT_TRUE(IO_MouseButtonDown(1, 1));
  EXPECT_EQ(Input_PointerX(1), 30);
  Button(false, SDL_BUTTON_LEFT, 30, 40);
  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  Step();
  EXPECT_TRUE(IO_MouseButtonReleased(1, 1));
  EXPECT_FALSE(IO_MouseButtonDown(1, 1));
}

TEST_F(InputState, OutOfRangeQueriesAnswerFalseOrZero) {
  EXPECT_FALSE(IO_KeyDown(256));
  EXPECT_FALSE(IO_MouseButtonDown(0, 0));
  EXPECT_FALSE(IO_MouseButtonDown(1, 10));
  EXPECT_FALSE(IO_MouseWheelUp(-1));
  EXPECT_EQ(IO_GetWheelDeltaH(10), 0.0f);
  EXPECT_EQ(Input_PointerX(10), 0);
  IO_SetMouseButton(0, 0);
  // A key code above 255 does not become the current key, which still reads 0.
  IO_SetKey(300);
  EXPECT_EQ(IO_GetMouseButton(0), 0);
  EXPECT_EQ(IO_GetKey(), 0);
}

}  // namespace bw::input_state_test
