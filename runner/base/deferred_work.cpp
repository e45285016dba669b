// The work the frame does while it waits: what the drawing makes ahead (Base_FrameHooks), then
// released script objects kept in the pools for reuse are deleted in batches of 8 between clock
// reads, so the wait never overruns by more than one batch; then the heap's next large pages are
// faulted in, while the wait left holds another.
#include <algorithm>

#include "platform/heap_reuse.h"

#include "runner/io/platform_support.h"
#include "runner/base/deferred_work.h"
#include "runner/base/frame_hooks.h"
#include "runner/value/heap/vx_object.h"

namespace bw::value {
// The per-kind pool lists (runner/value/heap/object_pool.cpp).
extern VxObjectBase* g_poolHeads[OBJECT_KIND_COUNT];
}  // namespace bw::value

namespace bw {
namespace {

// How long a large page took to fault in lately: the longest step, decaying by an eighth a step,
// so that one slow page (a busy host) holds the steps back for a few frames, not for good.
int64_t g_pageMicros = 0;

// Faults in the heap's pages ahead while the budget left from `start` holds another page's time.
void FaultHeapAhead(int64_t start, int64_t budgetMicros) {
  for (;;) {
    const int64_t from = Platform_TimeMicroseconds();
    if (budgetMicros - (from - start) <= g_pageMicros || !bw::host::FaultHeapAheadStep()) return;
    const int64_t took = Platform_TimeMicroseconds() - from;
    g_pageMicros = std::max(took, g_pageMicros - g_pageMicros / 8);
  }
}

}  // namespace
}  // namespace bw

int64_t bw::DeferredWork_Run(int64_t budgetMicros) {
  if (const auto draw = bw::Base_FrameHooks().drawInWait) budgetMicros = draw(budgetMicros);
  VxObjectBase** heads = bw::value::g_poolHeads;
  const int64_t start = Platform_TimeMicroseconds();
  for (int32_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
    int32_t deleted = 0;
    while (heads[kind] != nullptr) {
      VxObjectBase* object = heads[kind];
      heads[kind] = object->poolNext;
      if (heads[kind] != nullptr) heads[kind]->poolPrev = nullptr;
      delete object;
      if (++deleted % 8 == 0 && Platform_TimeMicroseconds() - start > budgetMicros) {
        // The list keeps what is not deleted yet; the step ends.
        return std::max<int64_t>(0, budgetMicros - (Platform_TimeMicroseconds() - start));
      }
    }
  }
  bw::FaultHeapAhead(start, budgetMicros);
  return std::max<int64_t>(0, budgetMicros - (Platform_TimeMicroseconds() - start));
}
