/*
 * Remembers which of two joysticks answered when last looked for, asking through a reader function
 * that can be swapped. Nothing is looked for until Input_WatchJoysticks first runs; after that
 * Joystick_Redetect refreshes the answers. Input_ReadJoystick bypasses this memory and asks the
 * reader on each call.
 */
#include "runner/input/joystick_devices.h"

#include "platform/sdl_joystick.h"

namespace bw {
namespace {

bool ReadPlatform(int32_t id, JoystickPosition* out) {
  return Joystick_ReadDevice(id, &out->x, &out->y, &out->buttons);
}

struct State {
  JoystickReader reader = &ReadPlatform;
  bool watched = false;
  bool present[2] = {false, false};
};
State g_state;

void Detect() {
  JoystickPosition unused;
  for (int32_t id = 0; id < 2; ++id) g_state.present[id] = g_state.reader(id, &unused);
}

}  // namespace

void Input_SetJoystickReader(JoystickReader reader) {
  g_state.reader = reader != nullptr ? reader : &ReadPlatform;
}

bool Input_ReadJoystick(int32_t id, JoystickPosition* out) { return g_state.reader(id, out); }

bool Input_JoystickPresent(int32_t id) { return id >= 0 && id < 2 && g_state.present[id]; }

void Input_WatchJoysticks() {
  // Calls after the first stop here, so calling this every step does not probe the devices again.
  if (g_state.watched) return;
  g_state.watched = true;
  Detect();
}

void Joystick_Redetect() {
  if (g_state.watched) Detect();
}

void Input_ResetJoysticks() {
  // Saved first, because assigning {} puts ReadPlatform back as the reader.
  const JoystickReader reader = g_state.reader;
  g_state = {};
  g_state.reader = reader;
}

}  // namespace bw
