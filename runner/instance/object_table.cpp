#include "runner/instance/object_table.h"

#include "runner/instance/object_types.h"

namespace bw::object_table_detail {

struct Node {
  Node* next;
  int32_t key;
  ObjectAsset* record;
};

// 64 buckets: object counts are in the hundreds and lookups are rare outside start-up.
constexpr int32_t kBucketCount = 64;
constexpr int32_t kBucketMask = kBucketCount - 1;
Node* g_buckets[kBucketCount] = {};

}  // namespace bw::object_table_detail

ObjectAsset* ObjectTable_Find(int32_t objectIndex) {
  namespace d = bw::object_table_detail;
  for (d::Node* n = d::g_buckets[objectIndex & d::kBucketMask]; n != nullptr; n = n->next)
    if (n->key == objectIndex) return n->record;
  return nullptr;
}

namespace bw {

void ObjectTable_Put(ObjectAsset* object) {
  namespace d = object_table_detail;
  d::Node*& head = d::g_buckets[object->index & d::kBucketMask];
  for (d::Node* n = head; n != nullptr; n = n->next) {
    if (n->key == object->index) {
      n->record = object;
      return;
    }
  }
  head = new d::Node{head, object->index, object};
}

void ObjectTable_Clear() {
  namespace d = object_table_detail;
  for (d::Node*& head : d::g_buckets) {
    while (head != nullptr) {
      d::Node* next = head->next;
      delete head;
      head = next;
    }
  }
}

void ObjectTable_ForEach(void (*fn)(void* user, ObjectAsset* object), void* user) {
  for (object_table_detail::Node* head : object_table_detail::g_buckets)
    for (object_table_detail::Node* n = head; n != nullptr; n = n->next) fn(user, n->record);
}

}  // namespace bw
