// The nursery collection: while a collection marks a large heap a slice a frame, the objects made
// meanwhile are collected on their own whenever enough of them have been made, in steps under the
// passes' deadline like the wider collection's.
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
// A nursery collection judges the objects listed when it began. Its marking runs over as many
// passes as the deadline asks: the remembered objects and the wider collection's waiting ones
// are taken once, the runtime's roots and the interpreter stacks at every step (their values are
// copied without the barrier), and what the scripts store meanwhile is marked by the barrier
// (Value_GCShadeForNursery) when it is an object the collection judges; the marking ends in a step
// that took the roots and left nothing to mark. Objects made after it began are not judged: they
// are listed for the next one. Then a walk of the listed slots, also in steps: survivors old
// enough move to generation 1 (and so leave the nursery), the others are kept; unmarked objects
// are condemned: nothing can reach them again, weak references to them read as gone from the end
// of the marking on (Value_GCNurseryCondemns), and they are released a share a pass over the passes
// that follow its end, so that one frame does not pay for every release of a nursery's dead (most
// of its cost). An array holder among them releases them all at once instead: the holder goes
// only after every object that may still hold its array. Nothing of a nursery's dead is released
// before its walk has ended.
//
// An unreachable object with a finaliser still to run is kept, with what it holds: the nursery runs
// no finalisers, and a later collection that runs it must find the object whole. While finalisers
// can run at all, the marking ends with a look at the judged objects it left unmarked (in steps,
// the barrier still at work): the ones with a finaliser to run are marked, and what they hold
// with them, before anything reads as gone. Were they found only by the walk, a weak reference
// to what they hold would read as gone for the walk's steps and as there again once they kept it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runner/value/memory/collector_view.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/memory/invariant.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

bool HasFinaliserToRun(GCCollector& gc, VxObjectBase* o) {
  if (gc.disposeId < 0) gc.disposeId = Variable_FindId("@@Dispose@@");
  if (gc.disposeId < 0 || (o->flags & VXOBJ_FINALISED)) return false;
  RValue* method = o->GetDisposeMethod();
  return method != nullptr && method->Kind() != KIND_UNSET;
}

// The loops over the listed slots wait on memory: each object was made frames ago and is out of
// cache. The object a few slots ahead is fetched while this one is looked at, so the misses
// overlap: both lines of its header, the one with its class (a condemnation's release call) and
// the one with its number, generation, stamp and flags (every look at it).
constexpr int32_t kObjectsAhead = 8;
inline void PrefetchListed(const GCSlotTable& t, const int32_t* slots, int32_t i, int32_t end) {
  if (i + kObjectsAhead < end) {
    const int32_t s = slots[i + kObjectsAhead];
    if (s < t.size) {
      if (const VxObjectBase* o = t.slots[s]) {
        __builtin_prefetch(o);
        __builtin_prefetch(&o->gcSlot);
      }
    }
  }
}

// Work between clock reads: marking units as the wider collection's, listed slots walked. A
// clock read costs about as much as a slot or two walked: read after every few, the clock alone
// took a sixth of the walk.
constexpr int32_t kMarkCheckInterval = 32;
constexpr int32_t kWalkCheckInterval = 128;
// A promotion walks its object's members; a condemnation drops its remembered entry and weak
// references: each several slots' worth of work.
constexpr int32_t kPromoteUnits = 8;
constexpr int32_t kCondemnUnits = 2;
// About what judging one object costs in these units: its marking when it lives or its
// condemnation when it does not, and its place in the walk.
constexpr int64_t kUnitsPerJudged = 6;
// Units a pass owes the nursery for each object listed since the last pass, somewhat more than
// judging it costs, so the nursery keeps up with the objects made whatever the budget; and a
// collection under way ends within this many passes however few are made meanwhile (while it
// runs, the wider collection waits).
constexpr int64_t kOwedUnitsPerObject = 4;
constexpr int64_t kPassesAtMost = 3;
// A pass stops owing nursery work this long after its start, whatever it still owes.
constexpr int64_t kOwedCeilingMicros = 1500;

void GcNurseryGrow(int32_t*& items, int32_t& capacity) {
  const int32_t cap = capacity ? capacity * 2 : 1024;
  auto* grown = static_cast<int32_t*>(BW_REALLOC(items, sizeof(int32_t) * cap));
  if (!grown) throw std::bad_alloc();
  items = grown;
  capacity = cap;
}

// Called for every object made during a collection and every condemned one: the growth leaves
// the line.
inline void Append(int32_t*& items, int32_t& count, int32_t& capacity, int32_t slot) {
  if (count == capacity) [[unlikely]]
    GcNurseryGrow(items, capacity);
  items[count++] = slot;
}

// Whether any object can have a finaliser to run now: none while the game does not run or no
// variable holds the dispose member's name (GetDisposeMethod gives nothing then).
bool FinalisersPossible(GCCollector& gc) {
  if (gc.disposeId < 0) gc.disposeId = Variable_FindId("@@Dispose@@");
  return gc.disposeId >= 0 && Value_RunnerIsGameRunning();
}

// Whether the nursery collection under way judges the object: made before it began (objects made
// since are listed for the next one).
inline bool Judged(const GCCollector& gc, const VxObjectBase* o) {
  return static_cast<int32_t>(gc.nurseryMarked - o->creationCycle) > 0;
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
  Value_GCPrepareRelease(o);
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

OuterMarking EnterNurseryMarking(GCCollector& gc) {
  const OuterMarking outer{gc.markCycle, gc.work, gc.touched, gc.markingGeneration};
  gc.markCycle = gc.nurseryMarked;
  gc.work = gc.nurseryWork;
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

// The runtime's roots and the running interpreter stacks, marked by every step: values are
// copied onto them without the barrier.
void MarkRuntimeRoots() {
  for (VxObjectBase* held : g_collectorHeld)
    if (held != nullptr) GC_MarkObject(held, true, nullptr);
  if (Value_RuntimeHooks().interpreterMarkRoots != nullptr) Value_RuntimeHooks().interpreterMarkRoots();
}

// The roots taken once, when the collection begins: the remembered nursery objects (a slot whose
// object left the nursery or the remembered set, or was released, drops out of their list) and
// the nursery objects waiting in the wider collection's work list. Those remembered or admitted
// later were stored after this, and the barrier marks them.
void MarkRememberedRoots(GCCollector& gc, const GCWorkList& outerWork) {
  GCSlotTable& t = gc.table;
  int32_t kept = 0;
  for (int32_t i = 0; i < gc.nurseryRememberedCount; ++i) {
    const int32_t s = gc.nurseryRemembered[i];
    VxObjectBase* o = s < t.size ? t.slots[s] : nullptr;
    if (o == nullptr || !Value_GCInNursery(o) || !(o->flags & VXOBJ_GC_REMEMBERED)) continue;
    gc.nurseryRemembered[kept++] = s;
    GC_MarkObject(o, true, nullptr);
  }
  gc.nurseryRememberedCount = kept;
  for (int32_t i = 0; i < outerWork.count; ++i) {
    VxObjectBase* o = outerWork.entries[i].object;
    if (o != nullptr && Value_GCInNursery(o)) GC_MarkObject(o, true, nullptr);
  }
}

// A step's clock: whether the step has done its owed units and the deadline (or the ceiling on
// owed work) has passed.
struct StepClock {
  int64_t deadline;
  int64_t owed;
  int64_t ceiling;
  int64_t units = 0;
  bool OutOfTime() const {
    const int64_t now = Value_GCNowMicros();
    return Value_GCPastDeadline(now, deadline) && (units >= owed || now > ceiling);
  }
};

// Marks from the nursery's work list until it is empty (true) or, when limited, the clock says
// stop.
bool Drain(GCCollector& gc, StepClock& clock, bool limited) {
  int64_t nextCheck = clock.units + kMarkCheckInterval;
  while (gc.work.count > 0) {
    clock.units += Value_GCMarkNext(limited);
    if (limited && clock.units >= nextCheck) {
      nextCheck = clock.units + kMarkCheckInterval;
      if (gc.work.count > 0 && clock.OutOfTime()) return false;
    }
  }
  return true;
}

// Takes the next listed slot from gc.nurseryNext, with the nursery object it still holds (or
// nullptr), checking the deadline every kWalkCheckInterval units. False when the list is done or
// the time is out: the walks over the list tell which by gc.nurseryNext. Inline in each walk: it
// runs for every listed object.
[[gnu::always_inline]] inline bool TakeListed(GCCollector& gc, StepClock& clock, bool limited,
                                              int64_t& nextCheck, int32_t* slot, VxObjectBase** object) {
  if (gc.nurseryNext >= gc.nurseryEnd) return false;
  if (limited && clock.units >= nextCheck) {
    nextCheck = clock.units + kWalkCheckInterval;
    if (clock.OutOfTime()) return false;
  }
  GCSlotTable& t = gc.table;
  const int32_t i = gc.nurseryNext++;
  PrefetchListed(t, gc.nurserySlots, i, gc.nurseryEnd);
  ++clock.units;
  const int32_t s = gc.nurserySlots[i];
  VxObjectBase* o = s < t.size ? t.slots[s] : nullptr;
  *slot = s;
  *object = o != nullptr && o->gcSlot == s && Value_GCInNursery(o) ? o : nullptr;
  return true;
}

// Looks at the judged objects listed from gc.nurseryNext on and marks the unmarked ones with a
// finaliser to run (what they hold follows from the work list); true when the list is done.
bool FindFinaliserStep(GCCollector& gc, StepClock& clock, bool limited) {
  int64_t nextCheck = clock.units + kWalkCheckInterval;
  int32_t s = -1;
  VxObjectBase* o = nullptr;
  while (TakeListed(gc, clock, limited, nextCheck, &s, &o)) {
    if (o == nullptr || o->markCycle == gc.nurseryMarked || (o->flags & VXOBJ_GC_NURSERY_WAITING) || !Judged(gc, o)) {
      continue;
    }
    clock.units += kCondemnUnits;
    if (HasFinaliserToRun(gc, o)) GC_MarkObject(o, true, nullptr);
  }
  return gc.nurseryNext >= gc.nurseryEnd;
}

// Marks from the nursery's work list, the runtime's roots first, then (while finalisers can run)
// looks for the unmarked objects with one and marks from them; true when nothing is left to mark
// and the look is done. An object the look passed unmarked and without a finaliser can be given
// one only once reached again, and what the scripts reach is marked by the roots or the barrier.
bool MarkStep(GCCollector& gc, StepClock& clock, bool limited) {
  const OuterMarking outer = EnterNurseryMarking(gc);
  MarkRuntimeRoots();
  const bool finalisers = FinalisersPossible(gc);
  bool done = false;
  while (Drain(gc, clock, limited)) {
    if (!finalisers || gc.nurseryNext >= gc.nurseryEnd) {
      done = true;
      break;
    }
    if (!FindFinaliserStep(gc, clock, limited) && gc.work.count == 0) break;
  }
  LeaveNurseryMarking(gc, outer);
  return done;
}

// Walks the listed slots the collection judges, from gc.nurseryNext: promotes or keeps (and lists
// again, once, at the front) the marked objects and condemns the others. The kept objects are
// stamped nurseryListed, so a slot listed twice is seen once. True when the walk is done.
bool WalkStep(GCCollector& gc, StepClock& clock, bool limited) {
  GCSlotTable& t = gc.table;
  const uint32_t marked = gc.nurseryMarked;
  const uint32_t listed = gc.nurseryListed;
  int64_t nextCheck = clock.units + kWalkCheckInterval;
  int32_t s = -1;
  VxObjectBase* o = nullptr;
  while (TakeListed(gc, clock, limited, nextCheck, &s, &o)) {
    if (o == nullptr || o->markCycle == listed) continue;
    // Made since the collection began, in a slot listed before: it is listed again after nurseryEnd.
    if (!Judged(gc, o)) continue;
    if (o->markCycle == marked) {
      if (gc.cycleCounter - o->creationCycle >= kTenureAge) {
        Value_GCPromote(o, 1);
        clock.units += kPromoteUnits;
        continue;
      }
    } else if (!(o->flags & VXOBJ_GC_WAITING)) {
      if (Value_GCIsNurseryDead(t, s)) continue;
      clock.units += kCondemnUnits;
      gc.nurseryHolder = gc.nurseryHolder || o->objectKind == OBJECT_KIND_ARRAY_HOLDER;
      Condemn(gc, o, s);
      Append(gc.nurseryDead, gc.nurseryDeadCount, gc.nurseryDeadCapacity, s);
      continue;
    }
    // Waiting in the wider collection's work list, it stays.
    o->markCycle = listed;
    // Kept slots move to the list's front, over entries the walk has taken already.
    BW_ASSERT(gc.nurseryKept < gc.nurseryNext, "a kept nursery slot moves over one already walked");
    gc.nurserySlots[gc.nurseryKept++] = s;
  }
  return gc.nurseryNext >= gc.nurseryEnd;
}

// Passes a nursery's releases are spread over at most: after a long spell without one (the
// collector idle, few objects made) they still go within a few frames.
constexpr int32_t kMaxReleasePasses = 8;

void Begin(GCCollector& gc) {
  // What the previous one condemned goes first, so that the list holds one nursery's dead.
  Value_GCReleaseNurseryDead(true);
  ++gc.nurseryCollections;
  gc.nurseryNotedAtBegin = gc.nurseryNoted;
  gc.nurseryMarked = ++gc.cycleCounter;
  gc.nurseryListed = ++gc.cycleCounter;
  gc.nurseryEnd = gc.nurseryCount;
  gc.nurseryNext = gc.nurseryKept = 0;  // the look for finalisers first
  gc.nurseryHolder = false;
  gc.nurseryWork.count = 0;
  gc.nurseryWork.scan = 0;
  gc.nurseryStep = GC_NURSERY_MARKING;
  const OuterMarking outer = EnterNurseryMarking(gc);
  MarkRememberedRoots(gc, outer.work);
  LeaveNurseryMarking(gc, outer);
}

void End(GCCollector& gc) {
  // The slots listed since it began follow the kept ones.
  const int32_t later = gc.nurseryCount - gc.nurseryEnd;
  BW_ASSERT(gc.nurseryKept <= gc.nurseryEnd && later >= 0, "the nursery's kept and later slots lie inside its list");
  std::memmove(gc.nurserySlots + gc.nurseryKept, gc.nurserySlots + gc.nurseryEnd, sizeof(int32_t) * size_t(later));
  gc.nurseryCount = gc.nurseryKept + later;
  gc.nurseryStep = GC_NURSERY_NONE;
  // Released over as many passes as came between the last two nursery collections, beginning
  // with this one (its walk has just fetched them), or all now when an array holder is among
  // them.
  const int32_t passes = std::clamp(gc.passesSinceNursery, 1, kMaxReleasePasses);
  gc.passesSinceNursery = 0;
  gc.nurseryDeadShare = (gc.nurseryDeadCount + passes - 1) / passes;
  Value_GCReleaseNurseryDead(gc.nurseryHolder);
}

// Runs the collection under way on: until it ends (true) or, when limited, the clock says stop.
bool Run(GCCollector& gc, StepClock& clock, bool limited) {
  if (gc.nurseryStep == GC_NURSERY_MARKING) {
    if (!MarkStep(gc, clock, limited)) return false;
    gc.nurseryStep = GC_NURSERY_WALKING;
    gc.nurseryNext = gc.nurseryKept = 0;
  }
  if (!WalkStep(gc, clock, limited)) return false;
  End(gc);
  return true;
}

}  // namespace
}  // namespace bw

void bw::Value_GCNoteNurserySlot(int32_t slot) {
  GCCollector& gc = g_gc;
  bw::Append(gc.nurserySlots, gc.nurseryCount, gc.nurseryCapacity, slot);
  ++gc.nurseryNoted;
}

void bw::Value_GCNoteNurseryRemembered(VxObjectBase* object) {
  GCCollector& gc = g_gc;
  bw::Append(gc.nurseryRemembered, gc.nurseryRememberedCount,
                            gc.nurseryRememberedCapacity, object->gcSlot);
}

void bw::Value_GCShadeForNursery(VxObjectBase* stored) {
  GCCollector& gc = g_gc;
  if (stored->markCycle == gc.nurseryMarked || (stored->flags & VXOBJ_GC_NURSERY_WAITING) ||
      !bw::Value_GCInNursery(stored) || !bw::Judged(gc, stored)) {
    return;
  }
  const bw::OuterMarking outer = bw::EnterNurseryMarking(gc);
  GC_MarkObject(stored, false, nullptr);
  bw::LeaveNurseryMarking(gc, outer);
}

bool bw::Value_GCNurseryCondemns(const VxObjectBase* object) {
  const GCCollector& gc = g_gc;
  if (gc.nurseryStep != GC_NURSERY_WALKING || object == nullptr) return false;
  // Not yet reached by the walk (or never to be: a slot listed twice), unmarked when the marking
  // ended.
  return bw::Value_GCInNursery(object) && bw::Judged(gc, object) &&
         object->markCycle != gc.nurseryMarked && object->markCycle != gc.nurseryListed &&
         !(object->flags & VXOBJ_GC_WAITING) && !bw::Value_GCIsNurseryDead(gc.table, object->gcSlot);
}

int64_t bw::Value_GCNurseryOwed() {
  GCCollector& gc = g_gc;
  const uint64_t made = gc.nurseryNoted - gc.nurseryNotedAtPass;
  gc.nurseryNotedAtPass = gc.nurseryNoted;
  // The share of the whole: of the collection under way, or of the one this pass may begin.
  const int32_t judged = bw::Value_GCNurseryUnderWay() ? gc.nurseryEnd : gc.nurseryCount;
  return std::max(static_cast<int64_t>(made) * bw::kOwedUnitsPerObject,
                  int64_t(judged) * bw::kUnitsPerJudged / bw::kPassesAtMost);
}

void bw::Value_GCReleaseNurseryDead(bool all) {
  GCCollector& gc = g_gc;
  // A nursery collection under way has its dead on the list too, not all of them condemned yet;
  // it releases the rest of its predecessor's when it begins.
  if (bw::Value_GCNurseryUnderWay()) return;
  if (gc.nurseryDeadNext >= gc.nurseryDeadCount) return;
  const int32_t end = all ? gc.nurseryDeadCount
                          : std::min(gc.nurseryDeadCount, gc.nurseryDeadNext + gc.nurseryDeadShare);
  // A sweep that hands its dead over fills the list until it ends: these join it and go with the
  // sweep's turn. Otherwise they go with a turn of their own, or, while the thread still runs one,
  // wait in the list for the next (freeing them here costs several times as much).
  const bool sweeping = g_gcPhase == GC_SWEEPING;
  const bool threadIdle = !Value_GCThreadBusy();
  const bool handOver = sweeping ? gc.sweepHandOver : gc.multithreaded;
  GCSlotTable& t = gc.table;
  if (handOver) {
    // Handed over a batch at a time: the slots released, then the objects listed, each in one
    // loop of its own (nothing here runs a script, so no release can free another meanwhile).
    constexpr int32_t kBatch = 256;
    int32_t slots[kBatch];
    VxObjectBase* objects[kBatch];
    while (gc.nurseryDeadNext < end) {
      int32_t n = 0;
      for (; gc.nurseryDeadNext < end && n < kBatch; ++gc.nurseryDeadNext) {
        const int32_t s = gc.nurseryDead[gc.nurseryDeadNext];
        if (!bw::Value_GCIsNurseryDead(t, s)) continue;
        // No longer condemned once taken: a slot listed twice is handed over once.
        t.condemned[s >> 5] &= ~(1u << (s & 31));
        slots[n] = s;
        objects[n++] = t.slots[s];
      }
      Value_GCReleaseSlots(slots, n);
      Value_DeferredReleaseHandOverAll(objects, n);
    }
  }
  for (; gc.nurseryDeadNext < end; ++gc.nurseryDeadNext) {
    const int32_t s = gc.nurseryDead[gc.nurseryDeadNext];
    // Released already by a forced collection that a dispose call of a release above ran.
    if (!bw::Value_GCIsNurseryDead(t, s)) continue;
    // Freed here, the object gives up its slot the usual way.
    VxObjectBase* o = t.slots[s];
    t.condemned[s >> 5] &= ~(1u << (s & 31));
    o->gcSlot = s;
    Value_GCReleaseUnreachable(o, s, false);
  }
  if (gc.nurseryDeadNext < gc.nurseryDeadCount) return;
  gc.nurseryDeadNext = gc.nurseryDeadCount = 0;
  // The holders a sweep in progress has emptied wait for its end (the sweep deletes them then):
  // a dead struct it has yet to reach may still hold one's array.
  if (!sweeping) Value_GCDeleteReleasedHolders();
  // All of them handed over: the turn goes once it makes one, after the strings and arrays the
  // thread handed back are released (the thread is idle).
  if (handOver && !sweeping && threadIdle && Value_GCDeferredRelease()->handOverCount >= kTurnAtLeast) Value_GCSubmitTurn();
}

bool bw::Value_GCStepNursery(int64_t deadline, int64_t owed) {
  GCCollector& gc = g_gc;
  if (gc.inNursery) return true;
  if (!bw::Value_GCNurseryUnderWay()) {
    if (!bw::Value_GCNurseryOpen() || gc.awaitingNursery ||
        gc.nurseryNoted - gc.nurseryNotedAtBegin < uint64_t(kNurseryTrigger)) {
      return true;
    }
    bw::Begin(gc);
  }
  bw::StepClock clock{deadline, owed, Value_GCNowMicros() + bw::kOwedCeilingMicros};
  return bw::Run(gc, clock, true);
}

bool bw::Value_GCCollectNursery() {
  GCCollector& gc = g_gc;
  if (gc.inNursery) return false;
  if (!bw::Value_GCNurseryUnderWay()) {
    if (!bw::Value_GCNurseryOpen()) return false;
    bw::Begin(gc);
  }
  bw::StepClock clock{0, 0, 0};
  bw::Run(gc, clock, false);
  return true;
}
