// The slot table during a collection: a new object takes a free slot inside the collected range,
// the sweep leaves it, and the table stays bounded however long collections run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"

namespace bw::gc_slots_test {

using testing_support::ExpectReachableRegistered;
using testing_support::IsRegistered;
using testing_support::LoadObject;
using testing_support::NewStruct;
using testing_support::StoreObject;

using SlotTable = testing_support::HeapTest;

// An object of the collected range is freed at once while the collection marks (before marking
// reached it) or sweeps (the sweep not yet there); the next new object takes its slot, inside the
// range. Unreachable or not, it survives that collection's sweep (it was made after the marking
// began), is never condemned, and the next collection reclaims it if nothing holds it.
TEST_F(SlotTable, ANewObjectInAFreedSlotOfTheRangeSurvivesTheSweepAndIsReclaimedLater) {
  constexpr int kGarbage = 3000;
  constexpr int kChildren = 2000;
  for (const int32_t phase : {GC_MARKING, GC_SWEEPING}) {
    SCOPED_TRACE(phase == GC_MARKING ? "marking" : "sweeping");
    VxObjectBase* root = NewStruct();
    StoreObject(global, 1, root);
    for (int i = 0; i < kGarbage; ++i) NewStruct();
    for (int i = 0; i < kChildren; ++i) StoreObject(root, 10 + i, NewStruct());
    Value_GCSetTargetFrameTime(0);
    for (int pass = 0; g_gcPhase != phase && pass < 100000; ++pass) GC_RunCollection(1, pass, false);
    ASSERT_EQ(g_gcPhase, phase);

    // Marking: a child in the middle, not marked yet. Sweeping: the last child, past the sweep.
    const int32_t id = phase == GC_MARKING ? 10 + kChildren / 2 : 10 + kChildren - 1;
    VxObjectBase* child = LoadObject(root, id);
    const int32_t slot = child->gcSlot;
    ASSERT_TRUE(Value_GCInCollectedRange(slot));
    if (phase == GC_MARKING) {
      ASSERT_NE(child->markCycle, g_gc.markCycle);
    } else {
      ASSERT_GE(slot, g_gc.sweepBase);
    }
    StoreObject(root, id, nullptr);
    child->FreeImmediately(true);

    VxObjectBase* loose = NewStruct();  // nothing holds it
    EXPECT_EQ(loose->gcSlot, slot) << "the freed slot inside the range is taken again";
    EXPECT_FALSE(Value_GCIsCondemned(loose));
    VxObjectBase* kept = NewStruct();
    StoreObject(root, id, kept);

    for (int pass = 1; Value_GCIsMarking(); ++pass) {
      GC_RunCollection(1, pass, false);
      EXPECT_FALSE(Value_GCIsCondemned(loose));
    }
    EXPECT_TRUE(IsRegistered(loose)) << "made during the collection: not its to sweep";
    EXPECT_TRUE(IsRegistered(kept));
    const int32_t liveWithLoose = Live();

    Value_GCSetTargetFrameTime(100);
    GC_Collect(4);
    EXPECT_EQ(Live(), liveWithLoose - 1) << "the next collection reclaims the loose one";
    EXPECT_TRUE(IsRegistered(kept));
    ExpectReachableRegistered(global);
    StoreObject(global, 1, nullptr);
    GC_Collect(4);
  }
}

// A long session: collections under way nearly all the time, their range most of the table, a
// steady live count. New objects reuse the slots the sweeps free, so the table grows only when
// it is full.
TEST_F(SlotTable, TheTableStaysBoundedOverManyCollectionsWithStoresIntoOldObjects) {
  constexpr int kOld = 2000;
  constexpr int kMembers = 4;
  std::vector<VxObjectBase*> old;
  for (int i = 0; i < kOld; ++i) {
    old.push_back(NewStruct());
    StoreObject(global, 100000 + i, old.back());
  }
  for (int g : {2, 3, 3}) GC_Collect(g);
  Value_GCSetTargetFrameTime(0);
  const int32_t collections = g_gc.stepCounter;
  uint32_t rng = 7;
  int32_t liveMax = 0;
  const int32_t sizeBefore = g_gc.table.size;  // earlier tests may have grown it
  for (int frame = 0; frame < 4000; ++frame) {
    for (int i = 0; i < 200; ++i) {
      rng = rng * 1664525u + 1013904223u;
      StoreObject(old[(rng >> 8) % kOld], 1 + static_cast<int32_t>((rng >> 4) % kMembers),
                  NewStruct());
      NewStruct();  // dies at once
    }
    GC_Collect(-1);
    liveMax = std::max(liveMax, Value_GCLiveObjectCount());
  }
  EXPECT_GE(g_gc.stepCounter - collections, 20) << "collections ran over and over";
  // The table grows by half when full: past what the live objects ever needed, it did not wait
  // for a full table.
  EXPECT_LE(g_gc.table.size, std::max(sizeBefore, 2 * liveMax));
  Value_GCSetTargetFrameTime(100);
  for (int i = 0; i < kOld; ++i) StoreObject(global, 100000 + i, nullptr);
}

}  // namespace bw::gc_slots_test
