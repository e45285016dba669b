// Write barrier, remembered sets, generation records and the marking primitives.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "runner/value/heap/gc.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/gc_colours.h"
#include "runner/value/memory/invariant.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/memory/main_thread.h"

bw::GCCollector::GCCollector() {
  for (int k = 0; k < GC_GENERATION_COUNT; ++k) generations[k].number = k;
}

bw::GCCollector bw::g_gc;

GCGeneration* bw::Value_GCGetGeneration(int k) { return &bw::g_gc.generations[k]; }

int bw::GC_GetAllocGeneration() { return bw::g_gc.allocGeneration; }

void bw::Value_GCSetAllocGeneration(int generation) { g_gc.allocGeneration = generation; }

void bw::GCGeneration_WidenSlotRange(GCGeneration* generation, int32_t slot) {
  if (slot < generation->lowestSlot) generation->lowestSlot = slot;
  if (slot > generation->highestSlot) generation->highestSlot = slot;
}

void bw::GCRootList_AddIfGeneration(GCGeneration* generation, VxObjectBase* object, bool force) {
  if (!object) return;
  if (!force && object->generation != generation->number) return;
  GCRootList& r = generation->roots;
  if (r.count == r.capacity) {
    const int32_t cap = r.capacity ? r.capacity * 2 : 1;
    auto* grown = static_cast<VxObjectBase**>(BW_REALLOC(r.items, sizeof(VxObjectBase*) * cap));
    if (!grown) throw std::bad_alloc();
    r.items = grown;
    r.capacity = cap;
  }
  r.items[r.count++] = object;
}

void bw::GCRootList_Clear(GCGeneration* generation) { generation->roots.count = 0; }

void bw::GCRememberedSet_Insert(GCRememberedSet* set, VxObjectBase* object) {
  set->Insert(object, object);
}

void bw::GCGeneration_Remember(GCGeneration* generation, VxObjectBase* object) {
  // A set entry is a root of every collection of its generation: one for a released object
  // would be walked after its memory is reused, and one for an object younger than the set's
  // generation would keep nothing alive (no collection of that generation looks at it).
  BW_ASSERT(bw::Value_GCHoldsInOwnSlot(bw::g_gc.table, object) && object->generation >= generation->number,
            "a remembered object is registered and no younger than its set");
  if (generation->number == 0 && !(object->flags & VXOBJ_GC_REMEMBERED) &&
      bw::Value_GCInNursery(object)) {
    bw::Value_GCNoteNurseryRemembered(object);
  }
  object->flags |= VXOBJ_GC_REMEMBERED;
  GCRememberedSet_Insert(&generation->rememberedSet, object);
  // The array the set starts its next collection in is made here, outside the passes, rather
  // than by that collection's first pass (48 KiB for 2048 entries: a dozen page faults, 30-180 us
  // of a 100 us budget on a host that backs pages as they are touched). The capacity is the one
  // that start picks (gc_collect.cpp); a pass's own remembering leaves it to the barrier's next.
  const GCRememberedSet& set = generation->rememberedSet;
  if (!bw::Value_GCPassUnderWay()) (void)bw::Value_PreparePointerEntries(bw::Value_GCRememberedSetCapacityAtStart(set));
}

void bw::GCRememberedSet_Remove(GCGeneration* generation, VxObjectBase* object) {
  generation->rememberedSet.Remove(object);
}

void bw::GCGeneration_Reset(GCGeneration* generation) {
  GCRootList_Clear(generation);
  // Roots not yet taken belong to a generation's set again before any set is emptied.
  bw::Value_GCReturnRememberedRoots();
  GCRememberedSet& set = generation->rememberedSet;
  if (set.releaseEntry) {
    for (int32_t i = 0; i < set.capacity; ++i) {
      if (set.entries[i].hash > 0) set.releaseEntry(set.entries[i].key, &set.entries[i]);
    }
  }
  bw::Value_FreePointerEntries(set.entries, set.capacity);
  set.Reset();
  generation->lowestSlot = 2147483647;
  generation->highestSlot = -1;
  generation->lastCollectionFrame = -1;
  generation->baselineTouched = 0;
  generation->baselineCollected = 0;
  generation->touched = 0;
  generation->collected = 0;
  generation->previousOldestAge = 0;
  generation->oldestAge = 0;
  generation->baselineGeneration = 0;
  generation->baselineYield = 4096.0f;
  generation->markingWork = -1;
}

void bw::Value_GCReturnRememberedRoots() {
  GCCollector& gc = g_gc;
  GCRememberedSet& roots = gc.rememberedRoots;
  GCRememberedSet& set = gc.generations[gc.rootsGeneration].rememberedSet;
  for (int32_t i = gc.rootCursor; i < roots.capacity; ++i) {
    const PointerMapEntry& e = roots.entries[i];
    if (e.hash > 0 && e.key != nullptr) GCRememberedSet_Insert(&set, static_cast<VxObjectBase*>(e.key));
  }
  gc.rootCursor = roots.capacity;
  Value_GCReturnLoggedMembers();
}

void bw::GC_ForgetObject(VxObjectBase* object) {
  if (!object) return;
  const int top = std::min(object->generation, GC_GENERATION_COUNT - 1);
  for (int k = 0; k <= top; ++k) GCRememberedSet_Remove(&bw::g_gc.generations[k], object);
  if (bw::Value_GCRememberedRootsPending()) bw::g_gc.rememberedRoots.Blank(object);
  bw::Value_GCForgetLoggedMembers(object);
}

void bw::GC_MarkObject(VxObjectBase* object, bool force, VxObjectBase* /*container*/) {
  bw::GCCollector& gc = bw::g_gc;
  if (gc.promotingTo >= 0) {
    // A member of an object being promoted: what is younger than its new generation is now an
    // older-to-younger reference.
    if (object && object->generation < gc.promotingTo) {
      GCGeneration_Remember(&gc.generations[object->generation], object);
      for (int k = object->generation + 1; k < gc.promotingTo; ++k) {
        GCGeneration_Remember(&gc.generations[k], gc.promoting);
      }
    }
    return;
  }
  if (!object || (object->flags & gc.waitingFlag) || object->markCycle == gc.markCycle) return;
  // The nursery collection marks only the nursery, and the wider collection leaves it alone: its
  // objects are made since it began, it never sweeps them, and what they refer to of its range
  // was stored into them through the barrier, which marked it. Its stamps would overwrite the
  // nursery collection's while one marks over several passes.
  if (gc.inNursery != bw::Value_GCInNursery(object)) return;
  BW_ASSERT(gc.markingGeneration >= 0 && gc.markingGeneration <= 5,
            "the marking generation is a generation, or 5 while nothing is marked");
  if (!force && object->generation > gc.markingGeneration) return;
  object->flags |= gc.waitingFlag;
  // Its visit begins with the header's first line (the class's table, for its member walk),
  // apart from the flags, stamp and generation the tests above read: a struct made far from its
  // container (parsed data, filled member by member) would wait on that line there.
  __builtin_prefetch(object);
  // Its member table is read when the object is visited, a few entries later (see Mark): the
  // header's count and its entry array's address lie on two lines.
  if (const PropertyMap* map = object->map) {
    __builtin_prefetch(&map->count);
    __builtin_prefetch(&map->entries);
  }
  bw::GCWorkList& w = gc.work;
  if (w.count == w.capacity) {
    const int32_t cap = w.capacity ? w.capacity * 2 : 1;
    auto* grown =
        static_cast<bw::GCWorkEntry*>(BW_REALLOC(w.entries, sizeof(bw::GCWorkEntry) * cap));
    if (!grown) throw std::bad_alloc();
    w.entries = grown;
    w.capacity = cap;
  }
  w.entries[w.count++] = bw::GCWorkEntry{object, 0, static_cast<uint8_t>(force), 0, 0, 0, 0};
  // The entry array of the object admitted a few admissions before this one: its member table,
  // asked for at its admission, has arrived by now. A wide object's walk admits its members one
  // after another, and they are visited as soon as the walk's slice ends (the first admitted
  // first), too soon for the marking loop's own fetches (PrefetchWaiting) to reach the first of
  // them. A large table's first entries come with it; its walk fetches the rest ahead itself.
  constexpr int32_t kAdmittedAhead = 8;
  if (w.count > kAdmittedAhead) {
    const VxObjectBase* earlier = w.entries[w.count - 1 - kAdmittedAhead].object;
    if (earlier != nullptr && earlier->map != nullptr) {
      const char* entries = reinterpret_cast<const char*>(earlier->map->entries);
      __builtin_prefetch(entries);
      __builtin_prefetch(entries + 64);
    }
  }
}

namespace bw {
namespace {
// GC_MarkValue's body, inlined into the member and element walks: a call per member kept the
// processor from running far enough ahead to overlap one member's misses with the next one's.
[[gnu::always_inline]] inline void MarkWalkedValue(const RValue* value, VxObjectBase* container) {
  const uint32_t k = value->Kind();
  if (k == KIND_OBJECT || k == KIND_ACCESSOR) {
    if (value->obj) GC_MarkObject(value->obj, false, container);
  } else if (k == KIND_ARRAY) {
    if (value->arr) GC_MarkObject(value->arr->owner, false, container);
  }
}
}  // namespace
}  // namespace bw

void bw::Value_GCMarkMembers(VxObjectBase* object, int32_t from) {
  GCCollector& gc = g_gc;
  const PropertyMap* map = object->map;
  const PropertyMapEntry* e = map->entries;
  int32_t left = object == gc.sliceObject ? gc.memberSlice : 2147483647;
  // Marking is bound by memory latency: each member's value cell and the object it refers to
  // lie anywhere in the heap. The cells a few entries ahead are fetched while this one is
  // marked, and the objects of the cells fetched earlier, so the misses overlap. An entry takes
  // a few nanoseconds to pass while a miss takes about a hundred: the fetches run far enough ahead
  // to land before the walk gets there.
  // A small table's entries and cells were fetched while the object waited (see the marking
  // loop's PrefetchWaiting): reading entries and cells ahead here would only wait on the lines
  // still on their way, so only a large table's walk fetches ahead.
  constexpr int32_t kCellAhead = 32;
  constexpr int32_t kObjectAhead = 16;
  constexpr int32_t kFetchAheadFrom = 32;
  const int32_t n = map->capacity;
  const bool ahead = n >= kFetchAheadFrom;
  // A walk from the first entry ends at the table's last member: the entries past it are empty,
  // and in a small table they lie on a line of their own that the walk would wait for.
  const int32_t members = from == 0 ? map->count : -1;
  int32_t seen = 0;
  for (int32_t i = from; i < n; ++i) {
    if (ahead) {
      if (i + kCellAhead < n && e[i + kCellAhead].hash > 0) __builtin_prefetch(e[i + kCellAhead].slot);
      if (i + kObjectAhead < n && e[i + kObjectAhead].hash > 0) {
        const RValue* cell = e[i + kObjectAhead].slot;
        // The object's marking reads its flags, stamp and table, its visit its class and kind:
        // its header's first and last bytes span every line they may lie on.
        if (cell->Kind() == KIND_OBJECT) {
          const char* object = reinterpret_cast<const char*>(cell->obj);
          __builtin_prefetch(object);
          __builtin_prefetch(object + 64);
          __builtin_prefetch(object + sizeof(VxObjectBase) - 1);
        }
      }
    }
    if (e[i].hash <= 0) continue;
    if (left-- == 0) {
      gc.pausedMemberIndex = i;
      return;
    }
    // A large table's walk keeps the call: its fetches ahead overlap the misses already, and
    // inlined there the budgeted passes over a million objects' wide tables came out slower.
    if (ahead) {
      GC_MarkValue(e[i].slot, object);
    } else {
      bw::MarkWalkedValue(e[i].slot, object);
    }
    if (++seen == members) return;
  }
}

void bw::Value_GCMarkElements(VxObjectBase* holder, const ScriptArray* array, int32_t from) {
  GCCollector& gc = g_gc;
  const bool sliced = holder == gc.sliceObject;
  // The member walk paused in this visit: the elements wait for the visits after it.
  if (sliced && gc.pausedMemberIndex >= 0) return;
  const RValue* e = array->elements;
  const int32_t n = e != nullptr ? array->length : 0;
  const int32_t end = sliced && n - from > gc.elementSlice ? from + gc.elementSlice : n;
  // As for members: the objects a few elements ahead are fetched while this one is marked.
  constexpr int32_t kObjectAhead = 8;
  for (int32_t i = from; i < end; ++i) {
    if (i + kObjectAhead < n) {
      const RValue& ahead = e[i + kObjectAhead];
      if (ahead.Kind() == KIND_OBJECT) __builtin_prefetch(ahead.obj);
    }
    bw::MarkWalkedValue(&e[i], holder);
  }
  if (end < n) gc.pausedElementIndex = end;
}

void bw::GC_MarkValue(const RValue* value, VxObjectBase* container) {
  bw::MarkWalkedValue(value, container);
}

void bw::GC_MarkValueNoParent(const RValue* value) { GC_MarkValue(value, nullptr); }

void bw::GC_NoteDroppedReference(VxObjectBase* object) {
  if (object && object->generation > bw::g_gc.droppedGeneration) {
    bw::g_gc.droppedGeneration = object->generation;
  }
}

int32_t bw::g_gcPhase = bw::GC_IDLE;

thread_local bw::GCMemberStore bw::g_memberStore;
thread_local bw::GCMemberStore bw::g_slotForWrite;

namespace bw {
namespace {

// Whether the cell refers to the object (as an object, an accessor or the array it holds).
bool Holds(const RValue* cell, const VxObjectBase* object) {
  const uint32_t k = cell->Kind();
  if (k == KIND_OBJECT || k == KIND_ACCESSOR) return cell->obj == object;
  return k == KIND_ARRAY && cell->arr != nullptr && cell->arr->owner == object;
}

}  // namespace
}  // namespace bw

void bw::Value_WriteBarrierSlow(VxObjectBase* container, VxObjectBase* stored, const RValue* cell, int32_t id) {
  Value_CheckMainThread("You are copying a struct/array to another struct/array or a data structure "
                        "on a thread");
  if (!container || !stored) return;
  bw::GCCollector& gc = bw::g_gc;
  const bool eligible = g_gcPhase == GC_MARKING && bw::Value_GCInCollectedSet(stored->gcSlot) &&
                        stored->markCycle < gc.markCycle &&
                        stored->generation <= gc.markingGeneration;
  bool shaded = false;
  if (eligible &&
      (container->markCycle == gc.markCycle || !bw::Value_GCInCollectedSet(container->gcSlot))) {
    GC_MarkObject(stored, false, container);
    shaded = true;
  }
  BW_ASSERT(Value_GCStoreKeptColours(container, stored),
            "no object the marking has passed holds an unqueued white one");
  // A nursery collection marking over several passes took its roots before this store.
  if (gc.nurseryStep == GC_NURSERY_MARKING) Value_GCShadeForNursery(stored);
  if (container->generation == stored->generation && bw::Value_GCInNursery(stored) &&
      !bw::Value_GCInNursery(container)) {
    // Nothing older refers to the nursery object, but an object the nursery collection does not
    // walk now does: remembered, it is a root of that collection.
    GCGeneration_Remember(&gc.generations[0], stored);
  }
  // The compaction ages what it passes (below the collected generation less one): a container it
  // has yet to reach counts as aged already, or a store made now would be an older-to-younger
  // reference nothing recorded once the compaction passes it.
  int32_t containerGeneration = container->generation;
  if (g_gcPhase == GC_COMPACTING && container->gcSlot >= gc.compactNext &&
      container->gcSlot <= gc.compactEnd && containerGeneration < gc.collectingGeneration - 1) {
    ++containerGeneration;
  }
  if (containerGeneration > stored->generation) {
    GCGeneration_Remember(&gc.generations[stored->generation], stored);
    if (eligible && !shaded) GC_MarkObject(stored, false, container);
    if (stored->generation + 1 < containerGeneration) {
      if (cell == nullptr && g_memberStore.container == container) {
        cell = g_memberStore.cell;
        id = g_memberStore.id;
      }
      // The cell last handed out for writing, when it is this container's and holds the stored
      // object: the member this store wrote. Taken once: a second store of the object into
      // another member of the container finds none and remembers the container whole, so no
      // member holding it goes unrecorded. (Between two passes the generations stand still, so
      // an earlier store of the object that needed no record leaves none owed now.) The cell is
      // read only once it is known to be the container's still.
      if (cell == nullptr && g_slotForWrite.container == container) {
        const GCMemberStore hint = g_slotForWrite;
        g_slotForWrite = GCMemberStore{};
        if (container->map != nullptr && hint.id >= 0 && container->map->Find(hint.id) == hint.cell &&
            bw::Holds(hint.cell, stored)) {
          cell = hint.cell;
          id = hint.id;
        }
      }
      // Logged only when the cell is the member's own in the container's table: the log finds
      // the member again by id.
      const bool logged = cell != nullptr && id >= 0 && container->map != nullptr &&
                          container->map->Find(id) == cell && Value_GCLogMember(container, id);
      if (!logged) {
        for (int k = stored->generation + 1; k < containerGeneration; ++k) {
          GCGeneration_Remember(&gc.generations[k], container);
        }
      }
    }
  }
}

void bw::Value_GCPromote(VxObjectBase* object, int32_t to) {
  GCCollector& gc = g_gc;
  const int32_t from = object->generation;
  if (to <= from) return;
  BW_ASSERT(bw::Value_GCHoldsInOwnSlot(gc.table, object) && to < GC_GENERATION_COUNT,
            "a promoted object sits in its own slot and moves to a generation that exists");
  object->generation = to;
  ++gc.enteredSinceCollected[to];
  if (from == 0) ++gc.promotedSincePass;
  bw::Value_GCSetSlotGeneration(gc.table, object->gcSlot, to);
  GCGeneration_WidenSlotRange(&gc.generations[to], object->gcSlot);
  // Its own entry goes: what older refers to it, an object of a generation above its new one, is
  // remembered as the container in the generations between (the barrier's rule), and one of its
  // new generation needs no entry. Kept, the entry would make it a root of every collection of
  // its new generation, alive or not, until a wider collection looks at it.
  if (object->flags & VXOBJ_GC_REMEMBERED) {
    gc.generations[from].rememberedSet.Remove(object);
    // Only the set of its own generation holds an object of generation 0.
    if (from == 0) object->flags &= ~VXOBJ_GC_REMEMBERED;
  }
  // The object's own marking walk visits every reference it holds; run again with marking
  // turned into remembering, it records the younger ones. It was marked in this collection, so
  // its stamp is cleared for the walk and put back, with the counters the walk moves.
  const uint32_t stamp = object->markCycle;
  const int32_t finalised = object->flags & VXOBJ_FINALISED;
  const int32_t touched = gc.touched;
  const int32_t markingGeneration = gc.markingGeneration;
  object->markCycle = 0;  // no cycle is 0
  gc.markingGeneration = 5;
  gc.promotingTo = to;
  gc.promoting = object;
  object->GCMarkTree(gc.bits, gc.BitCount());
  gc.promotingTo = -1;
  gc.promoting = nullptr;
  gc.markingGeneration = markingGeneration;
  gc.touched = touched;
  object->markCycle = stamp;
  object->flags = (object->flags & ~VXOBJ_FINALISED) | finalised;
}

bool bw::Value_GCIsMarking() {
  return g_gcPhase == GC_MARKING || g_gcPhase == GC_SWEEPING || g_gcPhase == GC_COMPACTING;
}
