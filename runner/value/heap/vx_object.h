#pragma once
// VxObjectBase: the base of every garbage-collected object a script value can refer to (structs,
// instances, methods, weak references, array holders, containers, proxies of other subsystems).
//
// Members live in value slots (single RValue cells from the value-cell pool) reached through a
// PropertyMap keyed by variable id. A slot's address is stable while its member exists, so a
// pointer returned by a lookup stays valid until the next operation that can remove members.
// Reads walk the prototype chain; a miss leaves a new member on the object that was read.
//
// Every object is registered with the collector (gcSlot). Its ten virtual operations are how the
// collector marks, releases and finalises it; subclasses replace the ones they need. Objects of
// the pooled kinds (0 struct, 2 property pair, 4 native accessor) are plain VxObjectBase objects
// recycled through per-kind free lists; every other kind is a subclass deleted on release.
//
// Every store of an object reference into another object must be followed by GC_WriteBarrier
// (gc.h), with the storing object on top of the owner stack while values are copied into it.

#include <cstddef>
#include <cstdint>

#include "runner/value/heap/property_map.h"
#include "runner/value/heap/rvalue.h"

struct PropertyMap;
struct PointerMap;
struct GCDeferredRelease;
class CWeakRef;

namespace bw {
// What the collector thread releases into (gc_thread.h).
using CollectorList = ::GCDeferredRelease;
}  // namespace bw

// Kind number of every VxObjectBase.
enum ObjectKind : int32_t {
  OBJECT_KIND_STRUCT = 0,
  OBJECT_KIND_INSTANCE = 1,
  OBJECT_KIND_PROPERTY_PAIR = 2,
  OBJECT_KIND_METHOD = 3,
  OBJECT_KIND_ACCESSOR = 4,
  OBJECT_KIND_ARRAY_HOLDER = 5,
  OBJECT_KIND_WEAKREF = 6,
  OBJECT_KIND_CONTAINER = 7,  // GCObjectContainer and the collector proxies of other subsystems
  OBJECT_KIND_SEQUENCE_FIRST = 8,
  OBJECT_KIND_SEQUENCE_LAST = 18,
  OBJECT_KIND_NINESLICE = 20,
  OBJECT_KIND_FILTER_HOST = 21,
  OBJECT_KIND_EFFECT_INSTANCE = 22,
  OBJECT_KIND_SKELETON_SKIN = 23,
  OBJECT_KIND_AUDIO_BUS = 26,
  OBJECT_KIND_AUDIO_EFFECT = 27,
  OBJECT_KIND_ZIP_FILE = 28,
  OBJECT_KIND_NATIVE_PROTOTYPE = 29,
  OBJECT_KIND_COUNT = 30,
};

// VxObjectBase::flags bits.
enum VxObjectFlags : int32_t {
  VXOBJ_EXTENSIBLE = 0x1,
  VXOBJ_FINALISED = 0x2,    // collector: finaliser has run
  VXOBJ_CONSTRUCTOR = 0x4,  // method objects whose function is a constructor
  VXOBJ_GC_WAITING = 0x10,  // collector: waiting in the work list
  VXOBJ_GC_REMEMBERED = 0x20,  // collector: recorded in a remembered set
  VXOBJ_GC_NURSERY_WAITING = 0x40,  // collector: waiting in the nursery collection's work list
};

// Member property attributes, carried in the flags word of the member's RValue.
enum PropertyAttributes : uint32_t {
  PROPERTY_ENUMERABLE = 1,
  PROPERTY_CONFIGURABLE = 2,
  PROPERTY_WRITABLE = 4,
};

class VxObjectBase;

// Class hooks of the property protocol.
using ObjectGetOwnHook = void (*)(VxObjectBase* object, RValue* out, const char* name);
using ObjectPutHook = int (*)(VxObjectBase* object, const char* name, RValue* value,
                              bool throwOnFailure);

// The root class: the destructor and the two member-slot operations every class replaces.
class CInstanceBase {
 public:
  virtual ~CInstanceBase() = default;
  virtual RValue* GetVarSlotForRead(int32_t id) = 0;
  virtual RValue* GetVarSlotForWrite(int32_t id) = 0;
};

// One entry of a native class's accessor table (InitNativeClass).
// Getters and setters are called (object, object, result, argument count, arguments).
struct NativeAccessorEntry {
  const char* name;
  CompiledRoutine getter;
  CompiledRoutine setter;
};

class VxObjectBase : public CInstanceBase {
 public:
  VxObjectBase* poolNext = nullptr;
  VxObjectBase* poolPrev = nullptr;  // also the outer object of an in-use "Locals" frame
  VxObjectBase* prototype = nullptr;
  const char* className = nullptr;
  ObjectGetOwnHook getOwnHook = nullptr;
  ObjectPutHook putHook = nullptr;
  PropertyMap* map = nullptr;
  // map's entry array and mask, kept here by the map (PropertyMap::ShowTableTo) for the inline
  // member reads of compiled code (member_slots.h); empty while there is no map.
  PropertyMapTable memberTable;
  CWeakRef** weakRefs = nullptr;
  uint32_t weakRefCount = 0;
  uint32_t slotCount = 0;
  int32_t flags = VXOBJ_EXTENSIBLE;
  uint32_t markCycle = 0;
  int32_t generation = 0;
  uint32_t creationCycle = 0;
  int32_t gcSlot = -1;
  int32_t objectKind = OBJECT_KIND_STRUCT;
  uint32_t defaultKind = KIND_UNSET;

  // Script objects come and go by the thousand a frame: the memory manager's fixed-size buckets
  // hold them (subclasses above its bucket sizes get heap blocks), reused element for element,
  // where the C library's heap would split and merge its free blocks between them and the
  // runner's other allocations and let the resident size creep over a long session.
  static void* operator new(size_t size);
  static void operator delete(void* object);

  // Unregistered: subclass constructors set objectKind and call RegisterWithCollector().
  VxObjectBase(uint32_t slotCountArg, uint32_t defaultKindArg);
  VxObjectBase(const VxObjectBase&) = delete;
  VxObjectBase& operator=(const VxObjectBase&) = delete;

  // Slot 0: releases every member, frees the map and the weak-reference list (the weak references
  // themselves are untouched: PrepareRelease must have run before).
  ~VxObjectBase() override;
  // Compiled code's member access (member_slots.h) answers an own-map hit inline and calls slots
  // 1 and 2 only for the rest; a class that replaces them must keep own members in the map.
  // Slot 1: own map, then the prototype chain; a miss creates the member on this object.
  // A native accessor member yields its getter's result in a short-lived scratch value.
  RValue* GetVarSlotForRead(int32_t id) override;
  // Slot 2: the own slot of id, created with defaultKind; never consults prototypes.
  RValue* GetVarSlotForWrite(int32_t id) override;
  // Slot 3: collector traversal of this object: marks it and admits what it refers to.
  virtual bool GCMarkTree(uint32_t* bits, int32_t bitCount);
  // Slot 4: stamps this object marked without traversing it; false when already marked.
  virtual bool GCMarkSelf(uint32_t* bits, int32_t bitCount);
  // Slot 5: GCMarkSelf on the prototype and on every struct or accessor member.
  virtual bool GCMarkChildren(uint32_t* bits, int32_t bitCount);
  // Slot 6: main-thread release. Base form keeps the object allocated (pooled kinds);
  // subclasses also delete themselves.
  virtual void ReleaseAndDelete(bool keepMap);
  // Slot 7: collector-thread release into list. Subclasses also delete themselves.
  virtual void ReleaseDeferred(bool keepMap, GCDeferredRelease* list);
  // Slot 8: every weak reference to this object loses its target. A class of the struct kind
  // does not replace it: the collector skips the call for a struct without weak references.
  virtual void PrepareRelease();
  // Slot 9: the "@@Dispose@@" member when it holds a struct and the game is running, else null.
  virtual RValue* GetDisposeMethod();

  // Registers with the collector: gcSlot, generation (the allocation generation), creationCycle,
  // and widens that generation's slot range. Called by every subclass constructor.
  void RegisterWithCollector();

  // Member access by id.
  RValue* GetOwnSlot(int32_t id);
  static RValue* GetMapSlot(VxObjectBase* object, int32_t id);
  RValue* FindMapSlot(int32_t id) const;
  // Member access by name (through the variable name registry).
  static RValue* FindSlotByName(VxObjectBase* object, const char* name);
  static RValue* GetSlotByName(VxObjectBase* object, const char* name);
  static bool HasVariable(VxObjectBase* object, const char* name);
  bool IsExtensible() const { return (flags & VXOBJ_EXTENSIBLE) != 0; }

  // Typed setters: each releases the old value and writes kind, payload and flags; null without
  // writing when the object is not extensible.
  RValue* SetIntById(int32_t id, int32_t value, uint32_t valueFlags);
  RValue* SetRealById(int32_t id, double value, uint32_t valueFlags);
  RValue* SetBoolById(int32_t id, bool value, uint32_t valueFlags);
  static RValue* SetInt(VxObjectBase* object, const char* name, int32_t value,
                        uint32_t valueFlags);
  RValue* SetReal(const char* name, double value, uint32_t valueFlags);
  RValue* SetBool(const char* name, bool value, uint32_t valueFlags);
  RValue* SetInt64(const char* name, int64_t value, uint32_t valueFlags);
  RValue* SetPointer(const char* name, void* value, uint32_t valueFlags);
  RValue* SetRef(const char* name, int64_t handle, uint32_t valueFlags);
  RValue* SetString(const char* name, const char* text, uint32_t valueFlags);
  RValue* SetObject(const char* name, VxObjectBase* object, uint32_t valueFlags);
  static RValue* SetValue(VxObjectBase* object, const char* name, const RValue* value,
                          uint32_t valueFlags);
  // The same by the member's id, for a caller that resolved the name once for many objects.
  static RValue* SetValueById(VxObjectBase* object, int32_t id, const RValue* value, uint32_t valueFlags);

  // Frees the member storage (slots 6 and 7). With a collector list, string and array values
  // are handed to it instead of being released here.
  void ReleaseSlots(bool keepMap, GCDeferredRelease* list);

  // Appends a weak reference to weakRefs (with a write barrier from this object).
  void AddWeakRef(CWeakRef* ref);

  // Releases this object now, outside the collector's hand-over (object_pool.cpp).
  void FreeImmediately(bool keepMap);

  // Binds a native class object to its shared prototype, built once into *prototypeHolder.
  void InitNativeClass(VxObjectBase** prototypeHolder, const char* classNameArg,
                       const char* prototypeName, const NativeAccessorEntry* accessors,
                       int accessorCount);

 protected:
  // The slot for id found in the map, or a new one with defaultKind. The map must exist.
  RValue* FindOrCreateOwnSlot(int32_t id);
};

namespace bw {
// Out-of-line calls of slots 8 and 9.
void VxObjectBase_CallPrepareRelease(VxObjectBase* object);
RValue* VxObjectBase_CallGetDisposeMethod(VxObjectBase* object);

// Whether the object is an instance (not a struct, a native class object or a layer proxy).
inline bool Value_IsInstanceObject(const VxObjectBase* object) {
  return object != nullptr && object->objectKind == OBJECT_KIND_INSTANCE;
}

}  // namespace bw
