#pragma once
// Slots 0..3: the controllers the system knows in its standard controller layout (SDL's game
// controllers), one per user index, read every step into the layout scripts address on the first
// four pads of the system the game was made for, with their vibration sent back every step.

#include <cstdint>

namespace bw {

// Starts the controller subsystem, then the joystick back end, which makes the slots.
void XInput_Init();
// Makes 4 + `joystickSlots` slots, the four controller records in 0..3, lends the joystick
// records to 4 and up, and runs the first scan.
void XInput_StartSlots(int32_t joystickSlots);
// Connection scan of slots 0..3 (at the start and on every device change).
void XInput_Scan();
// Every step: the joystick poll, then the controller reads.
void XInput_Poll();
bool XInput_IsAvailable();
// Prints that gamepad support is off, once, when the controller subsystem could not start.
void XInput_WarnMissing();
// Closes the controllers (gamepad shutdown).
void Input_XInputShutdown();

// The description of a controller of the given subtype ("XInput STANDARD GAMEPAD", ...).
const char* Input_XInputDescriptionForSubType(int32_t subType);
// A stick value (signed 16-bit, up positive) as -1..1.
float Input_XInputStickValue(int16_t value);
// Tests: whether the game window counts as active for the poll (null restores the real test),
// and a controller subsystem that refuses to start.
void Input_XInputSetWindowActiveProbe(bool (*probe)());
void Input_XInputSetUnavailableForTests(bool unavailable);
}  // namespace bw
