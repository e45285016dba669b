/*
 * Recycles objects of three kinds through free lists, one per kind, and sends other kinds to their
 * own release. Immediate frees push straight onto these lists, while the collector's releases
 * gather in a separate chain that is later spliced on. Allocation pops the newest entry or
 * constructs a new object, then registers it with the collector.
 */
#include "runner/value/heap/object_pool.h"

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/heap/heap_hooks.h"
#include "runner/value/heap/rvalue_copy.h"

// The per-kind pool lists; the frame's wait deletes from them too (runner/base/deferred_work.cpp).
namespace bw::value {
VxObjectBase* g_poolHeads[OBJECT_KIND_COUNT] = {};
}  // namespace bw::value

namespace bw {
namespace {

inline bool IsPooledKind(int32_t kind) {
  return kind == OBJECT_KIND_STRUCT || kind == OBJECT_KIND_PROPERTY_PAIR ||
         kind == OBJECT_KIND_ACCESSOR;
}

void PushPool(VxObjectBase* object) {
  VxObjectBase*& head = value::g_poolHeads[object->objectKind];
  object->poolNext = head;
  object->poolPrev = nullptr;
  if (head) head->poolPrev = object;
  head = object;
}

}  // namespace
}  // namespace bw

VxObjectBase* bw::VxObjectBase_AllocPooled(uint32_t slotCount, uint32_t defaultKind,
                                                int32_t objectKind) {
  namespace d = bw::value;
  VxObjectBase* object = d::g_poolHeads[objectKind];
  if (object) {
    d::g_poolHeads[objectKind] = object->poolNext;
    if (object->poolNext) object->poolNext->poolPrev = nullptr;
    // A recycled object skips its constructor, so what an earlier use left in these fields is
    // overwritten here. The prototype matters most: the collector's release path does not clear
    // it.
    object->slotCount = slotCount;
    object->defaultKind = defaultKind;
    object->poolNext = nullptr;
    object->poolPrev = nullptr;
    object->prototype = nullptr;
  } else {
    object = new VxObjectBase(slotCount, defaultKind);
  }
  object->objectKind = objectKind;
  object->RegisterWithCollector();
  object->flags = VXOBJ_EXTENSIBLE;
  return object;
}

void VxObjectBase::FreeImmediately(bool keepMap) {
  bw::GCCollector& gc = bw::g_gc;
  // An object still queued for marking or recorded in a remembered set must leave those first:
  // both hold plain pointers that would otherwise outlive the object.
  if (flags & VXOBJ_GC_WAITING) {
    // The entry is blanked rather than removed, so the queue's scan and count indices stay valid.
    for (int32_t i = gc.work.scan; i < gc.work.count; ++i) {
      if (gc.work.entries[i].object == this) gc.work.entries[i].object = nullptr;
    }
    flags &= ~VXOBJ_GC_WAITING;
  }
  if (flags & VXOBJ_GC_REMEMBERED) bw::GC_ForgetObject(this);

  if (objectKind == OBJECT_KIND_METHOD) {
    if (gc.table.slots && gcSlot >= 0) bw::Value_GCReleaseSlot(gcSlot);
    PrepareRelease();
    delete this;
    return;
  }
  if (gcSlot != -1) {
    if (gc.table.slots) bw::Value_GCReleaseSlot(gcSlot);
    gcSlot = -1;
    generation = 0;
  }
  // The hook runs before the class name and prototype are cleared, so it can still read both.
  if (objectKind == OBJECT_KIND_STRUCT) {
    if (const auto dispose = bw::Value_HeapHooks().disposeStruct) dispose(this);
  }
  className = nullptr;
  prototype = nullptr;
  flags = VXOBJ_EXTENSIBLE;
  if (bw::IsPooledKind(objectKind)) {
    // The qualified name bypasses virtual dispatch: an override may delete the object, as the
    // container's does, and this one must survive to be pushed.
    VxObjectBase::ReleaseAndDelete(keepMap);
    bw::PushPool(this);
  } else {
    ReleaseAndDelete(keepMap);
  }
}

// Touches only the caller's list, never the shared heads, so the collector thread needs no lock
// against allocation. Pushing at the head means the tail is set just once, by the first object of
// a kind.
void bw::ObjectPool_FreeToCollectorList(VxObjectBase* object, bool keepMap,
                                             GCDeferredRelease* list) {
  const int32_t kind = object->objectKind;
  if (!bw::IsPooledKind(kind)) {
    object->ReleaseDeferred(keepMap, list);
    return;
  }
  object->VxObjectBase::ReleaseDeferred(keepMap, list);
  object->className = nullptr;
  object->flags = VXOBJ_EXTENSIBLE;
  object->poolPrev = nullptr;
  object->poolNext = list->kindHead[kind];
  if (!list->kindHead[kind]) list->kindTail[kind] = object;
  list->kindHead[kind] = object;
}

// Splices each chain in constant time through its tail. A chain C, B, A joined to a pool P, Q
// becomes C, B, A, P, Q. Clearing both ends afterwards keeps a later merge from joining the same
// objects again.
void bw::Value_ObjectPoolsMergeCollectorLists(GCDeferredRelease* list) {
  namespace d = bw::value;
  for (int k = 0; k < OBJECT_KIND_COUNT; ++k) {
    if (!list->kindHead[k]) continue;
    list->kindTail[k]->poolNext = d::g_poolHeads[k];
    if (d::g_poolHeads[k]) d::g_poolHeads[k]->poolPrev = list->kindTail[k];
    d::g_poolHeads[k] = list->kindHead[k];
    list->kindHead[k] = nullptr;
    list->kindTail[k] = nullptr;
  }
}

void bw::ObjectPools_Drain() {
  namespace d = bw::value;
  // The loop variable is a reference, so each list head ends null and the pools can be used again.
  for (auto& head : d::g_poolHeads) {
    while (head) {
      VxObjectBase* next = head->poolNext;
      delete head;
      head = next;
    }
  }
}

int32_t bw::Value_ObjectPoolFreeCount(int32_t objectKind) {
  int32_t n = 0;
  for (VxObjectBase* o = bw::value::g_poolHeads[objectKind]; o; o = o->poolNext) ++n;
  return n;
}
