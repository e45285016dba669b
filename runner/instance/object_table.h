#pragma once
// The object type table: a chained hash table of object types keyed by object index
// (bucket = index & mask, nodes {next, key, record}).

#include <cstdint>

class ObjectAsset;

ObjectAsset* ObjectTable_Find(int32_t objectIndex);

namespace bw {
// Enters (or replaces) the record under its object index.
void ObjectTable_Put(ObjectAsset* object);
void ObjectTable_Clear();
// Every record in the table's iteration order (bucket by bucket, each chain from its head).
void ObjectTable_ForEach(void (*fn)(void* user, ObjectAsset* object), void* user);
}  // namespace bw
