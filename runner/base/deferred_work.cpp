// The work the frame does while it waits: released script objects kept in the pools for reuse
// are deleted in batches of 8 between clock reads, so the wait never overruns by more than one
// batch.
#include <algorithm>

#include "runner/io/platform_support.h"
#include "runner/base/deferred_work.h"
#include "runner/value/vx_object.h"

namespace bw::object_pool_detail {
// The per-kind pool lists (runner/value/object_pool.cpp).
extern VxObjectBase* g_poolHeads[OBJECT_KIND_COUNT];
}  // namespace bw::object_pool_detail

int64_t DeferredWork_Run(int64_t budgetMicros) {
  VxObjectBase** heads = bw::object_pool_detail::g_poolHeads;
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
  return std::max<int64_t>(0, budgetMicros - (Platform_TimeMicroseconds() - start));
}
