#pragma once
// NameMap: string key -> int32 value, open addressing with Robin Hood probing.
//
// Layout: a power-of-two entry array (8 at creation). Each entry holds the value, a pointer to
// the caller's key text (the map never copies or frees keys, so they must outlive the map) and
// the stored hash: MurmurHash3 x86-32 (seed 0) of the key bytes with bit 31 cleared; 0 marks an
// empty entry. An entry's probe distance is (capacity + position - (hash & mask)) & mask. The
// map grows to double size before an insert that finds the count above the threshold
// (capacity * 0.6 computed in single precision and truncated: 4, 9, 19, 38 ...).

#include <cstdint>

class NameMap {
 public:
  struct Entry {
    int32_t value;
    const char* key;
    int32_t hash;
  };
  // Called with the old value and its entry when an insert replaces a present key.
  using ReleaseHook = void (*)(int32_t oldValue, Entry* entry);

  explicit NameMap(int32_t capacity = 8);
  ~NameMap();
  NameMap(const NameMap&) = delete;
  NameMap& operator=(const NameMap&) = delete;

  void Insert(const char* key, int32_t value);
  // The entry whose hash and text equal the key, or null.
  const Entry* Find(const char* key) const;
  // The same with the key's Hash already known, for a caller that looks one key up in two maps.
  const Entry* Find(const char* key, int32_t hash) const;
  // The first entry on the probe path whose stored hash equals `hash` (texts not compared).
  const Entry* FindByHash(int32_t hash) const;
  // Removes the entry found by the key's hash alone (the release hook sees it first); the
  // entries after it shift back so no probe path is broken. Nothing for an absent key.
  void Remove(const char* key);
  // Every entry released through the hook and dropped; the capacity stays.
  void Clear();

  int32_t Capacity() const { return capacity_; }
  int32_t Count() const { return count_; }
  int32_t Threshold() const { return threshold_; }
  const Entry* Entries() const { return entries_; }
  void SetReleaseHook(ReleaseHook hook) { release_ = hook; }

  static int32_t Hash(const char* key);

 private:
  void Grow();
  void Allocate(int32_t capacity);

  int32_t capacity_ = 0;
  int32_t count_ = 0;
  int32_t mask_ = 0;
  int32_t threshold_ = 0;
  Entry* entries_ = nullptr;
  ReleaseHook release_ = nullptr;
};
