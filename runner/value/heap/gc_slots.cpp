// The collector's slot table: registration and slot release.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runner/value/heap/gc.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/memory/invariant.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/memory/main_thread.h"

namespace bw {
namespace {

// The free-range stack's largest size, in ints. A sweep frees slot after slot: past this size a
// freed slot is found again by the scan around the hint instead, so the stack never grows (and
// copies) by megabytes inside a frame.
constexpr int32_t kMaxFreeRangeInts = 1 << 18;

void PushFreeRange(GCSlotTable& t, int32_t first, int32_t last, bool mayDrop) {
  // A slot right after the top range extends it (a sweep frees runs of neighbours in order).
  if (t.freeRangeInts >= 2 && t.freeRanges[t.freeRangeInts - 1] + 1 == first &&
      t.freeRanges[t.freeRangeInts - 2] <= t.freeRanges[t.freeRangeInts - 1]) {
    t.freeRanges[t.freeRangeInts - 1] = last;
    return;
  }
  if (t.freeRangeInts + 2 > t.freeRangeCapacity) {
    if (mayDrop && t.freeRangeCapacity >= kMaxFreeRangeInts) return;
    int32_t cap = t.freeRangeCapacity ? t.freeRangeCapacity * 2 : 64;
    while (cap < t.freeRangeInts + 2) cap *= 2;
    auto* grown = static_cast<int32_t*>(BW_REALLOC(t.freeRanges, sizeof(int32_t) * cap));
    if (!grown) throw std::bad_alloc();
    t.freeRanges = grown;
    t.freeRangeCapacity = cap;
  }
  t.freeRanges[t.freeRangeInts++] = first;
  t.freeRanges[t.freeRangeInts++] = last;
}

void GcSlotsGrow(GCCollector& gc) {
  GCSlotTable& t = gc.table;
  const int32_t oldSize = t.size;
  int32_t newSize = t.size * 3 / 2;
  if (newSize <= oldSize) newSize = oldSize + 16;  // an empty table must grow too
  auto* grown = static_cast<VxObjectBase**>(BW_REALLOC(t.slots, sizeof(VxObjectBase*) * newSize));
  if (!grown) throw std::bad_alloc();
  std::memset(grown + oldSize, 0, sizeof(VxObjectBase*) * (newSize - oldSize));
  t.slots = grown;
  const int32_t oldWords = (oldSize + 31) / 32;
  const int32_t newWords = (newSize + 31) / 32;
  auto* occupied = static_cast<uint32_t*>(BW_REALLOC(t.occupied, sizeof(uint32_t) * newWords));
  if (!occupied) throw std::bad_alloc();
  std::memset(occupied + oldWords, 0, sizeof(uint32_t) * (newWords - oldWords));
  t.occupied = occupied;
  auto* generations =
      static_cast<uint8_t*>(BW_REALLOC(t.generations, static_cast<size_t>(newWords) * 32));
  if (!generations) throw std::bad_alloc();
  std::memset(generations + static_cast<size_t>(oldWords) * 32, 0,
              static_cast<size_t>(newWords - oldWords) * 32);
  t.generations = generations;
  auto* fresh = static_cast<uint32_t*>(BW_REALLOC(t.fresh, sizeof(uint32_t) * newWords));
  if (!fresh) throw std::bad_alloc();
  std::memset(fresh + oldWords, 0, sizeof(uint32_t) * (newWords - oldWords));
  t.fresh = fresh;
  auto* condemned = static_cast<uint32_t*>(BW_REALLOC(t.condemned, sizeof(uint32_t) * newWords));
  if (!condemned) throw std::bad_alloc();
  std::memset(condemned + oldWords, 0, sizeof(uint32_t) * (newWords - oldWords));
  t.condemned = condemned;
  // The marking bits grow here with the table's own bitsets, not at a collector pass's start:
  // grown there, a pass took the fresh pages' faults (on 2 MiB pages, a hundred microseconds
  // each) inside its budget. The marks a collection under way has set are copied over.
  if (newWords > gc.bitWords) {
    auto* bits = static_cast<uint32_t*>(BW_REALLOC(gc.bits, sizeof(uint32_t) * newWords));
    if (!bits) throw std::bad_alloc();
    std::memset(bits + gc.bitWords, 0, sizeof(uint32_t) * (newWords - gc.bitWords));
    gc.bits = bits;
    gc.bitWords = newWords;
  }
  t.size = newSize;
  PushFreeRange(t, oldSize, newSize - 1, false);
}

int32_t FindSlot(GCSlotTable& t) {
  // The free-range stack first.
  while (t.freeRangeInts >= 2) {
    int32_t& first = t.freeRanges[t.freeRangeInts - 2];
    const int32_t last = t.freeRanges[t.freeRangeInts - 1];
    const int32_t candidate = first;
    if (first >= last) {
      t.freeRangeInts -= 2;
    } else {
      ++first;
    }
    if (candidate < t.size && !t.slots[candidate]) return candidate;
  }
  // Then scans from the hint, round to it.
  for (int32_t i = t.hint; i < t.size; ++i) {
    if (!t.slots[i]) return i;
  }
  for (int32_t i = 0; i < t.hint && i < t.size; ++i) {
    if (!t.slots[i]) return i;
  }
  return -1;
}

}  // namespace
}  // namespace bw

int bw::GC_RegisterObject(VxObjectBase* object) {
  bw::Value_CheckMainThread(
      "You are allocating a struct/array on a thread - this can also be caused by putting an "
      "object\\array into a data structure (i.e. a ds_map) on a thread");
  bw::GCCollector& gc = bw::g_gc;
  bw::GCSlotTable& t = gc.table;
  // A new object takes any free slot, inside the range of a collection under way too: the
  // slot's fresh bit keeps the sweep and the compaction off the object (a store into it before
  // the compaction passes its slot counts it as aged, so no reference is missed). Were the range
  // closed, a long session (a collection under way most of the time, its range most of the
  // table) would find its free slots inside the range and grow the table at every collection.
  if (t.liveCount >= t.size) bw::GcSlotsGrow(gc);
  int32_t slot = bw::FindSlot(t);
  if (slot < 0) {
    bw::GcSlotsGrow(gc);
    slot = bw::FindSlot(t);
  }
  // A slot handed out twice would drop the object in it from the collector's sight: it would be
  // neither marked nor swept again, and its memory would stay referenced after its release.
  BW_ASSERT(slot >= 0 && slot < t.size && t.slots[slot] == nullptr && !bw::Value_GCIsNurseryDead(t, slot),
            "a new object takes an empty slot");
  t.slots[slot] = object;
  bw::Value_GCSetOccupied(t, slot);
  bw::Value_GCSetSlotGeneration(t, slot, gc.allocGeneration);
  ++t.liveCount;
  t.hint = slot;
  if (bw::Value_GCNurseryOpen()) {
    t.fresh[slot >> 5] |= 1u << (slot & 31);
    bw::Value_GCNoteNurserySlot(slot);
  }
  return slot;
}

void bw::Value_GCReleaseSlot(int32_t slot) {
  GCSlotTable& t = g_gc.table;
  if (slot < 0 || slot >= t.size || !t.slots[slot]) return;
  t.slots[slot] = nullptr;
  bw::Value_GCClearOccupied(t, slot);
  // Not left set for whatever the slot holds next: an older object the compaction moves here
  // would count as the nursery's, which collects it without walking what refers to it.
  t.fresh[slot >> 5] &= ~(1u << (slot & 31));
  t.condemned[slot >> 5] &= ~(1u << (slot & 31));
  bw::PushFreeRange(t, slot, slot, true);
  if (slot < t.hint) t.hint = slot;
  --t.liveCount;
}

void bw::Value_GCReleaseSlots(const int32_t* slots, int32_t count) {
  GCSlotTable& t = g_gc.table;
  int32_t hint = t.hint;
  int32_t released = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t slot = slots[i];
    if (slot < 0 || slot >= t.size || !t.slots[slot]) continue;
    t.slots[slot] = nullptr;
    const uint32_t bit = ~(1u << (slot & 31));
    t.occupied[slot >> 5] &= bit;
    t.fresh[slot >> 5] &= bit;
    t.condemned[slot >> 5] &= bit;
    bw::PushFreeRange(t, slot, slot, true);
    hint = std::min(hint, slot);
    ++released;
  }
  t.hint = hint;
  t.liveCount -= released;
}

int32_t bw::Value_GCLiveObjectCount() { return g_gc.table.liveCount; }

void bw::Value_GCFindRegisteredObjects(const void* (*keyOf)(const VxObjectBase* object), const uintptr_t* keys,
                                  int32_t count, VxObjectBase** found) {
  for (int32_t k = 0; k < count; ++k) found[k] = nullptr;
  if (count <= 0) return;
  const GCSlotTable& t = g_gc.table;
  for (int32_t i = 0; i < t.size; ++i) {
    VxObjectBase* o = t.slots[i];
    if (o == nullptr || bw::Value_GCIsNurseryDead(t, i) || Value_GCIsCondemned(o)) continue;
    const void* key = keyOf(o);
    if (key == nullptr) continue;
    const uintptr_t address = reinterpret_cast<uintptr_t>(key);
    const uintptr_t* at = std::lower_bound(keys, keys + count, address);
    // Every copy of a repeated key gets the object.
    for (; at != keys + count && *at == address; ++at)
      if (found[at - keys] == nullptr) found[at - keys] = o;
  }
}
