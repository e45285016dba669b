/*
 * Answers script questions about keys, mouse buttons and the wheel, and clears or remaps that
 * input. Keyboard checks go through KeyRule and mouse checks through ButtonRule, with a test
 * function passed in that decides between down, pressed and released. The input state itself lives
 * behind the IO_ functions. The clearing built-ins pump the window's messages before they clear.
 * Three register functions add the built-ins in groups.
 */
#include "runner/input/input_check_builtins.h"

#include "runner/input/input_state.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

using KeyTest = bool (*)(int32_t);
using AnyKeyTest = bool (*)();
using ButtonTest = bool (*)(int32_t, int32_t);

bool g_doubleClick = false;

// Codes are compared as unsigned numbers: negatives are never in any state.
// Key 1 asks whether any key answers the test, key 0 whether none does.
bool KeyRule(KeyTest test, AnyKeyTest anyTest, int32_t key) {
  // Handled first, so the test function never sees 0 or 1 as a real key. With one key down, key 1
  // gives true and key 0 gives false.
  if (key == 0 || key == 1) {
    const bool any = anyTest();
    return key == 0 ? !any : any;
  }
  // The cast turns -1 into 4294967295, so one comparison rejects negatives and codes above 255
  // before the test is called.
  return static_cast<uint32_t>(key) <= 255 && test(key);
}

bool ButtonRule(ButtonTest test, int32_t button, int32_t device) {
  // Here -1 means any button and 0 means none, unlike the keyboard's 1 and 0. Only buttons 1 to 5
  // are asked, and the loop stops at the first hit: with button 3 down, -1 gives true and 0 gives
  // false.
  if (button == 0 || button == -1) {
    bool any = false;
    for (int32_t b = 1; b <= 5 && !any; ++b) any = test(b, device);
    return button == 0 ? !any : any;
  }
  // Other numbers go to the test as they are, with no range check at this point.
  return test(button, device);
}

// The test pair must ask about the same state, since codes 0 and 1 use anyTest and the others use
// test.
void Key(RValue& r, RValue* args, KeyTest test, AnyKeyTest anyTest) {
  Value_AssignReal(&r, KeyRule(test, anyTest, Arg_GetInt32(args, 0)) ? 1 : 0);
}

void F_KeyboardCheck(RValue& r, CInstance*, CInstance*, int, RValue* args) { Key(r, args, IO_KeyDown, Input_AnyKeyDown); }
void F_KeyboardCheckPressed(RValue& r, CInstance*, CInstance*, int, RValue* args) {
  Key(r, args, IO_KeyPressed, Input_AnyKeyPressed);
}
void F_KeyboardCheckReleased(RValue& r, CInstance*, CInstance*, int, RValue* args) {
  Key(r, args, IO_KeyReleased, Input_AnyKeyReleased);
}

void F_KeyboardSetMap(RValue&, CInstance*, CInstance*, int, RValue* args) {
  IO_SetKeyMap(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}
void F_KeyboardGetMap(RValue& r, CInstance*, CInstance*, int, RValue* args) {
  Value_AssignReal(&r, IO_GetKeyMap(Arg_GetInt32(args, 0)));
}
void F_KeyboardUnsetMap(RValue&, CInstance*, CInstance*, int, RValue*) {
  // Maps each of the 256 codes to itself, which undoes earlier keyboard_set_map calls.
  for (int32_t k = 0; k < 256; ++k) IO_SetKeyMap(k, k);
}

// The script mouse checks pass device 0 to the shared MouseButton_ functions, so both routes
// follow the same rule.
void F_MouseCheckButton(RValue& r, CInstance* s, CInstance* o, int, RValue* args) {
  MouseButton_Check(r, s, o, Arg_GetInt32(args, 0), 0);
}
void F_MouseCheckButtonPressed(RValue& r, CInstance* s, CInstance* o, int, RValue* args) {
  MouseButton_CheckPressed(r, s, o, Arg_GetInt32(args, 0), 0);
}
void F_MouseCheckButtonReleased(RValue& r, CInstance* s, CInstance* o, int, RValue* args) {
  MouseButton_CheckReleased(r, s, o, Arg_GetInt32(args, 0), 0);
}
void F_MouseWheelUp(RValue& r, CInstance*, CInstance*, int, RValue*) { Value_AssignReal(&r, IO_MouseWheelUp(0) ? 1 : 0); }
void F_MouseWheelDown(RValue& r, CInstance*, CInstance*, int, RValue*) {
  Value_AssignReal(&r, IO_MouseWheelDown(0) ? 1 : 0);
}

// The clearing built-ins first take in what already waits in the window's queue, so that it is
// cleared too.
void PumpWindow() {
  // The hook is optional; without it the clearing goes ahead with no pump.
  if (Value_RuntimeHooks().pumpMessages != nullptr) Value_RuntimeHooks().pumpMessages();
}
void F_KeyboardClear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t key = Arg_GetInt32(args, 0);
  PumpWindow();
  IO_ClearKey(key);
}
void F_MouseClear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t button = Arg_GetInt32(args, 0);
  PumpWindow();
  // Matches ButtonRule in taking -1 for buttons 1 to 5. Here 0 has no special meaning and is
  // passed on as it is.
  if (button == -1) {
    for (int32_t b = 1; b <= 5; ++b) IO_ClearMouseButton(b, 0);
  } else {
    IO_ClearMouseButton(button, 0);
  }
}
void F_IoClear(RValue&, CInstance*, CInstance*, int, RValue*) {
  PumpWindow();
  IO_Clear();
}
void F_DeviceMouseDbclickEnable(RValue&, CInstance*, CInstance*, int, RValue* args) {
  g_doubleClick = Arg_GetBool(args, 0);
}
// Does nothing and leaves the result untouched; it is registered so that scripts calling the name
// still find a function.
void F_BrowserInputCapture(RValue&, CInstance*, CInstance*, int, RValue*) {}

}  // namespace
}  // namespace bw

namespace bw {
// Gives C++ callers the rule of keyboard_check, including codes 0 and 1, without wrapping the key
// in an RValue.
bool Direct_keyboard_check(int32_t key) { return bw::KeyRule(bw::IO_KeyDown, bw::Input_AnyKeyDown, key); }
}  // namespace bw

// Takes the device as a parameter, so callers can ask about one other than 0. The instance
// parameters are not used.
void bw::MouseButton_Check(RValue& result, CInstance*, CInstance*, int32_t button, int32_t device) {
  Value_AssignReal(&result, bw::ButtonRule(bw::IO_MouseButtonDown, button, device) ? 1 : 0);
}
// With button 0 this is true when none of the five buttons was pressed, not when a button numbered
// 0 was.
void bw::MouseButton_CheckPressed(RValue& result, CInstance*, CInstance*, int32_t button, int32_t device) {
  Value_AssignReal(&result, bw::ButtonRule(bw::IO_MouseButtonPressed, button, device) ? 1 : 0);
}
void bw::MouseButton_CheckReleased(RValue& result, CInstance*, CInstance*, int32_t button, int32_t device) {
  Value_AssignReal(&result, bw::ButtonRule(bw::IO_MouseButtonReleased, button, device) ? 1 : 0);
}

// The number after the function is how many arguments the script call takes.
void bw::Input_CheckBuiltinsRegisterKeyboard() {
  Function_Add("keyboard_set_map", bw::F_KeyboardSetMap, 2);
  Function_Add("keyboard_get_map", bw::F_KeyboardGetMap, 1);
  Function_Add("keyboard_unset_map", bw::F_KeyboardUnsetMap, 0);
  Function_Add("keyboard_check", bw::F_KeyboardCheck, 1);
  Function_Add("keyboard_check_pressed", bw::F_KeyboardCheckPressed, 1);
  Function_Add("keyboard_check_released", bw::F_KeyboardCheckReleased, 1);
}

void bw::Input_CheckBuiltinsRegisterMouse() {
  Function_Add("mouse_check_button", bw::F_MouseCheckButton, 1);
  Function_Add("mouse_check_button_pressed", bw::F_MouseCheckButtonPressed, 1);
  Function_Add("mouse_check_button_released", bw::F_MouseCheckButtonReleased, 1);
  Function_Add("mouse_wheel_up", bw::F_MouseWheelUp, 0);
  Function_Add("mouse_wheel_down", bw::F_MouseWheelDown, 0);
}

// These built-ins change state instead of answering a question, apart from browser_input_capture,
// which has no effect.
void bw::Input_CheckBuiltinsRegisterClearing() {
  Function_Add("keyboard_clear", bw::F_KeyboardClear, 1);
  Function_Add("mouse_clear", bw::F_MouseClear, 1);
  Function_Add("io_clear", bw::F_IoClear, 0);
  // Registered with no arguments; the routine still reads the one it is given.
  Function_Add("device_mouse_dbclick_enable", bw::F_DeviceMouseDbclickEnable, 0);
  Function_Add("browser_input_capture", bw::F_BrowserInputCapture, 1);
}
