#pragma once
// Test support for the object model and the collector: a heap with a global root object the
// way the loader makes it, helpers to build structs, and a heap check.

#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "runner/value/gc.h"
#include "runner/value/gc_state.h"
#include "runner/value/gc_thread.h"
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

class HeapTest : public ::testing::Test {
 protected:
  VxObjectBase* global = nullptr;

  void SetUp() override {
    GC_SetMultithreadedRelease(false);
    // Start from an empty heap: whatever earlier tests left unreachable is reclaimed first.
    GC_Collect(4);
    ASSERT_EQ(GC_LiveObjectCount(), 0) << "an earlier test left a rooted object";
    GC_SetTargetFrameTime(100);
    g_gc.minPerPassEstimate = 0.0f;
    g_gc.previousLiveCount = -1;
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
    EXPECT_EQ(GC_LiveObjectCount(), 0) << "objects outlived their last reference";
    for (int k = 0; k < GC_GENERATION_COUNT; ++k) GCGeneration_Reset(GC_GetGeneration(k));
    GC_SetMultithreadedRelease(true);
  }

  // Runs automatic collection steps until a collection completes.
  void CollectGeneration(int g) {
    GC_Collect(g);
  }
};

}  // namespace bw::testing_support
