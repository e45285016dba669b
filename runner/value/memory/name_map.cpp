#include "runner/value/memory/name_map.h"

#include "runner/value/memory/murmur3_hash.h"

int32_t NameMap::Hash(const char* key) {
  const uint32_t h = bw::Murmur3_HashString(key);
  return int32_t(h & 0x7fffffffu);
}

NameMap::NameMap(int32_t capacity) { Allocate(capacity); }

NameMap::~NameMap() { delete[] entries_; }

void NameMap::Allocate(int32_t capacity) {
  capacity_ = capacity;
  mask_ = capacity - 1;
  threshold_ = int32_t(float(capacity) * 0.6f);
  entries_ = new Entry[capacity]();
}

void NameMap::Grow() {
  Entry* old = entries_;
  const int32_t oldCapacity = capacity_;
  Allocate(oldCapacity * 2);
  const int32_t keep = count_;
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
    const int32_t r = (capacity_ + p - (resident.hash & mask_)) & mask_;
    if (r < d) {
      Entry tmp = resident;
      resident = carried;
      carried = tmp;
      d = r;
    } else if (r == d && resident.hash == carried.hash &&
               bw::Value_CStrEquals(resident.key, carried.key)) {
      if (release_) release_(resident.value, &resident);
      resident = carried;
      --count_;
      return;
    }
    p = (p + 1) & mask_;
    ++d;
  }
}

const NameMap::Entry* NameMap::Find(const char* key) const { return Find(key, Hash(key)); }

const NameMap::Entry* NameMap::Find(const char* key, int32_t h) const {
  int32_t p = h & mask_;
  for (int32_t d = 0;; ++d) {
    const Entry& resident = entries_[p];
    if (resident.hash == 0) return nullptr;
    const int32_t r = (capacity_ + p - (resident.hash & mask_)) & mask_;
    if (d > r) return nullptr;
    if (resident.hash == h && bw::Value_CStrEquals(resident.key, key)) return &resident;
    p = (p + 1) & mask_;
  }
}

namespace bw {
namespace {
// The position of the entry whose stored hash is `hash`, or -1.
int32_t SlotOfHash(const NameMap::Entry* entries, int32_t capacity, int32_t hash) {
  const int32_t mask = capacity - 1;
  int32_t p = hash & mask;
  for (int32_t d = 0; d < capacity; ++d) {
    const NameMap::Entry& resident = entries[p];
    if (resident.hash == 0) return -1;
    if (resident.hash == hash) return p;
    const int32_t r = (capacity + p - (resident.hash & mask)) & mask;
    if (r < d) return -1;
    p = (p + 1) & mask;
  }
  return -1;
}
}  // namespace
}  // namespace bw

const NameMap::Entry* NameMap::FindByHash(int32_t hash) const {
  const int32_t p = bw::SlotOfHash(entries_, capacity_, hash);
  return p < 0 ? nullptr : &entries_[p];
}

void NameMap::Remove(const char* key) {
  int32_t p = bw::SlotOfHash(entries_, capacity_, Hash(key));
  if (p < 0) return;
  if (release_) release_(entries_[p].value, &entries_[p]);
  for (;;) {
    const int32_t next = (p + 1) & mask_;
    const Entry& moved = entries_[next];
    if (moved.hash == 0 || ((capacity_ + next - (moved.hash & mask_)) & mask_) == 0) break;
    entries_[p] = moved;
    p = next;
  }
  entries_[p] = Entry{0, nullptr, 0};
  --count_;
}

void NameMap::Clear() {
  if (release_)
    for (int32_t i = 0; i < capacity_; ++i)
      if (entries_[i].hash > 0) release_(entries_[i].value, &entries_[i]);
  delete[] entries_;
  Allocate(capacity_);
  count_ = 0;
}
