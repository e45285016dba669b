#pragma once
// Which event runs now, as scripts read it (event_type, event_number, event_object): set by the
// event dispatch of runner/instance, read and saved around their own calls by the floors below.

#include <cstdint>

#include "runner/value/memory/builtin_variable_state.h"

namespace bw {

// The running event: type, number and the index of the object that owns it (the timeline index
// during a timeline moment). It lives in the game-state record the built-in variables read.
struct EventContext {
  int32_t type;
  int32_t number;
  int32_t object;
};
// Inline: the dispatch sets it around every event it runs.
inline EventContext Base_EventContextGet() {
  return {g_gameVars.eventType, g_gameVars.eventNumber, g_gameVars.eventObject};
}
inline void Base_EventContextSet(const EventContext& context) {
  g_gameVars.eventType = context.type;
  g_gameVars.eventNumber = context.number;
  g_gameVars.eventObject = context.object;
}

// Saves the event context on entry and restores it on every way out, exceptions included.
class EventContextScope {
 public:
  EventContextScope() : saved_(Base_EventContextGet()) {}
  ~EventContextScope() { Base_EventContextSet(saved_); }
  EventContextScope(const EventContextScope&) = delete;
  EventContextScope& operator=(const EventContextScope&) = delete;

 private:
  EventContext saved_;
};

}  // namespace bw
