#include "runner/base/instance.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/instance/own_prototype_heap_test.h"
#include "runner/instance/instance_ties.h"
#include "runner/value/heap/object_container.h"

namespace bw::instance_lifetime_test {

using testing_support::IsRegistered;
using testing_support::NewStruct;
using testing_support::StoreObject;

// One microsecond a read: a pass marks the same share of the heap however busy the machine is.
int64_t g_ticks = 0;
int64_t TickingClock() { return ++g_ticks; }

// No object container of a loaded game pins the instances' prototype: the instances and the
// runtime's hold on it are all that keep it.
class InstancePrototype : public testing_support::OwnPrototypeHeapTest {
 protected:
  void TearDown() override {
    Value_GCSetClock(nullptr);
    OwnPrototypeHeapTest::TearDown();
  }
};

enum class LastOneGoes { kByAFullCollection, kWhileACollectionMarksInSteps };

// The shared prototype outlives the instances that referred to it: the instance made after the
// last one went (a full collection between them, or a collection marking over many passes while
// the new one is made) refers to a prototype the collector still has.
TEST_F(InstancePrototype, OutlivesTheInstancesThatReferredToIt) {
  for (const LastOneGoes when : {LastOneGoes::kByAFullCollection, LastOneGoes::kWhileACollectionMarksInSteps}) {
    SCOPED_TRACE(when == LastOneGoes::kByAFullCollection ? "full collection" : "collection in steps");
    Instance_ForgetPrototype();
    // Nothing refers to the first instance: the next collection frees it.
    VxObjectBase* const prototype = (new CInstance(0, 0, 310001, -1, false))->prototype;
    ASSERT_NE(prototype, nullptr);
    CInstance* next = nullptr;
    if (when == LastOneGoes::kByAFullCollection) {
      bw::GC_Collect(4);
      next = new CInstance(0, 0, 310002, -1, false);
    } else {
      // Enough to mark that the collection takes several passes.
      VxObjectBase* leaves = NewStruct();
      StoreObject(global, 1, leaves);
      for (int32_t i = 0; i < 20000; ++i) StoreObject(leaves, 1000 + i, NewStruct());
      Value_GCSetClock(TickingClock);
      int frame = 0;
      bw::GC_RunCollection(0, frame++, false);
      ASSERT_TRUE(Value_GCIsMarking());
      next = new CInstance(0, 0, 310002, -1, false);
      StoreObject(global, 2, next);
      const int passesBefore = frame;
      while (Value_GCIsMarking()) bw::GC_RunCollection(0, frame++, false);
      Value_GCSetClock(nullptr);
      EXPECT_GT(frame - passesBefore, 2) << "the collection did not go on after the instance was made";
      StoreObject(global, 1, nullptr);
      StoreObject(global, 2, nullptr);
    }
    EXPECT_EQ(next->prototype, prototype);
    EXPECT_TRUE(IsRegistered(prototype)) << "the next instance refers to a freed prototype";
    bw::GC_Collect(4);
    EXPECT_TRUE(IsRegistered(prototype)) << "held while the runtime may give it to an instance";
  }
  // Let go at the end, it goes with the test's objects (the heap check of the tear-down).
}

}  // namespace bw::instance_lifetime_test
