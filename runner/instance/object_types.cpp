#include "runner/instance/object_types.h"

#include <algorithm>
#include <cstring>

void ObjectAsset::AddInstance(CInstance* inst) {
  if (std::find(instances.begin(), instances.end(), inst) == instances.end())
    instances.push_back(inst);
  for (ObjectAsset* o = this; o != nullptr; o = o->parent) {
    auto& list = o->instancesWithChildren;
    if (std::find(list.begin(), list.end(), inst) == list.end()) list.push_back(inst);
  }
}
void ObjectAsset::RemoveInstance(CInstance* inst) {
  instances.erase(std::remove(instances.begin(), instances.end(), inst), instances.end());
  for (ObjectAsset* o = this; o != nullptr; o = o->parent) {
    auto& list = o->instancesWithChildren;
    list.erase(std::remove(list.begin(), list.end(), inst), list.end());
  }
}

void ObjectAsset::ClearInstanceLists() {
  instances.clear();
  instancesWithChildren.clear();
}

bool ObjectTable_Exists(int32_t objectIndex) { return ObjectTable_Find(objectIndex) != nullptr; }

const char* ObjectTable_GetName(int32_t objectIndex) {
  const ObjectAsset* o = ObjectTable_Find(objectIndex);
  return o == nullptr || o->name == nullptr ? "<undefined>" : o->name;
}

namespace bw::object_types_detail {
struct NameSearch {
  const char* name;
  int32_t found;
};
void MatchName(void* user, ObjectAsset* o) {
  auto* s = static_cast<NameSearch*>(user);
  if (s->found < 0 && o->name != nullptr && std::strcmp(o->name, s->name) == 0)
    s->found = o->index;
}
void CollectId(void* user, ObjectAsset* o) {
  static const char kInternal[] = "__VxInternalObject__";
  if (o->name != nullptr && std::strncmp(o->name, kInternal, sizeof kInternal - 1) == 0) return;
  static_cast<std::vector<int32_t>*>(user)->push_back(o->index);
}
}  // namespace bw::object_types_detail

int32_t ObjectTable_FindByName(const char* name) {
  if (name == nullptr) return -1;
  bw::object_types_detail::NameSearch s{name, -1};
  bw::ObjectTable_ForEach(bw::object_types_detail::MatchName, &s);
  return s.found;
}

void ObjectTable_ListIds(std::vector<int32_t>& out) {
  bw::ObjectTable_ForEach(bw::object_types_detail::CollectId, &out);
}
