// The nursery collection in steps: interrupted after every few units of its marking and its walk,
// with the scripts' stores between the steps, it frees exactly what it would have freed in one
// go, and nothing that is still reachable.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/objects/weak_ref_making.h"

namespace bw::gc_nursery_steps_test {

using testing_support::HeapTest;
using testing_support::IsRegistered;
using testing_support::LoadObject;
using testing_support::NewStruct;
using testing_support::StoreObject;

constexpr int32_t kFields = 2;
constexpr int32_t kFirstField = 1;          // fields 1 and 2 of a nursery object
constexpr int32_t kFirstHeld = 100000;      // the old root's members holding nursery objects
constexpr int32_t kFirstKept = 200000;      // the global object's members the mutations use
constexpr int kObjects = 2000;
constexpr int32_t kFirstMoved = 300000;     // the old root's members that edges are moved into

// The old object of the collection under test, and the members of it the moves have used.
VxObjectBase* g_oldRoot = nullptr;
int32_t g_moved = 0;

// What the scripts do between two steps of the nursery collection. Each returns whether it
// changed anything (it may find nothing to do at some steps).
struct Mutation {
  const char* name;
  // `reachable` flags the objects of `made` the scripts can reach now: only those can they read
  // and store.
  bool (*apply)(std::vector<VxObjectBase*>& made, const std::vector<uint8_t>& reachable, VxObjectBase* global,
                int& kept, std::mt19937& rng);
};

bool Marked(const VxObjectBase* o) { return o->markCycle == g_gc.nurseryMarked; }
bool Judged(const VxObjectBase* o) {
  return Value_GCInNursery(o) && static_cast<int32_t>(g_gc.nurseryMarked - o->creationCycle) > 0;
}

// A judged object not yet marked that a reachable, unmarked judged object holds in `field`; null
// when none.
VxObjectBase* UnmarkedEdge(const std::vector<VxObjectBase*>& made, const std::vector<uint8_t>& reachable,
                           VxObjectBase** from, int32_t* field) {
  for (size_t i = 0; i < made.size(); ++i) {
    VxObjectBase* a = made[i];
    if (!reachable[i] || !Judged(a) || Marked(a) || (a->flags & VXOBJ_GC_NURSERY_WAITING)) continue;
    for (int32_t f = kFirstField; f < kFirstField + kFields; ++f) {
      VxObjectBase* b = LoadObject(a, f);
      if (b != nullptr && Judged(b) && !Marked(b)) {
        *from = a;
        *field = f;
        return b;
      }
    }
  }
  return nullptr;
}

bool Nothing(std::vector<VxObjectBase*>&, const std::vector<uint8_t>&, VxObjectBase*, int&, std::mt19937&) {
  return false;
}

// An edge moved from an object the marking has not reached into one it has marked, and cut
// where it was: only the barrier tells the marking of the object it leads to.
bool MoveAnEdgeIntoAMarkedObject(std::vector<VxObjectBase*>& made, const std::vector<uint8_t>& reachable,
                                 VxObjectBase*, int&, std::mt19937& rng) {
  if (g_gc.nurseryStep != GC_NURSERY_MARKING) return false;
  VxObjectBase* from = nullptr;
  int32_t field = 0;
  VxObjectBase* moved = UnmarkedEdge(made, reachable, &from, &field);
  if (moved == nullptr) return false;
  for (size_t tries = 0; tries < made.size(); ++tries) {
    const size_t i = rng() % made.size();
    VxObjectBase* into = made[i];
    if (!reachable[i] || !Judged(into) || !Marked(into)) continue;
    StoreObject(into, kFirstField + int32_t(rng() % kFields), moved);
    StoreObject(from, field, nullptr);
    return true;
  }
  return false;
}

// An edge moved from an object the marking has not reached into the old root (which the nursery
// collection does not walk), and cut where it was: the old object's reference is the only one,
// and only the barrier tells the marking of it.
bool MoveAnEdgeIntoTheOldRoot(std::vector<VxObjectBase*>& made, const std::vector<uint8_t>& reachable,
                              VxObjectBase*, int&, std::mt19937&) {
  if (g_gc.nurseryStep != GC_NURSERY_MARKING) return false;
  VxObjectBase* from = nullptr;
  int32_t field = 0;
  VxObjectBase* moved = UnmarkedEdge(made, reachable, &from, &field);
  if (moved == nullptr) return false;
  StoreObject(g_oldRoot, kFirstMoved + g_moved++, moved);
  StoreObject(from, field, nullptr);
  return true;
}

// A new object (which this collection does not judge) takes a judged object not yet marked, and
// is kept by the global object; the edge it came from is cut.
bool HandAnEdgeToANewObject(std::vector<VxObjectBase*>& made, const std::vector<uint8_t>& reachable,
                            VxObjectBase* global, int& kept, std::mt19937&) {
  if (g_gc.nurseryStep != GC_NURSERY_MARKING) return false;
  VxObjectBase* from = nullptr;
  int32_t field = 0;
  VxObjectBase* moved = UnmarkedEdge(made, reachable, &from, &field);
  if (moved == nullptr) return false;
  VxObjectBase* fresh = NewStruct();
  StoreObject(fresh, kFirstField, moved);
  StoreObject(global, kFirstKept + kept++, fresh);
  StoreObject(from, field, nullptr);
  made.push_back(fresh);
  return true;
}

// Short-lived objects made between the steps, holding reachable ones, and unreachable at once.
bool MakeGarbage(std::vector<VxObjectBase*>& made, const std::vector<uint8_t>& reachable, VxObjectBase*, int&,
                 std::mt19937& rng) {
  for (int i = 0; i < 20; ++i) {
    VxObjectBase* fresh = NewStruct();
    const size_t k = rng() % reachable.size();
    if (reachable[k]) StoreObject(fresh, kFirstField, made[k]);
    made.push_back(fresh);
  }
  return true;
}

// The nursery objects reachable from `root` (the old object holding them) and the global object.
std::vector<uint8_t> Reachable(const std::vector<VxObjectBase*>& made, VxObjectBase* root, VxObjectBase* global) {
  std::unordered_map<const VxObjectBase*, size_t> index;
  for (size_t i = 0; i < made.size(); ++i) index[made[i]] = i;
  std::vector<VxObjectBase*> stack{root, global};
  std::unordered_set<const VxObjectBase*> seen;
  std::vector<uint8_t> out(made.size(), 0);
  while (!stack.empty()) {
    VxObjectBase* o = stack.back();
    stack.pop_back();
    if (!seen.insert(o).second) continue;
    if (auto at = index.find(o); at != index.end()) out[at->second] = 1;
    if (o->map == nullptr) continue;
    for (int32_t e = 0; e < o->map->capacity; ++e) {
      const PropertyMapEntry& entry = o->map->entries[e];
      if (entry.hash > 0 && entry.slot->Kind() == KIND_OBJECT && entry.slot->obj) stack.push_back(entry.slot->obj);
    }
  }
  return out;
}

bool Survived(const VxObjectBase* o) {
  return IsRegistered(o) && !Value_GCIsNurseryDead(g_gc.table, o->gcSlot);
}

class NurserySteps : public HeapTest {
 protected:
  VxObjectBase* root = nullptr;

  // An old object with many children under a collection that marks a slice at a time (so that a
  // nursery forms), and kObjects nursery objects: some held by the old root, some by each other,
  // the rest garbage, in the same order for the same seed.
  std::vector<VxObjectBase*> Build(uint32_t seed) {
    root = NewStruct();
    g_oldRoot = root;
    g_moved = 0;
    StoreObject(global, 1, root);
    for (int i = 0; i < 2000; ++i) StoreObject(root, 10 + i, NewStruct());
    GC_Collect(4);
    Value_GCSetTargetFrameTime(0);
    GC_RunCollection(1, 0, false);
    EXPECT_TRUE(Value_GCIsMarking());
    std::mt19937 rng(seed);
    std::vector<VxObjectBase*> made;
    for (int i = 0; i < kObjects; ++i) {
      VxObjectBase* o = NewStruct();
      for (int32_t f = kFirstField; f < kFirstField + kFields && !made.empty(); ++f) {
        if (rng() % 3 != 0) StoreObject(o, f, made[rng() % made.size()]);
      }
      if (rng() % 12 == 0) StoreObject(root, kFirstHeld + i, o);
      made.push_back(o);
    }
    return made;
  }

  void Finish() {
    while (Value_GCIsMarking()) GC_RunCollection(1, 1, false);
    Value_GCSetTargetFrameTime(100);
    StoreObject(global, 1, nullptr);
  }
};

// The same nursery collected in one go and in steps of a few units each, with the scripts' stores
// between the steps: every object reachable when it ends survives it, and every object that was
// unreachable when it began is freed (an object it may have marked before a store cut it off goes
// with the next one). Without stores between the steps, the two free exactly the same objects.
TEST_F(NurserySteps, ACollectionInStepsFreesWhatOneInOneGoFreesAndNothingReachable) {
  const Mutation mutations[] = {
      {"no stores between the steps", Nothing},
      {"an edge moved into a marked object", MoveAnEdgeIntoAMarkedObject},
      {"an edge moved into the old root", MoveAnEdgeIntoTheOldRoot},
      {"an edge handed to a new object", HandAnEdgeToANewObject},
      {"garbage made between the steps", MakeGarbage},
  };
  std::vector<VxObjectBase*> whole = Build(7);
  const std::vector<uint8_t> wholeReachable = Reachable(whole, root, global);
  ASSERT_TRUE(Value_GCCollectNursery());
  std::vector<uint8_t> wholeSurvivors;
  for (VxObjectBase* o : whole) wholeSurvivors.push_back(Survived(o));
  EXPECT_EQ(wholeSurvivors, wholeReachable) << "in one go: the reachable ones, and only those";
  Finish();

  for (const Mutation& m : mutations) {
    SCOPED_TRACE(m.name);
    std::vector<VxObjectBase*> made = Build(7);
    const std::vector<uint8_t> before = Reachable(made, root, global);
    std::mt19937 rng(11);
    int kept = 0;
    int steps = 0;
    int changes = 0;
    while (!Value_GCStepNursery(0, 0) || Value_GCNurseryUnderWay()) {
      ++steps;
      ASSERT_LT(steps, 100000) << "the nursery collection never ended";
      // Every few steps (the scripts' reach is worked out afresh for each change).
      if (m.apply != Nothing && steps % 4 == 0) changes += m.apply(made, Reachable(made, root, global), global, kept, rng);
    }
    EXPECT_GT(steps, 50) << "interrupted many times";
    if (m.apply != Nothing) {
      EXPECT_GT(changes, 0);
    }
    const std::vector<uint8_t> after = Reachable(made, root, global);
    for (size_t i = 0; i < made.size(); ++i) {
      if (after[i]) {
        ASSERT_TRUE(Survived(made[i])) << "object " << i << " is reachable and was freed";
      }
      if (i < size_t(kObjects) && !before[i]) {
        EXPECT_FALSE(Survived(made[i])) << "object " << i << " was garbage";
      }
    }
    if (m.apply == Nothing) {
      for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(Survived(made[i]), bool(wholeSurvivors[i])) << i;
    }
    for (int k = 0; k < kept; ++k) StoreObject(global, kFirstKept + k, nullptr);
    Finish();
  }
}

// From the end of the marking on, an object it left unmarked reads as gone to a weak reference
// (the walk may not have reached it yet): nothing can make it reachable again before it is
// condemned. One it marked reads as there.
TEST_F(NurserySteps, WeakReferencesToTheUnmarkedReadAsGoneBeforeTheWalkReachesThem) {
  std::vector<VxObjectBase*> made = Build(3);
  const std::vector<uint8_t> reachable = Reachable(made, root, global);
  VxObjectBase* garbage = nullptr;
  VxObjectBase* live = nullptr;
  for (size_t i = made.size(); i-- > 0;) {  // the last ones, which the walk reaches last
    if (!reachable[i] && garbage == nullptr) garbage = made[i];
    if (reachable[i] && live == nullptr) live = made[i];
  }
  ASSERT_NE(garbage, nullptr);
  ASSERT_NE(live, nullptr);
  auto* toGarbage = new CWeakRef();
  toGarbage->SetTarget(garbage);
  garbage->AddWeakRef(toGarbage);
  StoreObject(global, 2, toGarbage);
  bool seenDuringTheWalk = false;
  while (!Value_GCStepNursery(0, 0) || Value_GCNurseryUnderWay()) {
    EXPECT_FALSE(Value_GCIsCondemned(live));
    if (g_gc.nurseryStep == GC_NURSERY_WALKING && IsRegistered(garbage) && garbage->gcSlot >= 0) {
      EXPECT_TRUE(Value_GCIsCondemned(garbage));
      seenDuringTheWalk = true;
    }
  }
  EXPECT_TRUE(seenDuringTheWalk) << "the walk took several steps";
  EXPECT_EQ(toGarbage->target, nullptr);
  EXPECT_TRUE(Survived(live));
  StoreObject(global, 2, nullptr);
  Finish();
}

// An unreachable object with a finaliser to run keeps what it holds until a collection runs it, and
// a weak reference to what it holds reads as there all along: it never reads as gone during the
// steps of a nursery collection and as there again once the object turns out to be kept (a script
// that saw it gone may have let go of what depends on it).
class NurseryStepsWithFinalisers : public testing_support::Finalisers {};

TEST_F(NurseryStepsWithFinalisers, AWeakReferenceToWhatAFinaliserKeepsNeverReadsAsGone) {
  testing_support::g_log = testing_support::FinaliserLog{};
  VxObjectBase* root = NewStruct();
  StoreObject(global, 1, root);
  for (int i = 0; i < 2000; ++i) StoreObject(root, 10 + i, NewStruct());
  const int32_t disposeId = Variable_GetOrAddId("@@Dispose@@");
  GC_Collect(4);
  Value_GCSetTargetFrameTime(0);
  GC_RunCollection(1, 0, false);
  ASSERT_TRUE(Value_GCIsMarking());
  // Garbage listed on both sides of them, so that the walk takes steps before and after.
  for (int i = 0; i < kNurseryTrigger; ++i) NewStruct();
  VxObjectBase* doomed = NewStruct();
  testing_support::AttachMethod(doomed, disposeId);
  VxObjectBase* held = NewStruct();
  StoreObject(doomed, 2, held);
  for (int i = 0; i < kNurseryTrigger; ++i) NewStruct();
  auto* weak = new CWeakRef();
  weak->SetTarget(held);
  held->AddWeakRef(weak);
  StoreObject(global, 2, weak);
  const uint64_t nurseries = g_gc.nurseryCollections;
  int steps = 0;
  int readGone = 0;
  while (!Value_GCStepNursery(0, 0) || Value_GCNurseryUnderWay()) {
    ++steps;
    ASSERT_LT(steps, 100000) << "the nursery collection never ended";
    if (weak->target == nullptr || Value_GCIsCondemned(weak->target)) ++readGone;
  }
  ASSERT_EQ(g_gc.nurseryCollections, nurseries + 1);
  EXPECT_GT(steps, 10) << "interrupted many times";
  EXPECT_TRUE(IsRegistered(doomed));
  ASSERT_TRUE(IsRegistered(held));
  EXPECT_EQ(weak->target, held);
  EXPECT_FALSE(Value_GCIsCondemned(held));
  EXPECT_EQ(readGone, 0) << "the weak reference read as gone in " << readGone << " steps, then as there";
  EXPECT_EQ(testing_support::g_log.calls, 0) << "the nursery runs no finaliser";
  StoreObject(global, 2, nullptr);
  while (Value_GCIsMarking()) GC_RunCollection(1, 1, false);
  Value_GCSetTargetFrameTime(100);
  StoreObject(global, 1, nullptr);
  GC_Collect(1);
  EXPECT_EQ(testing_support::g_log.calls, 1);
}

}  // namespace bw::gc_nursery_steps_test
