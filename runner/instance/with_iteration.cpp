#include "runner/instance/with_iteration.h"

#include <vector>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/instance_selection.h"
#include "runner/instance/object_types.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"

namespace bw {
namespace {

// The shared slot stack of every running `with` loop.
struct SlotStack {
  CInstance** slots = nullptr;
  int32_t top = 0;  // first free slot
  int32_t capacity = 0;

  void Push(CInstance* inst) {
    if (top == capacity) {
      capacity = capacity == 0 ? 256 : capacity * 2;
      slots = static_cast<CInstance**>(
          BW_REALLOC(slots, sizeof(CInstance*) * static_cast<size_t>(capacity)));
    }
    slots[top++] = inst;
  }
};
SlotStack g_stack;

// Opens a list: the end marker, to be followed by the gathered instances.
int32_t Open() {
  const int32_t base = g_stack.top;
  g_stack.Push(nullptr);
  return base;
}

// Installs the list opened at base with n > 0 gathered instances; self becomes the last of
// them. With none the slots are given back and nothing runs.
int Install(WithIterator* it, CInstance** selfVar, CInstance** otherVar, int32_t base) {
  const int32_t n = g_stack.top - base - 1;
  if (n <= 0) {
    g_stack.top = base;
    return 0;
  }
  it->list = base;
  it->cursor = base + n;
  *otherVar = it->savedSelf;
  *selfVar = g_stack.slots[it->cursor];
  return n;
}

int OneSlot(WithIterator* it, CInstance** selfVar, CInstance** otherVar, CInstance* self) {
  const int32_t base = Open();
  g_stack.Push(self);
  return Install(it, selfVar, otherVar, base);
}

bool CountsForObject(const CInstance* inst, int32_t objectIndex) {
  return bw::Instance_CountsForWith(inst) && bw::Instance_IsOfObject(inst, objectIndex);
}

// Whether the instance is filed in the with-children list of the object: its lists follow an
// object change only at the safe point.
bool FiledUnder(const CInstance* inst, int32_t objectIndex) {
  const ObjectAsset* filed = inst->preChangeObject != nullptr ? inst->preChangeObject : inst->object;
  if (filed == nullptr || inst->HasFlag(INSTANCE_DEACTIVATED_COMMITTED)) return false;
  return filed->index == objectIndex || filed->IsDescendantOf(objectIndex);
}

// Whether the instance is among the pending entries gathered since `from`.
bool GatheredSince(int32_t from, const CInstance* inst) {
  for (int32_t i = from; i < g_stack.top; ++i)
    if (g_stack.slots[i] == inst) return true;
  return false;
}

}  // namespace

bool Instance_CountsForWith(const CInstance* inst) {
  const uint32_t f = inst->instanceFlags;
  return (f & INSTANCE_CREATED) != 0 &&
         (f & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED)) == 0;
}

CInstance* Instance_FirstOfTarget(int32_t target) {
  if (target != -3 && target < 0) return nullptr;
  InstanceIterator it;
  it.Begin(target, nullptr, nullptr, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current()) {
    if (!Instance_CountsForWith(inst)) continue;
    if (target < 100000 && target != -3 && !Instance_IsOfObject(inst, target)) continue;
    return inst;
  }
  return nullptr;
}

}  // namespace bw

int bw::WithIterator_Begin(WithIterator* it, CInstance** selfVar, CInstance** otherVar,
                                   const RValue* target) {
  using bw::Install;
  using bw::OneSlot;
  using bw::Open;
  using bw::g_stack;
  it->savedSelf = *selfVar;
  it->savedOther = *otherVar;
  it->list = -1;
  it->cursor = -1;
  const uint32_t k = target->kind & KIND_MASK;
  if (k == KIND_UNDEFINED) return -1;
  if (k == KIND_OBJECT) {
    // A struct value without an object selects nothing.
    if (target->obj == nullptr) return 0;
    return OneSlot(it, selfVar, otherVar, bw::Value_AsInstance(target->obj));
  }
  if (!(bw::Value_KindIsNumberLike(k) || k == KIND_STRING || k == KIND_REF)) {
    bw::Runtime_ReportError("invalid with reference");
    // Suppressed reporting: nothing runs for a target of an unsupported kind.
    return 0;
  }
  const int32_t t = bw::RValue_ToInt32(target);
  switch (t) {
    case -1:
    case -6:
      return OneSlot(it, selfVar, otherVar, it->savedSelf);
    case -2:
      return OneSlot(it, selfVar, otherVar, it->savedOther);
    case -3: {
      const int32_t base = Open();
      for (CInstance* inst = bw::Base_RoomFirstActive(); inst != nullptr; inst = inst->roomNext)
        if (bw::Instance_CountsForWith(inst)) g_stack.Push(inst);
      return Install(it, selfVar, otherVar, base);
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
  if (inst == nullptr || !bw::Instance_CountsForWith(inst)) return 0;
  return OneSlot(it, selfVar, otherVar, inst);
}

int bw::WithIterator_CollectObject(WithIterator* it, CInstance** selfVar, CInstance** otherVar,
                                           int objectIndex) {
  using bw::CountsForObject;
  using bw::FiledUnder;
  using bw::GatheredSince;
  using bw::Install;
  using bw::Open;
  using bw::g_stack;
  const ObjectAsset* object = ObjectTable_Find(objectIndex);
  if (object == nullptr) return 0;
  const int32_t base = Open();
  // The object's with-children list holds each filed instance once; the pending lists add the
  // instances changed into the object and those being activated, each once.
  for (CInstance* inst : object->instancesWithChildren)
    if (CountsForObject(inst, objectIndex)) g_stack.Push(inst);
  const int32_t pendingFrom = g_stack.top;
  for (const std::vector<CInstance*>* pending :
       {&bw::g_pendingLists.activation, &bw::g_pendingLists.changed}) {
    for (CInstance* inst : *pending) {
      if (!CountsForObject(inst, objectIndex) || FiledUnder(inst, objectIndex)) continue;
      if (!GatheredSince(pendingFrom, inst)) g_stack.Push(inst);
    }
  }
  return Install(it, selfVar, otherVar, base);
}

bool bw::WithIterator_Next(WithIterator* it, CInstance** selfVar) {
  using bw::g_stack;
  if (it->list < 0) return false;
  --it->cursor;
  CInstance* inst = g_stack.slots[it->cursor];
  if (inst == nullptr) return false;
  *selfVar = inst;
  return true;
}

void bw::WithIterator_Free(WithIterator* it) {
  using bw::g_stack;
  if (it->list >= 0 && it->list < g_stack.top) g_stack.top = it->list;
  it->list = -1;
  it->cursor = -1;
}

void bw::WithIterator_End(WithIterator* it, CInstance** selfVar, CInstance** otherVar) {
  using bw::g_stack;
  // Gives back this loop's slots and those of any inner loop that ended without its own End.
  if (it->list >= 0 && it->list < g_stack.top) g_stack.top = it->list;
  it->list = -1;
  it->cursor = -1;
  *selfVar = it->savedSelf;
  *otherVar = it->savedOther;
}
