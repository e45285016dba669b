// A room's rollback state (rollback_state.h): which instances a state holds, the save and the two
// ways back (into the room by id, or detached for the summary), and the room-entry reference
// check. Main thread only, from the listener inside the rollback frame.
#include "runner/rollback/rollback_state.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "runner/base/instance.h"
#include "runner/instance/instance_builtins.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/object_table.h"
#include "runner/io/buffer.h"
#include "runner/base/consoles.h"
#include "runner/base/frame_context.h"
#include "runner/rollback/rollback_state_format.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_instances.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/value/heap/array_holder.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// The iterator's target for every instance of the room (the script constant `all`).
constexpr int32_t kAllInstances = -3;

bool Saved(const CInstance* inst) {
  return inst->HasFlag(INSTANCE_MANAGED) &&
         !inst->HasFlag(INSTANCE_DESTROYED | INSTANCE_DESTROY_DEFERRED);
}

std::vector<CInstance*> AllInstances() {
  std::vector<CInstance*> all;
  InstanceIterator it;
  it.Begin(kAllInstances, nullptr, nullptr, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current())
    all.push_back(inst);
  return all;
}

// The object index of the record at the buffer's position, without consuming it: it is the second
// word of an instance record (after the flags), and the instance must exist before it is read.
bool PeekObjectIndex(IBuffer* buffer, int32_t* objectIndex) {
  if (buffer->m_Position < 0 || int64_t{buffer->m_Position} + 8 > buffer->m_Size) return false;
  std::memcpy(objectIndex, buffer->m_pData + buffer->m_Position + 4, sizeof *objectIndex);
  return true;
}

}  // namespace
}  // namespace bw

std::vector<CInstance*> bw::Rollback_StateSavedInstances() {
  std::vector<CInstance*> saved;
  InstanceIterator it;
  it.Begin(bw::kAllInstances, nullptr, nullptr, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current())
    if (bw::Saved(inst)) saved.push_back(inst);
  return saved;
}

namespace bw {
bool RollbackState_Save(IBuffer* buffer, RollbackIdList** idList, int32_t* idListBytes,
                        int32_t* count) {
  const std::vector<CInstance*> saved = bw::Rollback_StateSavedInstances();
  const int32_t n = static_cast<int32_t>(saved.size());
  auto* list = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (1 + saved.size())));
  list[0] = n;
  for (int32_t i = 0; i < n; ++i) list[1 + i] = saved[static_cast<size_t>(i)]->id;
  *idList = list;
  *idListBytes = 4 + 4 * n;
  *count = n;
  RollbackStateWriter writer(saved);
  bw::Rollback_RollbackPutScalar<int32_t>(buffer, n);
  for (CInstance* inst : saved)
    if (!writer.WriteInstance(buffer, inst)) return false;
  return true;
}

// In three steps: the managed instances the state does not list are destroyed first (a destruction
// already deferred at or before the loaded frame is left to run); the records then go into the
// listed instances that still exist, in list order, and into new instances for those that are
// gone; references to instances read before their target existed are settled last. A record that
// fails stops the load with false; what was already read stays (the caller ends the session).
bool RollbackState_Load(IBuffer* buffer, const RollbackIdList* idList, int32_t idListBytes) {
  using namespace bw;
  std::vector<int32_t> ids;
  if (idList != nullptr && idListBytes >= 4) {
    const int32_t n = idList[0];
    if (n < 0 || n > (idListBytes - 4) / 4) return false;
    ids.assign(idList + 1, idList + 1 + n);
  }
  const std::unordered_set<int32_t> listed(ids.begin(), ids.end());
  std::unordered_map<int32_t, CInstance*> targets;
  std::vector<int32_t> doomed;
  for (CInstance* inst : bw::AllInstances()) {
    if (!inst->HasFlag(INSTANCE_MANAGED) || inst->HasFlag(INSTANCE_DESTROYED)) continue;
    if (listed.count(inst->id) != 0) {
      targets[inst->id] = inst;
      continue;
    }
    // A destruction deferred at or before the loaded frame still stands: it is left to run.
    if (inst->HasFlag(INSTANCE_DESTROY_DEFERRED) && inst->deferredDestroyFrame <= Rollback_GetFrame())
      continue;
    doomed.push_back(inst->id);
  }
  for (int32_t id : doomed) Instance_DestroyTarget(nullptr, nullptr, id, false, true);

  RollbackStateReader reader(ids);
  int32_t n = 0;
  if (!Rollback_RollbackGetScalar(buffer, &n) || n < 0) return false;
  CRoom* room = g_currentRoom;
  auto readNew = [&]() -> bool {
    int32_t objectIndex = 0;
    if (room == nullptr || !bw::PeekObjectIndex(buffer, &objectIndex)) return false;
    if (!ObjectTable_Exists(objectIndex)) return false;
    CInstance* inst = bw::Instance_RoomCreateInstance(room, 0, 0, objectIndex);
    return inst != nullptr && reader.ReadInstance(buffer, inst, false);
  };
  if (idList != nullptr || n == 0) {
    if (n != static_cast<int32_t>(ids.size())) return false;
    for (int32_t id : ids) {
      auto it = targets.find(id);
      if (it == targets.end()) {
        if (!readNew()) return false;
        continue;
      }
      CInstance* target = it->second;
      if (!reader.ReadInstance(buffer, target, false)) return false;
      // The record may name another layer than the one the instance is on now.
      if (room != nullptr && target->layer != -1) {
        RoomLayer* layer = RoomLayers_FindLayerById(room, target->layer);
        if (layer != nullptr && bw::RoomLayers_GetInstanceLayerId(room, target->id) != target->layer)
          bw::RoomLayers_AddInstanceToLayer(room, layer, target);
      }
    }
  } else {
    // A count the bytes cannot hold is refused before anything is made.
    if (n > (buffer->m_Size - buffer->m_Position) / kRollbackInstanceHeadBytes) return false;
    for (int32_t i = 0; i < n; ++i)
      if (!readNew()) return false;
  }
  reader.ResolvePendingInstances();
  return true;
}

bool RollbackState_ReadDetached(IBuffer* buffer, std::vector<CInstance*>* instances) {
  int32_t n = 0;
  if (!bw::Rollback_RollbackGetScalar(buffer, &n) || n < 0) return false;
  if (n > (buffer->m_Size - buffer->m_Position) / bw::kRollbackInstanceHeadBytes) return false;
  RollbackStateReader reader({});
  for (int32_t i = 0; i < n; ++i) {
    int32_t objectIndex = 0;
    if (!bw::PeekObjectIndex(buffer, &objectIndex)) return false;
    auto* inst = new CInstance(0, 0, 0, objectIndex, false);
    instances->push_back(inst);
    if (!reader.ReadInstance(buffer, inst, false)) return false;
  }
  return true;
}
}  // namespace bw

void bw::Rollback_StateDeleteDetached(std::vector<CInstance*>* instances) {
  for (CInstance* inst : *instances) {
    if ((inst->flags & VXOBJ_GC_REMEMBERED) != 0) GC_ForgetObject(inst);
    delete inst;
  }
  instances->clear();
}

// ---- room-entry reference check ----
// A state carries references only to the instances it holds: a reference to any other instance
// (made in another room, say) is saved as undefined. On entry into a room the rollback frame
// checks the persistent instances (those that came from another room) and warns of each such
// reference, walking arrays and structs once each but never into another instance.

RollbackRefCheck::RollbackRefCheck(const std::vector<CInstance*>& instances) {
  for (const CInstance* inst : instances) ids_.insert(inst->id);
}

void RollbackRefCheck::Walk(CInstance* checked, const RValue& value, int32_t variableId) {
  switch (value.Kind()) {
    case KIND_ARRAY: {
      ScriptArray* array = value.arr;
      if (array == nullptr || !visited_.insert(array).second) return;
      for (int32_t i = 0; i < array->length; ++i) Walk(checked, array->elements[i], variableId);
      return;
    }
    case KIND_OBJECT: {
      VxObjectBase* object = value.obj;
      if (object == nullptr || object->objectKind == OBJECT_KIND_INSTANCE ||
          object == bw::Value_AsObject(checked) || !visited_.insert(object).second || object->map == nullptr)
        return;
      const PropertyMap* map = object->map;
      for (int32_t i = 0; i < map->capacity; ++i) {
        const PropertyMapEntry& e = map->entries[i];
        if (e.hash != 0 && e.slot != nullptr) Walk(checked, *e.slot, variableId);
      }
      return;
    }
    case KIND_REF: {
      const auto index = static_cast<int32_t>(static_cast<uint32_t>(value.i64));
      if (ids_.count(index) == 0)
        bw::Base_ConsoleMain()->Output(
            "Warning! Object referenced in variable '%s' does not exist in the current room. Likely "
            "caused by creating the object in a different room. This reference will be replaced "
            "with 'undefined' in Rollback state.\n",
            bw::Variable_GetName(variableId));
      return;
    }
    default:
      return;
  }
}

void RollbackRefCheck::CheckInstance(CInstance* instance) {
  const PropertyMap* map = instance->map;
  if (map == nullptr) return;
  for (int32_t i = 0; i < map->capacity; ++i) {
    const PropertyMapEntry& e = map->entries[i];
    if (e.hash == 0 || e.slot == nullptr || e.slot->Kind() == KIND_UNSET) continue;
    Walk(instance, *e.slot, e.key);
  }
}
