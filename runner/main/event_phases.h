#pragma once
// The per-step event phases that run event lists: alarms, begin step / step / end step,
// timelines, other events (outside room, boundaries, views), joystick events and the
// asynchronous pass. Each phase takes a phase stamp from the phase counter before it visits any
// instance, so instances created while it runs are left for the next phase.

#include <cstdint>

#include "runner/base/frame_state.h"
#include "runner/instance/event_lists.h"
#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {

// Remembers that the instance was outside the room at its last outside-room test.
constexpr uint32_t INSTANCE_OUTSIDE_ROOM = 0x2000;

// Whether some instance of the current room has a running timeline.
bool Main_TimelinesAnyRunning();

// Mouse event `number` on every live instance of the objects listed for (6, number), with a
// fresh phase stamp.
void IO_PerformMouseEvent(int32_t number);

// Joystick state for tests: a fresh start (the cached answer and the devices found forgotten,
// so the next joystick step looks for them again). The reader is runner/input's
// (joystick_devices.h).
void Main_JoystickResetState();

void EventPhase_Alarms();
void EventPhase_Step(int32_t number);  // 0 step, 1 begin step, 2 end step
void EventPhase_Timelines();
void EventPhase_Other();
void EventPhase_Joystick();

void EventPhase_Async();
void Async_DispatchEvent(int32_t subtype);
// Performs event (7, subtype) on every instance of every object type that has it, skipping
// destroyed, deactivated and newly created instances (io's asynchronous pass, through the
// runtime's hooks).
void Main_AsyncDispatchToInstances(int32_t subtype);
}  // namespace bw
