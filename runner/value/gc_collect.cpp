// One pass of a collection (GC_RunCollection): start, roots, budgeted marking, finalisers,
// sweep, remembered-set shift, compaction with promotion, statistics.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runner/value/array_holder.h"
#include "runner/value/gc.h"
#include "runner/value/memory_manager.h"
#include "runner/value/gc_state.h"
#include "runner/value/gc_thread.h"
#include "runner/value/property_map.h"
#include "runner/value/runtime_error.h"
#include "runner/value/runtime_hooks.h"
#include "runner/value/vx_object.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/script_calls.h"
#include "runner/value/variable_names.h"

namespace bw::gc_collect_detail {

// Entries marked between clock reads: reading the clock per object would cost more than marking.
constexpr int32_t kTimeCheckInterval = 32;
// Smoothing of the per-pass minimum: follows the growth of the live count so that a growing
// heap is still marked faster than it is allocated.
constexpr float kMinPerPassSmoothing = 0.02f;
constexpr float kMinPerPassScale = 3.0f;

// The steady clock never runs backwards, so changing the system time cannot upset a deadline.
int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Keeps one mark bit per table slot, rounded up to whole words: 100 slots need (100 + 31) / 32 = 4
// words. The bitset only grows. With clearAll false the marks of earlier passes survive, and slots
// added since then start unmarked.
void ResizeBits(GCCollector& gc, bool clearAll) {
  const int32_t words = (gc.table.size + 31) / 32;
  if (words > gc.bitWords) {
    auto* grown = static_cast<uint32_t*>(BW_REALLOC(gc.bits, sizeof(uint32_t) * words));
    if (!grown) throw std::bad_alloc();
    // Uses the old bitWords to find the new part, so it must run before that field is updated.
    std::memset(grown + gc.bitWords, 0, sizeof(uint32_t) * (words - gc.bitWords));
    gc.bits = grown;
    gc.bitWords = words;
  }
  if (clearAll && gc.bits) std::memset(gc.bits, 0, sizeof(uint32_t) * gc.bitWords);
}

// Mark has already cleared the flag on entries before scan, so only the rest need it cleared. The
// flag must not outlive the entry, or the object would seem queued when it is not.
void DropWorkList(GCCollector& gc) {
  for (int32_t i = gc.work.scan; i < gc.work.count; ++i) {
    if (VxObjectBase* o = gc.work.entries[i].object) o->flags &= ~VXOBJ_GC_WAITING;
  }
  gc.work.count = 0;
  gc.work.scan = 0;
}

void StartCollection(GCCollector& gc, int g, int64_t now) {
  ++gc.markCycle;
  gc.collectingGeneration = g;
  GCGeneration& gen = gc.generations[g];
  gen.traversalTime = 0;
  gen.collected = 0;
  int32_t lo = 2147483647;
  int32_t hi = -1;
  // The range joins the slots of all collected generations: 10 to 40 in generation 0 and 5 to 20
  // in generation 1 give rangeFirst 5 and rangeEnd 41. A generation without objects has the
  // extremes 2147483647 and -1, which do not affect the result.
  for (int k = 0; k <= g; ++k) {
    lo = std::min(lo, gc.generations[k].lowestSlot);
    hi = std::max(hi, gc.generations[k].highestSlot);
  }
  if (lo <= hi) {
    gc.rangeFirst = lo;
    gc.rangeEnd = hi + 1;
  } else {
    gc.rangeFirst = gc.rangeEnd = 0;
  }
  DropWorkList(gc);
  bw::g_gcPhase = GC_MARKING;
  gc.touched = 0;
  gc.markingGeneration = g;
  int32_t oldest = 0;
  GCRememberedSet& set = gen.rememberedSet;
  for (int32_t i = 0; i < set.capacity; ++i) {
    // The loop runs over the whole capacity of the hash table, so places without a live entry must
    // be passed over.
    if (set.entries[i].hash <= 0) continue;
    auto* o = static_cast<VxObjectBase*>(set.entries[i].key);
    GC_MarkObject(o, true, nullptr);
    if (o->generation == g) {
      // Age is counted in mark cycles: an object created in cycle 9 and seen in cycle 12 has age
      // 3.
      oldest = std::max(oldest, static_cast<int32_t>(gc.markCycle - o->creationCycle));
    }
  }
  gen.oldestAge = oldest;
  (void)now;
}

// Runs in every pass, also when marking resumes, because the roots can change between passes. The
// list is rebuilt from empty each time.
void AddRoots(GCCollector& gc) {
  GCGeneration& gen = gc.generations[gc.collectingGeneration];
  GCRootList_Clear(&gen);
  VxObjectBase* aux[3];
  const int n = bw::Runtime_Hooks().collectorAuxiliaryRoots != nullptr
                    ? bw::Runtime_Hooks().collectorAuxiliaryRoots(aux)
                    : 0;
  for (int i = 0; i < n; ++i) GCRootList_AddIfGeneration(&gen, aux[i], true);
  for (int32_t i = 0; i < gen.roots.count; ++i) GC_MarkObject(gen.roots.items[i], true, nullptr);
}

// Marks until the work list is empty (true) or the deadline passes (false). Progress between
// clock reads counts the entries traversed weighted by their members, so objects with thousands
// of members cannot stretch the interval between two reads.
bool Mark(GCCollector& gc, bool force, int32_t minimum, int64_t start, int64_t deadline, int g) {
  int32_t done = 0;
  int64_t units = 0;
  int64_t nextCheck = kTimeCheckInterval;
  // Marking an object can add entries, so the count is read again on each turn and the entry is
  // copied, not referenced.
  for (int32_t i = gc.work.scan; i < gc.work.count; ++i) {
    const GCWorkEntry entry = gc.work.entries[i];
    if (entry.object) {
      if (entry.object->map) units += entry.object->map->count;
      // Holds for this one traversal and is cleared right after it, so that later entries obey the
      // generation limit again.
      if (entry.force) gc.ignoreGenerationOnce = true;
      entry.object->GCMarkTree(gc.bits, gc.table.size);
      gc.ignoreGenerationOnce = false;
      entry.object->flags &= ~VXOBJ_GC_WAITING;
    }
    ++done;
    ++units;
    // The minimum has to be done even when time is up, or a growing heap could outrun the marking.
    // An object with 1000 members counts as 1001 units, so the clock is read soon after it and not
    // 32 objects later. A forced pass never looks at the clock.
    if (!force && done >= minimum && units >= nextCheck) {
      nextCheck = units + kTimeCheckInterval;
      const int64_t now = NowMicros();
      if (now > deadline) {
        gc.generations[g].traversalTime += now - start;
        gc.work.scan = i;
        return false;
      }
    }
  }
  gc.work.count = 0;
  gc.work.scan = 0;
  return true;
}

// Runs finalisers of unmarked objects; true when any ran. Fully marked bitset words are skipped
// whole, so the scan costs one word test per 32 live objects.
bool RunFinalisers(GCCollector& gc, int g) {
  if (gc.disposeId < 0) gc.disposeId = Variable_FindId("@@Dispose@@");
  // No variable of that name yet: no object can hold a finaliser, so nothing is scanned.
  if (gc.disposeId < 0) return false;
  bool ran = false;
  const int32_t end = std::min(gc.rangeEnd, gc.table.size);
  // Starts at a word boundary: for rangeFirst 70 the base is 64, and slots 64 to 69 are skipped by
  // the range test below.
  for (int32_t base = gc.rangeFirst & ~31; base < end; base += 32) {
    uint32_t candidates = gc.table.occupied[base >> 5] & ~gc.bits[base >> 5];
    while (candidates) {
      const int32_t s = base + __builtin_ctz(candidates);
      candidates &= candidates - 1;
      if (s < gc.rangeFirst || s >= end) continue;
      VxObjectBase* o = gc.table.slots[s];
      // The mark of an object in an older generation says nothing in this collection, so such an
      // object is left alone.
      if (!o || o->generation > g || (o->flags & VXOBJ_FINALISED)) continue;
      RValue* method = o->GetDisposeMethod();
      if (!method || method->Kind() == KIND_UNSET) continue;
      RValue result;
      result.i64 = 0;
      result.flags = 0;
      result.kind = KIND_UNDEFINED;
      // Set before the call, so a finaliser runs at most once per object, even if the object
      // becomes reachable again and is later lost.
      o->flags |= VXOBJ_FINALISED;
      Method_Invoke(o, &result, method, 0, nullptr);
      RValue_Release(&result);
      ran = true;
    }
  }
  return ran;
}

void KeepSweptHolder(GCCollector& gc, VxObjectBase* holder) {
  if (gc.sweptHolderCount == gc.sweptHolderCapacity) {
    const int32_t cap = gc.sweptHolderCapacity ? gc.sweptHolderCapacity * 2 : 16;
    auto* grown =
        static_cast<VxObjectBase**>(BW_REALLOC(gc.sweptHolders, sizeof(VxObjectBase*) * cap));
    if (!grown) throw std::bad_alloc();
    gc.sweptHolders = grown;
    gc.sweptHolderCapacity = cap;
  }
  gc.sweptHolders[gc.sweptHolderCount++] = holder;
}

// Deletes the holders an immediate sweep emptied, however the sweep ends.
struct SweptHolderDeleter {
  GCCollector& gc;
  ~SweptHolderDeleter() {
    for (int32_t i = 0; i < gc.sweptHolderCount; ++i) delete gc.sweptHolders[i];
    gc.sweptHolderCount = 0;
  }
};

// Reclaims every unmarked object of generations 0..g in the collected range; returns the number
// of marked slots seen.
int32_t Sweep(GCCollector& gc, int g, bool handOver) {
  const int32_t liveAtStart = gc.table.liveCount;
  int32_t occupiedSeen = 0;
  int32_t markedSeen = 0;
  GCGeneration& gen = gc.generations[g];
  const int32_t end = std::min(gc.rangeEnd, gc.table.size);
  SweptHolderDeleter deleteHoldersAtEnd{gc};
  for (int32_t base = gc.rangeFirst & ~31; base < end; base += 32) {
    // Slots of this word inside the collected range.
    uint32_t inRange = 0xFFFFFFFFu;
    // For rangeFirst 70 and base 64 the shift by 6 drops slots 64 to 69. With end 90 the next line
    // shifts right by 6 and keeps slots up to 89.
    if (base < gc.rangeFirst) inRange &= 0xFFFFFFFFu << (gc.rangeFirst - base);
    if (base + 32 > end) inRange &= 0xFFFFFFFFu >> (base + 32 - end);
    const uint32_t occupied = gc.table.occupied[base >> 5] & inRange;
    const uint32_t marked = gc.bits[base >> 5] & occupied;
    occupiedSeen += __builtin_popcount(occupied);
    markedSeen += __builtin_popcount(marked);
    uint32_t candidates = occupied & ~marked;
    while (candidates) {
      const int32_t s = base + __builtin_ctz(candidates);
      candidates &= candidates - 1;
      VxObjectBase* o = gc.table.slots[s];
      // A release above may have run a struct's dispose, which can free other objects.
      if (!o || o->generation > g) continue;
      if (o->gcSlot != s) {
        ErrorConsole_Print("Entry in wrong slot - entry = %d, actual = %d\n", o->gcSlot, s);
        // Release the slot the object really occupies, not the one it believes it has.
        o->gcSlot = s;
      }
      if (o->flags & VXOBJ_GC_REMEMBERED) {
        // Must happen before the object is freed, or a remembered set would keep a pointer to
        // freed memory.
        for (int k = 0; k <= g; ++k) GCRememberedSet_Remove(&gc.generations[k], o);
        o->flags &= ~VXOBJ_GC_REMEMBERED;
      }
      if (handOver) {
        o->PrepareRelease();
        GC_ReleaseSlot(s);
        o->gcSlot = -1;
        // The handover comes last: the slot is already given back, and this loop does not touch
        // the object afterwards.
        DeferredRelease_HandOver(o);
      } else if (o->objectKind == OBJECT_KIND_ARRAY_HOLDER) {
        // Unreachable objects are found in slot order, not in reference order: a struct swept
        // after this holder may still hold its array and drop a reference to the record.
        GC_ReleaseSlot(s);
        o->gcSlot = -1;
        o->generation = 0;
        ArrayHolder_ReleaseKeepingRecord(o);
        KeepSweptHolder(gc, o);
      } else {
        o->FreeImmediately(true);
      }
      ++gen.collected;
    }
    // Once as many occupied slots have been seen as there were live objects at the start, the rest
    // of the range holds nothing to sweep.
    if (occupiedSeen >= liveAtStart) break;
  }
  return markedSeen;
}

void ShiftRememberedSets(GCCollector& gc, int g) {
  // Goes from the top down so that an entry moves one generation only. For g = 3, set 1 goes into
  // 2 and then 0 into 1; the other way round, the entries of 0 would end up in 2. This matches the
  // promotion in CompactAndPromote.
  for (int k = g - 2; k >= 0; --k) {
    GCRememberedSet& from = gc.generations[k].rememberedSet;
    for (int32_t i = 0; i < from.capacity; ++i) {
      if (from.entries[i].hash <= 0) continue;
      GCGeneration_Remember(&gc.generations[k + 1], static_cast<VxObjectBase*>(from.entries[i].key));
    }
    BW_FREE(from.entries);
    from.Reset();
  }
}

void CompactAndPromote(GCCollector& gc, int g) {
  int32_t lo = 2147483647;
  int32_t hi = -1;
  for (int k = 0; k <= g; ++k) {
    lo = std::min(lo, gc.generations[k].lowestSlot);
    hi = std::max(hi, gc.generations[k].highestSlot);
    // Reset here because the loop below moves and promotes objects, and widens the ranges again
    // from where each one ends up.
    gc.generations[k].lowestSlot = 2147483647;
    gc.generations[k].highestSlot = -1;
  }
  if (lo > hi) return;
  GCSlotTable& t = gc.table;
  hi = std::min(hi, t.size - 1);
  int32_t lastPlaced = lo - 1;
  for (int32_t s = lo; s <= hi; ++s) {
    VxObjectBase* o = t.slots[s];
    if (!o) continue;
    // For g = 3, generations 0 and 1 move up by one, while 2 and 3 stay.
    if (o->generation < g - 1) ++o->generation;
    // Objects slide down into the first gap and keep their order: with slots 10, 13 and 14 in use,
    // 10 stays, 13 goes to 11 and 14 to 12. The pointer, the occupied bits and gcSlot must change
    // together.
    int32_t target = lastPlaced + 1;
    while (target < s && t.slots[target]) ++target;
    if (target < s) {
      t.slots[target] = o;
      t.slots[s] = nullptr;
      GC_SetOccupied(t, target);
      GC_ClearOccupied(t, s);
      o->gcSlot = target;
    } else {
      target = s;
    }
    lastPlaced = target;
    GCGeneration_WidenSlotRange(&gc.generations[std::min(o->generation, GC_GENERATION_COUNT - 1)],
                                target);
  }
  // The moves have changed which slots are empty, so the old ranges are dropped and one range up
  // to the table's end replaces them.
  t.freeRangeInts = 0;
  const int32_t from = std::max(lastPlaced, 0);
  if (from <= t.size - 1 && t.freeRangeCapacity >= 2) {
    t.freeRanges[0] = from;
    t.freeRanges[1] = t.size - 1;
    t.freeRangeInts = 2;
  }
}

void UpdateStatistics(GCCollector& gc, int g, int frame, int64_t start) {
  GCGeneration& gen = gc.generations[g];
  const int32_t touched = gc.touched;
  const int32_t collected = gen.collected;
  if (gen.lastCollectionFrame == -1) {
    gen.baselineTouched = touched;
    gen.baselineCollected = collected;
    gen.baselineGeneration = g;
  } else if (gen.lastCollectionFrame + 1 < frame) {
    gen.baselineGeneration = g;
    for (int k = g + 1; k < GC_GENERATION_COUNT; ++k) {
      if (gc.generations[k].lastCollectionFrame <= gen.lastCollectionFrame) continue;
      gen.baselineTouched = touched;
      gen.baselineYield =
          touched < 1 ? 4096.0f : static_cast<float>(collected) / static_cast<float>(touched);
      gen.previousOldestAge = gen.oldestAge;
      gen.baselineGeneration = k;
    }
  }
  // Stored after the loop, which compares the other generations with the previous frame number.
  gen.lastCollectionFrame = frame;
  gen.touched = touched;
  gen.traversalTime += NowMicros() - start;
}

}  // namespace bw::gc_collect_detail

// Does one pass, and a collection may take several. If marking runs out of time, the phase stays
// GC_MARKING and the next call resumes with the stored generation, ignoring its own g.
void GC_RunCollection(int g, int frame, bool force) {
  namespace d = bw::gc_collect_detail;
  bw::GCCollector& gc = bw::g_gc;
  const bool starting = bw::g_gcPhase != bw::GC_MARKING;
  if (starting && g > 4) return;
  // Has to come before StartCollection, which already marks the remembered objects; clearing the
  // bits later would lose those marks.
  d::ResizeBits(gc, starting);
  const int64_t start = d::NowMicros();
  const int64_t deadline = start + gc.targetFrameTime;
  if (starting) d::StartCollection(gc, g, start);
  g = gc.collectingGeneration;

  d::AddRoots(gc);

  const int32_t live = gc.table.liveCount;
  if (gc.previousLiveCount >= 0) {
    // A smoothed average of growth: with an estimate of 100 and a live count going from 1000 to
    // 1500, it is 500 * 3 * 0.02 + 0.98 * 100 = 128. A shrinking heap counts as zero growth.
    gc.minPerPassEstimate =
        static_cast<float>(std::max(live - gc.previousLiveCount, 0)) * d::kMinPerPassScale *
            d::kMinPerPassSmoothing +
        (1.0f - d::kMinPerPassSmoothing) * gc.minPerPassEstimate;
  }
  const int32_t minimum = static_cast<int32_t>(gc.minPerPassEstimate);
  gc.previousLiveCount = live;

  if (!d::Mark(gc, force, minimum, start, deadline, g)) return;

  if (bw::GC_ThreadBusy()) {
    // The phase is still GC_MARKING, so a later call marks from the roots again and comes back to
    // this point.
    if (!force) return;
    bw::GC_WaitForThread();
  }
  GC_ProcessDecrefList();

  gc.sweepMultithreaded = gc.multithreaded;
  gc.markingGeneration = 5;

  // Finalisers are script code and may have made objects reachable again, so the marks no longer
  // fit and nothing is swept. The next collection starts with cleared bits, and objects that are
  // still unreachable are swept then, as their finaliser has already run.
  if (d::RunFinalisers(gc, g)) {
    bw::g_gcPhase = bw::GC_FINALISERS_RAN;
    gc.rangeFirst = gc.rangeEnd = 0;
    return;
  }

  const bool handOver = gc.sweepMultithreaded && !force;
  const int32_t markedSeen = d::Sweep(gc, g, handOver);
  if (handOver && !bw::GC_SubmitTurn()) GC_DeferredRelease()->collectionTime = 0;

  if (g >= 2) d::ShiftRememberedSets(gc, g);

  // Compacts when the range is over twice as wide as the marked slots: 1000 slots with 400 marked
  // give 2.5 and qualify, 600 marked do not. From generation 2 on it runs regardless, because that
  // is where objects are promoted.
  const int32_t width = gc.rangeEnd - gc.rangeFirst;
  if ((markedSeen > 0 && width > 0 &&
       static_cast<double>(width) / static_cast<double>(markedSeen) > 2.0) ||
      g > 1) {
    d::CompactAndPromote(gc, g);
  }

  d::UpdateStatistics(gc, g, frame, start);
  gc.statsValid = true;
  bw::g_gcPhase = bw::GC_IDLE;
  gc.rangeFirst = gc.rangeEnd = 0;
}
