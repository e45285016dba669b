#include "runner/base/instance_id_map.h"

#include <cstdlib>

#include "runner/base/instance.h"
#include "runner/value/memory/invariant.h"

namespace bw {
namespace {

struct Node {
  Node* next;
  int32_t id;
  CInstance* instance;
};
struct Bucket {
  Node* head;
  Node* tail;
};

constexpr int32_t kInitialBuckets = 1024;

Bucket* g_buckets = nullptr;
int32_t g_mask = 0;
int32_t g_count = 0;

void InstanceIdMapAppend(Bucket* buckets, int32_t mask, Node* n) {
  Bucket& b = buckets[n->id & mask];
  n->next = nullptr;
  (b.tail != nullptr ? b.tail->next : b.head) = n;
  b.tail = n;
}

// Doubles the buckets, keeping each chain's order.
void Grow() {
  const int32_t oldCount = g_buckets != nullptr ? g_mask + 1 : 0;
  const int32_t count = oldCount == 0 ? kInitialBuckets : oldCount * 2;
  auto* buckets = static_cast<Bucket*>(std::calloc(static_cast<size_t>(count), sizeof(Bucket)));
  for (int32_t i = 0; i < oldCount; ++i) {
    for (Node* n = g_buckets[i].head; n != nullptr;) {
      Node* next = n->next;
      InstanceIdMapAppend(buckets, count - 1, n);
      n = next;
    }
  }
  std::free(g_buckets);
  g_buckets = buckets;
  g_mask = count - 1;
}

}  // namespace
}  // namespace bw

void bw::Base_InstanceIdMapAdd(int32_t id, CInstance* inst) {
  if (bw::g_buckets == nullptr || bw::g_count >= 2 * (bw::g_mask + 1)) bw::Grow();
  // An id enters once: filing an instance again (a carried or restored one) replaces the node's
  // instance, so no stale node can outlive it.
  for (bw::Node* n = bw::g_buckets[id & bw::g_mask].head; n != nullptr; n = n->next) {
    if (n->id == id) {
      n->instance = inst;
      return;
    }
  }
  bw::InstanceIdMapAppend(bw::g_buckets, bw::g_mask, new bw::Node{nullptr, id, inst});
  ++bw::g_count;
}

CInstance* bw::Base_InstanceIdMapFind(int32_t id) {
  if (bw::g_buckets == nullptr) return nullptr;
  for (bw::Node* n = bw::g_buckets[id & bw::g_mask].head; n != nullptr; n = n->next)
    if (n->id == id) return n->instance;
  return nullptr;
}

void bw::Base_InstanceIdMapRemove(int32_t id) {
  if (bw::g_buckets == nullptr) return;
  bw::Bucket& b = bw::g_buckets[id & bw::g_mask];
  for (bw::Node *n = b.head, *prev = nullptr; n != nullptr; prev = n, n = n->next) {
    if (n->id != id) continue;
    (prev != nullptr ? prev->next : b.head) = n->next;
    if (b.tail == n) b.tail = prev;
    delete n;
    --bw::g_count;
    return;
  }
}

CInstance* bw::Instance_FindById(int32_t id) { return id < 0 ? nullptr : bw::Base_InstanceIdMapFind(id); }

namespace bw {

std::vector<CInstance*> Base_InstanceIdMapTakeAll() {
  std::vector<CInstance*> all;
  if (g_buckets == nullptr) return all;
  all.reserve(static_cast<size_t>(g_count));
  for (int32_t i = 0; i <= g_mask; ++i) {
    for (Node* n = g_buckets[i].head; n != nullptr;) {
      Node* next = n->next;
      all.push_back(n->instance);
      delete n;
      n = next;
    }
    g_buckets[i] = {nullptr, nullptr};
  }
  g_count = 0;
  return all;
}

int32_t Base_InstanceIdMapCount() { return g_count; }

}  // namespace bw

void InstanceIdMap::Insert(CInstance* inst) { bw::Base_InstanceIdMapAdd(inst->id, inst); }
void InstanceIdMap::Remove(const CInstance* inst) {
  // The node may hold another instance filed under the same id since (a restored one): taking
  // it out would leave that live instance unreachable by its id.
  BW_ASSERT(bw::Base_InstanceIdMapFind(inst->id) == nullptr || bw::Base_InstanceIdMapFind(inst->id) == inst,
            "an instance takes only its own node out of the id map");
  bw::Base_InstanceIdMapRemove(inst->id);
}
