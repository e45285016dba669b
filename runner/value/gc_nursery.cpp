// The nursery collection: while a collection marks a large heap a slice a frame, the objects made
// meanwhile are collected on their own, in full, whenever enough of them have been made.
//
// Their slots are fresh (the marking collection never sweeps them) and they are in generation
// 0, so they are told apart by generation and slot alone. Their roots are those of any
// collection (the runtime's roots and running interpreter stacks), the remembered objects of
// generation 0 (the barrier also remembers a nursery object stored into an object the nursery
// collection does not walk: an older one, or one of the marking collection's range), and the
// nursery objects still waiting in the marking collection's work list. The nursery collection
// marks with a cycle number and a waiting flag of its own and a work list of its own, so the
// marking collection's state stays as it was; what it marks of the nursery is of no concern to
// the marking collection, which treats fresh objects as live. Objects made while a collection
// sweeps or compacts belong to the nursery too (fresh as well; a compaction's start clears the
// bits of those made before it, which it moves and ages as any others); during a sweep that
// hands its dead to the thread, the nursery's dead join its list.
//
// An unreachable object with a finaliser still to run is marked too, with what it holds: the
// nursery runs no finalisers, and a later collection that runs it must find the object whole.
// Survivors old enough move to generation 1 (and so leave the nursery); unmarked objects are
// released.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "runner/value/gc.h"
#include "runner/value/gc_state.h"
#include "runner/value/gc_thread.h"
#include "runner/value/memory_manager.h"
#include "runner/value/runtime_hooks.h"
#include "runner/value/variable_names.h"
#include "runner/value/vx_object.h"

namespace bw::gc_nursery_detail {

bool HasFinaliserToRun(GCCollector& gc, VxObjectBase* o) {
  if (gc.disposeId < 0) gc.disposeId = Variable_FindId("@@Dispose@@");
  if (gc.disposeId < 0 || (o->flags & VXOBJ_FINALISED)) return false;
  RValue* method = o->GetDisposeMethod();
  return method != nullptr && method->Kind() != KIND_UNSET;
}

// Marks the nursery from its roots (see the file comment) until nothing is left to mark.
void MarkNursery(GCCollector& gc, const GCWorkList& outerWork) {
  VxObjectBase* aux[3];
  const int n = Runtime_Hooks().collectorAuxiliaryRoots != nullptr
                    ? Runtime_Hooks().collectorAuxiliaryRoots(aux)
                    : 0;
  for (int i = 0; i < n; ++i) GC_MarkObject(aux[i], true, nullptr);
  if (Runtime_Hooks().interpreterMarkRoots != nullptr) Runtime_Hooks().interpreterMarkRoots();
  // The remembered ones; a slot whose object left the nursery or the remembered set, or was
  // released, drops out of the list.
  GCSlotTable& t = gc.table;
  int32_t kept = 0;
  for (int32_t i = 0; i < gc.nurseryRememberedCount; ++i) {
    const int32_t s = gc.nurseryRemembered[i];
    VxObjectBase* o = s < t.size ? t.slots[s] : nullptr;
    if (o == nullptr || !GC_InNursery(o) || !(o->flags & VXOBJ_GC_REMEMBERED)) continue;
    gc.nurseryRemembered[kept++] = s;
    GC_MarkObject(o, true, nullptr);
  }
  gc.nurseryRememberedCount = kept;
  for (int32_t i = 0; i < outerWork.count; ++i) {
    VxObjectBase* o = outerWork.entries[i].object;
    if (o != nullptr && GC_InNursery(o)) GC_MarkObject(o, true, nullptr);
  }
  GC_MarkUntilEmpty();
  // An unreachable object with a finaliser still to run stays, and so does what it refers to: a
  // later collection runs the finaliser, which may read it.
  bool any = false;
  for (int32_t i = 0; i < gc.nurseryCount; ++i) {
    const int32_t s = gc.nurserySlots[i];
    VxObjectBase* o = s < t.size ? t.slots[s] : nullptr;
    if (o == nullptr || o->gcSlot != s || !GC_InNursery(o) || o->markCycle == gc.markCycle) continue;
    if (!HasFinaliserToRun(gc, o)) continue;
    GC_MarkObject(o, true, nullptr);
    any = true;
  }
  if (any) GC_MarkUntilEmpty();
}

// Walks the listed slots once: promotes or keeps (and lists again, once) the marked objects and
// releases the others (handed over to the thread, its turn submitted when `submit`). `marked` is the nursery collection's cycle number
// and `listed` the one a kept object is stamped with, so a slot listed twice is seen once.
void SweepNursery(GCCollector& gc, uint32_t marked, uint32_t listed, bool handOver, bool submit) {
  GCSlotTable& t = gc.table;
  int32_t kept = 0;
  for (int32_t i = 0; i < gc.nurseryCount; ++i) {
    const int32_t s = gc.nurserySlots[i];
    VxObjectBase* o = s < t.size ? t.slots[s] : nullptr;
    if (o == nullptr || o->gcSlot != s || !GC_InNursery(o) || o->markCycle == listed) continue;
    if (o->markCycle == marked) {
      if (gc.cycleCounter - o->creationCycle >= kTenureAge) {
        GC_Promote(o, 1);
        continue;
      }
    } else if (!(o->flags & VXOBJ_GC_WAITING)) {
      GC_ReleaseUnreachable(o, s, handOver);
      continue;
    }
    o->markCycle = listed;
    gc.nurserySlots[kept++] = s;
  }
  gc.nurseryCount = kept;
  GC_DeleteReleasedHolders();
  if (handOver && submit) GC_SubmitTurn();
}

}  // namespace bw::gc_nursery_detail

namespace bw::gc_nursery_detail {

void Append(int32_t*& items, int32_t& count, int32_t& capacity, int32_t slot) {
  if (count == capacity) {
    const int32_t cap = capacity ? capacity * 2 : 1024;
    auto* grown = static_cast<int32_t*>(BW_REALLOC(items, sizeof(int32_t) * cap));
    if (!grown) throw std::bad_alloc();
    items = grown;
    capacity = cap;
  }
  items[count++] = slot;
}

}  // namespace bw::gc_nursery_detail

void bw::GC_NoteNurserySlot(int32_t slot) {
  GCCollector& gc = g_gc;
  gc_nursery_detail::Append(gc.nurserySlots, gc.nurseryCount, gc.nurseryCapacity, slot);
}

void bw::GC_NoteNurseryRemembered(VxObjectBase* object) {
  GCCollector& gc = g_gc;
  gc_nursery_detail::Append(gc.nurseryRemembered, gc.nurseryRememberedCount,
                            gc.nurseryRememberedCapacity, object->gcSlot);
}

bool bw::GC_CollectNursery() {
  namespace d = gc_nursery_detail;
  GCCollector& gc = g_gc;
  if (!GC_NurseryOpen() || gc.inNursery) return false;
  // A sweep that hands its dead over fills the list until it ends, with the thread idle: the
  // nursery's dead join it and go with the sweep's turn. Otherwise they go with a turn of their
  // own, or, while the thread still runs one, wait in the list for the next (freeing them here
  // costs several times as much) unless the list would have to grow its table of blocks.
  const bool sweeping = g_gcPhase == GC_SWEEPING;
  const bool threadIdle = !GC_ThreadBusy();
  const bool handOver =
      sweeping ? gc.sweepHandOver
               : gc.multithreaded && (threadIdle || DeferredRelease_HasRoomFor(gc.nurseryCount));
  // The thread is idle: strings and arrays it handed back are released before it gets more.
  if (handOver && !sweeping && threadIdle) GC_ProcessDecrefList();
  ++gc.nurseryCollections;

  const uint32_t outerCycle = gc.markCycle;
  const GCWorkList outerWork = gc.work;
  const int32_t outerTouched = gc.touched;
  const int32_t outerMarkingGeneration = gc.markingGeneration;
  const uint32_t marked = ++gc.cycleCounter;
  const uint32_t listed = ++gc.cycleCounter;
  gc.markCycle = marked;
  gc.work = gc.nurseryWork;
  gc.work.count = 0;
  gc.work.scan = 0;
  gc.markingGeneration = 0;
  gc.waitingFlag = VXOBJ_GC_NURSERY_WAITING;
  gc.inNursery = true;

  d::MarkNursery(gc, outerWork);

  gc.inNursery = false;
  gc.waitingFlag = VXOBJ_GC_WAITING;
  gc.nurseryWork = gc.work;
  gc.work = outerWork;
  gc.markCycle = outerCycle;
  gc.touched = outerTouched;
  gc.markingGeneration = outerMarkingGeneration;

  d::SweepNursery(gc, marked, listed, handOver, !sweeping && threadIdle);
  return true;
}
