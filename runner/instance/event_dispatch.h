#pragma once
// Event dispatch: every object event that runs on an instance goes through these routines. They
// find the event in the object's event map, keep the event context that scripts read
// (event_type, event_number, event_object), bound the nesting of dispatches, and refuse most
// events while a room change is pending.

#include <cstdint>

#include "runner/base/event_context.h"

class CInstance;

namespace bw {

constexpr int32_t kEventNestingLimit = 32;
constexpr int32_t kTimelineEventType = 100000;  // event_type inside a timeline moment

// The number of Instance_PerformEvent calls running now.
int32_t Instance_EventDispatchDepth();

void Instance_PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                  int32_t number);
// The parent's version of the running event (the event context's type and number, the parent of
// the object that owns it) on self, as event_inherited runs it: outside an event, or on a record
// that is not an instance, the report Instance_PerformEvent gives; nothing for an owner without a parent.
void Instance_PerformInheritedEvent(CInstance* self, CInstance* other);
// Instance_PerformEvent with the instance's own object; an escaping script exception is reported as
// unhandled. A null instance does nothing.
void Instance_PerformEventCatching(CInstance* self, CInstance* other, int type, int subtype);
// The event on every live instance of the current room (nothing while a room change is pending).
void Instance_PerformEventAll(int32_t type, int32_t number);
// The asynchronous form: no instance-kind check and no room-change gate.
void Instance_PerformEventDirect(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                        int32_t number);
void Instance_PerformTimelineMoment(CInstance* self, CInstance* other, int32_t timelineIndex,
                           int32_t momentIndex);
}  // namespace bw
