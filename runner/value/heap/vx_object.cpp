/*
 * Stores an object's members as value cells in a property map keyed by variable id; the map is
 * made on the first access that needs a cell. Reads fall back to the prototype chain, while writes
 * and the typed setters work on the object's own map. Access by name first turns the name into an
 * id through the variable name tables. The collector reaches members through the mark methods,
 * which use its current mark cycle to visit an object once. Teardown has two steps: PrepareRelease
 * cuts the weak references off, then ReleaseSlots gives up the member values, at once or through a
 * deferred list.
 */
#include "runner/value/heap/vx_object.h"
#include "runner/value/memory/memory_manager.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/heap/heap_hooks.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/collector_view.h"
#include "runner/value/heap/value_cell.h"
#include "runner/value/memory/nursery.h"
#include "runner/value/heap/weak_ref.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {

// Releases a member's value and hands its cell back (to the collector list's chain when given);
// a cell of the map's own blocks stays with the map, which frees its blocks whole.
void FreeMemberCell(const PropertyMap* map, RValue* cell, GCDeferredRelease* list) {
  // The cell is blanked after its value is released, because a block cell stays allocated until
  // its map frees the block and must not keep a stale pointer meanwhile.
  RValue_Release(cell);
  cell->kind = KIND_UNDEFINED;
  cell->flags = 0;
  cell->i64 = 0;
  if (!map->OwnsCell(cell)) ValueSlot_Free(cell, list);
}

// Instances keep their members' order (property_map.h): their objects' events add the same
// members in the same order, so member sites hit across them. Structs keep none: making one
// costs no order and no layout step.
PropertyMap* NewMemberMap(VxObjectBase* owner) {
  auto* map = new PropertyMap();
  if (owner->objectKind == OBJECT_KIND_INSTANCE) map->layout = MemberLayout::Root();
  map->ShowTableTo(&owner->memberTable);
  return map;
}

// Slot 37 lands in word 1 (37 >> 5) as bit 5 (37 & 31). A slot outside 0 to bitCount - 1 is
// ignored, so nothing is written past the bitmap.
inline void SetBit(uint32_t* bits, int32_t bitCount, int32_t slot) {
  if (slot >= 0 && slot < bitCount) bits[slot >> 5] |= 1u << (slot & 31);
}

}  // namespace
}  // namespace bw

// A plain object (every struct) is one element of the memory manager's 128-byte class: the
// room templates alone make some ten thousand structs, which a field more would move into the
// 192-byte class at a third more memory each.
static_assert(sizeof(VxObjectBase) <= 128);

// Pairs with the operator delete below: both go through the memory manager, so an object must not
// be freed by any other route. A null result becomes bad_alloc, so the constructor never runs on
// null.
void* VxObjectBase::operator new(size_t size) {
  void* object = BW_ALLOC(size);
  if (!object) throw std::bad_alloc();
  return object;
}

void VxObjectBase::operator delete(void* object) { BW_FREE(object); }

// Construction alone does not enter the object in the collector; RegisterWithCollector does that
// and stamps creationCycle again with the cycle at that moment.
VxObjectBase::VxObjectBase(uint32_t slotCountArg, uint32_t defaultKindArg)
    : slotCount(slotCountArg), creationCycle(bw::g_gc.cycleCounter), defaultKind(defaultKindArg) {}

// Frees the member cells and the weak reference array, but leaves the CWeakRef objects' targets
// alone; clearing those is PrepareRelease's part.
VxObjectBase::~VxObjectBase() {
  if (map) {
    for (int32_t i = 0; i < map->capacity; ++i) {
      PropertyMapEntry& e = map->entries[i];
      // Only a hash above zero marks an entry that holds a cell; the slot of any other entry is
      // not to be touched.
      if (e.hash > 0) bw::FreeMemberCell(map, e.slot, nullptr);
    }
    delete map;
    map = nullptr;
  }
  BW_FREE(weakRefs);
  weakRefs = nullptr;
  weakRefCount = 0;
  slotCount = 0;
  prototype = nullptr;
}

// The slot and the generation must both be known before the last step, which widens that
// generation's slot range to take in the new slot.
void VxObjectBase::RegisterWithCollector() {
  gcSlot = bw::GC_RegisterObject(this);
  generation = bw::GC_GetAllocGeneration();
  creationCycle = bw::g_gc.cycleCounter;
  bw::GCGeneration_WidenSlotRange(bw::Value_GCGetGeneration(generation), gcSlot);
}

// Needs an existing map, which the callers make first. The new cell is filled in completely before
// Insert, so the map never shows a member with leftover contents; its kind is the object's
// defaultKind.
RValue* VxObjectBase::FindOrCreateOwnSlot(int32_t id) {
  if (RValue* slot = map->Find(id)) return slot;
  RValue* slot = map->TakeCell();
  slot->i64 = 0;
  slot->flags = 0;
  slot->kind = defaultKind;
  map->Insert(id, slot);
  return slot;
}

// Never returns null: a member found neither here nor on a prototype is created on this object
// with the default kind, so a mere read can add a member. Use FindMapSlot to look without adding.
// A cell found on a prototype is returned itself, not copied, so writing through it would change
// the member for every object sharing that prototype.
RValue* VxObjectBase::GetVarSlotForRead(int32_t id) {
  if (!map) map = bw::NewMemberMap(this);
  RValue* slot = map->Find(id);
  if (!slot) {
    // The nearest prototype wins, and prototypes without a map are stepped over.
    for (VxObjectBase* p = prototype; p; p = p->prototype) {
      if (p->map && (slot = p->map->Find(id))) break;
    }
    if (!slot) return FindOrCreateOwnSlot(id);
  }
  if (slot->kind == KIND_OBJECT && slot->obj && slot->obj->objectKind == OBJECT_KIND_ACCESSOR) {
    // The getter's result lives in scratch memory; callers copy it at once.
    auto* scratch = static_cast<RValue*>(bw::Nursery_Alloc(sizeof(RValue)));
    // The scratch cell starts as undefined, which is what the read yields when no readAccessor
    // hook is installed.
    scratch->kind = KIND_UNDEFINED;
    scratch->flags = 0;
    scratch->i64 = 0;
    // The getter is handed this object even when the accessor was found on a prototype, so it
    // works on the object being read.
    if (const auto read = bw::Value_HeapHooks().readAccessor) read(scratch, slot, this);
    return scratch;
  }
  return slot;
}

// Skips prototypes and accessors: writing a member that only a prototype has creates an own member
// that hides it from later reads.
RValue* VxObjectBase::GetVarSlotForWrite(int32_t id) {
  RValue* slot = GetOwnSlot(id);
  // A reference the caller writes into it reaches the barrier without its member: the barrier
  // finds the member here rather than have younger collections walk this whole object.
  bw::g_slotForWrite = bw::GCMemberStore{this, slot, id};
  return slot;
}

RValue* VxObjectBase::GetOwnSlot(int32_t id) {
  if (!map) map = bw::NewMemberMap(this);
  return FindOrCreateOwnSlot(id);
}

RValue* VxObjectBase::GetMapSlot(VxObjectBase* object, int32_t id) {
  return object->GetOwnSlot(id);
}

RValue* VxObjectBase::FindMapSlot(int32_t id) const { return map ? map->Find(id) : nullptr; }

// Looks at own members only and adds neither a name nor a member. For a name never registered,
// Variable_FindId gives -1 and the result is null, whereas GetSlotByName would hand out a new id
// (100000 for the first user name) and create the cell.
RValue* VxObjectBase::FindSlotByName(VxObjectBase* object, const char* name) {
  const int id = bw::Variable_FindId(name);
  if (id < 0) return nullptr;
  return object->FindMapSlot(id);
}

RValue* VxObjectBase::GetSlotByName(VxObjectBase* object, const char* name) {
  return object->GetOwnSlot(bw::Variable_GetOrAddId(name));
}

// A member whose cell is still KIND_UNSET counts as absent, since a lookup that creates cells may
// have left it there without a value. Prototypes are not searched.
bool VxObjectBase::HasVariable(VxObjectBase* object, const char* name) {
  if (!object->map) return false;
  const int id = bw::Variable_FindId(name);
  if (id < 0) return false;
  const RValue* slot = object->map->Find(id);
  return slot && slot->Kind() != KIND_UNSET;
}

// Returns true only when this call did the marking. An object of an older generation than the one
// being collected is passed over: with markingGeneration 1, generation 2 returns false and its
// members are not visited.
bool VxObjectBase::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  bw::GCCollector& gc = bw::g_gc;
  const bool ignoreGeneration = gc.ignoreGenerationOnce;
  // Cleared before anything else is marked, so the exemption covers this one object and not those
  // reached from it.
  gc.ignoreGenerationOnce = false;
  if (!ignoreGeneration && generation > gc.markingGeneration) return false;
  if (markCycle == gc.markCycle) return false;
  // Stamped before the references are followed; with objects that refer to each other, the second
  // visit then stops at the check above.
  markCycle = gc.markCycle;
  ++gc.touched;
  flags &= ~VXOBJ_FINALISED;
  bw::SetBit(bits, bitCount, gcSlot);
  if (prototype) bw::GC_MarkObject(prototype, false, this);
  if (map) bw::Value_GCMarkMembers(this, 0);
  // The weak reference objects registered here are marked along with their target, so the pointers
  // in this array do not outlive them.
  for (uint32_t i = 0; i < weakRefCount; ++i) {
    bw::GC_MarkObject(reinterpret_cast<VxObjectBase*>(weakRefs[i]), false, this);
  }
  return true;
}

// Marks this object without following its references and without the generation check of
// GCMarkTree.
bool VxObjectBase::GCMarkSelf(uint32_t* bits, int32_t bitCount) {
  if (markCycle == bw::g_gc.markCycle) return false;
  markCycle = bw::g_gc.markCycle;
  bw::SetBit(bits, bitCount, gcSlot);
  return true;
}

// Goes one level deep: the prototype and the objects held directly in members are marked, but not
// what they refer to in turn.
bool VxObjectBase::GCMarkChildren(uint32_t* bits, int32_t bitCount) {
  if (prototype) prototype->GCMarkSelf(bits, bitCount);
  if (map) {
    const PropertyMapEntry* e = map->entries;
    for (int32_t i = 0, n = map->capacity; i < n; ++i) {
      if (e[i].hash <= 0) continue;
      const RValue* v = e[i].slot;
      const uint32_t k = v->Kind();
      if ((k == KIND_OBJECT || k == KIND_ACCESSOR) && v->obj) v->obj->GCMarkSelf(bits, bitCount);
    }
  }
  return true;
}

// Despite the name, the object's own memory is not freed here. Weak references are cut off first,
// so none still points at the object while its members are being released.
void VxObjectBase::ReleaseAndDelete(bool keepMap) {
  PrepareRelease();
  ReleaseSlots(keepMap, nullptr);
}

// Does not call PrepareRelease; a caller that needs the weak references cleared has to run it
// separately beforehand.
void VxObjectBase::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
}

// Nulls the target of each registered weak reference. Running it twice is harmless, as the count
// is zero afterwards.
void VxObjectBase::PrepareRelease() {
  for (uint32_t i = 0; i < weakRefCount; ++i) {
    if (weakRefs[i]) weakRefs[i]->target = nullptr;
  }
  BW_FREE(weakRefs);
  weakRefs = nullptr;
  weakRefCount = 0;
}

// Gives null while the game is not running or while disposeId is negative. Only an own member of
// object kind counts; a dispose method on a prototype is not found.
RValue* VxObjectBase::GetDisposeMethod() {
  if (!bw::Value_RunnerIsGameRunning() || bw::g_gc.disposeId < 0) return nullptr;
  RValue* slot = FindMapSlot(bw::g_gc.disposeId);
  return (slot && slot->Kind() == KIND_OBJECT) ? slot : nullptr;
}

void VxObjectBase::ReleaseSlots(bool keepMap, GCDeferredRelease* list) {
  if (map) {
    PropertyMapEntry* e = map->entries;
    for (int32_t i = 0, n = map->capacity; i < n; ++i) {
      if (e[i].hash <= 0) continue;
      RValue* cell = e[i].slot;
      const uint32_t k = cell->Kind();
      if (list && (k == KIND_STRING || k == KIND_ARRAY)) {
        // A block cell waits on the list in its block, which the list frees after the decref.
        bw::DeferredReleaseList_Push(cell, map->OwnsCell(cell) ? 0 : 1);
      } else {
        // Without a list everything is released on the spot; with one, only strings and arrays
        // wait, and other kinds are released now with just their cell handed to the list.
        bw::FreeMemberCell(map, cell, list);
      }
      // Entries are emptied only when the map is kept; otherwise the whole table is deleted below.
      if (keepMap) {
        e[i] = kEmptyEntry;
        --map->count;
      }
    }
    // Has to follow the loop, which still reads and blanks cells lying in these blocks.
    map->ReleaseBlocks(list);
    // A kept map is reused by the next object of the pool: no member site may find these cells.
    if (keepMap) map->RenewBindingStamp();
    // Even when asked to keep the map, one that has grown beyond 8 entries is dropped, so a reused
    // object does not hold on to a large table.
    if (!keepMap || map->capacity > 8) {
      delete map;
      map = nullptr;
    }
  }
  prototype = nullptr;
}

void VxObjectBase::AddWeakRef(CWeakRef* ref) {
  // The array grows by exactly one position per reference. The old pointer is replaced only after
  // success, so a failed allocation leaves the existing list usable.
  auto* grown = static_cast<CWeakRef**>(
      BW_REALLOC(weakRefs, sizeof(CWeakRef*) * (weakRefCount + 1)));
  if (!grown) throw std::bad_alloc();
  weakRefs = grown;
  weakRefs[weakRefCount++] = ref;
  bw::GC_WriteBarrier(this, ref);
}

// Typed setters.

namespace bw {
namespace {

// Null means the object refused the write, and the writers below pass that null on to their
// caller. An object that is not extensible also refuses changes to members it already has. The old
// value is released here, so the caller must fill the cell without releasing it again.
inline RValue* PrepareSetterSlot(VxObjectBase* object, int32_t id) {
  if (!object->IsExtensible()) return nullptr;
  RValue* slot = object->GetOwnSlot(id);
  RValue_Release(slot);
  return slot;
}

inline RValue* PrepareNamedSetterSlot(VxObjectBase* object, const char* name) {
  // Checked before the name is looked up, so a refused write does not register a new variable
  // name.
  if (!object->IsExtensible()) return nullptr;
  return PrepareSetterSlot(object, Variable_GetOrAddId(name));
}

inline RValue* WriteReal(RValue* slot, double v, uint32_t flags) {
  if (slot) {
    slot->real = v;
    slot->flags = flags;
    slot->kind = KIND_REAL;
  }
  return slot;
}

inline RValue* WriteBool(RValue* slot, bool v, uint32_t flags) {
  if (slot) {
    // Booleans carry their low byte as a number, as every bool value does.
    slot->real = static_cast<double>(static_cast<uint8_t>(v));
    slot->flags = flags;
    slot->kind = KIND_BOOL;
  }
  return slot;
}

inline RValue* WriteI64(RValue* slot, int64_t v, uint32_t kind, uint32_t flags) {
  if (slot) {
    slot->i64 = v;
    slot->flags = flags;
    slot->kind = kind;
  }
  return slot;
}

}  // namespace
}  // namespace bw

// The integer is stored as a real: 5 becomes 5.0 with KIND_REAL. SetInt does the same; SetInt64 is
// the setter that keeps an integer kind, and with it values beyond 2^53 exactly.
RValue* VxObjectBase::SetIntById(int32_t id, int32_t value, uint32_t valueFlags) {
  return bw::WriteReal(bw::PrepareSetterSlot(this, id), value, valueFlags);
}

RValue* VxObjectBase::SetRealById(int32_t id, double value, uint32_t valueFlags) {
  return bw::WriteReal(bw::PrepareSetterSlot(this, id), value, valueFlags);
}

RValue* VxObjectBase::SetBoolById(int32_t id, bool value, uint32_t valueFlags) {
  return bw::WriteBool(bw::PrepareSetterSlot(this, id), value, valueFlags);
}

RValue* VxObjectBase::SetInt(VxObjectBase* object, const char* name, int32_t value,
                             uint32_t valueFlags) {
  return bw::WriteReal(bw::PrepareNamedSetterSlot(object, name), value, valueFlags);
}

RValue* VxObjectBase::SetReal(const char* name, double value, uint32_t valueFlags) {
  return bw::WriteReal(bw::PrepareNamedSetterSlot(this, name), value, valueFlags);
}

RValue* VxObjectBase::SetBool(const char* name, bool value, uint32_t valueFlags) {
  return bw::WriteBool(bw::PrepareNamedSetterSlot(this, name), value, valueFlags);
}

RValue* VxObjectBase::SetInt64(const char* name, int64_t value, uint32_t valueFlags) {
  return bw::WriteI64(bw::PrepareNamedSetterSlot(this, name), value, KIND_INT64, valueFlags);
}

RValue* VxObjectBase::SetPointer(const char* name, void* value, uint32_t valueFlags) {
  return bw::WriteI64(bw::PrepareNamedSetterSlot(this, name),
                     static_cast<int64_t>(reinterpret_cast<uintptr_t>(value)), KIND_PTR,
                     valueFlags);
}

RValue* VxObjectBase::SetRef(const char* name, int64_t handle, uint32_t valueFlags) {
  return bw::WriteI64(bw::PrepareNamedSetterSlot(this, name), handle, KIND_REF, valueFlags);
}

RValue* VxObjectBase::SetString(const char* name, const char* text, uint32_t valueFlags) {
  RValue* slot = bw::PrepareNamedSetterSlot(this, name);
  if (!slot) return nullptr;
  bw::RValue_InitString(slot, text);
  // Set after the string is in place, so the caller's flags are the ones that remain.
  slot->flags = valueFlags;
  return slot;
}

RValue* VxObjectBase::SetObject(const char* name, VxObjectBase* object, uint32_t valueFlags) {
  RValue* slot = bw::PrepareNamedSetterSlot(this, name);
  if (!slot) return nullptr;
  slot->obj = object;
  slot->flags = valueFlags;
  slot->kind = KIND_OBJECT;
  // The collector has to hear of the new reference, otherwise a collection of younger objects
  // could miss one held only by this older object.
  bw::GC_WriteBarrier(this, object);
  return slot;
}

RValue* VxObjectBase::SetValue(VxObjectBase* object, const char* name, const RValue* value,
                               uint32_t valueFlags) {
  if (!object->IsExtensible()) return nullptr;
  return SetValueById(object, bw::Variable_GetOrAddId(name), value, valueFlags);
}

RValue* VxObjectBase::SetValueById(VxObjectBase* object, int32_t id, const RValue* value, uint32_t valueFlags) {
  RValue* slot = bw::PrepareSetterSlot(object, id);
  if (!slot) return nullptr;
  // The object is kept as a root during the copy, so a collection started meanwhile cannot take it
  // and the cell being filled.
  bw::GCRoots_Push(object);
  bw::RValue_CopyOver(slot, value);
  bw::GCRoots_Pop(1);
  slot->flags = valueFlags;
  return slot;
}

void bw::VxObjectBase_CallPrepareRelease(VxObjectBase* object) { object->PrepareRelease(); }

RValue* bw::VxObjectBase_CallGetDisposeMethod(VxObjectBase* object) {
  return object->GetDisposeMethod();
}
