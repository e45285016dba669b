// CDS_Dictionary and its chained hash (see ds_map.h).
#include "runner/builtins/ds_map.h"

#include <cstdlib>
#include <cstring>

#include "runner/builtins/ds_tables.h"
#include "runner/io/crc32.h"
#include "runner/value/gc.h"
#include "runner/value/runtime_error.h"
#include "runner/value/rvalue_convert.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"

// Stores key/value pairs in nodes that sit on two chains at once: a doubly linked bucket list,
// which fixes the iteration order, and a singly linked index chain, which lookups follow.
// CDS_Dictionary hashes a key, asks ChainedHash for the node, then copies, releases or replaces
// the values in it. Insert and Unlink must keep both chains and the count in step, since iteration
// and index growth depend on them. Storing a managed key or value through Add or Set also gives
// the map a proxy, which is rooted during the store.
uint32_t DsMap_KeyHash(const RValue* key) {
  switch (key->kind & KIND_MASK) {
    case KIND_REAL: return Crc32_Block(reinterpret_cast<const uint8_t*>(&key->real), 8);
    case KIND_STRING: {
      const char* text = bw::StringText(key);
      if (text == nullptr) return 0xFFFFFFFFu;
      return Crc32_Block(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(bw::StringLength(key->str)));
    }
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_VEC3:
    case KIND_OBJECT:
    case KIND_VEC4:
    case KIND_VEC44:
    // These kinds hash their raw 8-byte payload, so for a pointer its identity counts and not its
    // contents.
    case KIND_ACCESSOR: return Crc32_Block(reinterpret_cast<const uint8_t*>(&key->i64), 8);
    case KIND_UNDEFINED:
    case KIND_UNSET: return 0;
    default: {
      // Converting first makes a 5 held in another numeric kind hash like the real 5.0, so both
      // land in the same chain.
      const double d = RValue_ToReal(key);
      return Crc32_Block(reinterpret_cast<const uint8_t*>(&d), 8);
    }
  }
}

namespace bw::ds_map_detail {

// Key equality for two keys of one hash; two same-length byte-equal strings need no general compare.
inline bool KeysEqual(const RValue* stored, const RValue* key) {
  if ((stored->kind & KIND_MASK) == KIND_STRING && (key->kind & KIND_MASK) == KIND_STRING) {
    const char* a = bw::StringText(stored);
    const char* b = bw::StringText(key);
    if (a != nullptr && b != nullptr) {
      // Lengths must match before memcmp, which reads la bytes from both texts. A mismatch still
      // falls through to DsEqual.
      const uint32_t la = bw::StringLength(stored->str);
      if (la == bw::StringLength(key->str) && std::memcmp(a, b, la) == 0) return true;
    }
  }
  return DsEqual(stored, key);
}

}  // namespace bw::ds_map_detail

// ---- ChainedHash ------------------------------------------------------------------------------

ChainedHash::ChainedHash(int32_t n) {
  // A count below 1 becomes one bucket with mask 0, which every hash maps to. With n = 256 the
  // mask is 255 and the low eight bits pick the bucket.
  if (n < 1) n = 1;
  bucketCount = n;
  mask = n - 1;
  buckets = static_cast<Bucket*>(std::calloc(static_cast<size_t>(n), sizeof(Bucket)));
  indexMask = 15;
  index = static_cast<ChainedHashNode**>(std::calloc(indexMask + 1, sizeof(ChainedHashNode*)));
  Crc32_InitTable();
}

ChainedHash::~ChainedHash() {
  // Disposal 2 frees nodes without releasing their values. CDS_Dictionary's destructor has already
  // emptied the table with disposal 1 by then.
  Clear(2);
  std::free(buckets);
  std::free(index);
}

// Nodes enter at the head, so equal hashes run from newest to oldest along the chain; Find relies
// on that.
void ChainedHash::IndexAdd(ChainedHashNode* node) {
  ChainedHashNode*& head = index[node->hash & indexMask];
  node->indexNext = head;
  head = node;
}

void ChainedHash::GrowIndex() {
  std::free(index);
  // The mask goes 15, 31, 63, keeping the size a power of two. The old heads can be dropped unread
  // because the buckets still reach each node.
  indexMask = indexMask * 2 + 1;
  index = static_cast<ChainedHashNode**>(std::calloc(size_t(indexMask) + 1, sizeof(ChainedHashNode*)));
  // Rebuilt in iteration order, so among equal hashes the later node stays nearer the head.
  for (ChainedHashNode* n = First(); n != nullptr; n = After(n)) IndexAdd(n);
}

// Appends to the bucket's tail and returns a node whose entry is still uninitialised; NewEntry
// must fill key and value before anything reads them.
ChainedHashNode* ChainedHash::Insert(uint32_t hash) {
  auto* node = static_cast<ChainedHashNode*>(std::malloc(sizeof(ChainedHashNode)));
  Bucket& b = buckets[hash & static_cast<uint32_t>(mask)];
  node->prev = b.tail;
  node->next = nullptr;
  node->hash = hash;
  if (b.tail != nullptr) b.tail->next = node; else b.head = node;
  b.tail = node;
  ++count;
  // With mask 15, the sixteenth node triggers growth to 32 slots. GrowIndex finds the new node
  // through its bucket, so a further IndexAdd would chain it twice.
  if (static_cast<uint32_t>(count) > indexMask) GrowIndex(); else IndexAdd(node);
  return node;
}

// Takes the node off both chains but leaves its values and memory to the caller, as Delete does.
void ChainedHash::Unlink(ChainedHashNode* node) {
  Bucket& b = buckets[node->hash & static_cast<uint32_t>(mask)];
  if (node->prev != nullptr) node->prev->next = node->next; else b.head = node->next;
  if (node->next != nullptr) node->next->prev = node->prev; else b.tail = node->prev;
  for (ChainedHashNode** p = &index[node->hash & indexMask]; *p != nullptr; p = &(*p)->indexNext) {
    if (*p == node) {
      *p = node->indexNext;
      break;
    }
  }
  --count;
}

// Disposal 1 or 3 releases keys and values; other modes just free the nodes. Marked values get no
// special treatment here, so CDS_Dictionary::Clear handles them beforehand.
void ChainedHash::Clear(int disposal) {
  for (int32_t i = bucketCount - 1; i >= 0; --i) {
    ChainedHashNode* n = buckets[i].head;
    buckets[i].head = buckets[i].tail = nullptr;
    while (n != nullptr) {
      ChainedHashNode* next = n->next;
      if (disposal == 1 || disposal == 3) {
        RValue_ReleaseIfRef(&n->entry.key);
        RValue_ReleaseIfRef(&n->entry.value);
      }
      std::free(n);
      --count;
      n = next;
    }
  }
  count = 0;
  // The index keeps its grown size, but its heads would otherwise point at freed nodes.
  std::memset(index, 0, (size_t(indexMask) + 1) * sizeof(ChainedHashNode*));
}

// Walks the whole chain and keeps the last match, which is the oldest node. If AppendRaw stored
// the same key twice, the first one stored answers.
ChainedHashNode* ChainedHash::Find(uint32_t hash, const RValue* key) const {
  ChainedHashNode* found = nullptr;
  for (ChainedHashNode* n = index[hash & indexMask]; n != nullptr; n = n->indexNext) {
    if (n->hash == hash && bw::ds_map_detail::KeysEqual(&n->entry.key, key)) found = n;
  }
  return found;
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
  // The node's hash gives its bucket back: at the tail of bucket 5 the search resumes at bucket 6.
  for (int32_t i = static_cast<int32_t>(node->hash & static_cast<uint32_t>(mask)) + 1; i < bucketCount; ++i) {
    if (buckets[i].head != nullptr) return buckets[i].head;
  }
  return nullptr;
}

// ---- CDS_Dictionary ---------------------------------------------------------------------------

CDS_Dictionary::CDS_Dictionary(int32_t buckets) : hash_(buckets) {}

CDS_Dictionary::~CDS_Dictionary() {
  Clear();
  bw::DsProxyDetach(proxy_);
}

ChainedHashNode* CDS_Dictionary::NewEntry(uint32_t hash, const RValue* key, const RValue* value) {
  ChainedHashNode* node = hash_.Insert(hash);
  // CopyInit suits the raw memory from Insert, which holds no earlier value to release.
  RValue_CopyInit(&node->entry.key, key);
  RValue_CopyInit(&node->entry.value, value);
  return node;
}

DsMapEntry* CDS_Dictionary::Find(const RValue* key) const {
  ChainedHashNode* n = hash_.Find(DsMap_KeyHash(key), key);
  return n != nullptr ? &n->entry : nullptr;
}

DsMapEntry* CDS_Dictionary::FindText(const char* key) const {
  RValue k;
  k.flags = 0;
  RValue_InitString(&k, key != nullptr ? key : "");
  // The entry belongs to the map's node, so it outlives the temporary key released next.
  DsMapEntry* e = Find(&k);
  RValue_ReleaseIfRef(&k);
  return e;
}

// An existing key keeps its value and the call returns false. The hash is computed once, for both
// the search and the new node.
bool CDS_Dictionary::Add(const RValue* key, const RValue* value) {
  const uint32_t hash = DsMap_KeyHash(key);
  if (hash_.Find(hash, key) != nullptr) return false;
  const bool managed = bw::DsIsManaged(key) || bw::DsIsManaged(value);
  if (!managed) {
    NewEntry(hash, key, value);
    return true;
  }
  bw::DsProxyEnsure(proxy_, DS_KIND_MAP, this);
  // Keeps the proxy rooted until the new entry is linked and filled.
  bw::DsProxyRoot root(proxy_);
  NewEntry(hash, key, value);
  return true;
}

bool CDS_Dictionary::AddKeyValue(const char* key, double real, const char* text) {
  RValue k, v;
  k.flags = v.flags = 0;
  RValue_InitString(&k, key != nullptr ? key : "");
  // A non-null text wins and real is then ignored.
  if (text != nullptr) RValue_InitString(&v, text); else RValue_InitReal(&v, real);
  const bool added = Add(&k, &v);
  RValue_ReleaseIfRef(&k);
  RValue_ReleaseIfRef(&v);
  return added;
}

// Inserts or overwrites. A non-null out receives the value held before, or the new value if the
// key was absent.
void CDS_Dictionary::Set(const RValue* key, const RValue* value, RValue* out) {
  const uint32_t k = key->kind & KIND_MASK;
  if (k > 15 || k == KIND_VEC3 || k == KIND_VEC4 || k == KIND_VEC44 || k == KIND_ACCESSOR ||
      k == KIND_NULL || k == KIND_ITERATOR)
    Runtime_ReportError("Illegal key type for ds_map");
  const bool managed = bw::DsIsManaged(key) || bw::DsIsManaged(value);
  if (managed) bw::DsProxyEnsure(proxy_, DS_KIND_MAP, this);
  const uint32_t hash = DsMap_KeyHash(key);
  ChainedHashNode* n = hash_.Find(hash, key);
  if (out != nullptr) {
    RValue_ReleaseIfRef(out);
    // Must happen before the overwrite below, which releases the old value.
    RValue_CopyInit(out, n != nullptr ? &n->entry.value : value);
  }
  if (managed) GCRoots_Push(proxy_);
  if (n != nullptr) {
    // Snapshot both first: the given key or value may be the entry's own.
    RValue newKey, newValue;
    RValue_CopyInit(&newKey, key);
    RValue_CopyInit(&newValue, value);
    RValue_ReleaseIfRef(&n->entry.key);
    RValue_ReleaseIfRef(&n->entry.value);
    // Plain assignment hands the snapshots' references to the entry, so they are not released
    // here. The hash is unchanged and the node stays in its chains.
    n->entry.key = newKey;
    n->entry.value = newValue;
  } else {
    NewEntry(hash, key, value);
  }
  if (managed) GCRoots_PopOne();
}

// Returns whether the key was present. A missing key is added; a present one keeps its stored key
// and changes just its value.
bool CDS_Dictionary::Replace(const RValue* key, const RValue* value) {
  ChainedHashNode* n = hash_.Find(DsMap_KeyHash(key), key);
  if (n == nullptr) {
    Add(key, value);
    return false;
  }
  bw::DsStore(proxy_, DS_KIND_MAP, this, &n->entry.value, value, false);
  return true;
}

// Unlike Clear, this does not call DsNestedDestroy for a marked value.
void CDS_Dictionary::Delete(const RValue* key) {
  ChainedHashNode* n = hash_.Find(DsMap_KeyHash(key), key);
  if (n == nullptr) return;
  hash_.Unlink(n);
  RValue_ReleaseIfRef(&n->entry.key);
  RValue_ReleaseIfRef(&n->entry.value);
  std::free(n);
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
  ChainedHashNode* n = hash_.Find(DsMap_KeyHash(key), key);
  if (n == nullptr) return nullptr;
  ChainedHashNode* after = hash_.After(n);
  return after != nullptr ? &after->entry : nullptr;
}

// Scans from the first entry and compares with DsEqual alone, without the hash, so the cost grows
// with the key's position.
DsMapEntry* CDS_Dictionary::PrevEntry(const RValue* key) const {
  ChainedHashNode* prev = nullptr;
  for (ChainedHashNode* n = hash_.First(); n != nullptr; n = hash_.After(n)) {
    if (bw::DsEqual(&n->entry.key, key)) return prev != nullptr ? &prev->entry : nullptr;
    prev = n;
  }
  return nullptr;
}

void CDS_Dictionary::Copy(const CDS_Dictionary* source) {
  // Copying onto itself must stop here, or the clear below would empty the source.
  if (source == this || source == nullptr) return;
  hash_.Clear(1);
  if (proxy_ == nullptr && source->proxy_ != nullptr) bw::DsProxyEnsure(proxy_, DS_KIND_MAP, this);
  bw::DsProxyRoot root(proxy_);
  for (ChainedHashNode* n = source->hash_.First(); n != nullptr; n = source->hash_.After(n))
    NewEntry(DsMap_KeyHash(&n->entry.key), &n->entry.key, &n->entry.value);
}

// Skips both the duplicate check and the proxy set-up that Add performs.
void CDS_Dictionary::AppendRaw(const RValue* key, const RValue* value) {
  NewEntry(DsMap_KeyHash(key), key, value);
}

void CDS_Dictionary::Clear() {
  bw::DsLock hold;
  // Restoring the earlier value keeps the flag true for an outer Clear when a nested one returns.
  const bool wasClearing = clearing;
  clearing = true;
  for (ChainedHashNode* n = hash_.First(); n != nullptr; n = hash_.After(n)) {
    if ((n->entry.value.kind & DS_MARKS) != 0) {
      const RValue marked = n->entry.value;
      bw::DsNestedDestroy(&marked);
    }
  }
  // Entries go after the nested containers, since the loop above still reads them.
  hash_.Clear(1);
  bw::DsProxyDetach(proxy_);
  clearing = wasClearing;
}

void CDS_Dictionary::GCMarkValues(VxObjectBase* by) const {
  for (ChainedHashNode* n = hash_.First(); n != nullptr; n = hash_.After(n)) {
    // Keys are marked too, because a managed key alone is enough for Add to create a proxy.
    GC_MarkValue(&n->entry.key, by);
    GC_MarkValue(&n->entry.value, by);
  }
}
