// The collector's internal checks: an object that lost its slot, a remembered-set entry that
// could keep nothing alive, or a marked object left holding an unmarked one (which the sweep
// would free under it) stops a checked build where it happens instead of corrupting the heap
// later.
#include <gtest/gtest.h>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_colours.h"
#include "runner/value/heap/gc_state.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/memory/invariant.h"

namespace bw::gc_invariants_test {

using testing_support::IsRegistered;
using testing_support::LoadObject;
using testing_support::NewStruct;
using testing_support::StoreObject;
using GCInvariants = testing_support::HeapTest;

TEST_F(GCInvariants, AnObjectAwayFromItsSlotOrAYoungerEntryStopsTheCollector) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  VxObjectBase* o = NewStruct();
  StoreObject(global, 1, o);
  const int32_t slot = o->gcSlot;
  // Each break is made and undone inside the dying child, so the heap the fixture checks stays whole.
  EXPECT_DEATH(
      {
        o->gcSlot = -1;  // as after its release
        GCGeneration_Remember(Value_GCGetGeneration(0), o);
      },
      "invariant broken: a remembered object is registered and no younger than its set");
  EXPECT_DEATH(GCGeneration_Remember(Value_GCGetGeneration(2), o),
               "invariant broken: a remembered object is registered and no younger than its set");
  EXPECT_DEATH(
      {
        o->gcSlot = slot + 1;  // another object's slot, or a free one
        Value_GCPromote(o, 1);
      },
      "invariant broken: a promoted object sits in its own slot");
  EXPECT_EQ(o->gcSlot, slot);
  StoreObject(global, 1, nullptr);
}

// A collection of generation 0 paused in its marking, passes of no budget apart: the head of a
// long chain from the global object has been walked (black), the rest of the chain waits or is
// still white, and an object made before the collection began that nothing refers to is white.
class GCColours : public GCInvariants {
 protected:
  static constexpr int kChain = 20000;
  VxObjectBase* head = nullptr;
  VxObjectBase* white = nullptr;
  int pass = 0;

  void SetUp() override {
    GCInvariants::SetUp();
    white = NewStruct();
    head = NewStruct();
    StoreObject(global, 1, head);
    VxObjectBase* at = head;
    for (int i = 0; i < kChain; ++i) {
      VxObjectBase* next = NewStruct();
      StoreObject(at, 1, next);
      at = next;
    }
    Value_GCSetTargetFrameTime(0);
    do {
      GC_RunCollection(0, pass++, false);
    } while (g_gcPhase == GC_MARKING && (head->markCycle != g_gc.markCycle || (head->flags & g_gc.waitingFlag)));
  }

  void TearDown() override {
    while (Value_GCIsMarking()) GC_RunCollection(0, pass++, false);
    Value_GCSetTargetFrameTime(100);
    StoreObject(global, 1, nullptr);
    GCInvariants::TearDown();
  }
};

TEST_F(GCColours, AMarkedObjectLeftHoldingAWhiteOneStopsTheCollector) {
  ASSERT_EQ(g_gcPhase, GC_MARKING) << "the chain is marked over several passes";
  ASSERT_TRUE(Value_GCIsWhite(white));
  ASSERT_FALSE(Value_GCIsWhite(head));
  // The barrier queues what a store puts into a marked object; one that fails to (here, as if
  // the store came while an object was being promoted) stops the store.
  EXPECT_DEATH(
      {
        g_gc.promotingTo = 0;
        StoreObject(head, 2, white);
      },
      "invariant broken: no object the marking has passed holds an unqueued white one");
  // A store that skips the barrier is found when the marking runs out of work.
  EXPECT_DEATH(
      {
        RValue* cell = head->GetVarSlotForWrite(2);
        cell->obj = white;
        cell->flags = 0;
        cell->kind = KIND_OBJECT;
        while (g_gcPhase == GC_MARKING) GC_RunCollection(0, pass++, false);
      },
      "invariant broken: a finished mark leaves nothing waiting and no marked object holding a white one");
  // With the barrier, the stored object waits, and the collection ends with it kept.
  StoreObject(head, 2, white);
  EXPECT_FALSE(Value_GCIsWhite(white));
  while (Value_GCIsMarking()) GC_RunCollection(0, pass++, false);
  EXPECT_EQ(LoadObject(head, 2), white);
  EXPECT_TRUE(IsRegistered(white));
}

}  // namespace bw::gc_invariants_test
