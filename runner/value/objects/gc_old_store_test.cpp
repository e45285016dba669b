// Stores into old objects while a collection runs in steps: a young object whose only reference
// is put into an old object between two steps (of the marking, the finaliser scan, the sweep, the
// compaction, or of a nursery collection's marking and walk) survives that collection and every
// collection after it, young ones included: the barrier and the remembered sets keep it.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"

namespace bw::gc_old_store_test {

using testing_support::HeapTest;
using testing_support::LoadObject;
using testing_support::NewStruct;
using testing_support::StoreObject;

constexpr int32_t kIdMember = 1;
constexpr int32_t kHeldMember = 2;          // a young holder's member holding a young object
constexpr int32_t kFirstContainer = 1000;   // the global object's members holding the old ones
constexpr int32_t kFirstStored = 100000;    // an old object's members that the test stores into
constexpr int kContainers = 64;
constexpr int kBulk = 3000;                 // old objects that make the marking take many steps

// Where a collection was when the test stored: its phase and the nursery collection's step.
using Moment = std::pair<int32_t, int32_t>;

struct Stored {
  VxObjectBase* container;
  int32_t member;
  VxObjectBase* object;
  int32_t id;
};

class OldStores : public HeapTest {
 protected:
  std::vector<VxObjectBase*> containers;
  std::vector<Stored> stored;
  // Young objects held by a young holder that an old object keeps: moved later into an old
  // object, the holder's reference cut, so that the old object's is their only one.
  std::vector<std::pair<VxObjectBase*, VxObjectBase*>> held;
  std::set<Moment> moments;
  std::mt19937 rng{20261231};
  int32_t nextId = 1;
  int32_t nextMember = kFirstStored;

  void BuildOldHeap() {
    for (int i = 0; i < kContainers; ++i) {
      VxObjectBase* c = NewStruct();
      StoreObject(global, kFirstContainer + i, c);
      containers.push_back(c);
    }
    VxObjectBase* bulk = NewStruct();
    StoreObject(global, kFirstContainer + kContainers, bulk);
    for (int i = 0; i < kBulk; ++i) StoreObject(bulk, 10 + i, NewStruct());
    for (int g : {2, 3, 3, 3}) GC_Collect(g);
    for (VxObjectBase* c : containers) ASSERT_GE(c->generation, 2) << "the containers are old";
  }

  VxObjectBase* Young() {
    VxObjectBase* o = NewStruct();
    o->SetRealById(kIdMember, nextId++, 0);
    return o;
  }

  void StoreIntoOld(VxObjectBase* o) {
    VxObjectBase* c = containers[rng() % containers.size()];
    const int32_t member = nextMember++;
    StoreObject(c, member, o);
    stored.push_back(Stored{c, member, o, static_cast<int32_t>(o->FindMapSlot(kIdMember)->real)});
    moments.insert(Moment{g_gcPhase, g_gc.nurseryStep});
  }

  // What the scripts do between two steps: a new object stored into an old one; a young object
  // held by a young holder moved into an old one, the holder letting go of it; a new holder of a
  // young object kept by an old one, for a later step to move; short-lived objects that fill the
  // nursery.
  void Mutate() {
    StoreIntoOld(Young());
    if (!held.empty()) {
      const size_t i = rng() % held.size();
      auto [holder, object] = held[i];
      held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
      StoreIntoOld(object);
      StoreObject(holder, kHeldMember, nullptr);
    }
    VxObjectBase* holder = NewStruct();
    VxObjectBase* object = Young();
    StoreObject(holder, kHeldMember, object);
    // More for a nursery collection to mark: its marking takes steps too.
    for (int32_t m = kHeldMember + 1; m < kHeldMember + 9; ++m) StoreObject(holder, m, NewStruct());
    StoreObject(containers[rng() % containers.size()], nextMember++, holder);
    held.emplace_back(holder, object);
    for (int i = 0; i < kNurseryTrigger / 8; ++i) NewStruct();
  }

  // Every object stored is still registered, in its old object, with its own id.
  void ExpectAllKept(const char* after) {
    std::unordered_set<const VxObjectBase*> registered;
    const GCSlotTable& t = g_gc.table;
    for (int32_t s = 0; s < t.size; ++s) {
      if (t.slots[s] != nullptr && !Value_GCIsNurseryDead(t, s)) registered.insert(t.slots[s]);
    }
    for (const Stored& s : stored) {
      ASSERT_EQ(LoadObject(s.container, s.member), s.object) << after;
      ASSERT_TRUE(registered.count(s.object)) << "object " << s.id << " was freed " << after;
      ASSERT_EQ(s.object->FindMapSlot(kIdMember)->real, s.id) << after;
      ASSERT_FALSE(Value_GCIsCondemned(s.object)) << "object " << s.id << " reads as gone " << after;
    }
  }
};

// For each collected generation, the stores go on between every two steps of the collection and
// between the nursery collection's own steps inside it; after it, young collections (which see
// the old objects only through the remembered sets) and wider ones follow.
TEST_F(OldStores, AYoungObjectWhoseOnlyReferenceIsStoredIntoAnOldOneMidCollectionSurvives) {
  BuildOldHeap();
  if (HasFatalFailure()) return;
  Value_GCSetTargetFrameTime(0);
  for (int g : {0, 1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "collecting generation " << g);
    // Young objects for the collection to mark, held by old ones and by each other.
    for (int i = 0; i < 50; ++i) Mutate();
    const size_t before = stored.size();
    int pass = 0;
    GC_RunCollection(g, pass, false);
    ASSERT_TRUE(Value_GCIsMarking()) << "the collection runs in steps";
    while (Value_GCIsMarking()) {
      ASSERT_LT(++pass, 100000) << "the collection never ended";
      Mutate();
      // A full nursery is collected in steps of its own, stores between them, before the pass
      // (whose share of nursery work would otherwise end it at once).
      for (int step = 0; !Value_GCStepNursery(0, 0); ++step) {
        if (step < 64) Mutate();
      }
      GC_RunCollection(g, pass, false);
    }
    EXPECT_GT(stored.size() - before, 20u) << "stored between many steps";
    ExpectAllKept("by the collection they were stored during");
    if (HasFatalFailure()) return;
    for (int young = 0; young <= static_cast<int>(kTenureAge); ++young) {
      GC_Collect(0);
      ExpectAllKept("by a young collection after it");
      if (HasFatalFailure()) return;
    }
    GC_Collect(1);
    ExpectAllKept("by a collection of generation 1 after it");
    if (HasFatalFailure()) return;
  }
  Value_GCSetTargetFrameTime(100);
  GC_Collect(3);
  ExpectAllKept("by a wide collection at the end");
  const std::set<Moment> wanted = {{GC_MARKING, GC_NURSERY_NONE},
                                   {GC_MARKING, GC_NURSERY_MARKING},
                                   {GC_MARKING, GC_NURSERY_WALKING},
                                   {GC_SWEEPING, GC_NURSERY_NONE},
                                   {GC_COMPACTING, GC_NURSERY_NONE}};
  for (const Moment& m : wanted) {
    EXPECT_TRUE(moments.count(m)) << "no store made in phase " << m.first << ", nursery step " << m.second;
  }
  for (const Stored& s : stored) StoreObject(s.container, s.member, nullptr);
}

}  // namespace bw::gc_old_store_test
