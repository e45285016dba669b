#include "runner/value/heap/pointer_map.h"
#include "runner/value/memory/memory_manager.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "runner/value/heap/hash_growth.h"
#include "runner/value/memory/main_thread.h"

namespace bw {
namespace {

int32_t PointerMap_Hash(const void* key) {
  // Every bit of the address reaches the slot bits: objects come from pools whose blocks sit at
  // large power-of-two strides, and a hash of the low address bits alone gives the objects at one
  // offset of every block one home slot, so runs grow to thousands of entries and a removal or a
  // failed lookup walks them all.
  const uint64_t k = reinterpret_cast<uintptr_t>(key);
  const uint32_t h = static_cast<uint32_t>((k * 0x9E3779B97F4A7C15ull) >> 33);
  return static_cast<int32_t>(h != 0 ? h : 1);
}


// One freed entry array kept for each power-of-two capacity from 16 to 8192 (24 bytes to an
// entry: at most 393 KiB in all), on the main thread only. The collector's remembered sets trade
// arrays at every collection's start and are emptied and shrunk at their ends, so their arrays
// were freed and made again at a steady rate; a new one's pages came back from the system zeroed
// on first touch, inside a collector pass (12 faults for a 2048-entry set, 140-250 us), where
// clearing a kept one costs a few microseconds.
constexpr int32_t kKeptLowLog2 = 4;
constexpr int32_t kKeptHighLog2 = 13;
PointerMapEntry* g_kept[kKeptHighLog2 - kKeptLowLog2 + 1] = {};

// The slot of g_kept for an array of that capacity, or -1.
int32_t KeptIndex(int32_t capacity) {
  if (capacity <= 0 || (capacity & (capacity - 1)) != 0 || !bw::Value_RunnerIsMainThread()) return -1;
  const int32_t log2 = __builtin_ctz(static_cast<uint32_t>(capacity));
  return log2 >= kKeptLowLog2 && log2 <= kKeptHighLog2 ? log2 - kKeptLowLog2 : -1;
}

PointerMapEntry* AllocPointerEntries(int32_t capacity) {
  const size_t bytes = static_cast<size_t>(capacity) * sizeof(PointerMapEntry);
  if (const int32_t k = KeptIndex(capacity); k >= 0 && g_kept[k] != nullptr) {
    PointerMapEntry* e = g_kept[k];
    g_kept[k] = nullptr;
    std::memset(static_cast<void*>(e), 0, bytes);
    return e;
  }
  auto* e = static_cast<PointerMapEntry*>(BW_ALLOC_ZERO(bytes));
  if (!e) throw std::bad_alloc();
  return e;
}

}  // namespace

const PointerMapEntry* Value_PreparePointerEntries(int32_t capacity) {
  const int32_t k = KeptIndex(capacity);
  if (k < 0) return nullptr;
  if (g_kept[k] == nullptr) {
    // Written whole now: its pages come in here, not in the first use's clearing.
    g_kept[k] = static_cast<PointerMapEntry*>(BW_ALLOC_ZERO(static_cast<size_t>(capacity) * sizeof(PointerMapEntry)));
  }
  return g_kept[k];
}

bool Value_PointerEntriesReady(int32_t capacity) {
  const int32_t k = KeptIndex(capacity);
  return k >= 0 && g_kept[k] != nullptr;
}

void Value_FreePointerEntries(PointerMapEntry* entries, int32_t capacity) {
  if (entries == nullptr) return;
  if (const int32_t k = KeptIndex(capacity); k >= 0 && g_kept[k] == nullptr) {
    g_kept[k] = entries;
    return;
  }
  BW_FREE(entries);
}

}  // namespace bw

PointerMap::PointerMap(int32_t initialCapacity)
    : capacity(initialCapacity), count(0), mask(0), growThreshold(0), entries(nullptr),
      releaseEntry(nullptr) {
  Reset();
}

PointerMap::~PointerMap() { bw::Value_FreePointerEntries(entries, capacity); }

void PointerMap::MoveEntriesTo(PointerMap* to) const {
  bw::Value_FreePointerEntries(to->entries, to->capacity);
  to->capacity = capacity;
  to->count = count;
  to->mask = mask;
  to->growThreshold = growThreshold;
  to->entries = entries;
}

void PointerMap::HandEntriesTo(PointerMap* to, int32_t newCapacity) {
  PointerMapEntry* spare = to->entries;
  const int32_t spareCapacity = to->capacity;
  to->capacity = capacity;
  to->count = count;
  to->mask = mask;
  to->growThreshold = growThreshold;
  to->entries = entries;
  capacity = newCapacity;
  if (spare != nullptr && spareCapacity == newCapacity) {
    std::memset(static_cast<void*>(spare), 0, static_cast<size_t>(newCapacity) * sizeof(PointerMapEntry));
    entries = spare;
    mask = capacity - 1;
    growThreshold = bw::Value_HashGrowThreshold(capacity);
    count = 0;
    return;
  }
  bw::Value_FreePointerEntries(spare, spareCapacity);
  Reset();
}

void PointerMap::Reset() {
  entries = bw::AllocPointerEntries(capacity);
  mask = capacity - 1;
  growThreshold = bw::Value_HashGrowThreshold(capacity);
  count = 0;
}

void PointerMap::Resize(int32_t newCapacity) {
  PointerMapEntry* old = entries;
  const int32_t oldCapacity = capacity;
  capacity = newCapacity;
  Reset();
  for (int32_t i = 0; i < oldCapacity; ++i) {
    if (old[i].hash > 0) Insert(old[i].key, old[i].value);
  }
  bw::Value_FreePointerEntries(old, oldCapacity);
}

void PointerMap::Insert(void* key, void* value) {
  if (count > growThreshold) Resize(capacity * 2);
  ++count;
  PointerMapEntry carried{value, key, bw::PointerMap_Hash(key)};
  int32_t i = carried.hash & mask;
  int32_t d = 0;
  for (;;) {
    PointerMapEntry& e = entries[i];
    if (e.hash == 0) {
      e = carried;
      return;
    }
    const int32_t resident = (capacity + i - (e.hash & mask)) & mask;
    if (resident < d) {
      PointerMapEntry t = e;
      e = carried;
      carried = t;
      d = resident;
    } else if (resident == d && e.hash == carried.hash && e.key == carried.key) {
      if (releaseEntry) releaseEntry(e.key, &e);
      e.value = carried.value;
      e.key = carried.key;
      --count;
      return;
    }
    i = (i + 1) & mask;
    ++d;
  }
}

int32_t PointerMap::IndexOf(const void* key) const {
  const int32_t h = bw::PointerMap_Hash(key);
  int32_t i = h & mask;
  for (int32_t d = 0;; ++d) {
    const PointerMapEntry& e = entries[i];
    if (e.hash == h && e.key == key) return i;
    if (e.hash == 0 || ((capacity + i - (e.hash & mask)) & mask) < d) return -1;
    i = (i + 1) & mask;
  }
}

void* PointerMap::Find(const void* key) const {
  const int32_t i = IndexOf(key);
  return i < 0 ? nullptr : entries[i].value;
}

void PointerMap::Blank(const void* key) {
  const int32_t i = IndexOf(key);
  if (i < 0) return;
  entries[i].key = nullptr;
  entries[i].value = nullptr;
}

void PointerMap::Remove(const void* key) {
  int32_t i = IndexOf(key);
  if (i < 0) return;
  if (releaseEntry) releaseEntry(entries[i].key, &entries[i]);
  for (;;) {
    const int32_t next = (i + 1) & mask;
    const PointerMapEntry& n = entries[next];
    if (n.hash <= 0 || ((capacity + next - (n.hash & mask)) & mask) == 0) break;
    entries[i] = n;
    i = next;
  }
  entries[i] = PointerMapEntry{nullptr, nullptr, 0};
  --count;
}
