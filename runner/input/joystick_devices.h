#pragma once
// The first two joysticks as the joystick events see them: their positions, and which of them
// are plugged in. Which are plugged in is looked for once the joystick events start watching (the
// first step that has objects with joystick events), and again whenever the window reports a
// device plugged in or out while they watch.

#include <cstdint>

namespace bw {

struct JoystickPosition {
  int32_t x = 32768, y = 32768;  // 0..65535, centre 32768
  uint32_t buttons = 0;          // bit b - 1 for button b
};
// Reads joystick `id`: false when it cannot be read (unplugged). Tests give their own; null
// restores the platform's.
using JoystickReader = bool (*)(int32_t id, JoystickPosition* out);
void Input_SetJoystickReader(JoystickReader reader);

// Reads joystick `id` now.
bool Input_ReadJoystick(int32_t id, JoystickPosition* out);
// Whether joystick `id` was plugged in when last looked for.
bool Input_JoystickPresent(int32_t id);
// Called by the joystick events each step they run: the first call looks for the joysticks, and
// from then on a device change looks for them again.
void Input_WatchJoysticks();
// A device was plugged in or out: looks for the joysticks again if they are watched.
void Joystick_Redetect();
// Forgets what was found and stops watching (the reader stays).
void Input_ResetJoysticks();

}  // namespace bw
