#pragma once
// Instance ids: the counter new ids come from and the process-wide map from id to live
// instance, a chained hash map (bucket = id & mask, new nodes at the tail of their chain) that
// doubles its buckets as it fills.

#include <cstdint>
#include <vector>

class CInstance;

// The instance id counter, Instance_LastId, is the value runtime's (handle_type.h).
#include "runner/value/memory/handle_type.h"

namespace bw {
// Files the instance under its id; an id already filed takes the new instance.
void Base_InstanceIdMapAdd(int32_t id, CInstance* inst);
CInstance* Base_InstanceIdMapFind(int32_t id);
// Takes out the first node with that id.
void Base_InstanceIdMapRemove(int32_t id);
}  // namespace bw
// The map as the room files instances: by the instance's own id.
struct InstanceIdMap {
  // Files the instance under its id (see Base_InstanceIdMapAdd).
  static void Insert(CInstance* inst);
  // Takes out the first node with the instance's id.
  static void Remove(const CInstance* inst);
};

namespace bw {
// The live instance with that id; null for negative ids and ids of no live instance.
CInstance* Instance_FindById(int32_t id);

// Every instance in the map, which is left empty.
std::vector<CInstance*> Base_InstanceIdMapTakeAll();
int32_t Base_InstanceIdMapCount();
}  // namespace bw
