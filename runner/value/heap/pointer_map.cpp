#include "runner/value/heap/pointer_map.h"
#include "runner/value/memory/memory_manager.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "runner/value/heap/hash_growth.h"

int32_t PointerMap_Hash(const void* key) {
  // Every bit of the address reaches the slot bits: objects come from pools whose blocks sit at
  // large power-of-two strides, and a hash of the low address bits alone gives the objects at one
  // offset of every block one home slot, so runs grow to thousands of entries and a removal or a
  // failed lookup walks them all.
  const uint64_t k = reinterpret_cast<uintptr_t>(key);
  const uint32_t h = static_cast<uint32_t>((k * 0x9E3779B97F4A7C15ull) >> 33);
  return static_cast<int32_t>(h != 0 ? h : 1);
}

namespace bw {
namespace {

PointerMapEntry* AllocPointerEntries(int32_t capacity) {
  auto* e = static_cast<PointerMapEntry*>(
      BW_ALLOC_ZERO(static_cast<size_t>(capacity) * sizeof(PointerMapEntry)));
  if (!e) throw std::bad_alloc();
  return e;
}

}  // namespace
}  // namespace bw

PointerMap::PointerMap(int32_t initialCapacity)
    : capacity(initialCapacity), count(0), mask(0), growThreshold(0), entries(nullptr),
      releaseEntry(nullptr) {
  Reset();
}

PointerMap::~PointerMap() { BW_FREE(entries); }

void PointerMap::MoveEntriesTo(PointerMap* to) const {
  BW_FREE(to->entries);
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
    growThreshold = bw::HashGrowThreshold(capacity);
    count = 0;
    return;
  }
  BW_FREE(spare);
  Reset();
}

void PointerMap::Reset() {
  entries = bw::AllocPointerEntries(capacity);
  mask = capacity - 1;
  growThreshold = bw::HashGrowThreshold(capacity);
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
  BW_FREE(old);
}

void PointerMap::Insert(void* key, void* value) {
  if (count > growThreshold) Resize(capacity * 2);
  ++count;
  PointerMapEntry carried{value, key, PointerMap_Hash(key)};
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
  const int32_t h = PointerMap_Hash(key);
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
