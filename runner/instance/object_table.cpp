/*
 * Keeps the object records reachable through three structures that change together: the bucket
 * chains, a used bit per bucket and a direct array for low indices. Adopting and unlinking update
 * them a node at a time, while dropping everything resets them at once. The callback walk follows
 * the used bits and the other walks scan the buckets, which gives the same order. The slot count,
 * internal index and managed flag are set from outside and are not derived from the nodes. Nothing
 * here locks, so concurrent changes need outside ordering.
 */
#include "runner/instance/object_table.h"

#include <cstring>

#include "runner/instance/object_types.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

struct ObjectTableNode {
  ObjectTableNode* prev;
  ObjectTableNode* next;
  int32_t key;
  ObjectAsset* record;
  bool owned;  // entered by the reader: the table deletes it
};
struct Bucket {
  ObjectTableNode* head;
  ObjectTableNode* tail;
};

constexpr int32_t kBucketCount = 512;
constexpr int32_t kBucketMask = kBucketCount - 1;
// A power of two lets the mask stand in for a modulo, and it keeps negative keys in range too: -1
// & 511 is 511.
Bucket g_buckets[kBucketCount] = {};
// One bit per bucket that holds a node: walks over the table (one per room reset, tens of
// thousands at load and shutdown in a large game) visit only the buckets in use, in bucket order.
uint64_t g_usedBuckets[kBucketCount / 64] = {};
int32_t g_nodeCount = 0;
int32_t g_objectTableObjectCount = 0;
int32_t g_internalIndex = 0;
bool g_anyManaged = false;

// The records of the indices below kDirectCount by index, as their nodes hold them (null for an
// index without a node): the lookups every step makes (each instance-by-object read, existence
// test and collision query) take one load instead of the bucket walk. Kept with the nodes.
constexpr int32_t kDirectCount = 4096;
ObjectAsset* g_direct[kDirectCount] = {};

// The unsigned comparison rejects negative keys together with large ones, since -1 becomes
// 0xFFFFFFFF. Every change of a node's record must pass through here, or lookups of low indices
// return a stale pointer.
inline void NoteRecord(int32_t key, ObjectAsset* record) {
  if (static_cast<uint32_t>(key) < static_cast<uint32_t>(kDirectCount)) g_direct[key] = record;
}

ObjectTableNode* FindNode(int32_t key) {
  for (ObjectTableNode* n = g_buckets[key & kBucketMask].head; n != nullptr; n = n->next)
    if (n->key == key) return n;
  return nullptr;
}

// Frees the node but not its record, so an owned record has to be deleted by the caller. The
// bucket must be an element of g_buckets, because its index comes from the pointer difference.
void ObjectTableUnlink(Bucket& b, ObjectTableNode* n) {
  (n->prev != nullptr ? n->prev->next : b.head) = n->next;
  (n->next != nullptr ? n->next->prev : b.tail) = n->prev;
  // The bit goes only with the chain's last node. Bucket 70, for example, is bit 6 of word 1.
  if (b.head == nullptr) {
    const auto i = static_cast<uint32_t>(&b - g_buckets);
    g_usedBuckets[i / 64] &= ~(uint64_t{1} << (i % 64));
  }
  --g_nodeCount;
  NoteRecord(n->key, nullptr);
  delete n;
}

void DropAll(bool deleteRecords) {
  for (Bucket& b : g_buckets) {
    ObjectTableNode* n = b.head;
    while (n != nullptr) {
      // The successor is read before the node is freed.
      ObjectTableNode* next = n->next;
      if (deleteRecords && n->owned) delete n->record;
      delete n;
      n = next;
    }
    b.head = b.tail = nullptr;
  }
  std::memset(g_usedBuckets, 0, sizeof g_usedBuckets);
  std::memset(g_direct, 0, sizeof g_direct);
  g_nodeCount = 0;
}

}  // namespace
}  // namespace bw

// Records are not deleted here, even owned ones; ObjectTable_Free has to run first if the table
// still holds any.
void bw::ObjectTable_Create() {
  bw::DropAll(false);
  bw::g_objectTableObjectCount = 0;
  bw::g_internalIndex = 0;
  bw::g_anyManaged = false;
}

ObjectAsset* bw::ObjectTable_Find(int32_t objectIndex) {
  // For a low index the array's answer is final, null included, so the chain is never walked.
  if (static_cast<uint32_t>(objectIndex) < static_cast<uint32_t>(bw::kDirectCount)) return bw::g_direct[objectIndex];
  const bw::ObjectTableNode* n = bw::FindNode(objectIndex);
  return n != nullptr ? n->record : nullptr;
}

bool bw::ObjectTable_Exists(int32_t objectIndex) { return ObjectTable_Find(objectIndex) != nullptr; }

const char* bw::ObjectTable_GetName(int32_t objectIndex) {
  const ObjectAsset* o = ObjectTable_Find(objectIndex);
  return o == nullptr ? "<undefined>" : o->name;
}

int32_t bw::ObjectTable_FindByName(const char* name) {
  if (name == nullptr) return -1;
  for (const auto& b : bw::g_buckets)
    for (auto* n = b.head; n != nullptr; n = n->next)
      if (n->record != nullptr && n->record->name != nullptr &&
          std::strcmp(n->record->name, name) == 0)
        return n->record->index;
  return -1;
}

void bw::ObjectTable_ListIds(std::vector<int32_t>& out) {
  static const char kInternal[] = "__VxInternalObject__";
  for (const auto& b : bw::g_buckets) {
    for (auto* n = b.head; n != nullptr; n = n->next) {
      const ObjectAsset* o = n->record;
      if (o == nullptr || o->name == nullptr) continue;
      // Leaving out the terminator makes this a prefix test, so the number that follows the prefix
      // in the internal object's name does not matter.
      if (std::strncmp(o->name, kInternal, sizeof kInternal - 1) == 0) continue;
      out.push_back(o->index);
    }
  }
}

void bw::ObjectTable_LogCount() {
  bw::Console_DebugPrintf("Preparing %d objects:\n", bw::g_objectTableObjectCount);
}

void bw::ObjectTable_ClearInstanceLists() {
  for (const auto& b : bw::g_buckets)
    for (auto* n = b.head; n != nullptr; n = n->next)
      if (n->record != nullptr) n->record->ClearInstanceLists();
}

void bw::ObjectTable_Free() {
  // The internal object goes first, then every other object with the table.
  if (bw::ObjectTableNode* n = bw::FindNode(bw::g_internalIndex);
      n != nullptr && bw::g_objectTableObjectCount > 0) {
    // Deleting the record before unlinking is fine because unlinking reads only the node's key.
    // With the node gone, DropAll cannot delete the same record again.
    if (n->owned) delete n->record;
    bw::ObjectTableUnlink(bw::g_buckets[n->key & bw::kBucketMask], n);
  }
  bw::DropAll(true);
  bw::g_objectTableObjectCount = 0;
  bw::g_internalIndex = 0;
  bw::g_anyManaged = false;
}

namespace bw {

void Instance_ObjectTablePut(ObjectAsset* object) { Instance_ObjectTableAdopt(object, false); }

void Instance_ObjectTableAdopt(ObjectAsset* object, bool owned) {
  // Replacing a record reuses its node, so the index keeps its place in the walk order and the
  // node count stays the same.
  if (ObjectTableNode* n = FindNode(object->index)) {
    // Entering the same record again must not delete it; then only the ownership changes.
    if (n->owned && n->record != object) delete n->record;
    n->record = object;
    n->owned = owned;
    NoteRecord(n->key, object);
    return;
  }
  Bucket& b = g_buckets[object->index & kBucketMask];
  // The new node's prev is the old tail, null for an empty bucket. Indices 5 and 517 share bucket
  // 5 and are walked in the order they were entered.
  auto* n = new ObjectTableNode{b.tail, nullptr, object->index, object, owned};
  (b.tail != nullptr ? b.tail->next : b.head) = n;
  b.tail = n;
  NoteRecord(object->index, object);
  const uint32_t i = static_cast<uint32_t>(object->index) & kBucketMask;
  g_usedBuckets[i / 64] |= uint64_t{1} << (i % 64);
  ++g_nodeCount;
}

// Unlike ObjectTable_Create, this leaves the internal index and the managed flag as they were.
void Instance_ObjectTableClear() {
  DropAll(false);
  g_objectTableObjectCount = 0;
}

void Instance_ObjectTableForEach(void (*fn)(void* user, ObjectAsset* object), void* user) {
  for (uint32_t w = 0; w < kBucketCount / 64; ++w) {
    // Clearing the lowest set bit each round visits buckets in ascending order: 0b1100 gives
    // bucket 2 of the word, then 3. The word is copied first, so a bucket that comes into use
    // during the callback may be missed.
    for (uint64_t bits = g_usedBuckets[w]; bits != 0; bits &= bits - 1) {
      const uint32_t i = w * 64 + static_cast<uint32_t>(__builtin_ctzll(bits));
      // The next link is read after the callback returns, so the callback must not remove the node
      // being visited.
      for (auto* n = g_buckets[i].head; n != nullptr; n = n->next)
        if (n->record != nullptr) fn(user, n->record);
    }
  }
}

int32_t Instance_ObjectTableNodeCount() { return g_nodeCount; }
int32_t Instance_ObjectTableSlotCount() { return g_objectTableObjectCount; }
void Instance_ObjectTableSetSlotCount(int32_t count) { g_objectTableObjectCount = count; }
int32_t Instance_ObjectTableInternalIndex() { return g_internalIndex; }
void Instance_ObjectTableSetInternalIndex(int32_t index) { g_internalIndex = index; }
bool Instance_ObjectTableAnyManaged() { return g_anyManaged; }
void Instance_ObjectTableSetAnyManaged(bool any) { g_anyManaged = any; }

}  // namespace bw
