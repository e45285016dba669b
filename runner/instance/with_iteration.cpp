#include "runner/instance/with_iteration.h"

#include <cstdlib>
#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/instance_selection.h"
#include "runner/room/room.h"
#include "runner/value/entry_points.h"
#include "runner/value/runtime_error.h"
#include "runner/value/rvalue_convert.h"

namespace bw::with_iteration_detail {

bool IsNumberLike(uint32_t k) {
  return k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64 || k == KIND_BOOL;
}

bool InstanceCounts(const CInstance* inst) { return bw::Instance_CountsForWith(inst); }

// Installs a gathered list (end marker first) and makes its last entry self.
int InstallList(WithIterator* it, CInstance** selfVar, CInstance** otherVar,
                const std::vector<CInstance*>& found) {
  const size_t n = found.size();
  if (n == 0) return 0;
  it->list = static_cast<CInstance**>(std::malloc(sizeof(CInstance*) * (n + 1)));
  it->list[0] = nullptr;
  for (size_t i = 0; i < n; ++i) it->list[i + 1] = found[i];
  // Self is the last gathered; Next moves down from there.
  it->cursor = it->list + n;
  *otherVar = it->savedSelf;
  *selfVar = found[n - 1];
  return int(n);
}

int OneSlot(WithIterator* it, CInstance** selfVar, CInstance** otherVar, CInstance* self) {
  it->list = static_cast<CInstance**>(std::malloc(sizeof(CInstance*) * 2));
  it->list[0] = nullptr;
  it->list[1] = self;
  it->cursor = it->list + 1;
  *otherVar = it->savedSelf;
  *selfVar = self;
  return 1;
}

void AddUnique(std::vector<CInstance*>& found, CInstance* inst) {
  for (CInstance* p : found)
    if (p == inst) return;
  found.push_back(inst);
}

}  // namespace bw::with_iteration_detail

namespace bw {

bool Instance_CountsForWith(const CInstance* inst) {
  const uint32_t f = Instance_Flags(inst);
  return (f & 0x4u) != 0 && (f & 0x100003u) == 0;
}

CInstance* Instance_FirstOfTarget(int32_t target) {
  if (target == -3) {
    for (CInstance* inst = Room_FirstActive(); inst != nullptr; inst = inst->roomNext)
      if (Instance_CountsForWith(inst)) return inst;
    return nullptr;
  }
  if (target < 0) return nullptr;
  if (target >= 100000) {
    CInstance* inst = Instance_FindById(target);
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
  if (!(IsNumberLike(k) || k == KIND_STRING || k == KIND_REF)) {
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
      std::vector<CInstance*> found;
      for (CInstance* inst = bw::Room_FirstActive(); inst != nullptr; inst = inst->roomNext)
        if (InstanceCounts(inst)) found.push_back(inst);
      return InstallList(it, selfVar, otherVar, found);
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
  CInstance* inst = bw::Instance_FindById(t);
  if (inst == nullptr || !InstanceCounts(inst)) return 0;
  return OneSlot(it, selfVar, otherVar, inst);
}

int WithIterator_CollectObject(WithIterator* it, CInstance** selfVar, CInstance** otherVar,
                               int objectIndex) {
  using namespace bw::with_iteration_detail;
  if (!bw::Object_Exists(objectIndex)) return 0;
  std::vector<CInstance*> found;
  // The counting part of the object's with-children list is exactly the room's active instances
  // of the object or its descendants.
  for (CInstance* inst = bw::Room_FirstActive(); inst != nullptr; inst = inst->roomNext)
    if (InstanceCounts(inst) && bw::Instance_IsOfObject(inst, objectIndex)) AddUnique(found, inst);
  for (CInstance* inst : bw::Frame_PendingActivations())
    if (InstanceCounts(inst) && bw::Instance_IsOfObject(inst, objectIndex)) AddUnique(found, inst);
  for (CInstance* inst : bw::Frame_PendingObjectChanges())
    if (InstanceCounts(inst) && bw::Instance_IsOfObject(inst, objectIndex)) AddUnique(found, inst);
  return InstallList(it, selfVar, otherVar, found);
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
