#pragma once
// ObjectEventMap: an object type's events keyed by (event type << 32) | subtype, the subtype
// widened with its sign. Open addressing with Robin Hood probing over a power-of-two array;
// stored hash 0 marks an empty slot. The map never frees the events it holds: objects share
// them with their descendants.

#include <cstdint>

class CEvent;

class ObjectEventMap {
 public:
  struct Entry {
    CEvent* value;
    int64_t key;
    int32_t hash;  // 0: empty
  };

  ObjectEventMap();
  ~ObjectEventMap();
  ObjectEventMap(const ObjectEventMap&) = delete;
  ObjectEventMap& operator=(const ObjectEventMap&) = delete;

  static int64_t Key(int32_t type, int32_t subtype) {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(type)) << 32) |
           static_cast<int64_t>(subtype);
  }
  static int32_t KeyType(int64_t key) { return static_cast<int32_t>(key >> 32); }
  static int32_t KeySubtype(int64_t key) { return static_cast<int32_t>(key); }
  static int32_t HashOf(int64_t key) {
    const uint64_t mixed = static_cast<uint64_t>(key) * 0x9E3779B97F4A7C55ull;
    return static_cast<int32_t>(((mixed >> 32) + 1) & 0x7FFFFFFFu);
  }

  CEvent* Find(int64_t key) const;
  bool Contains(int64_t key) const { return IndexOf(key) >= 0; }
  // Adds the key, or replaces the value an equal key holds (calling the release callback).
  void Insert(int64_t key, CEvent* event);
  // Empties the map and keeps its capacity.
  void Clear();

  int32_t Capacity() const { return capacity_; }
  int32_t Count() const { return count_; }
  // Slot i of the entry array (array order is the order of every walk over the map).
  const Entry& At(int32_t i) const { return entries_[i]; }

  // Called with the old entry when a value is replaced; no map of the object types sets it.
  void (*release)(Entry* old) = nullptr;

 private:
  int32_t IndexOf(int64_t key) const;
  void Allocate(int32_t capacity);

  int32_t capacity_ = 0;
  int32_t count_ = 0;
  int32_t mask_ = 0;
  int32_t growThreshold_ = 0;
  Entry* entries_ = nullptr;
};
