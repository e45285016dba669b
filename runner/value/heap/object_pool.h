#pragma once
// Object pools: plain objects of the pooled kinds (0 struct, 2 property pair, 4 native accessor)
// are recycled through per-kind free lists linked by poolNext instead of being freed. A pooled
// object whose map never grew keeps it (capacity 8, emptied) for its next use.
//
// Lifecycle: in use -> FreeImmediately -> pool list -> VxObjectBase_AllocPooled -> in use; or
// in use -> collector sweep and hand-over -> collector return list (GC Thread) ->
// GC_ProcessDecrefList -> pool list.

#include <cstdint>

class VxObjectBase;
struct GCDeferredRelease;

namespace bw {
// A registered, extensible object of a pooled kind, from its pool when one is free.
VxObjectBase* VxObjectBase_AllocPooled(uint32_t slotCount, uint32_t defaultKind,
                                            int32_t objectKind);
// The collector thread's release of one handed-over object (unregistered and prepared).
void ObjectPool_FreeToCollectorList(VxObjectBase* object, bool keepMap, GCDeferredRelease* list);
// Deletes every pooled object (end of a launch).
void ObjectPools_Drain();

// Joins the collector's per-kind return chains onto the pool lists (main thread, thread idle).
void Value_ObjectPoolsMergeCollectorLists(GCDeferredRelease* list);
// Objects waiting in the pool of a kind.
int32_t Value_ObjectPoolFreeCount(int32_t objectKind);
}  // namespace bw
