/*
 * Keeps one process-wide table from id to instance pointer, which it never dereferences or frees;
 * callers add, look up and remove entries themselves.
 */
#include "runner/instance/instance_id_map.h"

#include <unordered_map>

namespace bw::instance_id_map_detail {
std::unordered_map<int32_t, CInstance*> g_ids;
}  // namespace bw::instance_id_map_detail

int32_t Instance_LastId = 100000;

// Adding an id already present replaces its pointer.
void InstanceIdMap_Add(int32_t id, CInstance* inst) { bw::instance_id_map_detail::g_ids[id] = inst; }
CInstance* InstanceIdMap_Find(int32_t id) {
  auto& t = bw::instance_id_map_detail::g_ids;
  auto it = t.find(id);
  return it == t.end() ? nullptr : it->second;
}
void InstanceIdMap_Remove(int32_t id) { bw::instance_id_map_detail::g_ids.erase(id); }
namespace bw {
// The order of the result is unspecified, since the table is hashed.
std::vector<CInstance*> InstanceIdMap_TakeAll() {
  std::vector<CInstance*> all;
  for (auto& [id, inst] : instance_id_map_detail::g_ids) all.push_back(inst);
  instance_id_map_detail::g_ids.clear();
  return all;
}
}  // namespace bw
