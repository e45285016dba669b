#include "runner/value/heap/property_map.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/heap/value_cell.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bw {
namespace {

// Stamps start at 1: a member site that never found its member holds 0. Maps are made and emptied
// on the collector thread too, hence the atomic counter. Each thread takes the stamps of a run of
// its own from it and hands them out one by one: the main thread makes a map for every struct and
// the collector thread renews the stamp of every pooled map it empties, and one counter drawn on
// by both for every stamp would bounce its cache line between their cores on every object.
std::atomic<uint64_t> g_lastBindingStamp{0};
constexpr uint64_t kStampRun = uint64_t{1} << 16;
thread_local constinit uint64_t t_nextStamp = 0;
thread_local constinit uint64_t t_stampRunEnd = 0;

// The owner's copy of map's entry array and mask.
PropertyMapTable TableOf(const PropertyMap& map) {
  return PropertyMapTable{map.entries, static_cast<uint32_t>(map.entryWordMask)};
}

PropertyMapEntry* AllocEntries(int32_t capacity) {
  auto* e = static_cast<PropertyMapEntry*>(BW_ALLOC(static_cast<size_t>(capacity) * sizeof(PropertyMapEntry)));
  if (!e) throw std::bad_alloc();
  for (int32_t i = 0; i < capacity; ++i) e[i] = kEmptyEntry;
  return e;
}

}  // namespace
}  // namespace bw

PropertyMap::PropertyMap() : PropertyMap(8) {}

PropertyMap::PropertyMap(int32_t initialCapacity)
    : bindingStamp(0), layout(MemberLayout::None()), count(0), capacity(initialCapacity), mask(0),
      growThreshold(0), entries(nullptr), entryWordMask(0) {
  Rehash();
}

PropertyMap::~PropertyMap() {
  if (ownerTable != nullptr) *ownerTable = PropertyMapTable{};
  BW_FREE(entries);
  ReleaseBlocks(nullptr);
}

void PropertyMap::ShowTableTo(PropertyMapTable* table) {
  if (ownerTable != nullptr && ownerTable != table) *ownerTable = PropertyMapTable{};
  ownerTable = table;
  if (table != nullptr) *table = bw::TableOf(*this);
}

static_assert(sizeof(RValue) == 16);
static_assert(offsetof(PropertyMap, blocks) + 5 * sizeof(RValue*) <= 64,
              "a site's and the prefetch's fields share the header's first line");

RValue* PropertyMap::TakeCell() {
  const int32_t k = count;
  if (layout == MemberLayout::None() || blockTaken != k || k >= kMaxBlocks * kBlockCells)
    return bw::ValueSlotPool_Alloc();
  const int32_t b = k / kBlockCells;
  if (b == blockCount) {
    auto* block = static_cast<RValue*>(BW_ALLOC(sizeof(RValue) * kBlockCells));
    if (!block) throw std::bad_alloc();
    blocks[b] = block;
    ++blockCount;
  }
  ++blockTaken;
  return blocks[b] + k % kBlockCells;
}

void PropertyMap::ReleaseCell(RValue* cell) {
  if (!OwnsCell(cell)) bw::ValueSlot_Free(cell, nullptr);
}

void PropertyMap::ReleaseBlocks(GCDeferredRelease* list) {
  for (int32_t b = 0; b < blockCount; ++b) {
    if (list != nullptr) {
      bw::Value_DeferredReleasePushCellBlock(list, blocks[b]);
    } else {
      BW_FREE(blocks[b]);
    }
    blocks[b] = nullptr;
  }
  blockCount = 0;
  // A map kept for reuse (emptied) that takes an order again starts new blocks at position 0.
  blockTaken = 0;
}

void* PropertyMap::operator new(size_t size) {
  void* map = BW_ALLOC(size);
  if (!map) throw std::bad_alloc();
  return map;
}

void PropertyMap::operator delete(void* map) { BW_FREE(map); }

void PropertyMap::RenewBindingStamp() {
  if (bw::t_nextStamp == bw::t_stampRunEnd) {
    bw::t_nextStamp = bw::g_lastBindingStamp.fetch_add(bw::kStampRun, std::memory_order_relaxed) + 1;
    bw::t_stampRunEnd = bw::t_nextStamp + bw::kStampRun;
  }
  bindingStamp = bw::t_nextStamp++;
  layout = MemberLayout::None();
}

void PropertyMap::Rehash() {
  entries = bw::AllocEntries(capacity);
  mask = capacity - 1;
  entryWordMask = 2 * mask;
  if (ownerTable != nullptr) *ownerTable = bw::TableOf(*this);
  growThreshold = bw::Value_HashGrowThreshold(capacity);
  count = 0;
  RenewBindingStamp();
}

void PropertyMap::Insert(int32_t id, RValue* slot) {
  const MemberLayout* from = layout;
  const int32_t position = count;
  Place(id, slot);
  if (layout != from || from == MemberLayout::None()) return;  // a replaced slot dropped the layout
  // The order is kept only while position k holds block cell k: another cell ends it.
  layout = position < blockTaken && slot == CellAt(position) ? from->Next(id) : MemberLayout::None();
}

void PropertyMap::Place(int32_t id, RValue* slot) {
  ++changes;
  if (count > growThreshold) {
    PropertyMapEntry* old = entries;
    const int32_t oldCapacity = capacity;
    const MemberLayout* kept = layout;  // growing moves entries, not slots: the order still holds
    capacity *= 2;
    Rehash();
    for (int32_t i = 0; i < oldCapacity; ++i) {
      if (old[i].hash > 0) Place(old[i].key, old[i].slot);
    }
    layout = kept;
    BW_FREE(old);
  }
  ++count;
  PropertyMapEntry carried{slot, id, HashOf(id)};
  int32_t i = carried.hash & mask;
  int32_t d = 0;
  for (;;) {
    PropertyMapEntry& e = entries[i];
    if (e.hash == 0) {
      e = carried;
      return;
    }
    const int32_t resident = (capacity + i - (e.hash & mask)) & mask;
    if (resident < d) {
      PropertyMapEntry t = e;
      e = carried;
      carried = t;
      d = resident;
    } else if (resident == d && e.hash == carried.hash && e.key == carried.key) {
      e.slot = carried.slot;
      --count;
      RenewBindingStamp();
      return;
    }
    i = (i + 1) & mask;
    ++d;
  }
}

int32_t PropertyMap::IndexOf(int32_t id) const {
  const int32_t h = HashOf(id);
  int32_t i = h & mask;
  for (int32_t d = 0;; ++d) {
    const PropertyMapEntry& e = entries[i];
    if (e.hash == h) return i;
    if (e.hash == 0 || ((capacity + i - (e.hash & mask)) & mask) < d) return -1;
    i = (i + 1) & mask;
  }
}

void PropertyMap::Remove(int32_t id) {
  int32_t i = IndexOf(id);
  if (i < 0) return;
  ++changes;
  for (;;) {
    const int32_t next = (i + 1) & mask;
    const PropertyMapEntry& n = entries[next];
    if (n.hash <= 0 || ((capacity + next - (n.hash & mask)) & mask) == 0) break;
    entries[i] = n;
    i = next;
  }
  entries[i] = kEmptyEntry;
  --count;
  RenewBindingStamp();
}
