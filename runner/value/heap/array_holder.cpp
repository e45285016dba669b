#include "runner/value/heap/array_holder.h"

#include "runner/value/heap/script_array.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/rvalue_copy.h"

// The room templates hold some fourteen thousand arrays (most of them empty): each is one element of
// the memory manager's 176-byte class, a class of its own, where a holder a few bytes larger would
// take a 192- or 256-byte element.
static_assert(sizeof(GCArrayThing) <= 176);

GCArrayThing::GCArrayThing() : VxObjectBase(0, KIND_UNSET) {
  array = &record;
  objectKind = OBJECT_KIND_ARRAY_HOLDER;
  RegisterWithCollector();
}

GCArrayThing::~GCArrayThing() {
  if (array != nullptr) {
    for (int32_t i = 0; i < array->length; ++i) {
      RValue* e = &array->elements[i];
      // The sweep empties a holder before deleting it (Value_ArrayHolderReleaseKeepingRecord), so
      // elements are left here only when a holder is deleted outside a sweep. An array element
      // may then belong to a holder that is already gone: its record must not be touched. The
      // element's count only steers copy-on-write, so leaving it high costs at most one copy.
      if ((e->kind & KIND_MASK) != KIND_ARRAY) bw::RValue_ReleaseIfRefNoThrow(e);
      bw::Value_InitUndefined(e);
    }
    if (array->elements != nullptr) BW_FREE(array->elements);
    array = nullptr;
  }
}

bool GCArrayThing::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  bw::Value_GCMarkElements(this, array, 0);
  return true;
}

void GCArrayThing::ReleaseAndDelete(bool keepMap) {
  PrepareRelease();
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void GCArrayThing::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  for (int32_t i = 0; i < array->length; ++i) {
    RValue* e = &array->elements[i];
    const uint32_t k = e->kind & KIND_MASK;
    if (list != nullptr && (k == KIND_STRING || k == KIND_ARRAY)) {
      // Strings and arrays are dropped on the thread that owns their counts.
      bw::DeferredReleaseList_Push(e, 0);
    } else {
      bw::RValue_ReleaseIfRefNoThrow(e);
      bw::Value_InitUndefined(e);
    }
  }
  array->length = 0;
  if (list != nullptr) {
    bw::Value_DeferredReleasePushArrayHolder(list, this);
  } else {
    delete this;
  }
}

namespace bw {
VxObjectBase* Value_ArrayHolderNew(ScriptArray** record) {
  GCArrayThing* holder = new GCArrayThing();
  *record = holder->array;
  return holder;
}

void Value_ArrayHolderReleaseKeepingRecord(VxObjectBase* holder) {
  auto* self = static_cast<GCArrayThing*>(holder);
  self->PrepareRelease();
  self->ReleaseSlots(false, nullptr);
  ScriptArray* array = self->array;
  if (array == nullptr) return;
  for (int32_t i = 0; i < array->length; ++i) {
    RValue* e = &array->elements[i];
    RValue_ReleaseIfRefNoThrow(e);
    Value_InitUndefined(e);
  }
  array->length = 0;
}

ScriptArray* Value_ArrayHolderArrayOf(VxObjectBase* holder) {
  if (holder == nullptr || holder->objectKind != OBJECT_KIND_ARRAY_HOLDER) return nullptr;
  return static_cast<GCArrayThing*>(holder)->array;
}
}  // namespace bw
