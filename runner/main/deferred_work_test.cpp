#include <gtest/gtest.h>

#include <vector>

#include "runner/main/main_loop.h"
#include "runner/value/object_pool.h"
#include "runner/value/vx_object.h"

namespace bw::deferred_work_test {

// All made first, then all released: each allocation would otherwise reuse the one just freed.
void FillPool(int32_t count) {
  std::vector<VxObjectBase*> objects;
  for (int32_t i = 0; i < count; ++i) {
    objects.push_back(VxObjectBase_AllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT));
  }
  for (VxObjectBase* o : objects) o->FreeImmediately(false);
}

TEST(DeferredWork, TrimsThePoolsInBatchesOfEightWithinTheBudget) {
  ObjectPools_Drain();
  FillPool(20);
  // A budget already spent stops after the first batch: the list keeps the rest.
  EXPECT_EQ(DeferredWork_Run(-1), 0);
  EXPECT_EQ(ObjectPool_FreeCount(OBJECT_KIND_STRUCT), 12);
  // Time enough deletes everything and hands back what is left of the budget.
  const int64_t left = DeferredWork_Run(10000000);
  EXPECT_EQ(ObjectPool_FreeCount(OBJECT_KIND_STRUCT), 0);
  EXPECT_GT(left, 0);
  EXPECT_LE(left, 10000000);
  // Objects still come from an emptied pool.
  FillPool(1);
  EXPECT_EQ(ObjectPool_FreeCount(OBJECT_KIND_STRUCT), 1);
  ObjectPools_Drain();
}

}  // namespace bw::deferred_work_test
