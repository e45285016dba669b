// CDS_Dictionary and its chained hash (see ds_map.h).
#include "runner/ds/ds_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runner/ds/ds_tables.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "platform/large_blocks.h"
#include "runner/io/crc32.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Keys hash with io's CRC-32 (eight bytes at a time).
inline uint32_t Crc(const uint8_t* p, size_t n) { return Crc32_Block(p, static_cast<int32_t>(n)); }

// Key equality for two keys of one hash: identical reals (not NaN), one string record and
// byte-equal strings need no general comparison. The record test comes first: a key looked up
// with the value it was added with (or a copy of it) never reads the text.
inline bool KeysEqual(const RValue* stored, const RValue* key) {
  if (stored->kind == KIND_REAL && key->kind == KIND_REAL && stored->i64 == key->i64 &&
      stored->real == stored->real)
    return true;
  if ((stored->kind & KIND_MASK) == KIND_STRING && (key->kind & KIND_MASK) == KIND_STRING) {
    if (stored->str == key->str && stored->str != nullptr) return true;
    const char* a = bw::Value_StringText(stored);
    const char* b = bw::Value_StringText(key);
    if (a != nullptr && b != nullptr) {
      const uint32_t la = bw::Value_StringLength(stored->str);
      if (la == bw::Value_StringLength(key->str) && std::memcmp(a, b, la) == 0) return true;
    }
  }
  return Ds_DsEqual(stored, key);
}

}  // namespace
}  // namespace bw

uint32_t bw::DsMap_KeyHash(const RValue* key) {
  using bw::Crc;
  switch (key->kind & KIND_MASK) {
    case KIND_REAL: return Crc(reinterpret_cast<const uint8_t*>(&key->real), 8);
    // The record keeps its text's CRC once computed.
    case KIND_STRING: return key->str == nullptr ? 0xFFFFFFFFu : bw::Value_StringCrc32(key->str);
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_VEC3:
    case KIND_OBJECT:
    case KIND_VEC4:
    case KIND_VEC44:
    case KIND_ACCESSOR: return Crc(reinterpret_cast<const uint8_t*>(&key->i64), 8);
    case KIND_UNDEFINED:
    case KIND_UNSET: return 0;
    default: {
      const double d = RValue_ToReal(key);
      return Crc(reinterpret_cast<const uint8_t*>(&d), 8);
    }
  }
}

// ---- ChainedHash ------------------------------------------------------------------------------

namespace bw {
namespace {

// Block k holds 16 << k nodes, so a map of n entries has about log2(n / 16) blocks and a big map
// sits in a few large blocks (which get large pages) rather than in thousands of small ones.
inline size_t BlockSize(uint32_t k) { return size_t(16) << k; }
inline uint32_t BlockStart(uint32_t k) { return 16u * ((1u << k) - 1); }
inline void Locate(uint32_t id, uint32_t* k, uint32_t* offset) {
  *k = 31u - static_cast<uint32_t>(__builtin_clz(id / 16 + 1));
  *offset = id - BlockStart(*k);
}

// Index and node blocks are zero-filled large blocks; out of memory the map cannot go on.
inline void* NewBlock(size_t bytes) {
  void* block = bw::host::AllocLargeBlock(bytes);
  if (block == nullptr) std::abort();
  return block;
}
inline ChainedHash::IndexSlot* NewIndex(uint32_t slots) {
  return static_cast<ChainedHash::IndexSlot*>(NewBlock(size_t(slots) * sizeof(ChainedHash::IndexSlot)));
}
inline void FreeIndex(ChainedHash::IndexSlot* index, uint32_t slots) {
  bw::host::FreeLargeBlock(index, size_t(slots) * sizeof(ChainedHash::IndexSlot));
}
inline void FreeNodeBlock(ChainedHashNode* block, uint32_t k) {
  bw::host::FreeLargeBlock(block, BlockSize(k) * sizeof(ChainedHashNode));
}

}  // namespace
}  // namespace bw

ChainedHashNode* ChainedHash::NodeAt(uint32_t id) const {
  uint32_t k, offset;
  bw::Locate(id, &k, &offset);
  return &blocks_[k][offset];
}

// A freed node points at itself, which no live node does.
template <class Fn>
void ChainedHash::ForEachNode(Fn fn) const {
  using bw::BlockSize;
  using bw::BlockStart;
  for (uint32_t k = 0; k < blockCount_; ++k) {
    const uint32_t start = BlockStart(k);
    const uint32_t used = static_cast<uint32_t>(std::min<size_t>(BlockSize(k), nextId_ - start));
    for (uint32_t i = 0; i < used; ++i)
      if (blocks_[k][i].prev != &blocks_[k][i]) fn(&blocks_[k][i]);
  }
}

ChainedHash::ChainedHash(int32_t n) {
  if (n < 1) n = 1;
  bucketCount = n;
  mask = n - 1;
  buckets = static_cast<Bucket*>(std::calloc(static_cast<size_t>(n), sizeof(Bucket)));
  indexMask = 15;
  indexShift = 28;
  index = bw::NewIndex(indexMask + 1);
}

ChainedHash::~ChainedHash() {
  Clear(2);
  std::free(buckets);
  bw::FreeIndex(index, indexMask + 1);
}

ChainedHashNode* ChainedHash::AllocNode() {
  using bw::BlockSize;
  using bw::Locate;
  using bw::NewBlock;
  if (freeNodes_ != nullptr) {
    ChainedHashNode* n = freeNodes_;
    freeNodes_ = n->next;
    return n;
  }
  uint32_t k, offset;
  Locate(nextId_, &k, &offset);
  if (k >= blockCount_) {
    if (k >= kMaxBlocks) std::abort();  // the node ids are used up: the map cannot hold the entry
    blocks_[k] = static_cast<ChainedHashNode*>(NewBlock(BlockSize(k) * sizeof(ChainedHashNode)));
    blockCount_ = k + 1;
  }
  ChainedHashNode* n = &blocks_[k][offset];
  n->id = nextId_++;
  return n;
}

void ChainedHash::FreeNode(ChainedHashNode* node) {
  node->prev = node;
  node->next = freeNodes_;
  freeNodes_ = node;
}

void ChainedHash::IndexAdd(uint32_t node, uint32_t hash) {
  uint32_t i = Home(hash);
  while (index[i].node != 0) i = (i + 1) & indexMask;
  index[i].node = node;
  index[i].hash = hash;
}

void ChainedHash::GrowIndex() {
  IndexSlot* old = index;
  const uint32_t oldMask = indexMask;
  indexMask = indexMask * 2 + 1;
  --indexShift;
  index = bw::NewIndex(indexMask + 1);
  // The old slots are moved starting after an empty one, so every run is read from its start and
  // entries of one hash keep their order.
  uint32_t start = 0;
  while (old[start].node != 0) ++start;
  for (uint32_t k = 0; k <= oldMask; ++k) {
    const IndexSlot& slot = old[(start + k) & oldMask];
    if (slot.node != 0) IndexAdd(slot.node, slot.hash);
  }
  bw::FreeIndex(old, oldMask + 1);
}

ChainedHashNode* ChainedHash::Append(uint32_t hash) {
  ChainedHashNode* node = AllocNode();
  Bucket& b = buckets[hash & static_cast<uint32_t>(mask)];
  node->prev = b.tail;
  node->next = nullptr;
  node->hash = hash;
  if (b.tail != nullptr) b.tail->next = node; else b.head = node;
  b.tail = node;
  ++count;
  return node;
}

ChainedHashNode* ChainedHash::Insert(uint32_t hash) {
  // The index stays at most half full.
  if ((static_cast<uint32_t>(count) + 1) * 2 > indexMask) GrowIndex();
  ChainedHashNode* node = Append(hash);
  IndexAdd(node->id + 1, hash);
  return node;
}

ChainedHashNode* ChainedHash::InsertIfAbsent(uint32_t hash, const RValue* key, bool* added) {
  if ((static_cast<uint32_t>(count) + 1) * 2 > indexMask) GrowIndex();
  // One walk of the run both looks for the key and finds the free slot that ends it, which is
  // where IndexAdd would put the new entry.
  uint32_t i = Home(hash);
  for (; index[i].node != 0; i = (i + 1) & indexMask) {
    if (index[i].hash != hash) continue;
    ChainedHashNode* n = NodeAt(index[i].node - 1);
    if (bw::KeysEqual(&n->entry.key, key)) {
      *added = false;
      return n;
    }
  }
  ChainedHashNode* node = Append(hash);
  index[i].node = node->id + 1;
  index[i].hash = hash;
  *added = true;
  return node;
}

void ChainedHash::Unlink(ChainedHashNode* node) {
  Bucket& b = buckets[node->hash & static_cast<uint32_t>(mask)];
  if (node->prev != nullptr) node->prev->next = node->next; else b.head = node->next;
  if (node->next != nullptr) node->next->prev = node->prev; else b.tail = node->prev;
  // Backward-shift deletion keeps every run unbroken and in its order.
  uint32_t hole = Home(node->hash);
  while (index[hole].node != node->id + 1) hole = (hole + 1) & indexMask;
  index[hole].node = 0;
  for (uint32_t i = (hole + 1) & indexMask; index[i].node != 0; i = (i + 1) & indexMask) {
    const uint32_t home = Home(index[i].hash);
    // The entry may move into the hole when its home does not lie in (hole, i].
    const bool homeBetween = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
    if (homeBetween) continue;
    index[hole] = index[i];
    index[i].node = 0;
    hole = i;
  }
  --count;
}

void ChainedHash::Clear(int disposal) {
  if (disposal == 1 || disposal == 3) {
    ForEachNode([](ChainedHashNode* n) {
      bw::RValue_ReleaseIfRef(&n->entry.key);
      bw::RValue_ReleaseIfRef(&n->entry.value);
    });
  }
  std::memset(buckets, 0, sizeof(Bucket) * static_cast<size_t>(bucketCount));
  for (uint32_t k = 0; k < blockCount_; ++k) bw::FreeNodeBlock(blocks_[k], k);
  blockCount_ = nextId_ = 0;
  freeNodes_ = nullptr;
  count = 0;
  std::memset(index, 0, (size_t(indexMask) + 1) * sizeof(IndexSlot));
}

ChainedHashNode* ChainedHash::Find(uint32_t hash, const RValue* key) const {
  for (uint32_t i = Home(hash); index[i].node != 0; i = (i + 1) & indexMask) {
    if (index[i].hash != hash) continue;
    ChainedHashNode* n = NodeAt(index[i].node - 1);
    if (bw::KeysEqual(&n->entry.key, key)) return n;
  }
  return nullptr;
}

ChainedHashNode* ChainedHash::First() const {
  if (count == 0) return nullptr;
  for (int32_t i = 0; i < bucketCount; ++i) {
    if (buckets[i].head != nullptr) return buckets[i].head;
  }
  return nullptr;
}

ChainedHashNode* ChainedHash::Last() const {
  if (count == 0) return nullptr;
  for (int32_t i = bucketCount - 1; i >= 0; --i) {
    if (buckets[i].tail != nullptr) return buckets[i].tail;
  }
  return nullptr;
}

ChainedHashNode* ChainedHash::After(const ChainedHashNode* node) const {
  if (node->next != nullptr) return node->next;
  for (int32_t i = static_cast<int32_t>(node->hash & static_cast<uint32_t>(mask)) + 1; i < bucketCount; ++i) {
    if (buckets[i].head != nullptr) return buckets[i].head;
  }
  return nullptr;
}

// ---- CDS_Dictionary ---------------------------------------------------------------------------

CDS_Dictionary::CDS_Dictionary(int32_t buckets) : hash_(buckets) {}

CDS_Dictionary::~CDS_Dictionary() {
  Clear();
  bw::Ds_ProxyDetach(proxy_);
}

ChainedHashNode* CDS_Dictionary::NewEntry(uint32_t hash, const RValue* key, const RValue* value) {
  ChainedHashNode* node = hash_.Insert(hash);
  bw::RValue_CopyInit(&node->entry.key, key);
  bw::RValue_CopyInit(&node->entry.value, value);
  return node;
}

DsMapEntry* CDS_Dictionary::Find(const RValue* key) const {
  ChainedHashNode* n = hash_.Find(bw::DsMap_KeyHash(key), key);
  return n != nullptr ? &n->entry : nullptr;
}

DsMapEntry* CDS_Dictionary::FindText(const char* key) const {
  RValue k;
  k.flags = 0;
  bw::RValue_InitString(&k, key != nullptr ? key : "");
  DsMapEntry* e = Find(&k);
  bw::RValue_ReleaseIfRef(&k);
  return e;
}

bool CDS_Dictionary::Add(const RValue* key, const RValue* value) {
  const uint32_t hash = bw::DsMap_KeyHash(key);
  const bool managed = bw::Ds_DsIsManaged(key) || bw::Ds_DsIsManaged(value);
  if (!managed) {
    // Nothing here can reach the collector, so the node may be linked before it is filled.
    bool added;
    ChainedHashNode* node = hash_.InsertIfAbsent(hash, key, &added);
    if (!added) return false;
    bw::RValue_CopyInit(&node->entry.key, key);
    bw::RValue_CopyInit(&node->entry.value, value);
    return true;
  }
  if (hash_.Find(hash, key) != nullptr) return false;
  bw::Ds_ProxyEnsure(proxy_, DS_KIND_MAP, this);
  bw::DsProxyRoot root(proxy_);
  NewEntry(hash, key, value);
  return true;
}

bool CDS_Dictionary::AddKeyValue(const char* key, double real, const char* text) {
  RValue k, v;
  k.flags = v.flags = 0;
  bw::RValue_InitString(&k, key != nullptr ? key : "");
  if (text != nullptr) bw::RValue_InitString(&v, text); else bw::RValue_InitReal(&v, real);
  const bool added = Add(&k, &v);
  bw::RValue_ReleaseIfRef(&k);
  bw::RValue_ReleaseIfRef(&v);
  return added;
}

void CDS_Dictionary::Set(const RValue* key, const RValue* value, RValue* out) {
  const uint32_t k = key->kind & KIND_MASK;
  if (k > 15 || k == KIND_VEC3 || k == KIND_VEC4 || k == KIND_VEC44 || k == KIND_ACCESSOR ||
      k == KIND_NULL || k == KIND_ITERATOR)
    bw::Runtime_ReportError("Illegal key type for ds_map");
  const bool managed = bw::Ds_DsIsManaged(key) || bw::Ds_DsIsManaged(value);
  if (managed) bw::Ds_ProxyEnsure(proxy_, DS_KIND_MAP, this);
  const uint32_t hash = bw::DsMap_KeyHash(key);
  ChainedHashNode* n = hash_.Find(hash, key);
  if (out != nullptr) {
    bw::RValue_ReleaseIfRef(out);
    bw::RValue_CopyInit(out, n != nullptr ? &n->entry.value : value);
  }
  if (managed) bw::GCRoots_Push(proxy_);
  if (n != nullptr) {
    // Snapshot both first: the given key or value may be the entry's own.
    RValue newKey, newValue;
    bw::RValue_CopyInit(&newKey, key);
    bw::RValue_CopyInit(&newValue, value);
    bw::RValue_ReleaseIfRef(&n->entry.key);
    bw::RValue_ReleaseIfRef(&n->entry.value);
    n->entry.key = newKey;
    n->entry.value = newValue;
  } else {
    NewEntry(hash, key, value);
  }
  if (managed) bw::GCRoots_PopOne();
}

void CDS_Dictionary::StoreValue(DsMapEntry* entry, const RValue* value) {
  bw::Ds_Store(proxy_, DS_KIND_MAP, this, &entry->value, value, false);
}

bool CDS_Dictionary::Replace(const RValue* key, const RValue* value) {
  ChainedHashNode* n = hash_.Find(bw::DsMap_KeyHash(key), key);
  if (n == nullptr) {
    Add(key, value);
    return false;
  }
  bw::Ds_Store(proxy_, DS_KIND_MAP, this, &n->entry.value, value, false);
  return true;
}

void CDS_Dictionary::Delete(const RValue* key) {
  ChainedHashNode* n = hash_.Find(bw::DsMap_KeyHash(key), key);
  if (n == nullptr) return;
  hash_.Unlink(n);
  bw::RValue_ReleaseIfRef(&n->entry.key);
  bw::RValue_ReleaseIfRef(&n->entry.value);
  hash_.FreeNode(n);
}

DsMapEntry* CDS_Dictionary::FirstEntry() const {
  ChainedHashNode* n = hash_.First();
  return n != nullptr ? &n->entry : nullptr;
}

DsMapEntry* CDS_Dictionary::LastEntry() const {
  ChainedHashNode* n = hash_.Last();
  return n != nullptr ? &n->entry : nullptr;
}

DsMapEntry* CDS_Dictionary::NextEntry(const RValue* key) const {
  // The first entry in iteration order with the key's hash and an equal key is the lookup's answer.
  ChainedHashNode* n = hash_.Find(bw::DsMap_KeyHash(key), key);
  if (n == nullptr) return nullptr;
  ChainedHashNode* after = hash_.After(n);
  return after != nullptr ? &after->entry : nullptr;
}

DsMapEntry* CDS_Dictionary::PrevEntry(const RValue* key) const {
  ChainedHashNode* prev = nullptr;
  for (ChainedHashNode* n = hash_.First(); n != nullptr; n = hash_.After(n)) {
    if (bw::Ds_DsEqual(&n->entry.key, key)) return prev != nullptr ? &prev->entry : nullptr;
    prev = n;
  }
  return nullptr;
}

void CDS_Dictionary::Copy(const CDS_Dictionary* source) {
  if (source == this || source == nullptr) return;
  hash_.Clear(1);
  if (proxy_ == nullptr && source->proxy_ != nullptr) bw::Ds_ProxyEnsure(proxy_, DS_KIND_MAP, this);
  bw::DsProxyRoot root(proxy_);
  for (ChainedHashNode* n = source->hash_.First(); n != nullptr; n = source->hash_.After(n))
    NewEntry(n->hash, &n->entry.key, &n->entry.value);
}

void CDS_Dictionary::AppendRaw(const RValue* key, const RValue* value) {
  NewEntry(bw::DsMap_KeyHash(key), key, value);
}

void CDS_Dictionary::Clear() {
  bw::DsLock hold;
  const bool wasClearing = clearing;
  clearing = true;
  bool anyMarked = false;
  hash_.ForEachNode([&](ChainedHashNode* n) { anyMarked |= (n->entry.value.kind & DS_MARKS) != 0; });
  for (ChainedHashNode* n = anyMarked ? hash_.First() : nullptr; n != nullptr; n = hash_.After(n)) {
    if ((n->entry.value.kind & DS_MARKS) != 0) {
      const RValue marked = n->entry.value;
      bw::Ds_NestedDestroy(&marked);
    }
  }
  hash_.Clear(1);
  bw::Ds_ProxyDetach(proxy_);
  clearing = wasClearing;
}

void CDS_Dictionary::GCMarkValues(VxObjectBase* by) const {
  for (ChainedHashNode* n = hash_.First(); n != nullptr; n = hash_.After(n)) {
    bw::GC_MarkValue(&n->entry.key, by);
    bw::GC_MarkValue(&n->entry.value, by);
  }
}
