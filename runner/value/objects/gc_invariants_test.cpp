// The collector's internal checks: an object that lost its slot, or a remembered-set entry that
// could keep nothing alive, stops a checked build where it happens instead of corrupting the
// slot table later.
#include <gtest/gtest.h>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/memory/invariant.h"

namespace bw::gc_invariants_test {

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
        GCGeneration_Remember(GC_GetGeneration(0), o);
      },
      "invariant broken: a remembered object is registered and no younger than its set");
  EXPECT_DEATH(GCGeneration_Remember(GC_GetGeneration(2), o),
               "invariant broken: a remembered object is registered and no younger than its set");
  EXPECT_DEATH(
      {
        o->gcSlot = slot + 1;  // another object's slot, or a free one
        GC_Promote(o, 1);
      },
      "invariant broken: a promoted object sits in its own slot");
  EXPECT_EQ(o->gcSlot, slot);
  StoreObject(global, 1, nullptr);
}

}  // namespace bw::gc_invariants_test
