#pragma once
// PropertyMap: the member map of every script object, variable id -> value slot.
//
// Open addressing with Robin Hood probing over a power-of-two table. The stored hash of an entry
// is (id + 1) & 0x7FFFFFFF, so 0 marks an empty entry and a hash determines its id: lookups
// compare hashes only. An empty entry keeps the key kEmptyEntryKey, which names no variable, so
// a test of one entry's key against an id alone also tells an empty entry from the id's. The probe distance of the entry at index i is (capacity + i - home) & mask.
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
// Adding an id leaves every existing binding (and the stamp) as it is; growing keeps the bindings
// but takes a fresh stamp as it rehashes, so a site only looks its slot up once more. A member
// access site may therefore keep (stamp, id, slot) and reuse the slot while the object's map still
// shows that stamp.
//
// Beside the table the map keeps its slots in the order their ids were added, and the layout that
// order follows (member_layout.h): a site may keep (layout, position) and answer for every map of
// that layout. A map starts at None (no order kept); its owner sets the root on a new map to keep
// one (instances do). Every change that unbinds a slot drops the map to None for good.
//
// While it keeps an order the map also makes its members' cells (TakeCell): in blocks of
// kBlockCells cells it owns, handed out in position order, so position k is cell k of the blocks
// (CellAt) and a map's cells are a run of adjacent cache lines reached from its header without a
// pointer per member. A block cell is the map's for as long as the map lives, whatever becomes of
// its member: it never goes to the value-cell pool (ReleaseCell), and the blocks are freed with
// the map (or handed to the collector's list when its thread releases the owner). Past
// kMaxBlocks blocks, or once the order is dropped, cells come from the pool as for any map.

#include <climits>
#include <cstddef>
#include <cstdint>

#include "runner/value/heap/hash_growth.h"
#include "runner/value/memory/member_layout.h"
#include "runner/value/heap/rvalue.h"

struct GCDeferredRelease;

// The key of an empty entry. Variable ids run from 0 up and -1 names no variable, so the id a
// read may ask of an empty entry is -1 above all; the smallest int is asked by nobody: its hash is
// id 0's, so the map could never tell the two apart anyway.
inline constexpr int32_t kEmptyEntryKey = INT32_MIN;

struct PropertyMapEntry {
  RValue* slot;
  int32_t key;   // kEmptyEntryKey: empty
  int32_t hash;  // 0: empty
};
static_assert(sizeof(PropertyMapEntry) == 16);
inline constexpr PropertyMapEntry kEmptyEntry = {nullptr, kEmptyEntryKey, 0};

// The map's entry array and its entryWordMask (below), as the owning object keeps them in its own
// header: a member read finds its home entry from the object without first reaching the map (a
// load fewer, and one fewer in the chain that every read waits on). The map writes them whenever
// it makes a new array, and empties them when it goes. An owner without a map keeps the table of
// no members: one empty entry under mask 0, the home entry of every hash, so a read needs no test
// for a missing map and finds no member there.
inline constexpr PropertyMapEntry kNoMemberEntries[1] = {kEmptyEntry};
struct PropertyMapTable {
  const PropertyMapEntry* entries = kNoMemberEntries;
  uint32_t entryWordMask = 0;
};

struct PropertyMap {
  static constexpr int32_t kBlockCells = 32;  // 512 bytes: eight cache lines
  static constexpr int32_t kMaxBlocks = 8;

  // The fields a member site and the prefetch read come first, in the header's first cache line
  // with the first five blocks.
  uint64_t bindingStamp;
  const MemberLayout* layout;
  int32_t count;
  int32_t blockTaken = 0;  // cells handed out of the blocks, in position order
  RValue* blocks[kMaxBlocks] = {};
  int32_t blockCount = 0;
  int32_t capacity;
  int32_t mask;
  int32_t growThreshold;
  PropertyMapEntry* entries;
  uint32_t changes = 0;
  // 2 * mask: masks twice a hash to twice its home index, the index of the home entry's first
  // 8-byte word, which an address scales by 8 where an entry index needs a shift and an add.
  int32_t entryWordMask;
  // Where the owner keeps the entry array and mask (ShowTableTo), or null.
  PropertyMapTable* ownerTable = nullptr;

  // Made and freed with their objects: from the memory manager's buckets, as objects are.
  static void* operator new(size_t size);
  static void operator delete(void* map);

  PropertyMap();  // empty, capacity 8
  explicit PropertyMap(int32_t initialCapacity);
  ~PropertyMap();
  PropertyMap(const PropertyMap&) = delete;
  PropertyMap& operator=(const PropertyMap&) = delete;

  static int32_t HashOf(int32_t id) { return (id + 1) & 0x7FFFFFFF; }

  // The slot of id, or null. Inline: this is the member read of every script. Most lookups end
  // at the home entry, so that test comes first and needs neither the capacity nor a distance.
  RValue* Find(int32_t id) const {
    const int32_t h = HashOf(id);
    const PropertyMapEntry& home = entries[static_cast<uint32_t>(h & mask)];
    if (home.hash == h) [[likely]]
      return home.slot;
    return FindPastHome(h);
  }
  // Find's probe of the run from h's home entry (the home entry again included).
  RValue* FindPastHome(int32_t h) const {
    int32_t i = h & mask;
    for (int32_t d = 0;; ++d) {
      const PropertyMapEntry& e = entries[i];
      if (e.hash == h) return e.slot;
      if (e.hash == 0 || ((capacity + i - (e.hash & mask)) & mask) < d) return nullptr;
      i = (i + 1) & mask;
    }
  }

  // Inserts id (callers insert only ids they found absent; a present id has its slot replaced
  // without the old slot being released). A slot that is not the next cell of the order (one from
  // TakeCell) drops the map's order.
  void Insert(int32_t id, RValue* slot);
  // Removes id's entry when present; the caller has already released the member's value.
  void Remove(int32_t id);
  // Allocates an empty entry array for the current capacity (mask and threshold recomputed,
  // count 0); the previous array is not freed here.
  void Rehash();

  // Entry index of id, or -1.
  int32_t IndexOf(int32_t id) const;

  // From now on keeps *table the copy of the entry array and mask, and empties it when the map
  // goes (null: keeps none).
  void ShowTableTo(PropertyMapTable* table);

  // A fresh binding stamp (above), and the layout None: for owners that unbind slots without Remove.
  void RenewBindingStamp();

  // The slot at position k of the order, for k below count while layout is not None.
  RValue* CellAt(int32_t k) const {
    const auto u = static_cast<uint32_t>(k);
    return blocks[u / kBlockCells] + u % kBlockCells;
  }
  // The cell for the member about to be inserted: the next block cell while the map keeps its
  // order, else a cell of the value-cell pool. Its contents are the caller's to set.
  RValue* TakeCell();
  // Whether cell lies in one of the map's blocks.
  bool OwnsCell(const RValue* cell) const {
    const auto at = reinterpret_cast<uintptr_t>(cell);
    for (int32_t b = 0; b < blockCount; ++b) {
      const auto start = reinterpret_cast<uintptr_t>(blocks[b]);
      if (at - start < sizeof(RValue) * kBlockCells) return true;
    }
    return false;
  }
  // Hands back a cell no entry binds any more, its value already released: a pool cell goes back
  // to the pool, a block cell stays with the map, unused.
  void ReleaseCell(RValue* cell);
  // Frees the blocks (into list's hand-over when the collector thread releases the owner: their
  // cells may still wait on its decref list) and takes no more block cells for the current order.
  void ReleaseBlocks(GCDeferredRelease* list);

 private:
  // Inserts into the table only (growing it as needed); the order and layout are Insert's.
  void Place(int32_t id, RValue* slot);
};
