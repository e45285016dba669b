#pragma once
// PropertyMap: the member map of every script object, variable id -> value slot.
//
// Open addressing with Robin Hood probing over a power-of-two table. The stored hash of an entry
// is (id + 1) & 0x7FFFFFFF, so 0 marks an empty entry and a hash determines its id: lookups
// compare hashes only. The probe distance of the entry at index i is (capacity + i - home) & mask.
// The map grows (doubling) on the insertion that finds count above the threshold, the integer
// part of capacity * 0.6 in single precision (4 for 8, 9 for 16, 19 for 32). Deletion shifts the
// following run back; there are no tombstones. Enumeration is by ascending entry index.
//
// `changes` counts the insertions and removals (each may move entries): a walk over the entries
// that pauses (the collector's marking of a wide object) may resume at its index only while the
// count is what it was.
//
// The map owns its entry array, not the value slots: those are value cells that the owning
// object takes and releases.
//
// The binding stamp names the map's current id -> slot bindings: a new map and every change that
// unbinds a slot (a removal, a replaced slot, emptying) takes a fresh stamp, drawn from one
// process-wide sequence, so no two maps and no two binding states of one map ever share a stamp.
// Adding an id or growing leaves every existing binding (and the stamp) as it is. A member access
// site may therefore keep (stamp, id, slot) and reuse the slot while the object's map still shows
// that stamp.
//
// Beside the table the map keeps its slots in the order their ids were added (`ordered`, valid for
// the first `count` positions while `layout` is not MemberLayout::None()), and the layout that
// order follows (member_layout.h): a site may keep (layout, position) and answer for every map of
// that layout. A map starts at None (no order kept); its owner sets the root on a new map to keep
// one (instances do). Every change that unbinds a slot drops the map to None for good.

#include <cstddef>
#include <cstdint>

#include "runner/value/member_layout.h"

struct RValue;

struct PropertyMapEntry {
  RValue* slot;
  int32_t key;
  int32_t hash;  // 0: empty
};
static_assert(sizeof(PropertyMapEntry) == 16);

struct PropertyMap {
  int32_t capacity;
  int32_t count;
  int32_t mask;
  int32_t growThreshold;
  PropertyMapEntry* entries;
  uint32_t changes = 0;
  uint64_t bindingStamp;
  const MemberLayout* layout;
  RValue** ordered = nullptr;
  int32_t orderedCapacity = 0;

  // Made and freed with their objects: from the memory manager's buckets, as objects are.
  static void* operator new(size_t size);
  static void operator delete(void* map);

  PropertyMap();  // empty, capacity 8
  explicit PropertyMap(int32_t initialCapacity);
  ~PropertyMap();
  PropertyMap(const PropertyMap&) = delete;
  PropertyMap& operator=(const PropertyMap&) = delete;

  static int32_t HashOf(int32_t id) { return (id + 1) & 0x7FFFFFFF; }

  // The slot of id, or null. Inline: this is the member read of every script.
  RValue* Find(int32_t id) const {
    const int32_t h = HashOf(id);
    int32_t i = h & mask;
    for (int32_t d = 0;; ++d) {
      const PropertyMapEntry& e = entries[i];
      if (e.hash == h) return e.slot;
      if (e.hash == 0 || ((capacity + i - (e.hash & mask)) & mask) < d) return nullptr;
      i = (i + 1) & mask;
    }
  }

  // Inserts id (callers insert only ids they found absent; a present id has its slot replaced
  // without the old slot being released).
  void Insert(int32_t id, RValue* slot);
  // Removes id's entry when present; the caller has already released the member's value.
  void Remove(int32_t id);
  // Allocates an empty entry array for the current capacity (mask and threshold recomputed,
  // count 0); the previous array is not freed here.
  void Rehash();

  // Entry index of id, or -1.
  int32_t IndexOf(int32_t id) const;

  // A fresh binding stamp (above), and the layout None: for owners that unbind slots without Remove.
  void RenewBindingStamp();

 private:
  // Inserts into the table only (growing it as needed); the order and layout are Insert's.
  void Place(int32_t id, RValue* slot);
};

namespace bw {
// Integer part of capacity * 0.6 computed in single precision.
inline int32_t HashGrowThreshold(int32_t capacity) {
  return static_cast<int32_t>(static_cast<float>(capacity) * 0.6f);
}
}  // namespace bw
