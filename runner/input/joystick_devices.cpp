#include "runner/input/joystick_devices.h"

#include "platform/sdl_joystick.h"

namespace bw::joystick_devices_detail {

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

}  // namespace bw::joystick_devices_detail

namespace bw {

namespace jd = joystick_devices_detail;

void Input_SetJoystickReader(JoystickReader reader) {
  jd::g_state.reader = reader != nullptr ? reader : &jd::ReadPlatform;
}

bool Input_ReadJoystick(int32_t id, JoystickPosition* out) { return jd::g_state.reader(id, out); }

bool Input_JoystickPresent(int32_t id) { return id >= 0 && id < 2 && jd::g_state.present[id]; }

void Input_WatchJoysticks() {
  if (jd::g_state.watched) return;
  jd::g_state.watched = true;
  jd::Detect();
}

void Joystick_Redetect() {
  if (jd::g_state.watched) jd::Detect();
}

void Input_ResetJoysticks() {
  const JoystickReader reader = jd::g_state.reader;
  jd::g_state = {};
  jd::g_state.reader = reader;
}

}  // namespace bw
