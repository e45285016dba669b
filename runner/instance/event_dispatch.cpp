#include "runner/base/room_change.h"
#include "runner/instance/event_dispatch.h"

#include <cstdint>

#include "runner/base/cevent.h"
#include "runner/instance/object_types.h"
#include "runner/instance/timelines.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/member_prefetch.h"
#include "runner/base/instance.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/base/room.h"

namespace bw {
namespace {

int32_t g_depth = 0;

class DepthScope {
 public:
  DepthScope() { ++g_depth; }
  ~DepthScope() { --g_depth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};

// While a room change is pending only the events that set up or tear down instances reach
// persistent instances or instances of a persistent room; clean-up always runs unless an error
// is pending.
bool PassesRoomChangeGate(const CInstance* self, int32_t type) {
  if (type == 12) return !Value_ErrorPending();
  if (g_pendingRoomChange == bw::kRoomChangeNone) return true;
  if (!self->HasFlag(INSTANCE_PERSISTENT) && !g_currentRoom->persistent) return false;
  return type == 0 || type == 1 || type == 2 || type == 7 || type == 14;
}

// Whether an event of this type may run on self now: a record that is no instance is reported,
// and nothing runs with no room or while a room change holds the event back.
bool MayDispatch(CInstance* self, int32_t type) {
  if (self == nullptr || self->objectKind != OBJECT_KIND_INSTANCE) {
    Runtime_ReportError("Attempt to dispatch event on non-instance object");
    // The report returns only while reporting is suppressed. Going on would read instance
    // fields (flags, object) from a record that has none: stop here.
    return false;
  }
  if (g_currentRoom == nullptr) return false;
  return PassesRoomChangeGate(self, type);
}

void Dispatch(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
              int32_t number) {
  const ObjectAsset* object = ObjectTable_Find(objectIndex);
  if (object == nullptr) return;
  CEvent* event = object->GetEvent(type, number);
  if (event == nullptr) return;
  DepthScope depth;
  if (g_depth > kEventNestingLimit) {
    Runtime_ReportError(
        "PerformEvent recursion depth failure - check for infinite loops, check objects for "
        "parenting");
    return;
  }
  EventContextScope context;
  Base_EventContextSet({type, number, event->objectIndex});
  event->Execute(self, other);
}

}  // namespace

int32_t Instance_EventDispatchDepth() { return g_depth; }

}  // namespace bw

void bw::Instance_PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                               int32_t number) {
  if (!bw::MayDispatch(self, type)) return;
  // The instance's member cells are likely out of the caches (a room's worth of instances runs
  // each step): naming them all before its event starts lets their misses overlap instead of
  // following one another through the event's reads.
  bw::Value_MemberPrefetch(bw::Value_AsObject(self));
  bw::Dispatch(self, other, objectIndex, type, number);
}

void bw::Instance_PerformInheritedEvent(CInstance* self, CInstance* other) {
  const bw::EventContext context = bw::Base_EventContextGet();
  const ObjectAsset* owner = ObjectTable_Find(context.object);
  if (owner == nullptr) {
    Runtime_ReportError("Attempt to dispatch event on non-instance object");
    return;
  }
  if (owner->parentIndex < 0) return;
  // The instance's cells were named for the caches when the event calling this one started.
  if (!bw::MayDispatch(self, context.type)) return;
  bw::Dispatch(self, other, owner->parentIndex, context.type, context.number);
}

void bw::Instance_PerformEventCatching(CInstance* self, CInstance* other, int type, int subtype) {
  if (self == nullptr) return;
  try {
    Instance_PerformEvent(self, other, self->objectIndex, type, subtype);
  } catch (const VxBWSException& e) {
    bw::Exception_ReportUnhandled(e.Value());
  }
}

void bw::Instance_PerformEventAll(int32_t type, int32_t number) {
  CRoom* room = bw::g_currentRoom;
  if (room == nullptr || bw::g_pendingRoomChange != bw::kRoomChangeNone) return;
  constexpr uint32_t kSkip =
      bw::INSTANCE_DESTROYED | bw::INSTANCE_DEACTIVATED | bw::INSTANCE_DESTROY_DEFERRED;
  for (CInstance* inst = room->firstActive; inst != nullptr;) {
    CInstance* next = inst->roomNext;  // the event may take the instance off the list
    if ((inst->instanceFlags & kSkip) == 0) Instance_PerformEvent(inst, inst, inst->objectIndex, type, number);
    inst = next;
  }
}

void bw::Instance_PerformEventDirect(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                                     int32_t number) {
  bw::Dispatch(self, other, objectIndex, type, number);
}

void bw::Instance_PerformTimelineMoment(CInstance* self, CInstance* other, int32_t timelineIndex,
                                        int32_t momentIndex) {
  if (bw::g_pendingRoomChange != bw::kRoomChangeNone) return;
  const CTimeLine* timeline = Timeline_Get(timelineIndex);
  if (timeline == nullptr) return;
  const uintptr_t action = timeline->GetAction(momentIndex);
  if (action == 0) return;
  bw::EventContextScope context;
  bw::Base_EventContextSet(
      {bw::kTimelineEventType, timeline->GetMomentTime(momentIndex), timelineIndex});
  if (action & 1) {
    // A script moment holds the tagged script index 2 * script + 1.
    int32_t script = static_cast<int32_t>(action >> 1);
    if (script < 100000) script += 100000;
    RValue scratch;
    bw::Value_InitUndefined(&scratch);
    scratch.flags = 0;
    struct Release {
      RValue* v;
      ~Release() { bw::RValue_ReleaseIfRefNoThrow(v); }
    } release{&scratch};
    bw::Script_Run(script, self, other, 0, &scratch, nullptr);
  } else {
    reinterpret_cast<CEvent*>(action)->Execute(self, other);
  }
}
