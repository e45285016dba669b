#pragma once
// Instance ids: the counter new ids come from and the map from id to live instance.

#include <cstdint>
#include <vector>

class CInstance;

// The instance id counter: a new instance takes the counter plus 1.
extern int32_t Instance_LastId;

void InstanceIdMap_Add(int32_t id, CInstance* inst);
CInstance* InstanceIdMap_Find(int32_t id);
void InstanceIdMap_Remove(int32_t id);
namespace bw {
// Every instance in the map, which is left empty.
std::vector<CInstance*> InstanceIdMap_TakeAll();
}
