/*
 * Lookup, insertion and removal all work from an entry's distance to its home slot, hash & mask_,
 * counted with wraparound. Insert lets the entry further from home take the slot, and IndexOf
 * relies on that order to end a miss early. Remove closes the gap it makes, so no deleted markers
 * are needed.
 */
#pragma once
// The members of RobinHoodIdMap, included only where a map kind is instantiated.

#include "runner/value/heap/id_hash_map.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/property_map.h"

namespace bw {

template <typename V, typename H>
RobinHoodIdMap<V, H>::RobinHoodIdMap(int32_t initialCapacity)
    : firstCapacity_(initialCapacity) {}

template <typename V, typename H>
RobinHoodIdMap<V, H>::~RobinHoodIdMap() {
  BW_FREE(entries_);
}

template <typename V, typename H>
void RobinHoodIdMap<V, H>::Allocate(int32_t capacity) {
  entries_ = static_cast<Entry*>(BW_ALLOC_ZERO(sizeof(Entry) * static_cast<size_t>(capacity)));
  capacity_ = capacity;
  // Masking stands in for modulo, so capacity must be a power of two.
  mask_ = capacity - 1;
  growThreshold_ = Value_HashGrowThreshold(capacity);
  count_ = 0;
}

template <typename V, typename H>
int32_t RobinHoodIdMap<V, H>::IndexOf(int64_t key) const {
  if (entries_ == nullptr) return -1;
  const int32_t h = HashOf(key);
  int32_t i = h & mask_;
  for (int32_t d = 0;; ++d) {
    const Entry& e = entries_[i];
    // A resident nearer its home than the probe has walked proves the key absent, as Insert would
    // have displaced it. With capacity 8, home 6 and slot 1 the distance is (8 + 1 - 6) & 7 = 3.
    if (e.hash == 0 || ((capacity_ + i - (e.hash & mask_)) & mask_) < d) return -1;
    if (e.hash == h && e.key == key) return i;
    i = (i + 1) & mask_;
  }
}

template <typename V, typename H>
V RobinHoodIdMap<V, H>::Find(int64_t key, bool* found) const {
  const int32_t i = IndexOf(key);
  if (found) *found = i >= 0;
  return i < 0 ? V{} : entries_[i].value;
}

template <typename V, typename H>
void RobinHoodIdMap<V, H>::Insert(int64_t key, V value) {
  const int32_t present = IndexOf(key);
  if (present >= 0) {
    entries_[present].value = value;
    return;
  }
  if (entries_ == nullptr) {
    Allocate(firstCapacity_);
  } else if (count_ > growThreshold_) {
    Entry* old = entries_;
    const int32_t oldCapacity = capacity_;
    // Resets count_, which the reinserts below build up again. Capacity 8 has threshold 4, so the
    // sixth key is the one that doubles it.
    Allocate(capacity_ * 2);
    for (int32_t i = 0; i < oldCapacity; ++i) {
      if (old[i].hash > 0) Insert(old[i].key, old[i].value);
    }
    BW_FREE(old);
  }
  ++count_;
  Entry carried{key, value, HashOf(key)};
  int32_t i = carried.hash & mask_;
  for (int32_t d = 0;; ++d) {
    Entry& e = entries_[i];
    if (e.hash == 0) {
      e = carried;
      return;
    }
    const int32_t resident = (capacity_ + i - (e.hash & mask_)) & mask_;
    if (resident < d) {
      const Entry t = e;
      e = carried;
      carried = t;
      // The displaced entry walks on from its own distance.
      d = resident;
    }
    i = (i + 1) & mask_;
  }
}

template <typename V, typename H>
void RobinHoodIdMap<V, H>::Remove(int64_t key) {
  int32_t i = IndexOf(key);
  if (i < 0) return;
  for (;;) {
    const int32_t next = (i + 1) & mask_;
    const Entry& n = entries_[next];
    // An entry already at home must stay: moved back, it would sit before the slot where its
    // lookup starts.
    if (n.hash <= 0 || ((capacity_ + next - (n.hash & mask_)) & mask_) == 0) break;
    entries_[i] = n;
    i = next;
  }
  entries_[i] = Entry{0, V{}, 0};
  --count_;
}

template <typename V, typename H>
void RobinHoodIdMap<V, H>::Clear() {
  for (int32_t i = 0; i < capacity_; ++i) entries_[i] = Entry{0, V{}, 0};
  count_ = 0;
}

}  // namespace bw
