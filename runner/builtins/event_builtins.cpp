/*
 * Turns the scripts' event calls into calls of the instance dispatcher. The built-ins read
 * integers from the argument array, pass self and other through and leave the result untouched.
 * Performing an event or a user event goes through the catching entry, while naming an object goes
 * through Instance_PerformEvent with that object. The asynchronous call runs nothing itself but
 * posts a request.
 */
#include "runner/builtins/event_builtins.h"

#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/async/async_request.h"
#include "runner/instance/event_dispatch.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"

// The parent's event map holds its ancestors' events too; dispatch makes the event's owner the
// current event object, so an inherited call inside it climbs one level further.
void bw::Direct_event_inherited(CInstance* self, CInstance* other) { bw::Instance_PerformInheritedEvent(self, other); }

void bw::Direct_event_perform(CInstance* self, CInstance* other, int32_t type, int32_t subtype) {
  bw::Instance_PerformEventCatching(self, other, type, subtype);
}

void event_inherited(RValue&, CInstance* self, CInstance* other, int, RValue*) {
  bw::Direct_event_inherited(self, other);
}

void event_perform(RValue&, CInstance* self, CInstance* other, int, RValue* args) {
  const int32_t type = bw::Arg_GetInt32(args, 0);
  const int32_t subtype = bw::Arg_GetInt32(args, 1);
  bw::Instance_PerformEventCatching(self, other, type, subtype);
}

void event_perform_object(RValue&, CInstance* self, CInstance* other, int, RValue* args) {
  const int32_t object = bw::Arg_GetInt32(args, 0);
  const int32_t type = bw::Arg_GetInt32(args, 1);
  const int32_t subtype = bw::Arg_GetInt32(args, 2);
  // The object chooses whose event is looked up; self remains the instance it runs on.
  bw::Instance_PerformEvent(self, other, object, type, subtype);
}

void event_user(RValue&, CInstance* self, CInstance* other, int, RValue* args) {
  // Argument 0 becomes subtype 10 and 15 becomes subtype 25.
  bw::Instance_PerformEventCatching(self, other, bw::kEventOther, bw::Arg_GetInt32(args, 0) + bw::kUserEventBase);
}

void event_perform_async(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t subtype = bw::Arg_GetInt32(args, 0);
  const int32_t map = bw::Arg_GetInt32(args, 1);
  // Scripts pass the subtype first and the map second, the reverse of this call's order.
  bw::Async_PostEvent(map, subtype);
}
