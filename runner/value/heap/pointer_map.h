#pragma once
// PointerMap: object pointer -> pointer, the same Robin Hood open addressing as PropertyMap.
//
// Stored hash = the top 31 bits of key * 2^64/phi (1 when they are 0), 0 = empty. An equal key is
// recognised by hash and key at equal probe distance. The entry-release callback, when set, sees
// an entry whose value is about to be replaced or which is being removed. Used for object containers,
// the collector's remembered sets (key and value the same object) and struct cloning.

#include <cstdint>

struct PointerMapEntry {
  void* value;
  void* key;
  int32_t hash;  // 0: empty
};
static_assert(sizeof(PointerMapEntry) == 24);

using PointerMapReleaseFn = void (*)(void* key, PointerMapEntry* entry);

namespace bw {
// Frees an entry array of that capacity, or keeps it for the next array of its capacity made on
// the main thread (pointer_map.cpp).
void Value_FreePointerEntries(PointerMapEntry* entries, int32_t capacity);
// Keeps an entry array of that capacity ready for the next one made on the main thread, making
// it now when none is kept: a new one's pages come in as it is first written, a fault each, which
// costs tens of microseconds apiece where the system backs pages on first touch, so a caller
// outside a time budget makes it ahead of the one that will need it inside one. Returns the array
// kept, or null when that capacity is not kept (not a power of two from 16 to 8192, off the main
// thread) or there was no memory for it; the array's user then makes its own, as it would have.
const PointerMapEntry* Value_PreparePointerEntries(int32_t capacity);
// Whether an entry array of that capacity is kept ready.
bool Value_PointerEntriesReady(int32_t capacity);
}  // namespace bw

struct PointerMap {
  int32_t capacity;
  int32_t count;
  int32_t mask;
  int32_t growThreshold;
  PointerMapEntry* entries;
  PointerMapReleaseFn releaseEntry;

  explicit PointerMap(int32_t initialCapacity = 8);
  ~PointerMap();
  PointerMap(const PointerMap&) = delete;
  PointerMap& operator=(const PointerMap&) = delete;

  void* Find(const void* key) const;
  void Insert(void* key, void* value);
  void Remove(const void* key);
  // Empties the key's entry in place (key and value null, hash kept) without moving any other
  // entry, so a walk over the entries by index stays valid; the count is unchanged. Only for a
  // map that takes no more inserts.
  void Blank(const void* key);
  // A new empty entry array of the current capacity; the previous array is not freed here.
  void Reset();
  // Hands this map's entry array, as it stands, to `to` (whose own array is freed): `to` then
  // holds these entries and this map still points at them until it is Reset. For a large map:
  // the new array Reset makes is zeroed by its pages as they are first touched.
  void MoveEntriesTo(PointerMap* to) const;
  // Hands this map's entry array, as it stands, to `to`, and starts this map again empty at
  // newCapacity (a power of two), in the array `to` held, cleared, when it has that capacity (else
  // that one is freed and a new one made). A small map taken over again and again (the
  // collector's member log, at each collection's start) so goes back and forth between two
  // arrays: freeing one and making another cost a collection's start up to 100 us at times. A
  // large one (a remembered set of a hundred thousand entries) is cheaper made anew than cleared.
  void HandEntriesTo(PointerMap* to, int32_t newCapacity);
  // Frees the entries and makes a new empty array of newCapacity (a power of two), inserting the
  // old entries again in old index order.
  void Resize(int32_t newCapacity);

 private:
  int32_t IndexOf(const void* key) const;
};
