// Incremental marking under a mutator: many slices of a collection with stores between them,
// checked against a model of the object graph the test keeps on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/heap/variable_names.h"

namespace bw::gc_marking_stress_test {

using testing_support::IsRegistered;
using testing_support::LoadObject;
using testing_support::NewStruct;
using testing_support::StoreObject;

constexpr int kFields = 4;
constexpr int32_t kIdMember = 1;          // every object's own number, a real
constexpr int32_t kFirstField = 10;       // fields kFirstField..kFirstField + kFields - 1
constexpr int32_t kFirstRoot = 100000;    // the global object's members holding the roots
constexpr int kRoots = 64;

// The graph as the test made it. Objects are known by number, not by address: the pools hand a
// freed object's memory to the next new one, and a number tells the two apart.
struct Model {
  struct Node {
    VxObjectBase* object = nullptr;
    std::array<int32_t, kFields> fields{};
    bool freed = false;        // its memory went to a later object, or the collector let it go
    uint32_t madeInRound = 0;  // the collection round it was made in
  };
  std::vector<Node> nodes;
  std::array<int32_t, kRoots> roots{};
  std::unordered_map<VxObjectBase*, int32_t> byAddress;
  // Objects found freed (their memory reused) while reachable at the last look.
  std::vector<int32_t> freedWhileReachable;
  std::vector<uint8_t> reachable;  // by number, as of the last Reach()

  Model() { roots.fill(-1); }

  // Numbers of the objects reachable from the roots, flagged in `reachable`.
  std::vector<int32_t> Reach() {
    reachable.assign(nodes.size(), 0);
    std::vector<int32_t> out;
    std::vector<int32_t> stack;
    for (int32_t r : roots) {
      if (r >= 0) stack.push_back(r);
    }
    while (!stack.empty()) {
      const int32_t n = stack.back();
      stack.pop_back();
      if (reachable[n]) continue;
      reachable[n] = 1;
      out.push_back(n);
      for (int32_t f : nodes[n].fields) {
        if (f >= 0 && !reachable[f]) stack.push_back(f);
      }
    }
    return out;
  }
};

// Whether the dead go to the collector thread, and whether finalisers can run (the game runs and
// the dispose member has a name; no object here has one, but the nursery collection looks).
struct StressSetting {
  bool onThread;
  bool finalisers;
};

class MarkingStress : public testing_support::HeapTest, public ::testing::WithParamInterface<StressSetting> {
 protected:
  Model model;
  std::mt19937 rng{20240611};
  uint32_t round = 0;

  void SetUp() override {
    HeapTest::SetUp();
    if (GetParam().onThread) {
      GC_StartThread();
      Value_GCSetMultithreadedRelease(true);
    }
    if (GetParam().finalisers) {
      Variable_GetOrAddId("@@Dispose@@");
      Value_CollectorView().gameRunning = true;
    }
  }
  void TearDown() override {
    for (int r = 0; r < kRoots; ++r) StoreObject(global, kFirstRoot + r, nullptr);
    HeapTest::TearDown();
    Value_CollectorView().gameRunning = false;
  }

  int32_t Make() {
    VxObjectBase* o = NewStruct();
    const auto id = static_cast<int32_t>(model.nodes.size());
    auto reused = model.byAddress.find(o);
    if (reused != model.byAddress.end()) {
      // The memory of an object the test still knew: the collector let that one go.
      Model::Node& old = model.nodes[reused->second];
      old.freed = true;
      if (reused->second < static_cast<int32_t>(model.reachable.size()) &&
          model.reachable[reused->second]) {
        model.freedWhileReachable.push_back(reused->second);
      }
      model.byAddress.erase(reused);
    }
    o->SetRealById(kIdMember, id, 0);
    Model::Node node;
    node.object = o;
    node.fields.fill(-1);
    node.madeInRound = round;
    model.nodes.push_back(node);
    model.byAddress[o] = id;
    return id;
  }

  void SetField(int32_t container, int field, int32_t target) {
    StoreObject(model.nodes[container].object, kFirstField + field,
                target >= 0 ? model.nodes[target].object : nullptr);
    model.nodes[container].fields[field] = target;
  }

  void SetRoot(int r, int32_t target) {
    StoreObject(global, kFirstRoot + r, target >= 0 ? model.nodes[target].object : nullptr);
    model.roots[r] = target;
  }

  int Pick(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }

  // A reachable object; with `marked`, one the collection under way has marked already, when a
  // few tries find one.
  int32_t PickReachable(const std::vector<int32_t>& live, bool marked) {
    int32_t id = live[Pick(static_cast<int>(live.size()))];
    for (int tries = 0; marked && tries < 8; ++tries) {
      if (model.nodes[id].object->markCycle == g_gc.markCycle) break;
      id = live[Pick(static_cast<int>(live.size()))];
    }
    return id;
  }

  // The stores a frame of scripts makes between two slices.
  void Mutate(const std::vector<int32_t>& live) {
    for (int op = 0; op < 6; ++op) {
      switch (Pick(6)) {
        case 0: {  // a new object into an old one, often one marked already
          SetField(PickReachable(live, true), Pick(kFields), Make());
          break;
        }
        case 1: {  // an edge moved from one object into a marked one, then cut where it was
          const int32_t from = PickReachable(live, false);
          const int field = Pick(kFields);
          const int32_t moved = model.nodes[from].fields[field];
          if (moved < 0) break;
          SetField(PickReachable(live, true), Pick(kFields), moved);
          SetField(from, field, -1);
          break;
        }
        case 2: {  // a reference dropped
          SetField(PickReachable(live, false), Pick(kFields), -1);
          break;
        }
        case 3: {  // a new object holding old ones, stored into an old one
          const int32_t fresh = Make();
          for (int f = 0; f < kFields; ++f) SetField(fresh, f, PickReachable(live, false));
          SetField(PickReachable(live, true), Pick(kFields), fresh);
          break;
        }
        case 4: {  // a root replaced by an object reachable elsewhere or by a new chain
          if (Pick(2) == 0) {
            SetRoot(Pick(kRoots), PickReachable(live, false));
          } else {
            const int32_t head = Make();
            SetField(head, 0, Make());
            SetField(model.nodes[head].fields[0], 0, PickReachable(live, false));
            SetRoot(Pick(kRoots), head);
          }
          break;
        }
        default: {  // short-lived objects, unreachable at once
          for (int i = 0; i < 8; ++i) Make();
          break;
        }
      }
    }
  }

  // Every reachable object is registered and still the one the test made, holding what the test
  // stored into it; no object reachable at the last look has been freed.
  void ExpectReachableIntact(const std::vector<int32_t>& live, bool members) {
    ASSERT_TRUE(model.freedWhileReachable.empty())
        << "object " << model.freedWhileReachable.front() << " was freed while reachable";
    for (int32_t id : live) {
      const Model::Node& node = model.nodes[id];
      ASSERT_FALSE(node.freed) << "object " << id << " is reachable but was freed";
      ASSERT_TRUE(IsRegistered(node.object)) << "object " << id << " lost its slot";
      if (!members) continue;
      const RValue* own = node.object->FindMapSlot(kIdMember);
      ASSERT_TRUE(own != nullptr && own->real == id) << "object " << id << " was reused";
      for (int f = 0; f < kFields; ++f) {
        const int32_t target = node.fields[f];
        ASSERT_EQ(LoadObject(node.object, kFirstField + f),
                  target >= 0 ? model.nodes[target].object : nullptr)
            << "object " << id << " field " << f;
      }
    }
  }

  // The addresses of registered objects the nursery has not condemned.
  static std::unordered_set<const VxObjectBase*> Registered() {
    std::unordered_set<const VxObjectBase*> out;
    const GCSlotTable& t = g_gc.table;
    for (int32_t i = 0; i < t.size; ++i) {
      if (t.slots[i] != nullptr && !Value_GCIsNurseryDead(t, i)) out.insert(t.slots[i]);
    }
    return out;
  }

  // The objects unreachable now that the collection about to start must free.
  std::vector<int32_t> Unreachable() {
    model.Reach();
    std::vector<int32_t> out;
    for (int32_t id = 0; id < static_cast<int32_t>(model.nodes.size()); ++id) {
      if (!model.nodes[id].freed && !model.reachable[id]) out.push_back(id);
    }
    return out;
  }

  // Each of them is gone: its memory went to a later object, or no slot holds it.
  void ExpectFreed(const std::vector<int32_t>& ids) {
    const auto registered = Registered();
    for (int32_t id : ids) {
      Model::Node& node = model.nodes[id];
      if (node.freed) continue;
      ASSERT_EQ(registered.count(node.object), 0u)
          << "object " << id << " (made in round " << node.madeInRound
          << ") was unreachable when the collection began and outlived it";
      node.freed = true;
      model.byAddress.erase(node.object);
    }
  }

  // One collection of generation 3, a slice a pass (a zero budget: each pass marks a few objects
  // or sweeps a few words), with a frame of stores before every pass. Returns the passes it took.
  int CollectWhileMutating() {
    ++round;
    const std::vector<int32_t> doomed = Unreachable();
    GC_RunCollection(3, static_cast<int>(round), false);
    int passes = 1;
    while (Value_GCIsMarking()) {
      std::vector<int32_t> live = model.Reach();
      ExpectReachableIntact(live, passes % 64 == 0);
      if (HasFatalFailure()) return passes;
      Mutate(live);
      GC_RunCollection(3, static_cast<int>(round), false);
      ++passes;
    }
    Value_GCWaitForThread();
    GC_ProcessDecrefList();
    ExpectReachableIntact(model.Reach(), true);
    if (HasFatalFailure()) return passes;
    ExpectFreed(doomed);
    return passes;
  }
};

// An aged graph of a few thousand objects, collected over and over a slice at a time while every
// kind of store goes on between the slices: new objects into old ones, into objects the collection
// has marked already, edges moved from unmarked objects into marked ones and cut where they were,
// dropped references, new objects holding old ones, short-lived objects that fill the nursery.
// Nothing reachable is ever freed, and every collection frees all that was unreachable when it
// began; once the stores stop, two more collections leave exactly the reachable objects.
TEST_P(MarkingStress, EveryReachableObjectSurvivesAndEveryUnreachableOneIsFreed) {
  Value_GCSetTargetFrameTime(0);
  for (int r = 0; r < kRoots; ++r) SetRoot(r, Make());
  for (int i = 0; i < 3000; ++i) {
    const int32_t id = Make();
    const std::vector<int32_t> live = model.Reach();
    SetField(live[Pick(static_cast<int>(live.size()))], Pick(kFields), id);
    SetField(id, Pick(kFields), live[Pick(static_cast<int>(live.size()))]);
  }
  for (int g : {2, 3, 3}) GC_Collect(g);

  const uint64_t nurseries = g_gc.nurseryCollections;
  int slices = 0;
  for (int collection = 0; collection < 4; ++collection) {
    slices += CollectWhileMutating();
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(slices, 1000) << "the collections ran in many slices";
  EXPECT_GT(g_gc.nurseryCollections, nurseries) << "the nursery was collected during marking";

  // No more stores: what is left unreachable goes with the next collections.
  for (int collection = 0; collection < 2; ++collection) {
    ++round;
    const std::vector<int32_t> doomed = Unreachable();
    for (int pass = 0; Value_GCIsMarking() || pass == 0; ++pass) GC_RunCollection(3, static_cast<int>(round), false);
    Value_GCWaitForThread();
    GC_ProcessDecrefList();
    ExpectFreed(doomed);
    if (HasFatalFailure()) return;
  }
  Value_GCReleaseNurseryDead(true);
  Value_GCWaitForThread();
  GC_ProcessDecrefList();
  const std::vector<int32_t> live = model.Reach();
  ExpectReachableIntact(live, true);
  EXPECT_EQ(Live(), 1 + static_cast<int32_t>(live.size())) << "the global object and the reachable";
}

INSTANTIATE_TEST_SUITE_P(Release, MarkingStress,
                         ::testing::Values(StressSetting{false, false}, StressSetting{true, false},
                                           StressSetting{true, true}),
                         [](const ::testing::TestParamInfo<StressSetting>& info) {
                           return std::string(info.param.onThread ? "OnTheCollectorThread" : "AtOnce") +
                                  (info.param.finalisers ? "WithFinalisers" : "");
                         });

}  // namespace bw::gc_marking_stress_test
