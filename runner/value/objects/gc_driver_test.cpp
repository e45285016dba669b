#include "runner/value/heap/gc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/pointer_map.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"

namespace bw::gc_driver_test {

using testing_support::LoadObject;
using testing_support::NewStruct;
using testing_support::StoreObject;

using CollectorDriver = testing_support::HeapTest;

// Switched off with no request, a step only clears the statistics' valid flag.
TEST_F(CollectorDriver, ADisabledCollectorWithNoRequestOnlyInvalidatesTheStatistics) {
  GC_Collect(0);
  ASSERT_TRUE(Value_GCGetStats().valid);
  const int32_t frame = Value_GCGetStats().gcFrame;
  VxObjectBase* unreachable = NewStruct();
  Value_GCSetEnabled(false);
  GC_Collect(-1);
  EXPECT_FALSE(Value_GCGetStats().valid);
  EXPECT_EQ(Value_GCGetStats().gcFrame, frame);
  EXPECT_TRUE(testing_support::IsRegistered(unreachable));
  Value_GCSetEnabled(true);
}

// A request (gc_collect) abandons the collection under way and runs a forced collection of
// generation 3 in the next step.
TEST_F(CollectorDriver, ARequestDuringAnIncrementalCollectionRunsAForcedGenerationThree) {
  for (int i = 0; i < 2000; ++i) StoreObject(global, 100000 + i, NewStruct());
  Value_GCSetTargetFrameTime(0);
  GC_Collect(-1);
  GC_Collect(-1);
  ASSERT_TRUE(Value_GCIsMarking()) << "a zero budget leaves the collection under way";
  VxObjectBase* unreachable = NewStruct();
  Value_GCRequestCollection();
  GC_Collect(-1);
  EXPECT_FALSE(Value_GCIsMarking());
  EXPECT_EQ(Value_GCGetStats().generationCollected, 3);
  EXPECT_FALSE(testing_support::IsRegistered(unreachable));
  for (int i = 0; i < 2000; ++i) StoreObject(global, 100000 + i, nullptr);
}

// Old containers with many members, each given a young object by a store that names no member: a
// collection of generation 1 marks from them (they are remembered there whole) and walks every
// member of each, about what a wide one
// marks. Once one such collection has run, the driver plans the wide one in its place, which frees
// what died old too; while a collection of generation 1 costs far less than a wide one, it keeps
// planning it.
TEST_F(CollectorDriver, AYoungCollectionThatCostsAsMuchAsAWideOneGivesWayToIt) {
  constexpr int kContainers = 20;
  constexpr int kMembers = 500;
  std::vector<VxObjectBase*> containers;
  for (int c = 0; c < kContainers; ++c) {
    VxObjectBase* container = NewStruct();
    StoreObject(global, 100000 + c, container);
    for (int m = 0; m < kMembers; ++m) container->SetRealById(200000 + m, m, 0);
    containers.push_back(container);
  }
  for (int g : {2, 3, 3, 3}) GC_Collect(g);
  ASSERT_GE(containers[0]->generation, 2);
  // Promoted young objects, each stored into an old container: the containers are remembered in
  // generation 1, the objects in their own generation.
  auto storeYoung = [&] {
    for (VxObjectBase* container : containers) {
      testing_support::StoreObjectUnnamed(container, 300000, NewStruct());
    }
    for (int i = 0; i < static_cast<int>(kTenureAge) + 1; ++i) GC_Collect(0);
  };
  storeYoung();
  ASSERT_EQ(LoadObject(containers[0], 300000)->generation, 1);
  GC_Collect(1);
  const int64_t young = Value_GCGetGeneration(1)->markingWork;
  const int64_t wide = Value_GCGetGeneration(3)->markingWork;
  ASSERT_GT(young, 0);
  ASSERT_GT(young * 2, wide) << "the containers' members are most of what a wide collection marks";
  g_gc.plannedGeneration = 1;
  GC_Collect(-1);
  EXPECT_EQ(g_gc.collectingGeneration, 3) << "the wide collection runs in its place";
  while (Value_GCIsMarking()) GC_Collect(-1);

  // A small container among many old objects: a collection of generation 1 is cheap against a
  // wide one, and planned as it was.
  for (int c = 0; c < kContainers; ++c) StoreObject(global, 100000 + c, nullptr);
  for (int i = 0; i < kContainers * kMembers; ++i) StoreObject(global, 400000 + i, NewStruct());
  VxObjectBase* small = NewStruct();
  StoreObject(global, 100000, small);
  for (int g : {2, 3, 3, 3}) GC_Collect(g);
  testing_support::StoreObjectUnnamed(small, 300000, NewStruct());
  for (int i = 0; i < static_cast<int>(kTenureAge) + 1; ++i) GC_Collect(0);
  GC_Collect(1);
  ASSERT_LT(Value_GCGetGeneration(1)->markingWork * 2, Value_GCGetGeneration(3)->markingWork);
  g_gc.plannedGeneration = 1;
  GC_Collect(-1);
  EXPECT_EQ(g_gc.collectingGeneration, 1);
  while (Value_GCIsMarking()) GC_Collect(-1);
  StoreObject(global, 100000, nullptr);
  for (int i = 0; i < kContainers * kMembers; ++i) StoreObject(global, 400000 + i, nullptr);
}

// Before a collection the remembered sets of the younger generations are rebuilt smaller when
// fewer than one entry in 16 is used: to the power of two at or above 1.6667 times the count.
TEST_F(CollectorDriver, SparseRememberedSetsOfYoungerGenerationsShrink) {
  struct Case {
    int remembered;
    int32_t capacityAfter;
  };
  for (const Case c : {Case{50, 128}, Case{64, 1024}, Case{5, 16}}) {
    GCGeneration* young = Value_GCGetGeneration(0);
    GCGeneration_Reset(young);
    for (int i = 0; i < c.remembered; ++i) {
      VxObjectBase* o = NewStruct();
      StoreObject(global, 100000 + i, o);  // reachable, and remembered by the barrier
    }
    ASSERT_EQ(young->rememberedSet.count, c.remembered);
    young->rememberedSet.Resize(1024);
    GC_Collect(1);
    EXPECT_EQ(young->rememberedSet.capacity, c.capacityAfter) << c.remembered << " remembered";
    EXPECT_EQ(young->rememberedSet.count, c.remembered);
    for (int i = 0; i < c.remembered; ++i) StoreObject(global, 100000 + i, nullptr);
    GC_Collect(1);
  }
}

// Statistics that call for an escalation beyond the highest planned generation keep collecting
// it, with its touched count as the new reference: the next growth is measured from there.
TEST_F(CollectorDriver, AnEscalationBeyondGenerationThreeResetsItsReferenceCount) {
  GCGeneration* oldest = Value_GCGetGeneration(3);
  GCGeneration_Reset(oldest);
  for (int i = 0; i < 300; ++i) StoreObject(global, 100000 + i, NewStruct());
  GC_Collect(3);
  ASSERT_EQ(oldest->baselineTouched, oldest->touched) << "the first collection sets the reference";
  const int32_t reference = oldest->baselineTouched;
  for (int i = 300; i < 3000; ++i) StoreObject(global, 100000 + i, NewStruct());
  GC_Collect(3);
  ASSERT_GT(oldest->touched, 2 * reference + 1) << "the heap grew past twice the reference";
  EXPECT_EQ(g_gc.plannedGeneration, 3);
  EXPECT_EQ(oldest->baselineTouched, oldest->touched);
  for (int i = 0; i < 3000; ++i) StoreObject(global, 100000 + i, nullptr);
}

// Stores into old objects make survivors that leave generation 0 every frame, and the objects
// they replace die in the older generations. With no time budget at all, the work each pass owes
// for the promotions carries the collections through: they finish, and the dead among the stored
// objects do not pile up.
TEST_F(CollectorDriver, CollectionsKeepUpWithStoresIntoOldObjectsWithoutATimeBudget) {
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
  uint32_t rng = 1;
  int32_t liveMax = 0;
  for (int frame = 0; frame < 600; ++frame) {
    for (int i = 0; i < 200; ++i) {
      rng = rng * 1664525u + 1013904223u;
      StoreObject(old[(rng >> 8) % kOld], 1 + static_cast<int32_t>((rng >> 4) % kMembers),
                  NewStruct());
    }
    GC_Collect(-1);
    if (frame >= 300) liveMax = std::max(liveMax, Live());
  }
  constexpr int32_t kReachable = 1 + kOld + kOld * kMembers;
  EXPECT_GE(g_gc.stepCounter - collections, 10);
  EXPECT_LT(liveMax, 4 * kReachable) << "the dead stored objects pile up";
  Value_GCSetTargetFrameTime(100);
  for (int i = 0; i < kOld; ++i) StoreObject(global, 100000 + i, nullptr);
}

// Grows the heap by reachable objects held by `holder` (member ids from `firstId`) until the
// collection under way has fallen behind fully: the growth that makes it owe all the promotions'
// work past its budget. They
// are made in generation 1, so that the nursery, which lists them, drops them at once.
void FallBehind(VxObjectBase* holder, int32_t firstId) {
  Value_GCSetAllocGeneration(1);
  for (int32_t i = 0; Value_GCBehind() < 1.0; ++i) StoreObject(holder, firstId + i, NewStruct());
  Value_GCSetAllocGeneration(0);
  Value_GCCollectNursery();
  ASSERT_EQ(Value_GCBehind(), 1.0);
}

// A holder of kLeaves leaves under the global object (member 100000), collected by a collection of
// generation 2 whose first pass has run under the given budget; after a wide collection first
// when `wideFirst`, so that the heap's growth is measured from the leaves. Returns the next frame.
constexpr int kLeaves = 40000;
int StartMarkingOverLeaves(VxObjectBase* global, int64_t budget, bool wideFirst) {
  VxObjectBase* holder = NewStruct();
  StoreObject(global, 100000, holder);
  for (int i = 0; i < kLeaves; ++i) StoreObject(holder, 100000 + i, NewStruct());
  if (wideFirst) GC_Collect(3);
  Value_GCSetTargetFrameTime(budget);
  GC_RunCollection(2, 0, false);
  EXPECT_TRUE(Value_GCIsMarking());
  return 1;
}

// Runs the collection to its end, checks that nothing reachable was lost and lets the test's
// objects go (members 100000 and 100001 of the global object).
void FinishAndDrop(VxObjectBase* global, int frame) {
  while (Value_GCIsMarking()) GC_RunCollection(2, frame++, false);
  testing_support::ExpectReachableRegistered(global);
  Value_GCSetTargetFrameTime(100);
  StoreObject(global, 100000, nullptr);
  StoreObject(global, 100001, nullptr);
}

// A clock that moves one microsecond each time it is read. On it a pass does the same work on an
// idle machine as on a busy one, where the steady clock may run past the ceiling on owed work
// while the test waits for a core, and the pass stops short of what it owes.
std::atomic<int64_t> g_ticks{0};
int64_t TickingClock() { return g_ticks.fetch_add(1, std::memory_order_relaxed) + 1; }
struct TickingClockInUse {
  TickingClockInUse() { Value_GCSetClock(TickingClock); }
  ~TickingClockInUse() { Value_GCSetClock(nullptr); }
  TickingClockInUse(const TickingClockInUse&) = delete;
  TickingClockInUse& operator=(const TickingClockInUse&) = delete;
};

// A clock that moves one microsecond a read and, at the read `g_jumpIn` counts down to, jumps by
// `g_jump` first: the host taking the core between two of the collector's reads.
// When `g_jumpOffCore` is set, the jump is time the thread spent off the core: the processor clock
// (ProcessorClock) does not count it.
std::atomic<int64_t> g_jumpIn{-1};
int64_t g_jump = 0;
bool g_jumpOffCore = false;
std::atomic<int64_t> g_offCore{0};
int64_t JumpingClock() {
  if (g_jumpIn.fetch_sub(1, std::memory_order_relaxed) == 0) {
    g_ticks.fetch_add(g_jump, std::memory_order_relaxed);
    if (g_jumpOffCore) g_offCore.fetch_add(g_jump, std::memory_order_relaxed);
  }
  return TickingClock();
}
int64_t ProcessorClock() { return g_ticks.load(std::memory_order_relaxed) - g_offCore.load(std::memory_order_relaxed); }

// A pass crosses its budget only by a stretch between two clock reads that spans its stop: after
// a pass was held up between two reads, the next passes stop that far (and a little more) before
// the budget's end, so the same hold-up at their stop still ends inside the budget; however long
// the hold-up, a pass keeps three fifths of its budget to work in.
TEST_F(CollectorDriver, PassesStopAsFarBeforeTheBudgetsEndAsTheLongestHoldUpSeen) {
  Value_GCSetClock(JumpingClock);
  int frame = StartMarkingOverLeaves(global, 100, false);
  const auto pass = [&frame](int64_t jumpIn, int64_t jump) {
    g_jump = jump;
    g_jumpIn = jumpIn;
    const int64_t before = g_ticks;
    GC_RunCollection(2, frame++, false);
    g_jumpIn = -1;
    EXPECT_TRUE(Value_GCIsMarking()) << "the collection ended: too few leaves for the passes";
    return g_ticks - before;
  };
  const int64_t plain = pass(-1, 0);
  EXPECT_GE(plain, 80);
  EXPECT_LE(plain, 90) << "a pass on a steady clock";
  EXPECT_LE(pass(10, 20), 90) << "the hold-up came before the stop";
  const int64_t after = pass(-1, 0);
  EXPECT_LE(after + 21, 100) << "the same hold-up at this pass's stop would cross its budget";
  EXPECT_GE(after, 70);
  pass(10, 400);
  const int64_t afterLong = pass(-1, 0);
  EXPECT_GE(afterLong, 60) << "the pass lost more than two fifths of its budget";
  EXPECT_LE(afterLong, 66);
  Value_GCSetClock(nullptr);
  FinishAndDrop(global, frame);
}

// The stop forgets a hold-up with the time that passes, not with the passes: passes that come a
// few hundred microseconds apart (a loading screen's, a benchmark's) keep it early for as long as
// passes a frame apart would, where forgetting a share a pass forgot in a fraction of a second an
// interrupt that comes back every few; once seconds have gone by without a hold-up, a pass works
// to a fifth of its budget's end again.
TEST_F(CollectorDriver, TheStopForgetsAHoldUpWithTimeNotWithPasses) {
  Value_GCSetClock(JumpingClock);
  int frame = StartMarkingOverLeaves(global, 100, false);
  g_jump = 30;
  g_jumpIn = 10;
  GC_RunCollection(2, frame++, false);
  g_jumpIn = -1;
  // Hundreds of passes in a fraction of a second, over as many collections as they take; the
  // passes that only mark are timed.
  int64_t longestMarking = 0;
  for (int i = 0; i < 600; ++i) {
    const bool marking = g_gcPhase == GC_MARKING;
    const int64_t before = g_ticks;
    GC_RunCollection(2, frame++, false);
    if (marking && g_gcPhase == GC_MARKING) longestMarking = std::max<int64_t>(longestMarking, g_ticks - before);
  }
  ASSERT_GT(longestMarking, 0);
  EXPECT_LE(longestMarking + 31, 100) << "passes close together forgot the hold-up";
  // Nine seconds without a pass: the hold-up is forgotten.
  g_ticks += 9000000;
  while (g_gcPhase != GC_MARKING) GC_RunCollection(2, frame++, false);
  int64_t plain = 0;
  while (plain == 0) {
    const int64_t before = g_ticks;
    GC_RunCollection(2, frame++, false);
    if (g_gcPhase == GC_MARKING) plain = g_ticks - before;
  }
  EXPECT_GE(plain, 78) << "seconds without a hold-up, the stop still kept room for it";
  Value_GCSetClock(nullptr);
  FinishAndDrop(global, frame);
}

// A pass whose thread is held off the core between two of its reads (the collector's clock jumps,
// the processor clock does not) makes up the time and does a plain pass's work, where it stopped
// at once and left the collection behind; and the hold-up does not make the passes after it stop
// earlier. The time made up ends at the budget's end, less a twentieth: held off for most of its
// budget, a pass works what is left of it and no more, and held off past it, it stops at once.
// A hold-up the processor clock counts as the thread's own (the host of a virtual machine taking
// the core) still ends the pass at its deadline.
TEST_F(CollectorDriver, APassHeldOffTheCoreMakesUpTheTimeUpToTheBudgetsEnd) {
  Value_GCSetClock(JumpingClock);
  Value_GCSetProcessorClock(ProcessorClock);
  int frame = StartMarkingOverLeaves(global, 100, false);
  struct Pass {
    int64_t jump;
    bool offCore;
    int64_t fewestTenths, mostTenths;  // its work against a plain pass's, in tenths
    int64_t longest;                   // its length on the clock
    const char* what;
  };
  const auto pass = [&frame](int64_t jumpIn, int64_t jump, bool offCore, int64_t* ticks) {
    g_jump = jump;
    g_jumpOffCore = offCore;
    g_jumpIn = jumpIn;
    const int32_t before = g_gc.touched;
    const int64_t ticksBefore = g_ticks;
    GC_RunCollection(2, frame++, false);
    g_jumpIn = -1;
    *ticks = g_ticks - ticksBefore;
    EXPECT_TRUE(Value_GCIsMarking()) << "the collection ended: too few leaves for the passes";
    return g_gc.touched - before;
  };
  int64_t ticks = 0;
  const int32_t plain = pass(-1, 0, false, &ticks);
  ASSERT_GT(plain, 100);
  const Pass cases[] = {
      {20, true, 9, 12, 100, "held off the core early, the pass stopped short of its budget's work"},
      {0, false, 9, 12, 100, "a hold-up made up for moved the next stop early"},
      {45, true, 5, 8, 100, "held off the core for half its budget, the pass worked past the budget's end"},
      {400, true, 0, 4, 10 + 400 + 5, "held off the core past its budget, the pass went on working"},
      {400, false, 0, 4, 10 + 400 + 5, "a hold-up counted as the pass's own did not end it"},
  };
  for (const Pass& c : cases) {
    const int32_t work = pass(c.jump > 0 ? 10 : -1, c.jump, c.offCore, &ticks);
    EXPECT_GE(work * 10, plain * c.fewestTenths) << c.what << " (hold-up " << c.jump << ")";
    EXPECT_LE(work * 10, plain * c.mostTenths) << c.what << " (hold-up " << c.jump << ")";
    EXPECT_LE(ticks, c.longest) << c.what << " (hold-up " << c.jump << ")";
  }
  Value_GCSetProcessorClock(nullptr);
  Value_GCSetClock(nullptr);
  g_jumpOffCore = false;
  FinishAndDrop(global, frame);
}

// The array a remembered set starts its next collection in is made when the barrier remembers an
// object, outside the passes: made by that collection's first pass instead, its pages came in
// inside the pass's budget (a dozen faults, 30-180 us on a host that backs pages as they are
// first touched). A pass's own remembering leaves it to the barrier.
TEST_F(CollectorDriver, TheArrayARememberedSetStartsInIsMadeOutsideThePasses) {
  const GCRememberedSet& set = Value_GCGetGeneration(0)->rememberedSet;
  // Whatever arrays of the capacities the start may pick are kept are taken and held, so that
  // only the barrier can make one.
  const int32_t capacity = set.capacity;
  PointerMap holdsOne(capacity);
  PointerMap holdsTwice(capacity * 2);
  ASSERT_FALSE(Value_PointerEntriesReady(capacity));
  StoreObject(global, 100000, NewStruct());
  ASSERT_EQ(set.capacity, capacity) << "the store grew the set: the test holds the wrong arrays";
  EXPECT_TRUE(Value_PointerEntriesReady(Value_GCRememberedSetCapacityAtStart(set)))
      << "the barrier left the start's array to the pass";
  StoreObject(global, 100000, nullptr);
}

// While the collection keeps up with the heap's growth, promotions owe no work past the budget:
// a pass with a zero budget stops at its first look at the clock, however many objects left
// generation 0 before it. Once the heap has outgrown the collection, they owe work again.
TEST_F(CollectorDriver, PromotionsOweWorkPastTheBudgetOnlyOnceTheCollectionFallsBehind) {
  const TickingClockInUse clock;
  int frame = StartMarkingOverLeaves(global, 0, true);
  ASSERT_FALSE(Value_GCIsBehind());
  g_gc.promotedSincePass = 800;
  int32_t before = g_gc.touched;
  GC_RunCollection(2, frame++, false);
  EXPECT_LT(g_gc.touched - before, 64) << "a pass keeping up worked past a zero budget";

  VxObjectBase* growth = NewStruct();
  StoreObject(global, 100001, growth);
  FallBehind(growth, 100000);
  g_gc.promotedSincePass = 800;
  before = g_gc.touched;
  GC_RunCollection(2, frame++, false);
  EXPECT_GT(g_gc.touched - before, 500) << "a pass behind did not do what the promotions owe";
  FinishAndDrop(global, frame);
}

// The work a burst of promotions owes (a nursery collection promotes a few frames' worth at once)
// is shared by the passes that follow it: the burst's own pass does a part, and the next ones,
// with nothing promoted meanwhile, keep marking past a zero budget until it is paid. The heap has
// outgrown the collection, or nothing would be owed.
TEST_F(CollectorDriver, TheWorkABurstOfPromotionsOwesIsSharedByTheFollowingPasses) {
  const TickingClockInUse clock;
  int frame = StartMarkingOverLeaves(global, 0, false);
  VxObjectBase* growth = NewStruct();
  StoreObject(global, 100001, growth);
  FallBehind(growth, 100000);
  // Enough owed, were it all done in one pass, to mark about half the leaves.
  g_gc.promotedSincePass = 800;
  std::vector<int32_t> marked;
  for (int pass = 0; pass < 4 && Value_GCIsMarking(); ++pass) {
    const int32_t before = g_gc.touched;
    GC_RunCollection(2, frame++, false);
    marked.push_back(g_gc.touched - before);
  }
  ASSERT_EQ(marked.size(), 4u) << "the collection ended early";
  EXPECT_LT(marked[0], kLeaves / 4) << "the burst's pass did the whole burst's work";
  for (size_t i = 1; i < marked.size(); ++i) {
    EXPECT_GT(marked[i], 500) << "pass " << i << " after the burst owed nothing";
  }
  FinishAndDrop(global, frame);
}

// The nursery collection a pass begins with counts against the pass's budget: after a nursery
// far larger than one budget buys, the pass marks no more of the wider collection than it must
// before its first look at the clock.
TEST_F(CollectorDriver, TheNurseryCollectionCountsAgainstThePassBudget) {
  int frame = StartMarkingOverLeaves(global, 50, false);
  // Short-lived objects made while it marks: a nursery of a hundred thousand takes milliseconds.
  for (int i = 0; i < 100000; ++i) NewStruct();
  g_gc.promotedSincePass = 0;
  const uint64_t nurseries = g_gc.nurseryCollections;
  const int32_t before = g_gc.touched;
  GC_RunCollection(2, frame++, false);
  ASSERT_EQ(g_gc.nurseryCollections, nurseries + 1);
  EXPECT_LT(g_gc.touched - before, 16) << "the pass marked as if the nursery had cost nothing";
  FinishAndDrop(global, frame);
}

// Objects a compaction aged into generation 2 and that die there wait for a collection of
// generation 2 or above: once many entered it since its last collection, the automatic steps
// plan one, though nothing else (no dropped reference, no statistics) calls for it.
TEST_F(CollectorDriver, ManyDeadObjectsAgedIntoGenerationTwoAreReclaimedByTheAutomaticSteps) {
  constexpr int kAged = 12000;
  for (int i = 0; i < kAged; ++i) StoreObject(global, 100000 + i, NewStruct());
  GC_Collect(3);
  GC_Collect(3);
  ASSERT_EQ(LoadObject(global, 100000)->generation, 2);
  for (int i = 0; i < kAged; ++i) StoreObject(global, 100000 + i, nullptr);
  for (int frame = 0; frame < 300 && Live() > 1; ++frame) GC_Collect(-1);
  EXPECT_EQ(Live(), 1) << "only the global object is left";
}

}  // namespace bw::gc_driver_test
