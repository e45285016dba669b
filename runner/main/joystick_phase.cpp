// Joystick events: the first two joysticks raise mouse events 16-28 (joystick 1) and 31-43
// (joystick 2) from their axes and first eight buttons.

#include "platform/sdl_joystick.h"
#include "runner/base/command_line.h"
#include "runner/instance/event_lists.h"
#include "runner/main/event_phases.h"

namespace bw::joystick_phase_detail {

constexpr int32_t kLow = 20000, kHigh = 44000;

bool ReadPlatform(int32_t id, JoystickPosition* out) {
  return Joystick_ReadDevice(id, &out->x, &out->y, &out->buttons);
}

struct State {
  JoystickReader reader = &ReadPlatform;
  bool answered = false;       // whether some object has a joystick event, once per run
  bool hasEvents = false;
  bool present[2] = {false, false};
  bool redetect = true;
};
State g_state;

bool AnyJoystickEvents() {
  int32_t sum = 0;
  auto add = [&sum](int32_t first, int32_t last) {
    for (int32_t n = first; n <= last; ++n) sum += EventList_Count(6, n);
  };
  add(16, 19);
  add(21, 28);
  add(31, 34);
  add(36, 43);
  return sum > 0;
}

void Detect() {
  JoystickPosition unused;
  for (int32_t id = 0; id < 2; ++id) g_state.present[id] = g_state.reader(id, &unused);
}

}  // namespace bw::joystick_phase_detail

namespace bw {

void Joystick_SetReader(JoystickReader reader) {
  joystick_phase_detail::g_state.reader =
      reader != nullptr ? reader : &joystick_phase_detail::ReadPlatform;
}

void Joystick_ResetState() {
  const JoystickReader reader = joystick_phase_detail::g_state.reader;
  joystick_phase_detail::g_state = {};
  joystick_phase_detail::g_state.reader = reader;
}

}  // namespace bw

void EventPhase_Joystick() {
  namespace d = bw::joystick_phase_detail;
  if (bw::Switches().noDirectInput) return;
  if (!d::g_state.answered) {
    d::g_state.answered = true;
    d::g_state.hasEvents = d::AnyJoystickEvents();
  }
  if (!d::g_state.hasEvents) return;
  if (d::g_state.redetect) {
    d::g_state.redetect = false;
    d::Detect();
  }
  for (int32_t id = 0; id < 2; ++id) {
    if (!d::g_state.present[id]) continue;
    bw::JoystickPosition pos;
    if (!d::g_state.reader(id, &pos)) continue;
    const int32_t base = id == 0 ? 16 : 31;
    if (pos.x < d::kLow) bw::IO_PerformMouseEvent(base);
    if (pos.x > d::kHigh) bw::IO_PerformMouseEvent(base + 1);
    if (pos.y < d::kLow) bw::IO_PerformMouseEvent(base + 2);
    if (pos.y > d::kHigh) bw::IO_PerformMouseEvent(base + 3);
    for (int32_t b = 1; b <= 8; ++b)
      if (pos.buttons & (1u << (b - 1))) bw::IO_PerformMouseEvent(base + 4 + b);
  }
}

void Joystick_Redetect() {
  namespace d = bw::joystick_phase_detail;
  if (d::g_state.answered && d::g_state.hasEvents) d::Detect();
}
