#include "runner/instance/object_event_map.h"

#include <cstring>

#include "runner/value/memory_manager.h"
#include "runner/value/property_map.h"

ObjectEventMap::ObjectEventMap() { Allocate(8); }

ObjectEventMap::~ObjectEventMap() { BW_FREE(entries_); }

void ObjectEventMap::Allocate(int32_t capacity) {
  entries_ = static_cast<Entry*>(BW_ALLOC_ZERO(sizeof(Entry) * static_cast<size_t>(capacity)));
  capacity_ = capacity;
  mask_ = capacity - 1;
  growThreshold_ = bw::HashGrowThreshold(capacity);
  count_ = 0;
}

int32_t ObjectEventMap::IndexOf(int64_t key) const {
  const int32_t h = HashOf(key);
  int32_t i = h & mask_;
  for (int32_t d = 0;; ++d) {
    const Entry& e = entries_[i];
    if (e.hash == 0 || ((capacity_ + i - (e.hash & mask_)) & mask_) < d) return -1;
    if (e.hash == h && e.key == key) return i;
    i = (i + 1) & mask_;
  }
}

CEvent* ObjectEventMap::Find(int64_t key) const {
  const int32_t i = IndexOf(key);
  return i < 0 ? nullptr : entries_[i].value;
}

void ObjectEventMap::Insert(int64_t key, CEvent* event) {
  if (count_ > growThreshold_) {
    Entry* old = entries_;
    const int32_t oldCapacity = capacity_;
    Allocate(capacity_ * 2);
    for (int32_t i = 0; i < oldCapacity; ++i)
      if (old[i].hash > 0) Insert(old[i].key, old[i].value);
    BW_FREE(old);
  }
  ++count_;
  Entry carried{event, key, HashOf(key)};
  int32_t i = carried.hash & mask_;
  for (int32_t d = 0;; ++d) {
    Entry& e = entries_[i];
    if (e.hash == 0) {
      e = carried;
      return;
    }
    const int32_t occupant = (capacity_ + i - (e.hash & mask_)) & mask_;
    if (occupant < d) {
      Entry displaced = e;
      e = carried;
      carried = displaced;
      d = occupant;
    } else if (occupant == d && e.hash == carried.hash && e.key == carried.key) {
      if (release != nullptr) release(&e);
      e.value = carried.value;
      --count_;
      return;
    }
    i = (i + 1) & mask_;
  }
}

void ObjectEventMap::Clear() {
  std::memset(entries_, 0, sizeof(Entry) * static_cast<size_t>(capacity_));
  count_ = 0;
}
