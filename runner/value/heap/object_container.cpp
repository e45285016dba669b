/*
 * Keeps objects reachable through a pointer set whose occupied entries are marked with the
 * container. The global add and remove functions share one container, storing an object as both
 * key and value, and skip the set while that container is null. Deleting a container frees the set
 * but not the objects in it.
 */
#include "runner/value/heap/object_container.h"

#include <cmath>

#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/gc.h"

namespace bw {
GCObjectContainer* g_globalObjectContainer = nullptr;
}  // namespace bw

GCObjectContainer::GCObjectContainer() : VxObjectBase(0, KIND_UNSET) {
  set = new PointerMap(8);
  set->releaseEntry = nullptr;
  objectKind = OBJECT_KIND_CONTAINER;
  RegisterWithCollector();
}

GCObjectContainer::~GCObjectContainer() {
  delete set;
  set = nullptr;
}

bool GCObjectContainer::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  for (int32_t i = 0; i < set->capacity; ++i) {
    const PointerMapEntry& e = set->entries[i];
    if (e.hash > 0) bw::GC_MarkObject(static_cast<VxObjectBase*>(e.value), false, this);
  }
  return true;
}

void GCObjectContainer::ReleaseAndDelete(bool keepMap) {
  PrepareRelease();
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void GCObjectContainer::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

void bw::GlobalObjectContainer_Add(VxObjectBase* object) {
  GCObjectContainer* c = bw::g_globalObjectContainer;
  if (c == nullptr) return;
  c->set->Insert(object, object);
  bw::GC_WriteBarrier(c, object);
}

void bw::GlobalObjectContainer_Remove(VxObjectBase* object) {
  // This hook runs ahead of the null check below, so it sees instances even when no container
  // exists.
  if (object->objectKind == OBJECT_KIND_INSTANCE &&
      bw::Value_RuntimeHooks().destroyPhysicsBody != nullptr)
    bw::Value_RuntimeHooks().destroyPhysicsBody(object);
  GCObjectContainer* c = bw::g_globalObjectContainer;
  if (c == nullptr) return;
  PointerMap* m = c->set;
  m->Remove(object);
  // Shrinks a map under a quarter full, never below 8 slots. With 10 entries in 64 slots, 40 < 64
  // gives a target of 16 and a resize to 16.
  if (m->count * 4 < m->capacity) {
    int32_t target = int32_t(float(m->count) * 1.6666666f);
    if (target < 8) target = 8;
    int32_t pow2 = 8;
    while (pow2 < target) pow2 *= 2;
    if (m->capacity >= pow2 && m->capacity != pow2) m->Resize(pow2);
  }
}
