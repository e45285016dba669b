// Joystick events: the first two joysticks raise mouse events 16-28 (joystick 1) and 31-43
// (joystick 2) from their axes and first eight buttons.

#include "runner/base/command_line.h"
#include "runner/input/joystick_devices.h"
#include "runner/instance/event_lists.h"
#include "runner/main/event_phases.h"

namespace bw {
namespace {

constexpr int32_t kLow = 20000, kHigh = 44000;

struct JoystickPhaseState {
  bool answered = false;  // whether some object has a joystick event, once per run
  bool hasEvents = false;
};
JoystickPhaseState g_state;

bool AnyJoystickEvents() {
  int32_t sum = 0;
  auto add = [&sum](int32_t first, int32_t last) {
    for (int32_t n = first; n <= last; ++n) sum += Instance_EventListCount(6, n);
  };
  add(16, 19);
  add(21, 28);
  add(31, 34);
  add(36, 43);
  return sum > 0;
}

}  // namespace

void Main_JoystickResetState() {
  g_state = {};
  Input_ResetJoysticks();
}

}  // namespace bw

void bw::EventPhase_Joystick() {
  if (bw::Base_Switches().noDirectInput) return;
  if (!bw::g_state.answered) {
    bw::g_state.answered = true;
    bw::g_state.hasEvents = bw::AnyJoystickEvents();
  }
  if (!bw::g_state.hasEvents) return;
  // The devices are looked for at the first such step, and again as they are plugged in or out.
  bw::Input_WatchJoysticks();
  for (int32_t id = 0; id < 2; ++id) {
    if (!bw::Input_JoystickPresent(id)) continue;
    bw::JoystickPosition pos;
    if (!bw::Input_ReadJoystick(id, &pos)) continue;
    const int32_t base = id == 0 ? 16 : 31;
    if (pos.x < bw::kLow) bw::IO_PerformMouseEvent(base);
    if (pos.x > bw::kHigh) bw::IO_PerformMouseEvent(base + 1);
    if (pos.y < bw::kLow) bw::IO_PerformMouseEvent(base + 2);
    if (pos.y > bw::kHigh) bw::IO_PerformMouseEvent(base + 3);
    for (int32_t b = 1; b <= 8; ++b)
      if (pos.buttons & (1u << (b - 1))) bw::IO_PerformMouseEvent(base + 4 + b);
  }
}
