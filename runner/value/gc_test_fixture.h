#pragma once
// Test support for the object model and the collector: a heap with a global root object the
// way the loader makes it, helpers to build structs, and a heap check.

#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "runner/value/collector_view.h"
#include "runner/value/entry_points.h"
#include "runner/value/gc.h"
#include "runner/value/gc_state.h"
#include "runner/value/gc_thread.h"
#include "runner/value/method.h"
#include "runner/value/object_convert.h"
#include "runner/value/object_pool.h"
#include "runner/value/property_map.h"
#include "runner/value/vx_object.h"

namespace bw::testing_support {

inline VxObjectBase* NewStruct() { return VxObjectBase_AllocPooled(0, KIND_UNSET, 0); }

// Stores `value` into member id of `container` with its write barrier, as compiled code does.
inline void StoreObject(VxObjectBase* container, int32_t id, VxObjectBase* value) {
  RValue* slot = container->GetVarSlotForWrite(id);
  if (value) {
    slot->obj = value;
    slot->flags = 0;
    slot->kind = KIND_OBJECT;
    GC_WriteBarrier(container, value);
  } else {
    slot->real = 0;
    slot->flags = 0;
    slot->kind = KIND_UNDEFINED;
  }
}

inline VxObjectBase* LoadObject(VxObjectBase* container, int32_t id) {
  RValue* slot = container->FindMapSlot(id);
  return slot && slot->Kind() == KIND_OBJECT ? slot->obj : nullptr;
}

inline bool IsRegistered(const VxObjectBase* o) {
  const GCSlotTable& t = g_gc.table;
  return o->gcSlot >= 0 && o->gcSlot < t.size && t.slots[o->gcSlot] == o;
}

// Every object reachable from root through struct members is registered in its own slot.
inline void ExpectReachableRegistered(VxObjectBase* root) {
  std::vector<VxObjectBase*> stack{root};
  std::unordered_set<VxObjectBase*> seen;
  while (!stack.empty()) {
    VxObjectBase* o = stack.back();
    stack.pop_back();
    if (!seen.insert(o).second) continue;
    ASSERT_TRUE(IsRegistered(o)) << "reachable object lost its slot";
    if (!o->map) continue;
    for (int32_t i = 0; i < o->map->capacity; ++i) {
      const PropertyMapEntry& e = o->map->entries[i];
      if (e.hash > 0 && e.slot->Kind() == KIND_OBJECT && e.slot->obj) stack.push_back(e.slot->obj);
    }
  }
}

// Objects that exist when a test starts (shared prototypes and whatever other tests keep in
// static pointers) are pinned the way load-time objects are: generation 4, remembered as roots.
// Each test then runs on top of them with its own global object and leaves the heap as it was.
class HeapTest : public ::testing::Test {
 protected:
  VxObjectBase* global = nullptr;
  int32_t baseline = 0;
  bool wasEnabled = true;
  int allocGeneration = 0;

  void SetUp() override {
    // Other tests may have switched the collector off or left a load in progress.
    wasEnabled = GC_IsEnabled();
    GC_SetEnabled(true);
    allocGeneration = GC_GetAllocGeneration();
    GC_SetMultithreadedRelease(false);
    GC_WaitForThread();
    GC_ProcessDecrefList();
    ObjectPrototype_Create();
    MethodPrototype_Get();
    GCSlotTable& t = g_gc.table;
    for (int32_t i = 0; i < t.size; ++i) {
      VxObjectBase* o = t.slots[i];
      if (!o) continue;
      o->generation = 4;
      GCGeneration_WidenSlotRange(GC_GetGeneration(4), i);
      GCGeneration_Remember(GC_GetGeneration(4), o);
    }
    baseline = GC_LiveObjectCount();
    GC_SetTargetFrameTime(100);
    g_gc.disposeId = -1;  // other tests rebuild the variable names
    GC_SetAllocGeneration(4);
    global = NewStruct();
    GCGeneration_Remember(GC_GetGeneration(4), global);
    GC_SetAllocGeneration(0);
  }

  void TearDown() override {
    GC_ForgetObject(global);
    global->flags &= ~VXOBJ_GC_REMEMBERED;
    GC_Collect(4);
    GC_WaitForThread();
    GC_ProcessDecrefList();
    EXPECT_EQ(GC_LiveObjectCount(), baseline) << "objects outlived their last reference";
    GC_SetMultithreadedRelease(true);
    GC_SetEnabled(wasEnabled);
    GC_SetAllocGeneration(allocGeneration);
  }

  // Objects registered by the test itself.
  int32_t Live() const { return GC_LiveObjectCount() - baseline; }
};

// Dispose methods for the finaliser tests: each call is logged; one can store its object into
// another (reviving it).
struct FinaliserLog {
  int calls = 0;
  VxObjectBase* lastSelf = nullptr;
  VxObjectBase* reviveInto = nullptr;
  int32_t disposeSeenMember = -1;  // a member read inside the call: still there?
};
inline FinaliserLog g_log;

inline RValue& CountingFinaliser(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  auto* object = reinterpret_cast<VxObjectBase*>(self);
  ++g_log.calls;
  g_log.lastSelf = object;
  if (RValue* m = object->FindMapSlot(1)) g_log.disposeSeenMember = static_cast<int32_t>(m->real);
  if (g_log.reviveInto) StoreObject(g_log.reviveInto, 7, object);
  return result;
}

inline void AttachMethod(VxObjectBase* object, int32_t id) {
  RValue method;
  method.kind = KIND_UNDEFINED;
  Method_CreateFromRoutine(&method, CountingFinaliser, nullptr);
  RValue* slot = object->GetVarSlotForWrite(id);
  *slot = method;
  GC_WriteBarrier(object, method.obj);
}

// Dispose methods run only while the game runs: the runner's view says so for these tests.
class Finalisers : public testing_support::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    Collector_View().gameRunning = [] { return true; };
  }
  void TearDown() override {
    HeapTest::TearDown();
    Collector_View().gameRunning = nullptr;
  }
};

}  // namespace bw::testing_support
