#include "runner/value/heap/gc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "runner/value/memory/collector_view.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/objects/struct_making.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/method.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/weak_ref_making.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/variable_names.h"

namespace bw::gc_test {

using testing_support::ExpectReachableRegistered;
using testing_support::IsRegistered;
using testing_support::LoadObject;
using testing_support::NewStruct;
using testing_support::StoreObject;

using Collector = testing_support::HeapTest;

TEST_F(Collector, ReachableObjectsSurviveAndUnreachableCyclesAreReclaimed) {
  VxObjectBase* kept = NewStruct();
  StoreObject(global, 1, kept);
  VxObjectBase* keptChild = NewStruct();
  StoreObject(kept, 1, keptChild);
  StoreObject(keptChild, 1, kept);  // a reachable cycle

  VxObjectBase* x = NewStruct();
  VxObjectBase* y = NewStruct();
  StoreObject(x, 1, y);
  StoreObject(y, 1, x);  // an unreachable cycle
  StoreObject(x, 2, x);  // and a self-reference

  const int32_t before = Live();
  GC_Collect(0);
  EXPECT_EQ(Live(), before - 2);
  EXPECT_TRUE(IsRegistered(kept));
  EXPECT_TRUE(IsRegistered(keptChild));
  EXPECT_EQ(x->gcSlot, -1);
  EXPECT_EQ(LoadObject(kept, 1), keptChild);

  StoreObject(global, 1, nullptr);  // drop the reachable cycle too
  GC_Collect(4);
  EXPECT_EQ(Live(), 1) << "the test's global object";
}

TEST_F(Collector, AStructHeldOnlyByAnOlderObjectSurvivesAYoungCollection) {
  Value_GCSetAllocGeneration(3);
  VxObjectBase* old = NewStruct();
  Value_GCSetAllocGeneration(0);
  StoreObject(global, 1, old);
  VxObjectBase* young = NewStruct();
  StoreObject(old, 1, young);
  GC_Collect(0);
  EXPECT_TRUE(IsRegistered(young));
  GC_Collect(1);
  EXPECT_TRUE(IsRegistered(young));
}

TEST_F(Collector, OnlyGenerationTwoAndAboveCollectionsPromote) {
  VxObjectBase* a = NewStruct();
  StoreObject(global, 1, a);
  GC_Collect(0);
  GC_Collect(1);
  EXPECT_EQ(a->generation, 0);
  GC_Collect(2);
  EXPECT_EQ(a->generation, 1);
  GC_Collect(3);
  EXPECT_EQ(a->generation, 2);
  GC_Collect(3);
  EXPECT_EQ(a->generation, 2) << "collecting g keeps g-1 and g";
  EXPECT_TRUE(IsRegistered(a));
  ExpectReachableRegistered(global);
}

TEST_F(Collector, GenerationFiveWhileIdleDoesNothing) {
  NewStruct();
  const uint32_t cycle = g_gc.markCycle;
  GC_RunCollection(5, 0, false);
  EXPECT_EQ(g_gc.markCycle, cycle);
  EXPECT_FALSE(Value_GCIsMarking());
  EXPECT_EQ(Live(), 2);
}

// After marking, the sweep and the compaction also run in budgeted steps; until the sweep reaches
// an unreachable object, a weak reference to it already reads as gone, so nothing can take hold of
// an object that is about to be released.
TEST_F(Collector, SweepRunsInStepsAndWeakReferencesLoseCondemnedTargets) {
  VxObjectBase* root = NewStruct();
  StoreObject(global, 1, root);
  for (int i = 0; i < 2000; ++i) StoreObject(root, 10 + i, NewStruct());
  auto* ref = new CWeakRef();
  StoreObject(global, 2, ref);
  const int32_t kept = Live();
  for (int i = 0; i < 3000; ++i) NewStruct();  // garbage
  VxObjectBase* doomed = NewStruct();  // after the garbage: the sweep reaches it late
  ref->SetTarget(doomed);
  doomed->AddWeakRef(ref);
  auto readRef = [&] {
    RValue result;
    result.flags = 0;
    bw::Value_InitUndefined(&result);
    RValue index;
    index.flags = 0;
    RValue_InitInt64(&index, INT64_C(-2147483648));
    RValue* args[] = {&index};
    CWeakRef_RefGetter(Value_AsInstance(ref), nullptr, result, 1, args);
    return result;
  };
  ASSERT_EQ(readRef().Kind(), KIND_OBJECT);

  Value_GCSetTargetFrameTime(0);
  int passes = 0;
  while (g_gcPhase != GC_SWEEPING && passes < 100000) {
    GC_RunCollection(0, passes, false);
    ++passes;
  }
  ASSERT_EQ(g_gcPhase, GC_SWEEPING) << "a zero budget leaves the sweep for later passes";
  EXPECT_TRUE(IsRegistered(doomed)) << "not yet swept";
  EXPECT_EQ(readRef().Kind(), KIND_UNDEFINED) << "the weak reference no longer hands it out";
  int sweepPasses = 0;
  while (Value_GCIsMarking()) {
    GC_RunCollection(0, passes, false);
    ++sweepPasses;
  }
  EXPECT_GT(sweepPasses, 1);
  EXPECT_FALSE(IsRegistered(doomed));
  EXPECT_EQ(readRef().Kind(), KIND_UNDEFINED);
  ExpectReachableRegistered(global);
  EXPECT_EQ(Live(), kept);
}

TEST_F(Collector, IncrementalMarkingResumesAndNeverSweepsObjectsMadeMeanwhile) {
  VxObjectBase* root = NewStruct();
  StoreObject(global, 1, root);
  for (int i = 0; i < 2000; ++i) StoreObject(root, 10 + i, NewStruct());
  for (int i = 0; i < 300; ++i) NewStruct();  // garbage

  Value_GCSetTargetFrameTime(0);
  GC_RunCollection(0, 0, false);
  ASSERT_TRUE(Value_GCIsMarking()) << "a zero budget stops after the first clock check";
  int passes = 1;
  VxObjectBase* madeMeanwhile = NewStruct();  // unreachable, but younger than the collection
  EXPECT_FALSE(Value_GCInCollectedSet(madeMeanwhile->gcSlot));
  while (Value_GCIsMarking()) {
    GC_RunCollection(0, passes, false);
    ++passes;
  }
  EXPECT_GT(passes, 2);
  EXPECT_TRUE(IsRegistered(madeMeanwhile));
  ExpectReachableRegistered(global);
  EXPECT_EQ(Live(), 1 + 1 + 2000 + 1) << "global, root, children, newcomer";
}

// The slot table grows while a collection marks: the marking bits grow with it then, so no pass
// takes the fresh memory's page faults, and the marks set before the growth still hold.
TEST_F(Collector, TheMarkBitsGrowWithTheSlotTableWhileACollectionMarks) {
  VxObjectBase* root = NewStruct();
  StoreObject(global, 1, root);
  for (int i = 0; i < 2000; ++i) StoreObject(root, 10 + i, NewStruct());
  Value_GCSetTargetFrameTime(0);
  GC_RunCollection(0, 0, false);
  ASSERT_TRUE(Value_GCIsMarking());
  const int32_t sizeBefore = g_gc.table.size;
  int made = 0;
  for (; g_gc.table.size == sizeBefore && made < (1 << 22); ++made) StoreObject(root, 5000 + made, NewStruct());
  ASSERT_GT(g_gc.table.size, sizeBefore);
  EXPECT_GE(g_gc.BitCount(), g_gc.table.size) << "grown with the table, before any pass";
  for (int passes = 1; Value_GCIsMarking() || g_gcPhase != GC_IDLE; ++passes) {
    ASSERT_LT(passes, 100000) << "the collection ends";
    GC_RunCollection(0, passes, false);
  }
  ExpectReachableRegistered(global);
  EXPECT_EQ(Live(), 1 + 1 + 2000 + made) << "global, root, its first children, those made meanwhile";
}

TEST_F(Collector, DroppedReferenceRaisesTheNextAutomaticGeneration) {
  Value_GCSetAllocGeneration(2);
  VxObjectBase* old = NewStruct();
  Value_GCSetAllocGeneration(0);
  GC_Collect(0);  // settle the driver
  GC_NoteDroppedReference(old);
  g_gc.plannedGeneration = 0;
  GC_Collect(-1);
  EXPECT_EQ(g_gc.generationCollected, 3);
  EXPECT_EQ(old->gcSlot, -1);
}

TEST_F(Collector, WeakReferencesGoDeadWhenTheirTargetIsCollected) {
  VxObjectBase* target = NewStruct();
  StoreObject(global, 1, target);
  CWeakRef* w[3];
  for (auto*& r : w) {
    r = new CWeakRef();
    r->SetTarget(target);
    target->AddWeakRef(r);
  }
  StoreObject(global, 2, w[0]);
  StoreObject(global, 3, w[2]);
  // A live target keeps its weak references alive.
  GC_Collect(0);
  ASSERT_EQ(target->weakRefCount, 3u);
  // Released first, a weak reference unlinks itself; the last one moves into its place.
  w[1]->FreeImmediately(true);
  ASSERT_EQ(target->weakRefCount, 2u);
  EXPECT_EQ(target->weakRefs[0], w[0]);
  EXPECT_EQ(target->weakRefs[1], w[2]);
  EXPECT_EQ(w[0]->target, target);

  // The target sits in generation 0's remembered set (it was stored into the global object), so
  // it is a root of generation-0 collections until a wider one looks at it.
  StoreObject(global, 1, nullptr);
  GC_Collect(0);
  EXPECT_EQ(w[0]->target, target);
  GC_Collect(1);
  EXPECT_EQ(w[0]->target, nullptr);
  EXPECT_EQ(w[2]->target, nullptr);
  EXPECT_TRUE(IsRegistered(w[0]));
}

TEST_F(Collector, ObjectsReleasedOnTheThreadReturnToThePoolsAfterTheDecrefPass) {
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  const int32_t pooledBefore = Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT);
  for (int i = 0; i < 100; ++i) {
    VxObjectBase* s = NewStruct();
    s->SetRealById(1, i, 0);
  }
  // Steps keep to their budget, so a slow build may need more than one to reach the sweep's end.
  GC_Collect(-1);
  while (g_gcPhase != GC_IDLE) GC_Collect(-1);
  EXPECT_EQ(Live(), 1) << "unregistered at the sweep";
  Value_GCWaitForThread();
  EXPECT_EQ(Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT), std::max(pooledBefore - 100, 0));
  GC_ProcessDecrefList();
  EXPECT_EQ(Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT), std::max(pooledBefore, 100));
  VxObjectBase* reused = NewStruct();
  EXPECT_EQ(reused->map ? reused->map->count : 0, 0);
}

// A pass does not wake the thread for the turn it submits (the wake would cost the pass a system
// call, and the woken thread could take a shared core in the middle of it): the thread takes the
// turn at its own next timed look, with no wake, and every object comes back to the pool. A wait
// for the thread, inside a held pass or not, wakes it at once.
TEST_F(Collector, ATurnSubmittedInAPassWaitsForTheThreadsOwnLook) {
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  const int32_t pooledBefore = Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT);
  auto collectUntilIdle = [] {
    GC_Collect(-1);
    while (g_gcPhase != GC_IDLE) GC_Collect(-1);
  };
  for (int i = 0; i < 100; ++i) NewStruct();
  collectUntilIdle();
  EXPECT_EQ(Live(), 1);
  ASSERT_TRUE(Value_GCThreadWakeOwed()) << "the sweep's turn went without a wake";
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Value_GCThreadBusy() && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
  ASSERT_FALSE(Value_GCThreadBusy()) << "the thread took the turn at its own look";
  EXPECT_TRUE(Value_GCThreadWakeOwed()) << "nothing woke it";
  GC_ProcessDecrefList();
  EXPECT_EQ(Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT), std::max(pooledBefore, 100));
  {
    const GCThreadWakeHold outer;
    for (int i = 0; i < 100; ++i) NewStruct();
    collectUntilIdle();
    EXPECT_EQ(Live(), 1);
    Value_GCWaitForThread();
    EXPECT_FALSE(Value_GCThreadWakeOwed());
    EXPECT_FALSE(Value_GCThreadBusy());
  }
  GC_ProcessDecrefList();
}

// A sweep hands over more objects than one block of the hand-over list holds: every one of them
// reaches the thread and comes back to the pool.
TEST_F(Collector, AHandOverOfSeveralBlocksReleasesEveryObject) {
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  constexpr int kMade = GCDeferredRelease::kHandOverBlock * 2 + 100;
  const int32_t pooledBefore = Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT);
  for (int i = 0; i < kMade; ++i) NewStruct();
  GC_Collect(-1);
  while (g_gcPhase != GC_IDLE) GC_Collect(-1);
  EXPECT_EQ(Live(), 1);
  Value_GCWaitForThread();
  GC_ProcessDecrefList();
  EXPECT_GE(Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT), std::max(pooledBefore, kMade));
  // A second, smaller sweep reuses the blocks.
  for (int i = 0; i < 100; ++i) NewStruct();
  GC_Collect(4);
  EXPECT_EQ(Live(), 1);
}

// Objects handed over while the thread runs a turn wait for the next one: the decref pass after
// the turn keeps them, and a forced full collection releases them with one more turn. A later
// hand-over several blocks long grows the list's table of blocks while the thread may still be
// reading the first turn's. A turn that ends inside a block leaves the waiting objects beginning
// there, and those handed over after them follow on: each is released once, none is lost, over
// turns that begin anywhere in a block.
TEST_F(Collector, ObjectsHandedOverDuringATurnGoWithTheNextOne) {
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  constexpr int kBlock = GCDeferredRelease::kHandOverBlock;
  struct Case {
    const char* name;
    int first, second, third;  // handed over before the first turn, during it, during the second
  };
  const Case cases[] = {
      {"whole blocks, then several more", 2 * kBlock, 5 * kBlock + 30, 0},
      {"a turn ending inside a block", kBlock + 37, 2 * kBlock + 5, kBlock - 3},
      {"a short turn, then waiting ones across a block's end", 37, kBlock - 10, 3 * kBlock + 1},
      {"turns ending inside a block twice", kBlock / 2, kBlock / 2 + 1, kBlock + kBlock / 3},
      // New blocks taken from the ones the thread readies after its turns while it may still be
      // readying them, and past them blocks of the main thread's own.
      {"more new blocks than the thread keeps ready", kBlock, (GCDeferredRelease::kSpareBlocks + 4) * kBlock + 11,
       2 * kBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<VxObjectBase*> made;
    for (int i = 0; i < c.first + c.second + c.third; ++i) made.push_back(NewStruct());
    const int32_t pooledBefore = Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT);
    auto handOver = [&](int from, int count) {
      for (int i = from; i < from + count; ++i) Value_GCReleaseUnreachable(made[i], made[i]->gcSlot, true);
    };
    handOver(0, c.first);
    ASSERT_TRUE(Value_GCSubmitTurn());
    handOver(c.first, c.second);
    EXPECT_EQ(Live(), 1 + c.third) << "unregistered when handed over";
    Value_GCWaitForThread();
    GC_ProcessDecrefList();
    EXPECT_EQ(Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT), pooledBefore + c.first);
    EXPECT_EQ(Value_GCDeferredRelease()->handOverCount, c.second) << "the later objects were dropped";
    if (c.third > 0) {
      ASSERT_TRUE(Value_GCSubmitTurn());
      handOver(c.first + c.second, c.third);
      Value_GCWaitForThread();
      GC_ProcessDecrefList();
      EXPECT_EQ(Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT), pooledBefore + c.first + c.second);
      EXPECT_EQ(Value_GCDeferredRelease()->handOverCount, c.third);
    }
    // A forced full collection leaves nothing waiting.
    GC_CollectAll();
    EXPECT_EQ(Value_ObjectPoolFreeCount(OBJECT_KIND_STRUCT), pooledBefore + c.first + c.second + c.third);
    EXPECT_EQ(Value_GCDeferredRelease()->handOverCount, 0);
  }
}

// A collector thread given a long turn before every pass (a nursery's dead each frame, on a busy
// machine) is still busy whenever a collection's marking ends. The sweep hands its dead over
// without waiting for the thread to be idle, so the collection ends all the same, and its dead go
// with a later turn.
TEST_F(Collector, ACollectionEndsWhileTheThreadIsGivenATurnEveryFrame) {
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  constexpr int kDead = 100, kTurn = 20000, kFrames = 8;
  for (int i = 0; i < kDead; ++i) NewStruct();
  const int32_t collectionsBefore = g_gc.stepCounter;
  for (int f = 0; f < kFrames; ++f) {
    Value_GCWaitForThread();
    for (int i = 0; i < kTurn; ++i) {
      VxObjectBase* o = NewStruct();
      Value_GCReleaseUnreachable(o, o->gcSlot, true);
    }
    ASSERT_TRUE(Value_GCSubmitTurn());
    GC_Collect(-1);
  }
  EXPECT_GT(g_gc.stepCounter, collectionsBefore) << "no collection ended";
  EXPECT_EQ(Live(), 1) << "the unreachable structs were swept";
  Value_GCReleaseEverythingHandedOver();
  EXPECT_EQ(Value_GCDeferredRelease()->handOverCount, 0);
}

// Marking takes the newest waiting object first, so a wide heap (many objects each holding many
// members) never queues more than about one object's members at a time.
TEST_F(Collector, MarkingAWideHeapKeepsTheWorkListShort) {
  constexpr int kNodes = 40, kLeaves = 500;
  for (int n = 0; n < kNodes; ++n) {
    VxObjectBase* node = NewStruct();
    StoreObject(global, 100000 + n, node);
    for (int l = 0; l < kLeaves; ++l) StoreObject(node, 100000 + l, NewStruct());
  }
  const int32_t capacityBefore = g_gc.work.capacity;
  GC_Collect(4);
  EXPECT_EQ(Live(), 1 + kNodes * (1 + kLeaves));
  EXPECT_LE(g_gc.work.capacity, std::max(capacityBefore, 4 * (kNodes + kLeaves)));
  ExpectReachableRegistered(global);
  for (int n = 0; n < kNodes; ++n) StoreObject(global, 100000 + n, nullptr);
}

TEST_F(Collector, AForcedCollectionWaitsForTheThreadThenReleasesAtOnce) {
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  for (int i = 0; i < 50; ++i) NewStruct();
  GC_Collect(-1);  // hands 50 objects over
  for (int i = 0; i < 50; ++i) NewStruct();
  GC_Collect(4);
  EXPECT_FALSE(Value_GCThreadBusy());
  EXPECT_EQ(Live(), 1);
}

TEST_F(Collector, AStringHeldByAReclaimedStructIsReleasedByTheDecrefPass) {
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  RValue keep;
  RValue_InitString(&keep, "held by a struct and by this test");
  SharedString* text = keep.str;
  VxObjectBase* s = NewStruct();
  GCRoots_Push(s);
  RValue_CopyOver(s->GetVarSlotForWrite(1), &keep);
  GCRoots_Pop(1);
  ASSERT_EQ(text->refcount, 2);

  GC_Collect(-1);
  Value_GCWaitForThread();
  EXPECT_EQ(text->refcount, 2) << "the collector thread never drops a string reference";
  GC_ProcessDecrefList();
  EXPECT_EQ(text->refcount, 1);
  RValue_Release(&keep);
}

TEST_F(Collector, AnObjectFreedAtOnceLeavesNoStalePointerInTheWorkListOrRememberedSets) {
  VxObjectBase* container = NewStruct();
  // Remembered whole in generation 1, the global object is marked as the collection's first root.
  testing_support::StoreObjectUnnamed(global, 1, container);
  for (int i = 0; i < 500; ++i) StoreObject(container, 100 + i, NewStruct());
  auto* queued = new CWeakRef();  // unreachable until stored below
  Value_GCSetTargetFrameTime(0);
  GC_RunCollection(1, 0, false);
  ASSERT_TRUE(Value_GCIsMarking());
  ASSERT_EQ(global->markCycle, g_gc.markCycle) << "global is traversed first";

  // Queued by the barrier (stored into the marked global object) and remembered (generation 0
  // stored into generation 4), then dropped and freed before marking reaches it.
  StoreObject(global, 2, queued);
  ASSERT_TRUE(queued->flags & VXOBJ_GC_WAITING);
  ASSERT_TRUE(queued->flags & VXOBJ_GC_REMEMBERED);
  StoreObject(global, 2, nullptr);
  queued->FreeImmediately(true);

  while (Value_GCIsMarking()) GC_RunCollection(1, 1, false);
  GC_Collect(0);  // walks generation 0's remembered set
  ExpectReachableRegistered(global);
}

// A collection takes its remembered roots a few at a time under the budget, not all in its first
// step; one freed before marking reaches it is skipped, and the others are marked and kept.
TEST_F(Collector, RememberedRootsAreTakenAcrossStepsAndAFreedOneIsSkipped) {
  constexpr int kYoung = 3000;
  std::vector<VxObjectBase*> young;
  for (int i = 0; i < kYoung; ++i) {
    young.push_back(NewStruct());
    StoreObject(global, 100 + i, young.back());  // generation 0 into generation 4: remembered
  }
  Value_GCSetTargetFrameTime(0);
  GC_RunCollection(0, 0, false);
  ASSERT_TRUE(Value_GCIsMarking());
  int untouched = 0;
  VxObjectBase* freed = nullptr;
  for (int i = kYoung - 1; i >= 0; --i) {
    VxObjectBase* o = young[i];
    if ((o->flags & VXOBJ_GC_WAITING) || o->markCycle == g_gc.markCycle) continue;
    ++untouched;
    if (freed == nullptr) {
      freed = o;
      StoreObject(global, 100 + i, nullptr);
      young[i] = nullptr;
    }
  }
  EXPECT_GT(untouched, kYoung / 2) << "the first step took most remembered roots at once";
  ASSERT_NE(freed, nullptr);
  freed->FreeImmediately(true);
  while (Value_GCIsMarking()) GC_RunCollection(0, 1, false);
  for (VxObjectBase* o : young) {
    if (o != nullptr) {
      EXPECT_TRUE(IsRegistered(o));
    }
  }
  ExpectReachableRegistered(global);
  EXPECT_EQ(Live(), kYoung);  // the global object and the young ones left
  for (int i = 0; i < kYoung; ++i) StoreObject(global, 100 + i, nullptr);
}

// A collection abandoned while remembered roots are still to be taken (a forced one starts in its
// place) leaves every one of them remembered: the forced collection and the young ones after it
// keep them all.
TEST_F(Collector, AnAbandonedCollectionLeavesItsUntakenRememberedRootsRemembered) {
  constexpr int kYoung = 3000;
  std::vector<VxObjectBase*> young;
  for (int i = 0; i < kYoung; ++i) {
    young.push_back(NewStruct());
    StoreObject(global, 100 + i, young.back());  // generation 0 into generation 4: remembered
  }
  Value_GCSetTargetFrameTime(0);
  GC_RunCollection(0, 0, false);
  ASSERT_TRUE(Value_GCIsMarking());
  ASSERT_TRUE(Value_GCRememberedRootsPending());
  for (int pass = 0; pass < 2; ++pass) {
    GC_Collect(0);  // forced: abandons any collection under way, then runs to its end
    ASSERT_FALSE(Value_GCIsMarking());
    EXPECT_EQ(Live(), 1 + kYoung) << "pass " << pass;
    for (VxObjectBase* o : young) {
      ASSERT_TRUE(IsRegistered(o));
      EXPECT_NE(Value_GCGetGeneration(o->generation)->rememberedSet.Find(o), nullptr) << "pass " << pass;
    }
  }
  for (int i = 0; i < kYoung; ++i) StoreObject(global, 100 + i, nullptr);
}

// Young collections one after another take their remembered set's new array from the last
// one's roots, cleared: a root missed there would lose a live object, an entry left over would
// hold one the collections have let go. Each round stores fresh young objects into the global
// object and drops a different part of them; the young collections keep every stored one (and,
// conservatively, the dropped ones still remembered), and the wide collection at the end keeps
// exactly the stored ones.
TEST_F(Collector, YoungCollectionsInARowKeepEveryRememberedObject) {
  constexpr int kYoung = 1500;
  constexpr int kRounds = 6;
  std::vector<VxObjectBase*> kept;
  Value_GCSetTargetFrameTime(0);
  for (int round = 0; round < kRounds; ++round) {
    const int first = 100 + round * kYoung;
    for (int i = 0; i < kYoung; ++i) {
      VxObjectBase* o = NewStruct();
      StoreObject(global, first + i, o);  // generation 0 into generation 4: remembered
      if (i % 3 == round % 3) {
        StoreObject(global, first + i, nullptr);
      } else {
        kept.push_back(o);
      }
    }
    // Budgeted steps begin the collection; a forced one (which begins another) ends it.
    GC_RunCollection(0, round, false);
    ASSERT_TRUE(Value_GCIsMarking());
    GC_Collect(0);
    for (VxObjectBase* o : kept) ASSERT_TRUE(IsRegistered(o)) << "round " << round;
  }
  GC_Collect(4);
  for (VxObjectBase* o : kept) ASSERT_TRUE(IsRegistered(o));
  EXPECT_EQ(Live(), 1 + static_cast<int32_t>(kept.size()));
  for (int i = 0; i < kRounds * kYoung; ++i) StoreObject(global, 100 + i, nullptr);
}

namespace gc_test_arrays {

// Copies an array value into `cell` (a reference taken) with `container` as the barrier's owner.
void StoreArray(VxObjectBase* container, RValue* cell, ScriptArray* array) {
  RValue value;
  value.arr = array;
  value.flags = 0;
  value.kind = KIND_ARRAY;
  GCRoots_Push(container);
  RValue_CopyOver(cell, &value);
  GCRoots_PopOne();
}

void SwapSlots(VxObjectBase* a, VxObjectBase* b) {
  GCSlotTable& t = g_gc.table;
  std::swap(t.slots[a->gcSlot], t.slots[b->gcSlot]);
  std::swap(a->gcSlot, b->gcSlot);
}

}  // namespace gc_test_arrays

TEST_F(Collector, AnUnreachableStructHoldingAnArrayIsReclaimedWhicheverIsSweptFirst) {
  // `kept` stays reachable; an unreachable struct holds array `dead`, whose element holds `kept`.
  ScriptArray* kept = ScriptArray_Create();
  gc_test_arrays::StoreArray(global, global->GetVarSlotForWrite(1), kept);
  --kept->refcount;  // the creation's count moved into the member
  for (bool holderFirst : {true, false}) {
    SCOPED_TRACE(holderFirst ? "holder swept first" : "struct swept first");
    ScriptArray* dead = ScriptArray_Create();
    Value_ScriptArrayResize(dead, 1);
    gc_test_arrays::StoreArray(dead->owner, &dead->elements[0], kept);
    VxObjectBase* holder = dead->owner;
    VxObjectBase* s = NewStruct();
    gc_test_arrays::StoreArray(s, s->GetVarSlotForWrite(1), dead);
    --dead->refcount;
    ASSERT_EQ(kept->refcount, 2);
    if ((holder->gcSlot < s->gcSlot) != holderFirst) gc_test_arrays::SwapSlots(holder, s);

    GC_Collect(4);  // forced: released at once, in slot order
    EXPECT_EQ(Live(), 2) << "the global object and kept's holder";
    EXPECT_EQ(kept->refcount, 1) << "the dead array's element gave its reference back";
  }
}

// A sweep that releases at once, in steps over several passes: a dead array holder it has
// emptied stays until the sweep ends, since a dead struct later in slot order may still hold the
// array. A nursery collection whose dead are all released between those steps must leave it.
TEST_F(Collector, AHolderKeptBySweepStepsOutlivesANurseryReleasedBetweenThem) {
  ScriptArray* kept = ScriptArray_Create();
  gc_test_arrays::StoreArray(global, global->GetVarSlotForWrite(1), kept);
  --kept->refcount;
  ScriptArray* dead = ScriptArray_Create();
  Value_ScriptArrayResize(dead, 1);
  gc_test_arrays::StoreArray(dead->owner, &dead->elements[0], kept);
  VxObjectBase* holder = dead->owner;
  for (int i = 0; i < 3000; ++i) NewStruct();  // garbage between the holder and the struct
  VxObjectBase* s = NewStruct();
  gc_test_arrays::StoreArray(s, s->GetVarSlotForWrite(1), dead);
  --dead->refcount;
  if (holder->gcSlot > s->gcSlot) gc_test_arrays::SwapSlots(holder, s);

  Value_GCSetTargetFrameTime(0);
  int pass = 0;
  GC_RunCollection(0, pass++, false);
  while (Value_GCIsMarking() && !(g_gcPhase == GC_SWEEPING && !IsRegistered(holder))) {
    GC_RunCollection(0, pass++, false);
  }
  ASSERT_EQ(g_gcPhase, GC_SWEEPING) << "the sweep is to stop between the holder and the struct";
  ASSERT_TRUE(IsRegistered(s));
  ASSERT_GT(g_gc.sweptHolderCount, 0);

  for (int i = 0; i < kNurseryTrigger; ++i) NewStruct();  // the nursery's dead
  g_gc.passesSinceNursery = 0;  // released in the pass that finds them
  const uint64_t nurseries = g_gc.nurseryCollections;
  while (IsRegistered(s)) {
    ASSERT_GT(g_gc.sweptHolderCount, 0) << "the holder went while its array was still held";
    GC_RunCollection(0, pass++, false);
  }
  EXPECT_GT(g_gc.nurseryCollections, nurseries);
  Value_GCSetTargetFrameTime(100);
  while (Value_GCIsMarking()) GC_RunCollection(0, pass++, false);
  EXPECT_EQ(g_gc.sweptHolderCount, 0);
  EXPECT_EQ(kept->refcount, 1) << "the dead array's element gave its reference back";
  EXPECT_EQ(Live(), 2) << "the global object and kept's holder";
}

// The collector thread releases what the sweeps hand it while frame after frame makes structs
// (some holding a string, some an array holding it), stores some into old ones and drops the
// rest, with small budgets so that collections span frames and overlap the thread's turns. Every
// string reference a released struct or array held comes back exactly once.
TEST_F(Collector, TheThreadReleasesWhileFramesMakeAndStoreIntoOldObjects) {
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  constexpr int kOld = 200, kFrames = 400, kMade = 300, kStored = 30;
  RValue text;
  RValue_InitString(&text, "shared by the structs and arrays of every frame");
  SharedString* shared = text.str;
  auto storeText = [&](VxObjectBase* container, RValue* cell) {
    GCRoots_Push(container);
    RValue_CopyOver(cell, &text);
    GCRoots_Pop(1);
  };
  for (int i = 0; i < kOld; ++i) StoreObject(global, 1000 + i, NewStruct());
  Value_GCSetTargetFrameTime(200);
  const int32_t turnsBefore = Value_GCDeferredRelease()->completion.load();
  uint32_t rng = 1;
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int i = 0; i < kMade; ++i) {
      VxObjectBase* s = NewStruct();
      s->SetRealById(1, i, 0);
      if (i % 3 == 0) storeText(s, s->GetVarSlotForWrite(2));
      if (i % 7 == 0) {
        ScriptArray* a = ScriptArray_Create();
        Value_ScriptArrayResize(a, 1);
        storeText(a->owner, &a->elements[0]);
        gc_test_arrays::StoreArray(s, s->GetVarSlotForWrite(3), a);
        --a->refcount;
      }
      if (i < kStored) {
        rng = rng * 1664525u + 1013904223u;
        VxObjectBase* old = LoadObject(global, 1000 + static_cast<int32_t>((rng >> 8) % kOld));
        StoreObject(old, 10 + static_cast<int32_t>((rng >> 4) % 8), s);
      }
    }
    GC_Collect(-1);
  }
  EXPECT_GT(Value_GCDeferredRelease()->completion.load(), turnsBefore + 1) << "the thread had turns";
  ExpectReachableRegistered(global);
  for (int i = 0; i < kOld; ++i) StoreObject(global, 1000 + i, nullptr);
  Value_GCSetTargetFrameTime(100);
  GC_CollectAll();
  EXPECT_EQ(Live(), 1);
  EXPECT_EQ(shared->refcount, 1) << "a released holder's string reference was lost or doubled";
  RValue_Release(&text);
}

TEST(OwnerStack, PopBeyondTheCountLeavesItEmpty) {
  VxObjectBase* a = VxObjectBase_AllocPooled(0, KIND_UNSET, 0);
  GCRoots_Push(a);
  GCRoots_Push(a);
  EXPECT_EQ(GCRoots_Top(), a);
  GCRoots_Pop(5);
  EXPECT_EQ(GCRoots_Top(), nullptr);
  GCRoots_PopOne();
  EXPECT_EQ(Value_GCRootsCount(), 0);
  a->FreeImmediately(true);
}

// Entries below and past the stack's fixed first part, as deep recursion through stores makes
// them: at every depth, going down and coming back up across that boundary, the top is the object
// pushed last at that depth (a model stack beside it says which).
TEST(OwnerStack, EveryDepthAcrossTheFixedPartShowsItsOwnEntry) {
  VxObjectBase* objects[3];
  for (VxObjectBase*& o : objects) o = VxObjectBase_AllocPooled(0, KIND_UNSET, 0);
  constexpr int32_t kFixed = heap_detail::kFixedRoots;
  // Depths to reach in turn: past the fixed part, back below it, past it again (each depth then
  // holds another object than before: a stale entry would show), down to empty.
  const int32_t legs[] = {2 * kFixed + 3, kFixed - 2, kFixed + 7, kFixed, 2 * kFixed + 1, 0};
  std::vector<VxObjectBase*> model;
  int32_t misses = 0, leg = 0;
  for (const int32_t depth : legs) {
    ++leg;
    while (static_cast<int32_t>(model.size()) < depth) {
      VxObjectBase* o = objects[(model.size() + leg) % 3];
      GCRoots_Push(o);
      model.push_back(o);
      misses += GCRoots_Top() != o;
    }
    while (static_cast<int32_t>(model.size()) > depth) {
      GCRoots_PopOne();
      model.pop_back();
      misses += GCRoots_Top() != (model.empty() ? nullptr : model.back());
    }
    EXPECT_EQ(Value_GCRootsCount(), depth);
  }
  EXPECT_EQ(misses, 0) << "depths whose top was not the entry pushed there";
  for (VxObjectBase* o : objects) o->FreeImmediately(true);
}

// A large, cyclic, changing graph over many incremental steps with release on the collector
// thread: nothing reachable is ever freed (the sanitizer build catches any stale access), weak
// references only ever point at live objects, and everything is reclaimed at the end.
TEST_F(Collector, StressLargeCyclicChangingGraph) {
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  Value_GCSetTargetFrameTime(50);
  std::mt19937 rng(12345);
  constexpr int kRoots = 4096;
  constexpr int kFields = 6;
  int weakMade = 0;
  VxObjectBase* weakHolder = NewStruct();
  StoreObject(global, 1 << 20, weakHolder);  // outside the root ids

  auto reachable = [&] {
    std::vector<VxObjectBase*> out;
    for (int r = 0; r < kRoots; ++r) {
      VxObjectBase* o = LoadObject(global, r);
      for (int depth = 0; o && depth < 8; ++depth) {
        out.push_back(o);
        o = LoadObject(o, static_cast<int32_t>(rng() % kFields));
      }
    }
    return out;
  };

  for (int step = 0; step < 300; ++step) {
    std::vector<VxObjectBase*> live = reachable();
    for (int op = 0; op < 1000; ++op) {
      const int what = static_cast<int>(rng() % 10);
      VxObjectBase* fresh = NewStruct();
      fresh->SetRealById(100, op, 0);
      if (op % 8 == 0) RValue_InitString(fresh->GetVarSlotForWrite(101), "member text");
      if (what < 3 || live.empty()) {
        StoreObject(global, static_cast<int32_t>(rng() % kRoots), fresh);
      } else if (what < 8) {
        VxObjectBase* from = live[rng() % live.size()];
        StoreObject(from, static_cast<int32_t>(rng() % kFields), fresh);
        StoreObject(fresh, static_cast<int32_t>(rng() % kFields), live[rng() % live.size()]);
      } else if (what == 8) {
        VxObjectBase* from = live[rng() % live.size()];
        StoreObject(from, static_cast<int32_t>(rng() % kFields), nullptr);
        GC_NoteDroppedReference(from);
      } else {
        VxObjectBase* target = live[rng() % live.size()];
        auto* w = new CWeakRef();
        w->SetTarget(target);
        target->AddWeakRef(w);
        StoreObject(weakHolder, weakMade++ % 512, w);
      }
      live.push_back(fresh);
    }
    GC_Collect(step % 97 == 96 ? 2 : -1);
    if (!Value_GCIsMarking()) {
      Value_GCWaitForThread();
      GC_ProcessDecrefList();
    }
    if (step % 50 == 0) {
      ExpectReachableRegistered(global);
      if (HasFatalFailure()) return;
    }
    // Weak references still held must point at registered objects or at nothing.
    for (int i = 0; i < 512; ++i) {
      auto* w = static_cast<CWeakRef*>(LoadObject(weakHolder, i));
      if (w && w->target) {
        ASSERT_TRUE(IsRegistered(w->target));
      }
    }
  }
  ExpectReachableRegistered(global);
  EXPECT_GT(Value_GCGetStats().gcFrame, 10) << "collections completed while the graph changed";
  // Drop the whole graph: every weak reference still held goes dead.
  for (int r = 0; r < kRoots; ++r) StoreObject(global, r, nullptr);
  GC_Collect(4);
  for (int i = 0; i < 512; ++i) {
    auto* w = static_cast<CWeakRef*>(LoadObject(weakHolder, i));
    if (w) {
      EXPECT_EQ(w->target, nullptr);
    }
  }
}


// A struct with `members` members (ids `stride` apart), each holding a fresh struct reachable
// only through it.
VxObjectBase* NewWideStruct(VxObjectBase* holder, int32_t id, int members, int32_t stride = 1) {
  VxObjectBase* wide = NewStruct();
  StoreObject(holder, id, wide);
  for (int i = 0; i < members; ++i) StoreObject(wide, 100000 + i * stride, NewStruct());
  return wide;
}

// The work-list entry of an object whose member walk paused, or null.
const GCWorkEntry* PausedEntry(const VxObjectBase* object) {
  for (int32_t i = 0; i < g_gc.work.count; ++i) {
    const GCWorkEntry& e = g_gc.work.entries[i];
    if (e.object == object && e.memberIndex > 0) return &e;
  }
  return nullptr;
}

// Marking pauses inside an object with thousands of members (the work list holds a slice of
// them, not all). A removal meanwhile shifts the run of entries after it back across the pause
// point; the resumed walk sees the changed table and begins again, so the member that moved below
// the pause point is not missed.
TEST_F(Collector, AWideObjectIsMarkedInSlicesAndATableChangedMeanwhileLosesNoMember) {
  constexpr int kMembers = 3000;
  // Ids a table's capacity apart share one home entry: one long run of displaced entries.
  VxObjectBase* wide = NewWideStruct(global, 1, kMembers, 16384);
  Value_GCSetTargetFrameTime(0);
  int32_t longestList = 0;
  int passes = 0;
  bool changed = false;
  GC_RunCollection(0, passes++, false);
  while (Value_GCIsMarking() && passes < 100000) {
    longestList = std::max(longestList, g_gc.work.count);
    const GCWorkEntry* paused = changed ? nullptr : PausedEntry(wide);
    if (paused != nullptr) {
      const PropertyMapEntry& before = wide->map->entries[paused->memberIndex - 1];
      ASSERT_GT(before.hash, 0) << "the pause point lies inside the run";
      const int32_t id = before.key;
      wide->FindMapSlot(id)->kind = KIND_UNDEFINED;
      wide->map->Remove(id);
      for (int i = 0; i < 10; ++i) StoreObject(wide, 50 + i, NewStruct());
      changed = true;
    }
    GC_RunCollection(0, passes++, false);
  }
  ASSERT_TRUE(changed) << "the walk never paused inside the wide object";
  EXPECT_FALSE(Value_GCIsMarking());
  EXPECT_LT(longestList, kMembers / 4) << "a visit admits a slice of the members, not all";
  ExpectReachableRegistered(global);
  StoreObject(global, 1, nullptr);
}

// A member walk ends at the table's last member: every member is marked wherever its entry lies
// (displaced past the table's end to its front, moved back by a removal, after a growth) and
// however many empty entries follow, and a removed member's object is reclaimed.
TEST_F(Collector, EveryMemberOfASmallTableIsMarkedWhereverItsEntryLies) {
  struct Case {
    const char* name;
    std::vector<int32_t> ids;      // members stored, in this order
    std::vector<int32_t> removed;  // then removed
  };
  // Ids one table capacity apart share a home entry: 6, 14 and 22 share the last of eight, so
  // two of them lie at the table's front.
  const Case cases[] = {
      {"one member", {1}, {}},
      {"one member in the last entry", {6}, {}},
      {"a run wrapped to the front", {6, 14, 22}, {}},
      {"a wrapped run with its head removed", {6, 14, 22, 30}, {6}},
      {"a full table", {1, 2, 3, 4, 5}, {}},
      {"grown past eight with every third removed", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {3, 6, 9, 12}},
      {"all removed but the last", {1, 9, 17, 25}, {1, 9, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VxObjectBase* holder = NewStruct();
    StoreObject(global, 1, holder);
    std::vector<VxObjectBase*> kept;
    std::vector<VxObjectBase*> dropped;
    for (int32_t id : c.ids) {
      VxObjectBase* child = NewStruct();
      StoreObject(holder, id, child);
      const bool removed = std::find(c.removed.begin(), c.removed.end(), id) != c.removed.end();
      (removed ? dropped : kept).push_back(child);
    }
    for (int32_t id : c.removed) {
      holder->FindMapSlot(id)->kind = KIND_UNDEFINED;
      holder->map->Remove(id);
    }
    const int32_t before = Live();
    for (int g : {0, 4}) {
      GC_Collect(g);
      for (VxObjectBase* child : kept) ASSERT_TRUE(IsRegistered(child)) << "after a collection of " << g;
    }
    EXPECT_EQ(Live(), before - static_cast<int32_t>(dropped.size())) << "the removed members' objects are reclaimed";
    StoreObject(global, 1, nullptr);
    GC_Collect(4);
  }
}

// A wide object whose table changes before every resumed visit still gets marked to the end: the
// second walk begun again is not paused.
TEST_F(Collector, AWideObjectChangingBetweenEveryVisitIsStillMarkedToTheEnd) {
  constexpr int kMembers = 3000;
  VxObjectBase* wide = NewWideStruct(global, 1, kMembers);
  Value_GCSetTargetFrameTime(0);
  int passes = 0;
  int added = 0;
  GC_RunCollection(0, passes++, false);
  while (Value_GCIsMarking() && passes < 20000) {
    if (PausedEntry(wide) != nullptr) StoreObject(wide, 300000 + added++, NewStruct());
    GC_RunCollection(0, passes++, false);
  }
  EXPECT_FALSE(Value_GCIsMarking()) << "the collection never ended";
  EXPECT_GT(added, 0);
  ExpectReachableRegistered(global);
  StoreObject(global, 1, nullptr);
}

namespace gc_test_long_arrays {

// Copies a struct into element i with the array's holder on the owner stack, as compiled code
// writes an element.
void StoreElement(ScriptArray* array, int32_t i, VxObjectBase* object) {
  RValue value;
  value.obj = object;
  value.flags = 0;
  value.kind = KIND_OBJECT;
  GCRoots_Push(array->owner);
  RValue_CopyOver(&array->elements[i], &value);
  GCRoots_PopOne();
}

// The work-list entry of an array holder whose element walk paused, or null.
const GCWorkEntry* PausedInElements(const VxObjectBase* holder) {
  for (int32_t i = 0; i < g_gc.work.count; ++i) {
    const GCWorkEntry& e = g_gc.work.entries[i];
    if (e.object == holder && e.elementIndex > 0) return &e;
  }
  return nullptr;
}

// What the scripts do to the array while its walk is paused at element `at`.
struct Change {
  const char* name;
  void (*apply)(ScriptArray* array, int32_t at);
  bool everyVisit;  // again at every pause, not once
};

void MoveLastToFront(ScriptArray* a, int32_t) {
  Value_ScriptArrayNoteReorder(a);
  std::swap(a->elements[0], a->elements[a->length - 1]);
}
void StoreBeforeThePause(ScriptArray* a, int32_t at) { StoreElement(a, at / 2, testing_support::NewStruct()); }
void GrowPastTheStorage(ScriptArray* a, int32_t) {
  const int32_t n = a->length;
  Value_ScriptArrayResize(a, n * 2);
  for (int32_t i = n; i < a->length; ++i) StoreElement(a, i, testing_support::NewStruct());
}
void DeleteTheFirstHalf(ScriptArray* a, int32_t) {
  const int32_t n = a->length, cut = n / 2;
  for (int32_t i = 0; i < cut; ++i) RValue_Release(&a->elements[i]);
  Value_ScriptArrayNoteReorder(a);
  std::memmove(static_cast<void*>(a->elements), a->elements + cut, sizeof(RValue) * size_t(n - cut));
  std::memset(static_cast<void*>(a->elements + (n - cut)), 0, sizeof(RValue) * size_t(cut));
  Value_ScriptArrayResize(a, n - cut);
}
void ReverseEveryVisit(ScriptArray* a, int32_t) {
  Value_ScriptArrayNoteReorder(a);
  std::reverse(a->elements, a->elements + a->length);
}

}  // namespace gc_test_long_arrays

// Marking pauses inside a long array of structs (a slice of elements a visit, so the work list
// never holds them all), and the scripts change the array before the walk resumes: an element
// moved below the pause point, a store behind it, a growth that moves the storage, a deletion that
// shifts everything down, a reversal before every visit. Every struct the array holds when the
// collection ends survives it, and the ones it dropped go with the next collection.
TEST_F(Collector, ALongArrayIsMarkedInSlicesAndChangesMeanwhileLoseNoElement) {
  namespace d = gc_test_long_arrays;
  constexpr int32_t kElements = 4000;
  const d::Change changes[] = {
      {"an unmarked element moved to the front", d::MoveLastToFront, false},
      {"a new struct stored behind the pause point", d::StoreBeforeThePause, false},
      {"the array grown past its storage", d::GrowPastTheStorage, false},
      {"the first half deleted", d::DeleteTheFirstHalf, false},
      {"the array reversed before every visit", d::ReverseEveryVisit, true},
  };
  Value_GCSetTargetFrameTime(0);
  for (const d::Change& change : changes) {
    SCOPED_TRACE(change.name);
    ScriptArray* array = ScriptArray_Create();
    gc_test_arrays::StoreArray(global, global->GetVarSlotForWrite(1), array);
    --array->refcount;  // the creation's count moved into the member
    Value_ScriptArrayResize(array, kElements);
    for (int32_t i = 0; i < kElements; ++i) d::StoreElement(array, i, NewStruct());
    GC_Collect(4);  // an old array: the next collection marks it a slice at a time

    int32_t longestList = 0;
    int changed = 0;
    int passes = 0;
    GC_RunCollection(3, passes++, false);
    while (Value_GCIsMarking() && passes < 100000) {
      longestList = std::max(longestList, g_gc.work.count);
      if (const GCWorkEntry* paused = d::PausedInElements(array->owner);
          paused != nullptr && (changed == 0 || change.everyVisit)) {
        change.apply(array, paused->elementIndex);
        ++changed;
      }
      GC_RunCollection(3, passes++, false);
    }
    ASSERT_GT(changed, 0) << "the walk never paused inside the array";
    ASSERT_FALSE(Value_GCIsMarking()) << "the collection never ended";
    // (A walk begun again twice runs to its end, admitting all that is left at once.)
    if (!change.everyVisit) {
      EXPECT_LT(longestList, kElements / 4) << "a visit admits a slice of the elements, not all";
    }
    for (int32_t i = 0; i < array->length; ++i) {
      ASSERT_EQ(array->elements[i].Kind(), KIND_OBJECT);
      ASSERT_TRUE(IsRegistered(array->elements[i].obj)) << "element " << i << " was freed";
    }
    GC_Collect(4);
    EXPECT_EQ(Live(), 2 + array->length) << "the global object, the holder and its elements";
    StoreObject(global, 1, nullptr);
    GC_Collect(4);
    EXPECT_EQ(Live(), 1);
  }
}


// The end of a launch takes the global object out of every remembered set (it roots nothing any
// more) and forgets the shared prototypes, which the next launch makes afresh.
TEST_F(Collector, DroppingTheRuntimeRootsForgetsTheGlobalObjectAndTheSharedPrototypes) {
  VxObjectBase* const savedGlobal = g_globalObject;
  g_globalObject = global;
  StoreObject(global, 1, NewStruct());  // also remembers the global between the generations
  VxObjectBase* const objectPrototype = ObjectPrototype_Create();
  VxObjectBase* const methodPrototype = MethodPrototype_Get();

  GC_DropRuntimeRoots();
  EXPECT_EQ(g_globalObject, nullptr);
  EXPECT_EQ(global->flags & VXOBJ_GC_REMEMBERED, 0);
  for (int k = 0; k < GC_GENERATION_COUNT; ++k) {
    EXPECT_EQ(Value_GCGetGeneration(k)->rememberedSet.Find(global), nullptr) << "generation " << k;
  }
  VxObjectBase* const madeAgain[] = {ObjectPrototype_Create(), MethodPrototype_Get()};
  EXPECT_NE(madeAgain[0], objectPrototype);
  EXPECT_NE(madeAgain[1], methodPrototype);

  for (VxObjectBase* p : madeAgain) GlobalObjectContainer_Remove(p);
  Value_ObjectPrototypeForget();
  Value_MethodPrototypeForget();
  g_globalObject = savedGlobal;
}

}  // namespace bw::gc_test

namespace bw::gc_finaliser_test {

using testing_support::ExpectReachableRegistered;
using testing_support::IsRegistered;
using testing_support::NewStruct;
using testing_support::StoreObject;

using testing_support::AttachMethod;
using testing_support::FinaliserLog;
using testing_support::Finalisers;
using testing_support::g_log;

using WithoutAGame = testing_support::HeapTest;

// Before the game runs (or with no runner at all) a dispose method is not called: the object is
// reclaimed like any other.
TEST_F(WithoutAGame, DisposeMethodsAreNotCalledAndTheObjectIsReclaimed) {
  g_log = FinaliserLog{};
  VxObjectBase* doomed = NewStruct();
  AttachMethod(doomed, Variable_GetOrAddId("@@Dispose@@"));
  GC_Collect(0);
  EXPECT_EQ(g_log.calls, 0);
  EXPECT_FALSE(IsRegistered(doomed));
}

// Headless, the forced full collection does nothing; the runner's view says when.
TEST_F(WithoutAGame, HeadlessRunsSkipTheForcedFullCollection) {
  VxObjectBase* unreachable = NewStruct();
  Value_CollectorView().headless = true;
  GC_CollectAll();
  EXPECT_TRUE(IsRegistered(unreachable));
  Value_CollectorView().headless = false;
  GC_CollectAll();
  EXPECT_FALSE(IsRegistered(unreachable));
}

TEST_F(Finalisers, DisposeMethodRunsOnceAndTheObjectIsReclaimedLater) {
  g_log = FinaliserLog{};
  VxObjectBase* doomed = NewStruct();
  AttachMethod(doomed, Variable_GetOrAddId("@@Dispose@@"));
  GC_Collect(0);
  EXPECT_EQ(g_log.calls, 1);
  EXPECT_EQ(g_log.lastSelf, doomed);
  EXPECT_TRUE(IsRegistered(doomed)) << "the collection was abandoned after the finaliser";
  GC_Collect(0);
  EXPECT_EQ(g_log.calls, 1) << "no second call";
  EXPECT_FALSE(IsRegistered(doomed));
}

TEST_F(Finalisers, AFinaliserThatStoresItsObjectRevivesIt) {
  g_log = FinaliserLog{};
  g_log.reviveInto = global;
  VxObjectBase* phoenix = NewStruct();
  AttachMethod(phoenix, Variable_GetOrAddId("@@Dispose@@"));
  GC_Collect(0);
  GC_Collect(0);
  EXPECT_EQ(g_log.calls, 1);
  EXPECT_TRUE(IsRegistered(phoenix));
  g_log.reviveInto = nullptr;
  StoreObject(global, 7, nullptr);
  GC_Collect(1);  // marked while it lived, so it is finalised again
  EXPECT_EQ(g_log.calls, 2);
}

// The finalisers that ran and the objects the sweep released between two reads of the collector's
// clock, the most seen: a clock that moves a microsecond a read.
struct WordWatch {
  int64_t ticks = 0;
  int calls = 0;
  int32_t live = -1;
  int mostFinalised = 0;
  int32_t mostReleased = 0;
};
WordWatch g_words;
int64_t WordWatchingClock() {
  WordWatch& w = g_words;
  w.mostFinalised = std::max(w.mostFinalised, g_log.calls - w.calls);
  w.calls = g_log.calls;
  const int32_t live = Value_GCLiveObjectCount();
  if (g_gcPhase == GC_SWEEPING && w.live >= 0) w.mostReleased = std::max(w.mostReleased, w.live - live);
  w.live = g_gcPhase == GC_SWEEPING ? live : -1;
  return ++w.ticks;
}

// Words of 32 dead objects, each with a finaliser: a word takes the finaliser scan and then the
// sweep tens of microseconds, so both read the clock inside a word as between words, and a step
// that stops inside one goes on with what it left. Every finaliser runs once, every dead object
// is released once, the living stay, and a dead object the sweep has yet to reach is condemned
// at every pass's end (a weak reference to it no longer hands it out).
TEST_F(Finalisers, TheFinaliserScanAndTheSweepReadTheClockInsideAWord) {
  g_log = FinaliserLog{};
  const int32_t disposeId = Variable_GetOrAddId("@@Dispose@@");
  VxObjectBase* root = NewStruct();
  StoreObject(global, 1, root);
  for (int i = 0; i < 40; ++i) StoreObject(root, 10 + i, NewStruct());
  const int32_t kept = Live();
  constexpr int kDead = 32 * 12;
  std::vector<std::pair<VxObjectBase*, int32_t>> dead;  // each with its slot
  for (int i = 0; i < kDead; ++i) {
    VxObjectBase* o = NewStruct();
    AttachMethod(o, disposeId);
    dead.emplace_back(o, o->gcSlot);
  }
  g_words = WordWatch{};
  Value_GCSetClock(WordWatchingClock);
  // No budget: each pass stops at its first look at the clock.
  Value_GCSetTargetFrameTime(0);
  int passes = 0;
  int sweepEnds = 0;
  // The first collection runs the finalisers and ends without a sweep; the second sweeps.
  for (int collection = 0; collection < 2; ++collection) {
    GC_RunCollection(0, ++passes, false);
    while (Value_GCIsMarking()) {
      if (g_gcPhase == GC_SWEEPING) {
        ++sweepEnds;
        for (const auto& [o, slot] : dead) {
          if (g_gc.table.slots[slot] == o) {
            ASSERT_TRUE(Value_GCIsCondemned(o)) << "slot " << slot << ", pass " << passes;
          }
        }
      }
      GC_RunCollection(0, ++passes, false);
    }
  }
  Value_GCSetClock(nullptr);
  EXPECT_GT(sweepEnds, 1) << "the sweep took one pass: nothing stopped inside a word";
  EXPECT_EQ(g_log.calls, kDead);
  EXPECT_LE(g_words.mostFinalised, 1) << "finalisers run between two looks at the clock";
  EXPECT_LE(g_words.mostReleased, 16) << "objects released between two looks at the clock";
  EXPECT_EQ(Live(), kept);
  ExpectReachableRegistered(global);
  StoreObject(global, 1, nullptr);
}

TEST_F(Finalisers, FreeingAStructCallsItsCallableDisposeMemberBeforeReleasingMembers) {
  g_log = FinaliserLog{};
  // Plain structs read their members through the standard get-own hook.
  VxObjectBase* s = NewStruct();
  s->getOwnHook = Object_GetOwnDefault;
  s->SetRealById(1, 42, 0);
  AttachMethod(s, Variable_GetOrAddId("dispose"));
  s->FreeImmediately(true);
  EXPECT_EQ(g_log.calls, 1);
  EXPECT_EQ(g_log.disposeSeenMember, 42);

  VxObjectBase* plain = NewStruct();
  plain->getOwnHook = Object_GetOwnDefault;
  plain->SetRealById(Variable_GetOrAddId("dispose"), 5, 0);  // not callable: ignored
  plain->FreeImmediately(true);
  EXPECT_EQ(g_log.calls, 1);
}

}  // namespace bw::gc_finaliser_test
