#pragma once
// Integer-keyed maps: 64-bit id key -> value, for layer element ids, object children and an
// object type's events.
//
// Open addressing with Robin Hood probing over a power-of-two table, grown (doubling) at a load of
// 0.6. Each entry keeps a stored hash in 1 .. 0x7FFFFFFF; 0 marks an empty slot. Different keys can
// share a hash, so keys are compared. Walks go in slot order (At, SlotAt), which the hash fixes.

#include <cstdint>

namespace bw {

// The stored hash of the key's low 32 bits only: ids that fit 32 bits.
struct IdHashLow32 {
  static int32_t Of(int64_t key) {
    return static_cast<int32_t>((static_cast<uint32_t>(key) * 0x1E3779B1u + 1u) & 0x7FFFFFFFu);
  }
};

// The stored hash of all 64 bits: keys that pack two numbers, such as (type << 32) | subtype.
struct IdHashMixed64 {
  static int32_t Of(int64_t key) {
    const uint64_t mixed = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C55ull;
    return static_cast<int32_t>(((mixed >> 32) + 1) & 0x7FFFFFFFu);
  }
};

// Value is a pointer type. The members are defined in id_hash_map_impl.h and instantiated once
// per map kind, next to the kind's declaration.
template <typename Value, typename Hash>
class RobinHoodIdMap {
 public:
  struct Entry {
    int64_t key;
    Value value;
    int32_t hash;  // 0: empty
  };

  explicit RobinHoodIdMap(int32_t initialCapacity = 8);
  ~RobinHoodIdMap();
  RobinHoodIdMap(const RobinHoodIdMap&) = delete;
  RobinHoodIdMap& operator=(const RobinHoodIdMap&) = delete;

  static int32_t HashOf(int64_t key) { return Hash::Of(key); }

  // The value of key; `found` (when given) tells a stored null from an absent key.
  Value Find(int64_t key, bool* found = nullptr) const;
  bool Contains(int64_t key) const { return IndexOf(key) >= 0; }
  // Adds key or replaces its value.
  void Insert(int64_t key, Value value);
  // Removes key when present (backward-shift deletion).
  void Remove(int64_t key);
  // Empties the map and keeps its capacity.
  void Clear();

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  // Slot i of the entry array; an empty slot has hash 0.
  const Entry& At(int32_t i) const { return entries_[i]; }
  // Slot i, for walks in slot order: false for an empty slot.
  bool SlotAt(int32_t i, int64_t* key, Value* value) const {
    const Entry& e = entries_[i];
    if (e.hash <= 0) return false;
    *key = e.key;
    *value = e.value;
    return true;
  }

 private:
  int32_t IndexOf(int64_t key) const;
  void Allocate(int32_t capacity);

  // Many maps (one set per room) are never filled: the table is made on the first insert, with
  // the capacity the map was constructed with. Until then the capacity is 0.
  Entry* entries_ = nullptr;
  int32_t firstCapacity_ = 8;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  int32_t mask_ = 0;
  int32_t growThreshold_ = 0;
};

using IdHashMap = RobinHoodIdMap<void*, IdHashLow32>;
extern template class RobinHoodIdMap<void*, IdHashLow32>;
// Integer values by integer key: a sequence's event scripts, a sequence instance's particle tracks.
extern template class RobinHoodIdMap<int32_t, IdHashLow32>;

}  // namespace bw
