#pragma once
// The event built-ins: a script runs the parent's version of the running event, an event of its
// own object or of a named object, a user event, or queues an asynchronous event with a map.

#include "runner/value/heap/rvalue.h"

#define EVENT_BUILTINS(X) \
  X(event_inherited, 0) X(event_perform, 2) X(event_perform_async, 2) X(event_user, 1) X(event_perform_object, 3)

#define EVENT_DECLARE_BUILTIN(name, argc) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc_, RValue* args);
EVENT_BUILTINS(EVENT_DECLARE_BUILTIN)
#undef EVENT_DECLARE_BUILTIN

namespace bw {
// Entry points of compiled scripts.
void Direct_event_inherited(CInstance* self, CInstance* other);
void Direct_event_perform(CInstance* self, CInstance* other, int32_t type, int32_t subtype);

// User event n is subtype n + 10 of the "other" events.
constexpr int32_t kEventOther = 7;
constexpr int32_t kUserEventBase = 10;
}  // namespace bw
