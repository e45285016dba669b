#pragma once
// CDS_Dictionary: the key-to-value map behind the ds_map built-ins and every async_load map.
//
// Keys hash by CRC-32 of the key value (DsMap_KeyHash) into a fixed number of buckets; iteration
// runs over the buckets in index order and, inside a bucket, in insertion order. Adding never
// replaces a key; Set and Replace do. Beside the fixed buckets, which only give the iteration
// order, a lookup index keyed by the whole hash grows with the map, so finding a key stays a
// short walk at any size.

#include <cstdint>

#include "runner/ds/ds_store.h"

struct DsMapEntry {
  RValue key;
  RValue value;
};

// One entry in its bucket chain.
struct ChainedHashNode {
  ChainedHashNode* prev;
  ChainedHashNode* next;
  uint32_t hash;
  uint32_t id;  // the node's number in its map's node blocks
  DsMapEntry entry;
};

struct ChainedHash {
  struct Bucket {
    ChainedHashNode* head;
    ChainedHashNode* tail;
  };
  // The lookup index: open addressing by the whole hash (linear probing, no tombstones), so a
  // lookup compares hashes in one run of slots and touches a node only on a hash match.
  struct IndexSlot {
    uint32_t hash;
    uint32_t node;  // node id + 1; 0 marks a free slot
  };
  Bucket* buckets = nullptr;
  int32_t mask = 0;
  int32_t bucketCount = 0;
  int32_t count = 0;
  IndexSlot* index = nullptr;
  uint32_t indexMask = 0;
  uint32_t indexShift = 0;  // 32 - log2(slots)

  // A hash's first slot: the top bits of a multiplicative mix, since CRC-32 is linear and keys
  // that differ in a few bits would otherwise crowd neighbouring slots.
  uint32_t Home(uint32_t hash) const { return (hash * 2654435769u) >> indexShift; }

  explicit ChainedHash(int32_t buckets);
  ~ChainedHash();
  ChainedHash(const ChainedHash&) = delete;
  ChainedHash& operator=(const ChainedHash&) = delete;

  // A new node appended to the hash's bucket; the caller fills its entry.
  ChainedHashNode* Insert(uint32_t hash);
  // The first node whose key equals key, else a new node as Insert makes it (added tells which).
  ChainedHashNode* InsertIfAbsent(uint32_t hash, const RValue* key, bool* added);
  // Takes the node out of its bucket and the index; FreeNode gives its memory back.
  void Unlink(ChainedHashNode* node);
  void FreeNode(ChainedHashNode* node);
  // Every node freed; disposal 1 and 3 release key and value first.
  void Clear(int disposal);
  // The first node in chain order whose key equals key (hash already computed).
  ChainedHashNode* Find(uint32_t hash, const RValue* key) const;
  ChainedHashNode* First() const;
  ChainedHashNode* Last() const;
  ChainedHashNode* After(const ChainedHashNode* node) const;
  // Calls fn for every live node in memory order (not the iteration order).
  template <class Fn>
  void ForEachNode(Fn fn) const;

 private:
  void GrowIndex();
  ChainedHashNode* Append(uint32_t hash);
  void IndexAdd(uint32_t node, uint32_t hash);
  ChainedHashNode* AllocNode();

  // Nodes come from blocks the map owns, numbered in allocation order: block k holds 16 << k
  // nodes. Freed nodes wait in a list for reuse.
  static constexpr uint32_t kMaxBlocks = 27;
  ChainedHashNode* NodeAt(uint32_t id) const;
  ChainedHashNode* blocks_[kMaxBlocks] = {};
  uint32_t blockCount_ = 0;
  uint32_t nextId_ = 0;
  ChainedHashNode* freeNodes_ = nullptr;
};

namespace bw {
uint32_t DsMap_KeyHash(const RValue* key);
}  // namespace bw

class CDS_Dictionary {
 public:
  CDS_Dictionary() : CDS_Dictionary(256) {}
  // Bucket counts below 1 are raised to 1.
  explicit CDS_Dictionary(int32_t buckets);
  ~CDS_Dictionary();
  CDS_Dictionary(const CDS_Dictionary&) = delete;
  CDS_Dictionary& operator=(const CDS_Dictionary&) = delete;

  bool Add(const RValue* key, const RValue* value);
  bool AddKeyValue(const char* key, double real, const char* text);
  void Set(const RValue* key, const RValue* value, RValue* out);
  bool Replace(const RValue* key, const RValue* value);
  void Delete(const RValue* key);
  DsMapEntry* Find(const RValue* key) const;
  // Find by a text key.
  DsMapEntry* FindText(const char* key) const;
  bool Exists(const RValue* key) const { return Find(key) != nullptr; }
  int32_t Size() const { return hash_.count; }
  bool IsEmpty() const { return hash_.count == 0; }
  DsMapEntry* FirstEntry() const;
  DsMapEntry* LastEntry() const;
  DsMapEntry* NextEntry(const RValue* key) const;
  DsMapEntry* PrevEntry(const RValue* key) const;
  void Copy(const CDS_Dictionary* source);
  // Empties the map, destroying the containers its marked values own.
  void Clear();

  // Walks every entry in iteration order.
  template <class Fn>
  void ForEach(Fn fn) const {
    for (ChainedHashNode* n = hash_.First(); n != nullptr; n = hash_.After(n)) fn(n->entry);
  }

  char* WriteToText() const;
  bool ReadFromText(const char* text);
  // Appends without a repeated-key test (the colon text form).
  void AppendRaw(const RValue* key, const RValue* value);

  void GCMarkValues(VxObjectBase* by) const;
  DS_GCProxy* Proxy() const { return proxy_; }
  int32_t BucketCount() const { return hash_.bucketCount; }
  // Replaces an entry's value by the store protocol; its key stays.
  void StoreValue(DsMapEntry* entry, const RValue* value);

  int32_t deletionStamp = 0;
  bool clearing = false;  // a Clear or destruction is under way

 private:
  ChainedHashNode* NewEntry(uint32_t hash, const RValue* key, const RValue* value);

  ChainedHash hash_;
  DS_GCProxy* proxy_ = nullptr;
};
