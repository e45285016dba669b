// The asynchronous pass of the update: deferred script calls, then the request list, whose
// finished records become asynchronous events (type 7) on the instances that have them. The
// request list, its lock, the walk and the deferred calls are the io layer's
// (runner/async/async_request.h); this file supplies the event dispatch the walk calls back into,
// through the runtime's hooks.

#include "runner/async/async_request.h"
#include "runner/instance/event_dispatch.h"
#include "runner/main/event_phases.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/globals.h"
#include "runner/base/instance.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

void RunAsyncEvent(CInstance* inst, void* user) {
  const int32_t subtype = *static_cast<const int32_t*>(user);
  Instance_PerformEventDirect(inst, inst, inst->objectIndex, 7, subtype);
}

}  // namespace

void Main_AsyncDispatchToInstances(int32_t subtype) {
  Instance_PhaseForEachListed(7, subtype, Instance_PhaseTakeStamp(), &RunAsyncEvent, &subtype);
}

}  // namespace bw

void bw::EventPhase_Async() { bw::Async_ProcessRequests(); }

void bw::Async_DispatchEvent(int32_t subtype) { bw::Async_PerformEvent(subtype); }

