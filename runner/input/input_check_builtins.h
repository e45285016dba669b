#pragma once
// The keyboard and mouse check built-ins: held, pressed and released tests, the wheel, the
// clearing built-ins and the key map, and the button test routines the mouse built-ins share.

#include <cstdint>

struct RValue;
class CInstance;

namespace bw {
// The keyboard_check rule as a boolean: key 0 is "no key", 1 "any key".
bool Direct_keyboard_check(int32_t key);
}  // namespace bw
namespace bw {

// The button test on a device: button 0 is "no button", -1 "any button".
void MouseButton_Check(RValue& result, CInstance* self, CInstance* other, int32_t button, int32_t device);
void MouseButton_CheckPressed(RValue& result, CInstance* self, CInstance* other, int32_t button, int32_t device);
void MouseButton_CheckReleased(RValue& result, CInstance* self, CInstance* other, int32_t button, int32_t device);
// Registers the family in the interaction group's order: the key map and the key checks, the
// mouse button checks, the wheel, then the clearing built-ins.
void Input_CheckBuiltinsRegisterKeyboard();
void Input_CheckBuiltinsRegisterMouse();
void Input_CheckBuiltinsRegisterClearing();
}  // namespace bw
