#pragma once
// The keyboard and mouse phases of the update: the step's input state turned into keyboard (5),
// key press (9), key release (10) and mouse (6) events on the instances listed for them.

#include <cstdint>

namespace bw {
void Instance_EventsDispatchKeyboard();
void Instance_EventsDispatchMouse();
// Every eligible instance of the objects listed for (type, subtype), with no position test.
void Instance_EventsDispatchAll(int32_t type, int32_t subtype);
// Mouse event `subtype` on the eligible instances under mouse device 0.
void Instance_EventsDispatchAtMouse(int32_t subtype);
// Mouse enter (6, 10) and leave (6, 11): each listed instance is tested against mouse device 0
// once, and gets enter when it has just come under it, leave when it has just stopped being (or,
// on its first test, is not) under it.
void Instance_EventsDispatchEnterLeave();
}  // namespace bw
