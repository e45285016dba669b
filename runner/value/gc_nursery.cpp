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
// An unreachable object with a finaliser still to run is kept, with what it holds: the nursery runs
// no finalisers, and a later collection that runs it must find the object whole.
// Survivors old enough move to generation 1 (and so leave the nursery). Unmarked objects are
// condemned: nothing can reach them again, weak references to them read as gone at once, and they
// are released a share a pass over the passes that follow, so that one frame does not pay for
// every release of a nursery's dead (most of its cost). An array holder among them releases them
// all at once instead: the holder goes only after every object that may still hold its array.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "runner/value/collector_view.h"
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

// The loops over the listed slots wait on memory: each object was made frames ago and is out of
// cache. The object a few slots ahead is fetched while this one is looked at, so the misses
// overlap.
constexpr int32_t kObjectsAhead = 8;
inline void PrefetchListed(const GCSlotTable& t, const int32_t* slots, int32_t i, int32_t end) {
  if (i + kObjectsAhead < end) {
    const int32_t s = slots[i + kObjectsAhead];
    if (s < t.size) __builtin_prefetch(t.slots[s]);
  }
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
}

void Append(int32_t*& items, int32_t& count, int32_t& capacity, int32_t slot);

// Whether any object can have a finaliser to run now: none while the game does not run or no
// variable holds the dispose member's name (GetDisposeMethod gives nothing then).
bool FinalisersPossible(GCCollector& gc) {
  if (gc.disposeId < 0) gc.disposeId = Variable_FindId("@@Dispose@@");
  return gc.disposeId >= 0 && Runner_IsGameRunning();
}

// Condemns an unreachable nursery object. What a release must do to the object itself is done
// now, while the walk has it in cache: its remembered entry goes (no collection takes it as a
// root), its weak references read as gone, and it leaves its slot's record (gcSlot), as an object
// handed to the collector thread does; the release later touches only the slot table.
void Condemn(GCCollector& gc, VxObjectBase* o, int32_t s) {
  if (o->flags & VXOBJ_GC_REMEMBERED) {
    GCRememberedSet_Remove(&gc.generations[0], o);
    o->flags &= ~VXOBJ_GC_REMEMBERED;
  }
  o->PrepareRelease();
  o->gcSlot = -1;
  gc.table.condemned[s >> 5] |= 1u << (s & 31);
}

// The wider collection's marking state, put aside while the nursery collection marks with a cycle
// number, waiting flag and work list of its own.
struct OuterMarking {
  uint32_t cycle;
  GCWorkList work;
  int32_t touched;
  int32_t markingGeneration;
};

OuterMarking EnterNurseryMarking(GCCollector& gc, uint32_t marked) {
  const OuterMarking outer{gc.markCycle, gc.work, gc.touched, gc.markingGeneration};
  gc.markCycle = marked;
  gc.work = gc.nurseryWork;
  gc.work.count = 0;
  gc.work.scan = 0;
  gc.markingGeneration = 0;
  gc.waitingFlag = VXOBJ_GC_NURSERY_WAITING;
  gc.inNursery = true;
  return outer;
}

void LeaveNurseryMarking(GCCollector& gc, const OuterMarking& outer) {
  gc.inNursery = false;
  gc.waitingFlag = VXOBJ_GC_WAITING;
  gc.nurseryWork = gc.work;
  gc.work = outer.work;
  gc.markCycle = outer.cycle;
  gc.touched = outer.touched;
  gc.markingGeneration = outer.markingGeneration;
}

// Marks the unreachable objects with a finaliser still to run, and what they hold: a later
// collection runs the finaliser, which may read them.
void MarkFinaliserHeld(GCCollector& gc, const int32_t* slots, int32_t count, uint32_t marked) {
  const OuterMarking outer = EnterNurseryMarking(gc, marked);
  for (int32_t i = 0; i < count; ++i) GC_MarkObject(gc.table.slots[slots[i]], true, nullptr);
  GC_MarkUntilEmpty();
  LeaveNurseryMarking(gc, outer);
}

// Walks the listed slots once: promotes or keeps (and lists again, once) the marked objects and
// condemns the others. `marked` is the nursery collection's cycle number and `listed` the one a
// kept object is stamped with, so a slot listed twice is seen once. An unreachable object with a
// finaliser still to run is kept, and so is what it holds: while finalisers can run at all, the
// unmarked objects are set aside on the dead list uncondemned, each looked at for a finaliser as
// the walk passes it; then the ones with one are marked with what they hold, and of the set-aside
// ones those left unmarked are condemned (still in cache from the walk), the others listed again.
// Returns whether an array holder is among the condemned.
bool SettleNursery(GCCollector& gc, uint32_t marked, uint32_t listed) {
  GCSlotTable& t = gc.table;
  const bool finalisers = FinalisersPossible(gc);
  const int32_t asideFrom = gc.nurseryDeadCount;
  int32_t held = 0;  // set-aside objects with a finaliser to run, moved to the front of the set
  int32_t kept = 0;
  bool holder = false;
  for (int32_t i = 0; i < gc.nurseryCount; ++i) {
    PrefetchListed(t, gc.nurserySlots, i, gc.nurseryCount);
    const int32_t s = gc.nurserySlots[i];
    VxObjectBase* o = s < t.size ? t.slots[s] : nullptr;
    if (o == nullptr || o->gcSlot != s || !GC_InNursery(o) || o->markCycle == listed) continue;
    if (o->markCycle == marked) {
      if (gc.cycleCounter - o->creationCycle >= kTenureAge) {
        GC_Promote(o, 1);
        continue;
      }
    } else if (!(o->flags & VXOBJ_GC_WAITING)) {
      if (GC_IsNurseryDead(t, s)) continue;
      if (!finalisers) {
        holder = holder || o->objectKind == OBJECT_KIND_ARRAY_HOLDER;
        Condemn(gc, o, s);
        Append(gc.nurseryDead, gc.nurseryDeadCount, gc.nurseryDeadCapacity, s);
        continue;
      }
      // Stamped as listed, so a slot listed twice is set aside once.
      o->markCycle = listed;
      Append(gc.nurseryDead, gc.nurseryDeadCount, gc.nurseryDeadCapacity, s);
      if (HasFinaliserToRun(gc, o)) {
        std::swap(gc.nurseryDead[asideFrom + held], gc.nurseryDead[gc.nurseryDeadCount - 1]);
        ++held;
      }
      continue;
    }
    o->markCycle = listed;
    gc.nurserySlots[kept++] = s;
  }
  if (!finalisers) {
    gc.nurseryCount = kept;
    return holder;
  }
  if (held > 0) MarkFinaliserHeld(gc, gc.nurseryDead + asideFrom, held, marked);
  int32_t dead = asideFrom;
  for (int32_t i = asideFrom; i < gc.nurseryDeadCount; ++i) {
    const int32_t s = gc.nurseryDead[i];
    VxObjectBase* o = t.slots[s];
    if (o->markCycle == marked) {
      // Held by an object with a finaliser to run: it stays, listed again. Its stamp now says
      // marked, which the next nursery collection's cycle number replaces.
      gc.nurserySlots[kept++] = s;
      continue;
    }
    holder = holder || o->objectKind == OBJECT_KIND_ARRAY_HOLDER;
    Condemn(gc, o, s);
    gc.nurseryDead[dead++] = s;
  }
  gc.nurseryDeadCount = dead;
  gc.nurseryCount = kept;
  return holder;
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

void bw::GC_ReleaseNurseryDead(bool all) {
  GCCollector& gc = g_gc;
  if (gc.nurseryDeadNext >= gc.nurseryDeadCount) return;
  const int32_t end = all ? gc.nurseryDeadCount
                          : std::min(gc.nurseryDeadCount, gc.nurseryDeadNext + gc.nurseryDeadShare);
  // A sweep that hands its dead over fills the list until it ends: these join it and go with the
  // sweep's turn. Otherwise they go with a turn of their own, or, while the thread still runs one,
  // wait in the list for the next (freeing them here costs several times as much).
  const bool sweeping = g_gcPhase == GC_SWEEPING;
  const bool threadIdle = !GC_ThreadBusy();
  const bool handOver = sweeping ? gc.sweepHandOver : gc.multithreaded;
  GCSlotTable& t = gc.table;
  for (; gc.nurseryDeadNext < end; ++gc.nurseryDeadNext) {
    const int32_t s = gc.nurseryDead[gc.nurseryDeadNext];
    // Released already by a forced collection that a dispose call of a release above ran.
    if (!GC_IsNurseryDead(t, s)) continue;
    VxObjectBase* o = t.slots[s];
    if (handOver) {
      GC_ReleaseSlot(s);
      DeferredRelease_HandOver(o);
    } else {
      // Freed here, the object gives up its slot the usual way.
      t.condemned[s >> 5] &= ~(1u << (s & 31));
      o->gcSlot = s;
      GC_ReleaseUnreachable(o, s, false);
    }
  }
  if (gc.nurseryDeadNext < gc.nurseryDeadCount) return;
  gc.nurseryDeadNext = gc.nurseryDeadCount = 0;
  // The holders a sweep in progress has emptied wait for its end (the sweep deletes them then):
  // a dead struct it has yet to reach may still hold one's array.
  if (!sweeping) GC_DeleteReleasedHolders();
  // All of them handed over: the turn goes once, after the strings and arrays the thread handed
  // back are released (the thread is idle).
  if (handOver && !sweeping && threadIdle) GC_SubmitTurn();
}

// Passes a nursery's releases are spread over at most: after a long spell without one (the
// collector idle, few objects made) they still go within a few frames.
constexpr int32_t kMaxReleasePasses = 8;

bool bw::GC_CollectNursery() {
  namespace d = gc_nursery_detail;
  GCCollector& gc = g_gc;
  if (!GC_NurseryOpen() || gc.inNursery) return false;
  // What the previous one condemned goes first, so that the list holds one nursery's dead.
  GC_ReleaseNurseryDead(true);
  ++gc.nurseryCollections;

  const uint32_t marked = ++gc.cycleCounter;
  const uint32_t listed = ++gc.cycleCounter;
  const d::OuterMarking outer = d::EnterNurseryMarking(gc, marked);
  d::MarkNursery(gc, outer.work);
  d::LeaveNurseryMarking(gc, outer);

  const bool holder = d::SettleNursery(gc, marked, listed);
  // Released over as many passes as came between the last two nursery collections, beginning
  // with this one (its walk has just fetched them), or all now when an array holder is among
  // them.
  const int32_t passes = std::clamp(gc.passesSinceNursery, 1, kMaxReleasePasses);
  gc.passesSinceNursery = 0;
  gc.nurseryDeadShare = (gc.nurseryDeadCount + passes - 1) / passes;
  GC_ReleaseNurseryDead(holder);
  return true;
}
