#pragma once
// The object type table: a chained hash table of 512 buckets keyed by object index (bucket =
// index & 511, new nodes at the tail of their chain). Its order (bucket by bucket, each chain in
// insertion order) is the order of every walk over all objects: ascending index for up to 512
// objects. Beside it: the object count (the internal object included), the internal object's
// index and whether some object is managed.

#include <cstdint>
#include <vector>

class ObjectAsset;

namespace bw {
// Empties the table (dropping what it holds) and zeroes the object count.
void ObjectTable_Create();
ObjectAsset* ObjectTable_Find(int32_t objectIndex);
bool ObjectTable_Exists(int32_t objectIndex);
// The object's name (null for an object without one), or "<undefined>" when no object has the
// index.
const char* ObjectTable_GetName(int32_t objectIndex);
// Index of the first object in table order whose name is exactly the text, -1 when none.
int32_t ObjectTable_FindByName(const char* name);
// Appends every named object's index in table order, leaving out the runner's internal object.
void ObjectTable_ListIds(std::vector<int32_t>& out);
void ObjectTable_LogCount();
// Empties both instance lists of every object.
void ObjectTable_ClearInstanceLists();
// Deletes every object the table owns and drops every node.
void ObjectTable_Free();

// Enters the record under its object index (replacing what was there); the table does not own
// it until ObjectTable_Free.
void Instance_ObjectTablePut(ObjectAsset* object);
// The same for a record the table owns from now on (the objects chunk's reader).
void Instance_ObjectTableAdopt(ObjectAsset* object, bool owned);
// Forgets every node without deleting the records (tests that own their objects).
void Instance_ObjectTableClear();
// Every record in table order.
void Instance_ObjectTableForEach(void (*fn)(void* user, ObjectAsset* object), void* user);
// Number of records the table holds.
int32_t Instance_ObjectTableNodeCount();
// Object indexes run from 0 to this count - 1; a slot may be empty.
int32_t Instance_ObjectTableSlotCount();
void Instance_ObjectTableSetSlotCount(int32_t count);
int32_t Instance_ObjectTableInternalIndex();
void Instance_ObjectTableSetInternalIndex(int32_t index);
// Whether some object's instances are rollback-managed.
bool Instance_ObjectTableAnyManaged();
void Instance_ObjectTableSetAnyManaged(bool any);
}  // namespace bw
