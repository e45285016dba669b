/*
 * Checks the collector's tri-colour rule during marking: a black object must not refer to a white
 * one, since the mark will not return to it. One check judges a single store into a container, the
 * other scans the slot range once marking should be complete. Both read colours from the mark
 * cycle, the waiting flag and the global collector state, and both pass trivially outside the
 * marking phase.
 */
#include "runner/value/heap/gc_colours.h"

#include "runner/value/heap/array_holder.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"

namespace {

bool IsBlack(const VxObjectBase* object) {
  const bw::GCCollector& gc = bw::g_gc;
  return object->markCycle == gc.markCycle && (object->flags & gc.waitingFlag) == 0;
}

// The object a value refers to for the collector (as an object, an accessor or the array it holds).
const VxObjectBase* Referent(const RValue& value) {
  const uint32_t k = value.Kind();
  if (k == KIND_OBJECT || k == KIND_ACCESSOR) return value.obj;
  // An array is tracked through its owner, which may be null, so callers test the result.
  if (k == KIND_ARRAY && value.arr != nullptr) return value.arr->owner;
  return nullptr;
}

bool HoldsWhite(VxObjectBase* object) {
  if (object->prototype != nullptr && bw::Value_GCIsWhite(object->prototype)) return true;
  if (const PropertyMap* map = object->map) {
    for (int32_t i = 0; i < map->capacity; ++i) {
      // The slot is dereferenced only when the entry's hash is positive.
      const VxObjectBase* held = map->entries[i].hash > 0 ? Referent(*map->entries[i].slot) : nullptr;
      if (held != nullptr && bw::Value_GCIsWhite(held)) return true;
    }
  }
  if (object->objectKind == OBJECT_KIND_ARRAY_HOLDER) {
    const ScriptArray* array = bw::Value_ArrayHolderArrayOf(object);
    const int32_t n = array != nullptr && array->elements != nullptr ? array->length : 0;
    for (int32_t i = 0; i < n; ++i) {
      const VxObjectBase* held = Referent(array->elements[i]);
      if (held != nullptr && bw::Value_GCIsWhite(held)) return true;
    }
  }
  return false;
}

}  // namespace

bool bw::Value_GCIsWhite(const VxObjectBase* object) {
  const GCCollector& gc = g_gc;
  // With gc.markCycle at 7, an eligible object stamped 6 is white; stamped 7 it is black, and with
  // the waiting flag set it is grey either way.
  return g_gcPhase == GC_MARKING && bw::Value_GCInCollectedSet(object->gcSlot) &&
         object->generation <= gc.markingGeneration && gc.inNursery == bw::Value_GCInNursery(object) &&
         object->markCycle < gc.markCycle && (object->flags & gc.waitingFlag) == 0;
}

bool bw::Value_GCStoreKeptColours(const VxObjectBase* container, const VxObjectBase* stored) {
  if (g_gcPhase != GC_MARKING) return true;
  // A container outside the collected set counts like a black one, so storing a white object in it
  // fails too.
  const bool passed = IsBlack(container) || !bw::Value_GCInCollectedSet(container->gcSlot);
  return !passed || !Value_GCIsWhite(stored);
}

bool bw::Value_GCMarkLeftNoGreyOrHiddenWhite() {
  const GCCollector& gc = g_gc;
  if (g_gcPhase != GC_MARKING) return true;
  for (int32_t slot = gc.rangeFirst; slot < gc.rangeEnd && slot < gc.table.size; ++slot) {
    VxObjectBase* o = gc.table.slots[slot];
    if (o == nullptr || !bw::Value_GCInCollectedSet(slot) || gc.inNursery != bw::Value_GCInNursery(o)) continue;
    if ((o->flags & gc.waitingFlag) != 0) return false;
    // Other kinds are checked only for a leftover waiting flag, not for white references.
    const bool walkedByBase = o->objectKind == OBJECT_KIND_STRUCT || o->objectKind == OBJECT_KIND_ARRAY_HOLDER;
    if (walkedByBase && IsBlack(o) && HoldsWhite(o)) return false;
  }
  return true;
}
