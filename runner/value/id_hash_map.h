#pragma once
// IdHashMap: integer key -> pointer, for integer-keyed lookups (layer element ids, script
// caches keyed by number or by routine address).
//
// Open addressing with Robin Hood probing over a power-of-two table, grown (doubling) at a load of
// 0.6. Stored hash = (key * 0x1E3779B1 + 1) & 0x7FFFFFFF, computed on the low 32 bits; 0 marks an
// empty entry. Unlike the member map, different keys can share a hash, so keys are compared.

#include <cstdint>

namespace bw {

class IdHashMap {
 public:
  explicit IdHashMap(int32_t initialCapacity = 8);
  ~IdHashMap();
  IdHashMap(const IdHashMap&) = delete;
  IdHashMap& operator=(const IdHashMap&) = delete;

  static int32_t HashOf(int64_t key) {
    return static_cast<int32_t>((static_cast<uint32_t>(key) * 0x1E3779B1u + 1u) & 0x7FFFFFFFu);
  }

  // The value of key; `found` (when given) tells a stored null from an absent key.
  void* Find(int64_t key, bool* found = nullptr) const;
  // Adds key or replaces its value.
  void Insert(int64_t key, void* value);
  // Removes key when present (backward-shift deletion).
  void Remove(int64_t key);
  void Clear();

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  // Slot i of the entry array, for walks in array order: false for an empty slot.
  bool SlotAt(int32_t i, int64_t* key, void** value) const {
    const Entry& e = entries_[i];
    if (e.hash <= 0) return false;
    *key = e.key;
    *value = e.value;
    return true;
  }

 private:
  struct Entry {
    int64_t key;
    void* value;
    int32_t hash;  // 0: empty
  };

  int32_t IndexOf(int64_t key) const;
  void Allocate(int32_t capacity);

  Entry* entries_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  int32_t mask_ = 0;
  int32_t growThreshold_ = 0;
};

}  // namespace bw
