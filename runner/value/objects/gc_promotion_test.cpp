// Promotion of young survivors, the nursery collection during a long marking, and the barrier
// during a compaction that ages what it passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/objects/weak_ref_making.h"

namespace bw::gc_promotion_test {

using testing_support::AttachMethod;
using testing_support::ExpectReachableRegistered;
using testing_support::Finalisers;
using testing_support::g_log;
using testing_support::IsRegistered;
using testing_support::LoadObject;
using testing_support::NewStruct;
using testing_support::StoreObject;

using Promotion = testing_support::HeapTest;

void YoungCollections(int n) {
  for (int i = 0; i < n; ++i) GC_Collect(0);
}

CWeakRef* WeakRefTo(VxObjectBase* target) {
  auto* w = new CWeakRef();
  w->SetTarget(target);
  target->AddWeakRef(w);
  return w;
}

// Runs passes of the collection under way until it ends.
void Finish(int g) {
  for (int pass = 1; Value_GCIsMarking(); ++pass) GC_RunCollection(g, pass, false);
}

// The parent is promoted while the child it alone holds is still too young: what the barrier did
// not record (a store between two generation-0 objects) is remembered at the promotion, so young
// collections keep the child; the parent's own entry in generation 0's set is gone.
TEST_F(Promotion, AnObjectReachableOnlyFromAPromotedOneSurvivesYoungCollections) {
  VxObjectBase* parent = NewStruct();
  StoreObject(global, 1, parent);
  YoungCollections(kTenureAge - 2);
  VxObjectBase* child = NewStruct();
  StoreObject(parent, 1, child);
  YoungCollections(2);
  ASSERT_EQ(parent->generation, 1);
  ASSERT_EQ(child->generation, 0);
  EXPECT_EQ(Value_GCGetGeneration(0)->rememberedSet.Find(parent), nullptr);

  YoungCollections(kTenureAge);
  EXPECT_TRUE(IsRegistered(child));
  EXPECT_EQ(LoadObject(parent, 1), child);
  EXPECT_EQ(child->generation, 1);
  GC_Collect(1);
  ExpectReachableRegistered(global);
  EXPECT_EQ(Live(), 3) << "global, parent and child";
}

// A promoted object that dies is no root of anything: the first collection of its generation
// reclaims it and clears the weak reference to it; young collections leave it alone until then.
TEST_F(Promotion, AWeakReferenceToAPromotedObjectClearsWhenItDies) {
  VxObjectBase* target = NewStruct();
  StoreObject(global, 1, target);
  CWeakRef* w = WeakRefTo(target);
  StoreObject(global, 2, w);
  YoungCollections(kTenureAge);
  ASSERT_EQ(target->generation, 1);

  StoreObject(global, 1, nullptr);
  GC_Collect(0);
  EXPECT_EQ(w->target, target);
  GC_Collect(1);
  EXPECT_EQ(w->target, nullptr);
  EXPECT_FALSE(IsRegistered(target));
  EXPECT_TRUE(IsRegistered(w));
}

TEST_F(Finalisers, APromotedObjectsFinaliserRunsOnceWhenItDies) {
  g_log = testing_support::FinaliserLog{};
  VxObjectBase* doomed = NewStruct();
  AttachMethod(doomed, Variable_GetOrAddId("@@Dispose@@"));
  StoreObject(global, 1, doomed);
  YoungCollections(kTenureAge);
  ASSERT_EQ(doomed->generation, 1);
  StoreObject(global, 1, nullptr);
  GC_Collect(0);
  EXPECT_EQ(g_log.calls, 0);
  GC_Collect(1);
  EXPECT_EQ(g_log.calls, 1);
  EXPECT_EQ(g_log.lastSelf, doomed);
  GC_Collect(1);
  EXPECT_EQ(g_log.calls, 1);
  EXPECT_FALSE(IsRegistered(doomed));
}

// Runs passes of a collection of generation g until the nursery collection a full nursery begins
// in the first of them has ended (it runs in steps under the budget, a few passes at a zero one).
void RunUntilTheNurseryEnds(int g, int& pass) {
  do {
    GC_RunCollection(g, pass++, false);
  } while (Value_GCNurseryUnderWay());
}

// A collection marking a slice a pass (a zero budget); objects made meanwhile fill the nursery,
// which the next pass collects first: the unreachable ones go, with the weak reference to one of
// them cleared, and those held by an older object, by an object of the marking collection's range
// or by another kept nursery object stay. The marking collection then ends as before.
TEST_F(Promotion, ANurseryFullOfObjectsMadeDuringALongMarkingIsCollectedOnItsOwn) {
  constexpr int kChildren = 3000;
  VxObjectBase* root = NewStruct();
  StoreObject(global, 1, root);
  for (int i = 0; i < kChildren; ++i) StoreObject(root, 10 + i, NewStruct());
  Value_GCSetTargetFrameTime(0);
  GC_RunCollection(1, 0, false);
  ASSERT_TRUE(Value_GCIsMarking());

  VxObjectBase* inRange = LoadObject(root, 10 + kChildren - 1);
  ASSERT_TRUE(Value_GCInCollectedRange(inRange->gcSlot));
  VxObjectBase* keptByOld = NewStruct();
  StoreObject(global, 2, keptByOld);
  VxObjectBase* keptByRange = NewStruct();
  StoreObject(inRange, 1, keptByRange);
  VxObjectBase* chained = NewStruct();
  StoreObject(keptByOld, 1, chained);
  std::vector<VxObjectBase*> garbage;
  for (int i = 0; i < kNurseryTrigger; ++i) garbage.push_back(NewStruct());
  CWeakRef* w = WeakRefTo(garbage.front());
  StoreObject(global, 3, w);
  for (VxObjectBase* o : {keptByOld, keptByRange, chained, garbage.back()}) {
    ASSERT_TRUE(Value_GCInNursery(o));
  }

  const uint64_t nurseries = g_gc.nurseryCollections;
  const int32_t before = Live();
  int pass = 1;
  RunUntilTheNurseryEnds(1, pass);
  ASSERT_EQ(g_gc.nurseryCollections, nurseries + 1);
  EXPECT_TRUE(Value_GCIsMarking()) << "the marking collection goes on";
  for (VxObjectBase* o : {keptByOld, keptByRange, chained, static_cast<VxObjectBase*>(w)}) {
    EXPECT_TRUE(IsRegistered(o));
  }
  for (VxObjectBase* o : garbage) EXPECT_EQ(o->gcSlot, -1);
  EXPECT_EQ(w->target, nullptr);
  // Their slots are given up over the few passes that follow.
  for (const int end = pass + 8; pass < end;) GC_RunCollection(1, pass++, false);
  EXPECT_EQ(Live(), before - kNurseryTrigger);

  Finish(1);
  ExpectReachableRegistered(global);
  EXPECT_EQ(Live(), 2 + kChildren + 5)
      << "global, root, children, three kept, the weak reference and its accessor";
}

// Objects a nursery collection found unreachable: the pass that ends it releases a share of them
// (its frame would pay for every release at once), as many passes as came between the last two
// nursery collections the rest, a forced collection all of them in one go; each reads as gone at
// once all the same (its weak reference, the statistics, the search for registered objects).
TEST_F(Promotion, TheNurserysDeadAreReleasedOverThePassesAfterIt) {
  struct Case {
    const char* name;
    bool forced;
  };
  for (const Case c : {Case{"passes", false}, Case{"forced", true}}) {
    SCOPED_TRACE(c.name);
    VxObjectBase* root = NewStruct();
    StoreObject(global, 1, root);
    for (int i = 0; i < 3000; ++i) StoreObject(root, 10 + i, NewStruct());
    Value_GCSetTargetFrameTime(0);
    g_gc.passesSinceNursery = 0;
    GC_RunCollection(1, 0, false);
    ASSERT_TRUE(Value_GCIsMarking());
    std::vector<VxObjectBase*> garbage;
    for (int i = 0; i < kNurseryTrigger; ++i) garbage.push_back(NewStruct());
    CWeakRef* w = WeakRefTo(garbage.front());
    StoreObject(global, 3, w);
    const int32_t before = Live();
    const int32_t youngBefore = Value_GCGetStats().objectsInGeneration[0];
    const uint64_t nurseries = g_gc.nurseryCollections;

    int pass = 1;
    RunUntilTheNurseryEnds(1, pass);
    ASSERT_EQ(g_gc.nurseryCollections, nurseries + 1);
    const int32_t passes = pass;  // since the previous nursery collection (none), set to 0 above
    const int32_t share = (kNurseryTrigger + passes - 1) / passes;
    EXPECT_EQ(Live(), before - share) << "a share in the pass that ended it";
    EXPECT_EQ(w->target, nullptr);
    EXPECT_EQ(Value_GCGetStats().objectsInGeneration[0], youngBefore - kNurseryTrigger);
    std::vector<uintptr_t> keys;
    for (VxObjectBase* o : garbage) keys.push_back(reinterpret_cast<uintptr_t>(o));
    std::sort(keys.begin(), keys.end());
    std::vector<VxObjectBase*> found(keys.size());
    Value_GCFindRegisteredObjects([](const VxObjectBase* o) -> const void* { return o; }, keys.data(),
                             static_cast<int32_t>(keys.size()), found.data());
    for (VxObjectBase* o : found) EXPECT_EQ(o, nullptr);

    if (c.forced) {
      Value_GCSetTargetFrameTime(100);
      GC_Collect(0);
    } else {
      for (int32_t p = 1; p < passes; ++p) GC_RunCollection(1, pass++, false);
    }
    EXPECT_EQ(Live(), before - kNurseryTrigger);
    ExpectReachableRegistered(global);
    Value_GCSetTargetFrameTime(100);
    Finish(1);
    StoreObject(global, 1, nullptr);
    StoreObject(global, 3, nullptr);
    GC_Collect(4);
  }
}

// Objects a nursery collection left to release wait through a wider collection's start and its
// compaction: neither sweeps, finalises nor moves them (the nursery releases each once), and the
// heap is whole afterwards.
TEST_F(Promotion, TheNurserysDeadWaitThroughACompactionUntouched) {
  VxObjectBase* root = NewStruct();
  StoreObject(global, 1, root);
  for (int i = 0; i < 3000; ++i) StoreObject(root, 10 + i, NewStruct());
  Value_GCSetTargetFrameTime(0);
  GC_RunCollection(2, 0, false);
  ASSERT_TRUE(Value_GCIsMarking());
  std::vector<VxObjectBase*> garbage;
  for (int i = 0; i < kNurseryTrigger; ++i) garbage.push_back(NewStruct());
  int pass = 1;
  RunUntilTheNurseryEnds(2, pass);
  std::vector<int32_t> slots;
  for (int32_t s = 0; s < g_gc.table.size; ++s) {
    if (Value_GCIsNurseryDead(g_gc.table, s)) slots.push_back(s);
  }
  ASSERT_FALSE(slots.empty());
  std::vector<VxObjectBase*> held;
  for (int32_t s : slots) held.push_back(g_gc.table.slots[s]);
  // Held back, as when the game's frames come faster than the releases.
  g_gc.nurseryDeadShare = 0;

  Value_GCSetTargetFrameTime(100000);
  Finish(2);
  GC_RunCollection(0, 100, false);  // a young collection starts, and clears the fresh slots
  for (size_t i = 0; i < slots.size(); ++i) {
    ASSERT_EQ(g_gc.table.slots[slots[i]], held[i]) << "left in its slot";
    ASSERT_TRUE(Value_GCIsNurseryDead(g_gc.table, slots[i]));
  }
  Value_GCSetTargetFrameTime(100);
  GC_Collect(0);
  EXPECT_EQ(Live(), 2 + 3000) << "root, its children and the global";
  ExpectReachableRegistered(global);
}

// An object made during a long marking that has a finaliser to run is not released by the
// nursery, which runs none, nor is what it holds, whether made before it (listed earlier, so seen
// earlier by the nursery's walk) or after: the next collection that reaches it runs the
// finaliser, once.
TEST_F(Finalisers, TheNurseryLeavesAnObjectWithAFinaliserToACollectionThatRunsIt) {
  g_log = testing_support::FinaliserLog{};
  VxObjectBase* root = NewStruct();
  StoreObject(global, 1, root);
  for (int i = 0; i < 3000; ++i) StoreObject(root, 10 + i, NewStruct());
  const int32_t disposeId = Variable_GetOrAddId("@@Dispose@@");
  Value_GCSetTargetFrameTime(0);
  GC_RunCollection(1, 0, false);
  ASSERT_TRUE(Value_GCIsMarking());
  VxObjectBase* heldEarlier = NewStruct();
  VxObjectBase* doomed = NewStruct();
  AttachMethod(doomed, disposeId);
  VxObjectBase* held = NewStruct();
  StoreObject(doomed, 2, held);
  StoreObject(doomed, 3, heldEarlier);
  for (int i = 0; i < kNurseryTrigger; ++i) NewStruct();
  const uint64_t nurseries = g_gc.nurseryCollections;
  GC_RunCollection(1, 1, false);
  ASSERT_EQ(g_gc.nurseryCollections, nurseries + 1);
  EXPECT_TRUE(IsRegistered(doomed));
  EXPECT_TRUE(IsRegistered(held));
  EXPECT_TRUE(IsRegistered(heldEarlier));
  EXPECT_EQ(g_log.calls, 0);
  Finish(1);
  Value_GCSetTargetFrameTime(100);
  GC_Collect(1);
  EXPECT_EQ(g_log.calls, 1);
  GC_Collect(1);
  EXPECT_EQ(g_log.calls, 1);
  EXPECT_FALSE(IsRegistered(doomed));
  EXPECT_FALSE(IsRegistered(held));
  EXPECT_FALSE(IsRegistered(heldEarlier));
}

// A compaction after a sweep that freed slots all through its span closes them with objects from
// the span's top: it moves about as many objects as there were free slots, not every object past
// the first one; no free slot is left below the last object; and every object it passes ages,
// moved or not. Run in steps under a zero budget, so the fingers meet across many passes.
TEST_F(Promotion, ACompactionFillsTheFreedSlotsFromTheTopAndAgesEveryObject) {
  constexpr int kChildren = 2000;
  constexpr int kDropEvery = 10;
  VxObjectBase* holder = NewStruct();
  StoreObject(global, 1, holder);
  std::vector<VxObjectBase*> kept;
  for (int i = 0; i < kChildren; ++i) {
    VxObjectBase* child = NewStruct();
    StoreObject(holder, 10 + i, child);
    if (i % kDropEvery == 0) {
      StoreObject(holder, 10 + i, nullptr);
    } else {
      kept.push_back(child);
    }
  }
  std::vector<int32_t> before;
  int32_t lowest = holder->gcSlot;
  for (VxObjectBase* o : kept) {
    before.push_back(o->gcSlot);
    lowest = std::min(lowest, o->gcSlot);
  }
  Value_GCSetTargetFrameTime(0);
  int passes = 0;
  GC_RunCollection(2, passes, false);
  Finish(2);
  Value_GCSetTargetFrameTime(100);

  int moved = 0;
  int32_t highest = holder->gcSlot;
  for (size_t i = 0; i < kept.size(); ++i) {
    ASSERT_TRUE(IsRegistered(kept[i]));
    EXPECT_EQ(kept[i]->generation, 1) << "every object the compaction passes ages";
    moved += kept[i]->gcSlot != before[i];
    highest = std::max(highest, kept[i]->gcSlot);
  }
  EXPECT_EQ(holder->generation, 1);
  EXPECT_LE(moved, kChildren / kDropEvery) << "no more objects move than slots were freed";
  const GCSlotTable& t = g_gc.table;
  for (int32_t s = lowest; s <= highest; ++s) EXPECT_NE(t.slots[s], nullptr) << "slot " << s << " left free";
  ExpectReachableRegistered(global);
  StoreObject(global, 1, nullptr);
}

// The slots the compaction's two fingers passed between two reads of the collector's clock, the
// most seen: a clock that moves a microsecond a read and, while a compaction runs, compares the
// fingers with where they were at the last read.
struct FingerWatch {
  int64_t ticks = 0;
  int32_t next = -1;
  int32_t end = -1;
  int32_t mostPassed = 0;
};
FingerWatch g_fingers;
int64_t FingerWatchingClock() {
  FingerWatch& w = g_fingers;
  if (g_gcPhase == GC_COMPACTING) {
    if (w.next >= 0) w.mostPassed = std::max(w.mostPassed, (g_gc.compactNext - w.next) + (w.end - g_gc.compactEnd));
    w.next = g_gc.compactNext;
    w.end = g_gc.compactEnd;
  } else {
    w.next = w.end = -1;
  }
  return ++w.ticks;
}

// A heap whose top objects died (two thirds of a container's children, all but the topmost) and
// one low one: the topmost closes the low slot, and where the fingers meet the high one comes down
// over every freed slot of the top. That walk reads the clock as the rest of the step does, so a
// pass keeps its budget however many freed slots it passes; and a walk paused for the clock goes
// on where it stopped, leaving no slot free below the last object.
TEST_F(Promotion, TheCompactionsWalkOverFreedSlotsStopsForTheClock) {
  constexpr int kChildren = 6000;
  constexpr int kKept = 2000;
  VxObjectBase* holder = NewStruct();
  StoreObject(global, 1, holder);
  std::vector<std::pair<VxObjectBase*, int32_t>> children;  // each with its member
  for (int i = 0; i < kChildren; ++i) {
    children.emplace_back(NewStruct(), 10 + i);
    StoreObject(holder, 10 + i, children.back().first);
  }
  YoungCollections(3);
  // By slot: all but the topmost of the top two thirds die, and one low one.
  std::sort(children.begin(), children.end(),
            [](const auto& a, const auto& b) { return a.first->gcSlot < b.first->gcSlot; });
  std::vector<VxObjectBase*> kept;
  for (int i = 0; i < kChildren; ++i) {
    if ((i >= kKept && i < kChildren - 1) || i == 5) {
      StoreObject(holder, children[i].second, nullptr);
    } else {
      kept.push_back(children[i].first);
    }
  }
  const int32_t topmostKept = kept.back()->gcSlot;
  g_fingers = FingerWatch{};
  Value_GCSetClock(FingerWatchingClock);
  Value_GCSetTargetFrameTime(100);
  int passes = 0;
  bool compacted = false;
  GC_RunCollection(2, passes, false);
  while (Value_GCIsMarking()) {
    compacted = compacted || g_gcPhase == GC_COMPACTING;
    GC_RunCollection(2, ++passes, false);
  }
  Value_GCSetClock(nullptr);
  ASSERT_TRUE(compacted) << "the collection ended without a compaction under way between passes";
  EXPECT_LE(g_fingers.mostPassed, 256) << "slots passed between two looks at the clock";
  const GCSlotTable& t = g_gc.table;
  int32_t highest = -1;
  for (VxObjectBase* o : kept) {
    ASSERT_TRUE(IsRegistered(o));
    highest = std::max(highest, o->gcSlot);
  }
  EXPECT_LT(highest, topmostKept) << "the topmost object did not move down into a freed slot";
  for (int32_t s = kept.front()->gcSlot; s <= highest; ++s) EXPECT_NE(t.slots[s], nullptr) << "slot " << s << " left free";
  ExpectReachableRegistered(global);
  StoreObject(global, 1, nullptr);
}

// A collection of generation 2 ages the generation-0 objects its compaction passes. A container
// the compaction has not reached yet gets a new object (a store between two generation-0 objects
// until then); once aged, the container is older than the object, and the young collection after
// the compaction must still find the object through it.
TEST_F(Promotion, AStoreIntoAContainerTheCompactionHasYetToAgeIsRemembered) {
  std::vector<VxObjectBase*> held;
  VxObjectBase* root = NewStruct();
  StoreObject(global, 1, root);
  for (int i = 0; i < 3000; ++i) {
    held.push_back(NewStruct());
    StoreObject(root, 10 + i, held.back());
  }
  VxObjectBase* container = held.back();
  Value_GCSetTargetFrameTime(0);
  int pass = 0;
  GC_RunCollection(2, pass, false);
  while (g_gcPhase != GC_COMPACTING && Value_GCIsMarking()) GC_RunCollection(2, ++pass, false);
  ASSERT_EQ(g_gcPhase, GC_COMPACTING);
  ASSERT_LT(g_gc.compactNext, container->gcSlot) << "the compaction has yet to reach it";
  ASSERT_EQ(container->generation, 0);

  VxObjectBase* stored = NewStruct();
  StoreObject(container, 1, stored);
  Finish(2);
  ASSERT_EQ(container->generation, 1);
  Value_GCSetTargetFrameTime(100);
  GC_Collect(0);
  EXPECT_TRUE(IsRegistered(stored));
  EXPECT_EQ(LoadObject(container, 1), stored);
  ExpectReachableRegistered(global);
}

}  // namespace bw::gc_promotion_test
