/*
 * An open-addressing hash table with linear probing that keeps entries ordered by distance from
 * their home slot. Insert maintains that order and Find relies on it to stop early. A zero hash
 * marks an empty slot.
 */
#include "runner/value/name_map.h"

#include "runner/value/murmur3_hash.h"

int32_t NameMap::Hash(const char* key) {
  const uint32_t h = Murmur3_HashString(key);
  return int32_t(h & 0x7fffffffu);
}

NameMap::NameMap(int32_t capacity) { Allocate(capacity); }

NameMap::~NameMap() { delete[] entries_; }

void NameMap::Allocate(int32_t capacity) {
  capacity_ = capacity;
  // The mask replaces a modulo, so capacity must be a power of two.
  mask_ = capacity - 1;
  // Capacity 64 gives 38, so the insert that finds 39 entries grows the table first.
  threshold_ = int32_t(float(capacity) * 0.6f);
  entries_ = new Entry[capacity]();
}

void NameMap::Grow() {
  Entry* old = entries_;
  const int32_t oldCapacity = capacity_;
  Allocate(oldCapacity * 2);
  const int32_t keep = count_;
  // Insert counts again and tests the threshold, so counting restarts at zero while rehashing.
  count_ = 0;
  for (int32_t i = 0; i < oldCapacity; ++i) {
    if (old[i].hash > 0) Insert(old[i].key, old[i].value);
  }
  count_ = keep;
  delete[] old;
}

void NameMap::Insert(const char* key, int32_t value) {
  if (count_ > threshold_) Grow();
  ++count_;
  Entry carried{value, key, Hash(key)};
  int32_t p = carried.hash & mask_;
  int32_t d = 0;
  for (;;) {
    Entry& resident = entries_[p];
    if (resident.hash == 0) {
      resident = carried;
      return;
    }
    // The resident's distance from home, with wrap-around: capacity 8, home 6, slot 1 gives (8 + 1
    // - 6) & 7 = 3.
    const int32_t r = (capacity_ + p - (resident.hash & mask_)) & mask_;
    // The entry farther from home takes the slot, and the displaced one is carried on from its own
    // distance.
    if (r < d) {
      Entry tmp = resident;
      resident = carried;
      carried = tmp;
      d = r;
    } else if (r == d && resident.hash == carried.hash &&
               CStrEquals(resident.key, carried.key)) {
      if (release_) release_(resident.value, &resident);
      resident = carried;
      // A replaced key adds no entry, so the count made above is undone.
      --count_;
      return;
    }
    p = (p + 1) & mask_;
    ++d;
  }
}

const NameMap::Entry* NameMap::Find(const char* key) const {
  const int32_t h = Hash(key);
  int32_t p = h & mask_;
  for (int32_t d = 0;; ++d) {
    const Entry& resident = entries_[p];
    if (resident.hash == 0) return nullptr;
    const int32_t r = (capacity_ + p - (resident.hash & mask_)) & mask_;
    // Insert would have displaced this nearer resident, so the key cannot lie further on.
    if (d > r) return nullptr;
    if (resident.hash == h && CStrEquals(resident.key, key)) return &resident;
    p = (p + 1) & mask_;
  }
}
