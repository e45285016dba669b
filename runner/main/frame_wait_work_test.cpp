#include <gtest/gtest.h>

#include <vector>

#include "platform/heap_reuse.h"
#include "runner/base/deferred_work.h"
#include "runner/base/frame_hooks.h"
#include "runner/main/main_loop.h"
#include "runner/base/shared_runner_block.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/heap/vx_object.h"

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
  EXPECT_EQ(Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT), 12);
  // Time enough deletes everything and hands back what is left of the budget.
  const int64_t left = DeferredWork_Run(10000000);
  EXPECT_EQ(Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT), 0);
  EXPECT_GT(left, 0);
  EXPECT_LE(left, 10000000);
  // Objects still come from an emptied pool.
  FillPool(1);
  EXPECT_EQ(Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT), 1);
  ObjectPools_Drain();
}

// What the drawing makes ahead comes first in the wait, and the work after it has what it left.
TEST(DeferredWork, TheDrawingAheadTakesTheWaitFirstAndTheRestKeepsToWhatItLeft) {
  ObjectPools_Drain();
  FillPool(20);
  const FrameHooks saved = Base_FrameHooks();
  static std::vector<int64_t> asked;
  asked.clear();
  Base_FrameHooks().drawInWait = [](int64_t budget) -> int64_t {
    asked.push_back(budget);
    return -1;  // it took the whole wait and more
  };
  EXPECT_EQ(DeferredWork_Run(10000000), 0);
  EXPECT_EQ(asked, std::vector<int64_t>{10000000});
  EXPECT_EQ(Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT), 12) << "one batch only, as for a spent budget";
  Base_FrameHooks() = saved;
  ObjectPools_Drain();
}

// The wait's time left faults the heap's span in ahead: none of it with the budget spent (the
// wait must not run over), with time enough as far as the heap has reached and a page past it,
// and no further however long the waits: the rest waits for the heap.
TEST(DeferredWork, FaultsTheHeapInAheadOnlyWithinTheBudget) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps its own heap";
#endif
  ObjectPools_Drain();
  bw::host::KeepFreedHeapMemory();
  const bw::host::HeapSpan span = bw::host::HeapAheadSpan();
  ASSERT_LT(span.from, span.to);
  DeferredWork_Run(-1);
  EXPECT_EQ(bw::host::HeapAheadSpan().faultedTo, span.from);
  const int64_t left = DeferredWork_Run(100000000);
  const uintptr_t reached = bw::host::HeapAheadSpan().faultedTo;
  EXPECT_GT(reached, span.from);
  EXPECT_LT(reached, span.to);
  EXPECT_GT(left, 0);
  EXPECT_GT(DeferredWork_Run(100000000), 0);
  EXPECT_EQ(bw::host::HeapAheadSpan().faultedTo, reached);
}

TEST(FrameWaitMethod, PresentsWithoutSyncFallBackToSleeping) {
  SharedRunnerBlock_Attach();
  SharedRunnerBlock* block = Base_SharedRunnerBlockGet();
  ASSERT_NE(block, nullptr);
  FrameTiming& t = Base_FrameTiming();
  const FrameTiming saved = t;
  const bool game = Main_GameIsRunning();
  Main_GameSetRunning(false);  // the frame ends after its wait
  t.timingMethod = 1;
  t.vsync = true;
  block->presentWithoutSync = 0;
  EXPECT_EQ(MainLoop_RunFrame(), 60);
  EXPECT_EQ(t.timingMethod, 1);
  block->presentWithoutSync = 1;
  MainLoop_RunFrame();
  EXPECT_EQ(t.timingMethod, 0);
  EXPECT_FALSE(t.vsync);
  block->presentWithoutSync = 0;
  t = saved;
  Main_GameSetRunning(game);
}

}  // namespace bw::deferred_work_test
