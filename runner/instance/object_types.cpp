#include "runner/instance/object_types.h"

#include "runner/base/instance.h"
#include "runner/base/cevent.h"
#include "runner/value/memory/invariant.h"

ObjectAsset::ObjectAsset(int32_t objectIndex) : index(objectIndex) {}

ObjectAsset::~ObjectAsset() = default;

void ObjectAsset::Reset() {
  name = "";
  ownedName_.clear();
  parent = nullptr;
  parentIndex = -1;
  flags = bw::kObjectDefaultFlags;
  spriteIndex = -1;
  maskIndex = -1;
  depth = 0;
  usesPhysics = false;
  physics = bw::ObjectPhysicsData{};
  instancesMade = 0;
  ClearInstanceLists();
  events.Clear();
  children.Clear();
  ownEvents_.clear();
}

void ObjectAsset::SetName(const char* text) {
  if (text == nullptr) {
    ownedName_.clear();
    name = nullptr;
    return;
  }
  ownedName_ = text;
  name = ownedName_.c_str();
}

CEvent* ObjectAsset::GetEvent(int32_t type, int32_t subtype) const {
  return events.Find(ObjectEventMap::Key(type, subtype));
}

bool ObjectAsset::HasEvent(int32_t type, int32_t subtype) const {
  return events.Contains(ObjectEventMap::Key(type, subtype));
}

void ObjectAsset::AddOwnEvent(int32_t type, int32_t subtype, std::unique_ptr<CEvent> event) {
  events.Insert(ObjectEventMap::Key(type, subtype), event.get());
  ownEvents_.push_back(std::move(event));
}

bool ObjectAsset::IsDescendantOf(int32_t ancestorIndex) const {
  // The reader refuses parent chains that loop; the step limit keeps a hand-built table safe too.
  int32_t steps = bw::Instance_ObjectTableNodeCount() + 1;
  for (int32_t p = parentIndex; p >= 0 && steps-- > 0;) {
    if (p == ancestorIndex) return true;
    const ObjectAsset* o = bw::ObjectTable_Find(p);
    if (o == nullptr) return false;
    p = o->parentIndex;
  }
  return false;
}

void ObjectAsset::AddInstance(CInstance* inst) {
  // Listed twice, an instance leaves one listing behind when it goes: a node that outlives it.
  BW_ASSERT(inst->objectListings == 0, "an instance joins an object's list only while in none");
  ++inst->objectListings;
  instances.Append(inst);
  for (ObjectAsset* o = this; o != nullptr; o = o->parent) o->instancesWithChildren.Append(inst);
}

void ObjectAsset::RemoveInstance(CInstance* inst) {
  if (inst->objectListings <= 0) return;
  // A listed instance asked to leave an object it is not listed in is listed in another one,
  // whose list would keep it after it is freed.
  const bool listed = instances.Remove(inst);
  BW_ASSERT(listed, "a listed instance leaves the object whose list holds it");
  if (listed) --inst->objectListings;
  for (ObjectAsset* o = this; o != nullptr; o = o->parent) {
    const bool inFamily = o->instancesWithChildren.Remove(inst);
    BW_ASSERT(!listed || inFamily, "an object's instance is in the family list of each of its ancestors");
  }
}

void ObjectAsset::ClearInstanceLists() {
  instances.Clear();
  instancesWithChildren.Clear();
}

namespace bw {
bool g_countInstancesMade = false;
}  // namespace bw

namespace bw {
namespace {
constexpr uint32_t kQueryFlags = 0x08 | 0x20;
void MarkDescendants(const ObjectAsset* o) {
  for (int32_t i = 0; i < o->children.Capacity(); ++i) {
    int64_t key;
    void* value;
    if (!o->children.SlotAt(i, &key, &value)) continue;
    auto* child = static_cast<ObjectAsset*>(value);
    if ((child->flags & kQueryFlags) == 0) child->flags |= 0x20;
    MarkDescendants(child);
  }
}
}  // namespace
}  // namespace bw

void ObjectAsset::MarkQueryParticipant() {
  if ((flags & bw::kQueryFlags) != 0) return;
  flags |= 0x20;
  bw::MarkDescendants(this);
}
