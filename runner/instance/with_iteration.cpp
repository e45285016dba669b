#include "runner/instance/with_iteration.h"

#include <cstdlib>
#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/instance_id_map.h"
#include "runner/instance/instance_selection.h"
#include "runner/instance/object_types.h"
#include "runner/main/frame_state_standin.h"
#include "runner/room/room.h"
#include "runner/value/entry_points.h"
#include "runner/value/runtime_error.h"
#include "runner/value/rvalue_convert.h"

namespace bw::with_iteration_detail {

// Starts a list for up to `capacity` instances: the end marker, then room for the rest.
CInstance** NewList(size_t capacity) {
  auto** list = static_cast<CInstance**>(std::malloc(sizeof(CInstance*) * (capacity + 1)));
  list[0] = nullptr;
  return list;
}

// Installs a list of n > 0 gathered instances (end marker first) and makes its last entry self;
// with none the list is freed and nothing runs.
int InstallList(WithIterator* it, CInstance** selfVar, CInstance** otherVar, CInstance** list,
                size_t n) {
  if (n == 0) {
    std::free(list);
    return 0;
  }
  it->list = list;
  // Self is the last gathered; Next moves down from there.
  it->cursor = list + n;
  *otherVar = it->savedSelf;
  *selfVar = list[n];
  return int(n);
}

int OneSlot(WithIterator* it, CInstance** selfVar, CInstance** otherVar, CInstance* self) {
  CInstance** list = NewList(1);
  list[1] = self;
  return InstallList(it, selfVar, otherVar, list, 1);
}

bool CountsForObject(const CInstance* inst, int32_t objectIndex) {
  return bw::Instance_CountsForWith(inst) && bw::Instance_IsOfObject(inst, objectIndex);
}

// Appends the pending instances that count for the object and are not gathered yet.
void AddPending(CInstance** list, size_t* n, const std::vector<CInstance*>& pending,
                int32_t objectIndex) {
  for (CInstance* inst : pending) {
    if (!CountsForObject(inst, objectIndex)) continue;
    bool seen = false;
    for (size_t i = 1; i <= *n && !seen; ++i) seen = list[i] == inst;
    if (!seen) list[++*n] = inst;
  }
}

}  // namespace bw::with_iteration_detail

namespace bw {

bool Instance_CountsForWith(const CInstance* inst) {
  const uint32_t f = inst->instanceFlags;
  return (f & INSTANCE_CREATED) != 0 &&
         (f & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED)) == 0;
}

CInstance* Instance_FirstOfTarget(int32_t target) {
  if (target == -3) {
    for (CInstance* inst = Room_FirstActive(); inst != nullptr; inst = inst->roomNext)
      if (Instance_CountsForWith(inst)) return inst;
    return nullptr;
  }
  if (target < 0) return nullptr;
  if (target >= 100000) {
    CInstance* inst = InstanceIdMap_Find(target);
    return inst != nullptr && Instance_CountsForWith(inst) ? inst : nullptr;
  }
  for (CInstance* inst = Room_FirstActive(); inst != nullptr; inst = inst->roomNext)
    if (Instance_CountsForWith(inst) && Instance_IsOfObject(inst, target)) return inst;
  return nullptr;
}

}  // namespace bw

int WithIterator_Begin(WithIterator* it, CInstance** selfVar, CInstance** otherVar,
                       const RValue* target) {
  using namespace bw::with_iteration_detail;
  it->savedSelf = *selfVar;
  it->savedOther = *otherVar;
  it->list = nullptr;
  it->cursor = nullptr;
  const uint32_t k = target->kind & KIND_MASK;
  if (k == KIND_UNDEFINED) return -1;
  if (k == KIND_OBJECT) {
    // A struct value without an object selects nothing.
    if (target->obj == nullptr) return 0;
    return OneSlot(it, selfVar, otherVar, bw::AsInstance(target->obj));
  }
  if (!(bw::KindIsNumberLike(k) || k == KIND_STRING || k == KIND_REF)) {
    Runtime_ReportError("invalid with reference");
    // Suppressed reporting: nothing runs for a target of an unsupported kind.
    return 0;
  }
  const int32_t t = RValue_ToInt32(target);
  switch (t) {
    case -1:
    case -6:
      return OneSlot(it, selfVar, otherVar, it->savedSelf);
    case -2:
      return OneSlot(it, selfVar, otherVar, it->savedOther);
    case -3: {
      size_t count = 0;
      for (CInstance* inst = bw::Room_FirstActive(); inst != nullptr; inst = inst->roomNext)
        if (bw::Instance_CountsForWith(inst)) ++count;
      if (count == 0) return 0;
      CInstance** list = NewList(count);
      size_t n = 0;
      for (CInstance* inst = bw::Room_FirstActive(); inst != nullptr; inst = inst->roomNext)
        if (bw::Instance_CountsForWith(inst)) list[++n] = inst;
      return InstallList(it, selfVar, otherVar, list, n);
    }
    case -4:
    case -5:
    case -7:
      return -1;
    default:
      break;
  }
  // -8, -9 and below: nothing runs (no instance is ever taken from the payload).
  if (t < 0) return 0;
  if (t < 100000) return WithIterator_CollectObject(it, selfVar, otherVar, t);
  CInstance* inst = InstanceIdMap_Find(t);
  if (inst == nullptr || !bw::Instance_CountsForWith(inst)) return 0;
  return OneSlot(it, selfVar, otherVar, inst);
}

int WithIterator_CollectObject(WithIterator* it, CInstance** selfVar, CInstance** otherVar,
                               int objectIndex) {
  using namespace bw::with_iteration_detail;
  if (!ObjectTable_Exists(objectIndex)) return 0;
  const std::vector<CInstance*>& activations = bw::g_pendingLists.activation;
  const std::vector<CInstance*>& changes = bw::g_pendingLists.changed;
  // The counting part of the object's with-children list is exactly the room's active instances
  // of the object or its descendants; the room list holds each instance once, so only the pending
  // lists need checking against what is gathered.
  size_t capacity = activations.size() + changes.size();
  for (CInstance* inst = bw::Room_FirstActive(); inst != nullptr; inst = inst->roomNext)
    if (CountsForObject(inst, objectIndex)) ++capacity;
  if (capacity == 0) return 0;
  CInstance** list = NewList(capacity);
  size_t n = 0;
  for (CInstance* inst = bw::Room_FirstActive(); inst != nullptr; inst = inst->roomNext)
    if (CountsForObject(inst, objectIndex)) list[++n] = inst;
  AddPending(list, &n, activations, objectIndex);
  AddPending(list, &n, changes, objectIndex);
  return InstallList(it, selfVar, otherVar, list, n);
}

bool WithIterator_Next(WithIterator* it, CInstance** selfVar) {
  if (it->list == nullptr) return false;
  --it->cursor;
  if (*it->cursor == nullptr) return false;
  *selfVar = *it->cursor;
  return true;
}

void WithIterator_End(WithIterator* it, CInstance** selfVar, CInstance** otherVar) {
  std::free(it->list);
  it->list = nullptr;
  it->cursor = nullptr;
  *selfVar = it->savedSelf;
  *otherVar = it->savedOther;
}
