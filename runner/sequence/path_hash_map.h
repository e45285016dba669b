#pragma once
// A map keyed by evaluation paths (copies of the evaluation stack: the objects from the outermost
// sequence down to a track key). Two paths are equal when they hold the same objects in the same
// order. Open addressing with Robin Hood displacement over a power-of-two table that doubles
// past a load of 0.6; each entry keeps its path's hash (0 marks an empty slot) and its own copy
// of the path. Finding an entry hashes the path in place, so lookups allocate nothing.

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class VxObjectBase;

namespace bw {

// The XOR over the path's objects k of the low 32 bits of its address, rotated by a step that
// depends on k; never 0.
inline int32_t Sequence_EvaluationPathHash(VxObjectBase* const* path, int32_t count) {
  uint32_t h = 0;
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t w = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(path[k]));
    const uint32_t left = static_cast<uint32_t>(((24 - k) % 32 + 32) % 32);
    const uint32_t right = static_cast<uint32_t>((k + 7) % 32);
    h ^= (w << left) | (w >> right);
  }
  h &= 0x7FFFFFFFu;
  return h == 0 ? 1 : static_cast<int32_t>(h);
}

template <class Record>
class PathHashMap {
 public:
  struct Entry {
    VxObjectBase** path = nullptr;
    int32_t count = 0;
    int32_t hash = 0;  // 0: empty
    Record record{};
  };

  PathHashMap() = default;
  ~PathHashMap() { Clear(); }
  PathHashMap(const PathHashMap&) = delete;
  PathHashMap& operator=(const PathHashMap&) = delete;

  // The slot holding the path, -1 when absent.
  int32_t FindSlot(VxObjectBase* const* path, int32_t count) const {
    if (entries_.empty()) return -1;
    const int32_t hash = Sequence_EvaluationPathHash(path, count);
    const int32_t mask = static_cast<int32_t>(entries_.size()) - 1;
    for (int32_t distance = 0, slot = hash & mask;; ++distance, slot = (slot + 1) & mask) {
      const Entry& e = entries_[slot];
      if (e.hash == 0 || Distance(e.hash, slot) < distance) return -1;
      if (e.hash == hash && e.count == count &&
          (count == 0 || std::memcmp(e.path, path, sizeof(VxObjectBase*) * count) == 0))
        return slot;
    }
  }
  Record* Find(VxObjectBase* const* path, int32_t count) {
    const int32_t slot = FindSlot(path, count);
    return slot < 0 ? nullptr : &entries_[slot].record;
  }
  // Stores a copy of the path with the record, or replaces the record of an equal path.
  void Insert(VxObjectBase* const* path, int32_t count, const Record& record) {
    if (const int32_t slot = FindSlot(path, count); slot >= 0) {
      entries_[slot].record = record;
      return;
    }
    if (entries_.empty()) entries_.resize(8);
    if ((count_ + 1) * 10 > static_cast<int32_t>(entries_.size()) * 6) Grow();
    Entry e;
    e.count = count;
    e.path = new VxObjectBase*[count > 0 ? count : 1];
    if (count > 0) std::memcpy(e.path, path, sizeof(VxObjectBase*) * count);
    e.hash = Sequence_EvaluationPathHash(path, count);
    e.record = record;
    Place(std::move(e));
    ++count_;
  }
  // Empties the slot and moves the later entries of its probe run back one slot.
  void EraseAt(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(entries_.size()) || entries_[slot].hash == 0) return;
    delete[] entries_[slot].path;
    const int32_t mask = static_cast<int32_t>(entries_.size()) - 1;
    int32_t next = (slot + 1) & mask;
    while (entries_[next].hash != 0 && Distance(entries_[next].hash, next) > 0) {
      entries_[slot] = entries_[next];
      slot = next;
      next = (next + 1) & mask;
    }
    entries_[slot] = Entry{};
    --count_;
  }
  void Clear() {
    for (Entry& e : entries_) delete[] e.path;
    entries_.clear();
    count_ = 0;
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return static_cast<int32_t>(entries_.size()); }
  // Slot i for walks in slot order; an empty slot has hash 0.
  Entry& At(int32_t i) { return entries_[i]; }

 private:
  int32_t Distance(int32_t hash, int32_t slot) const {
    const int32_t mask = static_cast<int32_t>(entries_.size()) - 1;
    return (slot - (hash & mask)) & mask;
  }
  void Place(Entry e) {
    const int32_t mask = static_cast<int32_t>(entries_.size()) - 1;
    int32_t distance = 0;
    for (int32_t slot = e.hash & mask;; slot = (slot + 1) & mask, ++distance) {
      Entry& here = entries_[slot];
      if (here.hash == 0) {
        here = std::move(e);
        return;
      }
      const int32_t theirs = Distance(here.hash, slot);
      if (theirs < distance) {
        std::swap(here, e);
        distance = theirs;
      }
    }
  }
  void Grow() {
    std::vector<Entry> old;
    old.swap(entries_);
    entries_.resize(old.size() * 2);
    for (Entry& e : old)
      if (e.hash != 0) Place(std::move(e));
  }

  std::vector<Entry> entries_;
  int32_t count_ = 0;
};

}  // namespace bw
