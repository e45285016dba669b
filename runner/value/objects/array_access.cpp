#include "runner/value/objects/array_access.h"

#include <cstddef>
#include <cstdint>

#include "runner/value/objects/struct_making.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/globals.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

constexpr int32_t kAccessorOwner = 0;
constexpr int32_t kAccessorGetter = 1;
constexpr int32_t kAccessorSetter = 2;

inline bool IsAccessor(const RValue* v) {
  return v->kind == KIND_OBJECT && v->obj != nullptr && v->obj->objectKind == OBJECT_KIND_ACCESSOR;
}

inline bool IsArrayKind(const RValue* v) { return v->Kind() == KIND_ARRAY; }

// The pointer held by an accessor member, null when the member is absent or not a pointer.
void* AccessorMember(VxObjectBase* accessor, int32_t id) {
  const RValue* slot = accessor->FindMapSlot(id);
  return slot != nullptr && slot->Kind() == KIND_PTR ? slot->ptr : nullptr;
}

// Writes of a new array into a value: the container is the object being stored into (top of the
// owner stack), or the global object when no store is in progress.
VxObjectBase* ContainerOrGlobal() {
  VxObjectBase* top = GCRoots_Top();
  return top != nullptr ? top : g_globalObject;
}

// `value` (its previous content released) becomes a new empty array with the current stamp.
ScriptArray* MakeFreshArray(RValue* value, VxObjectBase* container) {
  RValue_ReleaseIfRef(value);
  ScriptArray* array = ScriptArray_Create();
  array->stamp = ArrayOwnerStamp;
  value->arr = array;
  value->kind = KIND_ARRAY;
  GC_WriteBarrier(container, array->owner);
  return array;
}

// Grows `array` to index + 1 elements. False when that cannot be done: an index whose element count
// does not fit the 32-bit length, or a failed allocation (both reported; when reporting is suppressed
// the caller must not touch the element).
bool GrowToCover(ScriptArray* array, int32_t index) {
  const int64_t length = int64_t(index) + 1;
  if (length > INT32_MAX) {
    Runtime_ReportError("Memory allocation failed: Attempting to allocate %llu bytes\n",
                             static_cast<unsigned long long>(length) * sizeof(RValue));
    return false;
  }
  Value_ScriptArrayResize(array, int32_t(length));
  return index < array->length;
}

// GrowToCover for a write whose source value may lie inside the old block: the source is found
// again at the same position in the new one. Null when the array could not grow.
const RValue* GrowKeepingSource(ScriptArray* array, int32_t index, const RValue* source) {
  const RValue* oldStart = array->elements;
  const RValue* oldEnd = oldStart + array->length;
  const bool inside = oldStart != nullptr && source >= oldStart && source < oldEnd;
  const ptrdiff_t offset = inside ? source - oldStart : 0;
  if (!GrowToCover(array, index)) return nullptr;
  return inside ? array->elements + offset : source;
}

RValue IndexValue(int32_t index) {
  RValue v;
  v.flags = 0;
  RValue_InitInt64(&v, index);
  return v;
}

// Steps shared by RValue_SetIndexed and ArrayValue_SetElement once the target holds its own array.
void WriteElement(ScriptArray* array, const RValue* source, VxObjectBase* self, int32_t index) {
  if ((array->flags & SCRIPT_ARRAY_IMMUTABLE) != 0) {
    Runtime_ReportError("Unable to write to immutable array");
  }
  if (index >= array->length) {
    source = GrowKeepingSource(array, index, source);
    if (source == nullptr) return;
  }
  if (index < 0) {
    Value_RaiseArrayIndexError(index, array->length);
    return;
  }
  GCRoots_Push(array->owner);
  RValue_AssignOrSetProperty(&array->elements[index], source, self, index);
  GCRoots_PopOne();
}

}  // namespace
}  // namespace bw

bool bw::Value_IsAccessorValue(const RValue* value) { return bw::IsAccessor(value); }

RValue* bw::RValue_ArrayElementForRead(RValue* value, int32_t index) {
  if (!bw::IsArrayKind(value) || value->arr == nullptr) {
    bw::Runtime_ReportError("trying to index variable that is not an array");
    return value;
  }
  ScriptArray* array = value->arr;
  if (index < 0 || index >= array->length) {
    bw::Runtime_ReportError("index out of bounds request %d maximum size is %d", index, array->length);
    return nullptr;
  }
  return &array->elements[index];
}

RValue* bw::RValue_ArrayElementOrNull(RValue* value, int32_t index) {
  if (value->Kind() == KIND_UNSET) bw::Runtime_ReportError("ARRAY argument is unset");
  if (!bw::IsArrayKind(value) || value->arr == nullptr) return nullptr;
  ScriptArray* array = value->arr;
  if (index < 0 || index >= array->length) return nullptr;
  return &array->elements[index];
}

RValue* bw::RValue_ArrayElementForWrite(RValue* value, int32_t index) {
  using bw::ContainerOrGlobal;
  using bw::GrowToCover;
  using bw::IsArrayKind;
  using bw::MakeFreshArray;
  ScriptArray* array;
  if (!IsArrayKind(value) || value->arr == nullptr) {
    array = MakeFreshArray(value, ContainerOrGlobal());
    value->flags = 0;
  } else {
    array = value->arr;
    if (bw::g_arrayCopyOnWrite && bw::Value_ScriptArrayIsShared(array)) array = bw::Value_ScriptArrayCopyForWrite(*value);
  }
  if ((array->flags & SCRIPT_ARRAY_IMMUTABLE) != 0) {
    bw::Runtime_ReportError("Unable to write to immutable array");
  }
  if (index >= array->length && !GrowToCover(array, index)) return nullptr;
  return index < 0 ? nullptr : &array->elements[index];
}

RValue* bw::RValue_ArrayElementForWriteRooted(RValue* value, int32_t index) {
  RValue* element = RValue_ArrayElementForWrite(value, index);
  bw::GCRoots_Push(value->arr->owner);
  return element;
}

void bw::Value_SetIndexedSlow(RValue* target, const RValue* source, VxObjectBase* self, int32_t index) {
  const bool isArray = IsArrayKind(target);
  if (index == ARRAY_INDEX_NONE && !isArray) {
    RValue_AssignOrSetProperty(target, source, self, index);
    return;
  }
  if (IsAccessor(target)) {
    RValue_AssignOrSetProperty(target, source, self, index);
    return;
  }
  if (isArray && index == ARRAY_INDEX_NONE) {
    RValue_CopyAssign(target, source);
    return;
  }
  ScriptArray* array;
  if (!isArray || target->arr == nullptr) {
    array = MakeFreshArray(target, GCRoots_Top());
  } else {
    array = target->arr;
    if (bw::g_arrayCopyOnWrite && bw::Value_ScriptArrayIsShared(array)) array = Value_ScriptArrayCopyForWrite(*target);
  }
  bw::Value_ScriptArrayAdoptStamp(array);
  WriteElement(array, source, self, index);
}

void bw::ArrayValue_SetElement(RValue* arrayValue, const RValue* source, VxObjectBase* self, int32_t index) {
  ScriptArray* array = arrayValue->arr;
  if (array == nullptr) {
    // Nothing to write into; report it the way every out-of-range write is reported.
    bw::Value_RaiseArrayIndexError(index, 0);
    return;
  }
  bw::WriteElement(array, source, self, index);
}

bool bw::Value_GetIndexedSlow(RValue* dest, RValue* source, VxObjectBase* self, int32_t index,
                        bool byReference, bool grow) {
  if (index == ARRAY_INDEX_NONE) {
    if (IsAccessor(source)) {
      RValue_CopyOrGetProperty(dest, source, self, index);
    } else {
      if (bw::g_arrayCopyOnWrite && source->kind == KIND_ARRAY && source->arr != nullptr) {
        bw::Value_ScriptArrayAdoptStamp(source->arr);
      }
      bw::RValue_Assign(dest, source);
    }
    return true;
  }
  if (!IsArrayKind(source)) {
    if (!byReference) {
      if (!IsAccessor(source)) Runtime_ReportError("trying to index a variable which is not an array");
      RValue_CopyOrGetProperty(dest, source, self, index);
      return true;
    }
    MakeFreshArray(source, GCRoots_Top());
  }
  ScriptArray* array = source->arr;
  if (array != nullptr) bw::Value_ScriptArrayAdoptStamp(array);

  if (index >= 0 && array != nullptr && byReference && grow) {
    if (index >= array->length) GrowToCover(array, index);  // on failure: the range error below
    if (bw::g_arrayCopyOnWrite && array->stamp != ArrayOwnerStamp) {
      array = ScriptArray_CopyRange(array, ArrayOwnerStamp, 0, 0x7FFFFFFF);
      source->arr = array;
      bw::GC_WriteBarrier(ContainerOrGlobal(), array->owner);
    }
  }

  if (index >= 0 && array != nullptr && index < array->length) {
    RValue* element = &array->elements[index];
    if (!byReference) {
      RValue_CopyOrGetProperty(dest, element, self, index);
      ArrayRef_CurrentOwner = nullptr;
      return true;
    }
    if (!IsArrayKind(element)) MakeFreshArray(element, array->owner);
    bw::RValue_ReleaseIfRef(dest);
    dest->ptr = element;
    dest->flags = 0;
    dest->kind = KIND_PTR;
    ArrayRef_CurrentOwner = array->owner;
    return true;
  }

  Value_RaiseArrayIndexError(index, array != nullptr ? array->length : 0);
  Value_AssignReal(dest, 0.0);
  return false;
}

void bw::RValue_CopyOrGetProperty(RValue* dest, const RValue* source, VxObjectBase* self, int32_t index) {
  using bw::AccessorMember;
  using bw::IndexValue;
  using bw::IsAccessor;
  using bw::kAccessorGetter;
  using bw::kAccessorOwner;
  if (!IsAccessor(source)) {
    bw::RValue_Assign(dest, source);
    return;
  }
  VxObjectBase* accessor = source->obj;
  auto getter = reinterpret_cast<CompiledRoutine>(AccessorMember(accessor, kAccessorGetter));
  auto* owner = static_cast<VxObjectBase*>(AccessorMember(accessor, kAccessorOwner));
  // With reporting suppressed the errors below return: nothing is called then.
  if (getter == nullptr) {
    bw::Runtime_ReportError("Unable to get property");
    return;
  }
  VxObjectBase* object = owner != nullptr ? owner : self;
  if (object == nullptr) {
    bw::Runtime_ReportError("Dynamically bound property called with NULL self");
    return;
  }
  if (object->objectKind == OBJECT_KIND_NATIVE_PROTOTYPE) return;
  RValue indexValue = IndexValue(index);
  RValue* args[1] = {&indexValue};
  CInstance* target = bw::Value_AsInstance(object);
  getter(target, target, *dest, 1, args);
  const uint32_t kind = dest->Kind();
  if (kind == KIND_ARRAY && dest->arr != nullptr) {
    bw::GC_WriteBarrier(bw::GCRoots_Top(), dest->arr->owner);
  } else if ((kind == KIND_OBJECT || kind == KIND_ACCESSOR) && dest->obj != nullptr) {
    bw::GC_WriteBarrier(bw::GCRoots_Top(), dest->obj);
  }
}

void bw::RValue_AssignOrSetProperty(RValue* slot, const RValue* source, VxObjectBase* self, int32_t index) {
  using bw::AccessorMember;
  using bw::IndexValue;
  using bw::IsAccessor;
  using bw::kAccessorOwner;
  using bw::kAccessorSetter;
  if (!IsAccessor(slot)) {
    if (slot != source) bw::RValue_Assign(slot, source);
    return;
  }
  VxObjectBase* accessor = slot->obj;
  auto setter = reinterpret_cast<CompiledRoutine>(AccessorMember(accessor, kAccessorSetter));
  auto* owner = static_cast<VxObjectBase*>(AccessorMember(accessor, kAccessorOwner));
  if (setter == nullptr) {
    bw::Runtime_ReportError("Unable to set property");
    return;
  }
  VxObjectBase* object = owner != nullptr ? owner : self;
  if (object == nullptr) {
    bw::Runtime_ReportError("Dynamically bound property called with NULL self");
    return;
  }
  RValue indexValue = IndexValue(index);
  RValue* args[2] = {const_cast<RValue*>(source), &indexValue};
  RValue scratch;
  scratch.flags = 0;
  bw::Value_InitUndefined(&scratch);
  CInstance* target = bw::Value_AsInstance(object);
  try {
    setter(target, target, scratch, 1, args);
  } catch (...) {
    bw::RValue_ReleaseIfRefNoThrow(&scratch);
    throw;
  }
  bw::RValue_ReleaseIfRef(&scratch);
}

VxObjectBase* bw::Accessor_Create(VxObjectBase* owner, CompiledRoutine getter, CompiledRoutine setter) {
  VxObjectBase* accessor = bw::VxObjectBase_AllocPooled(3, KIND_UNSET, OBJECT_KIND_ACCESSOR);
  accessor->prototype = nullptr;
  accessor->flags |= VXOBJ_EXTENSIBLE;
  accessor->className = "Property";
  accessor->getOwnHook = &Object_GetOwnDefault;
  accessor->putHook = &Object_DefineOwnProperty;
  void* members[3] = {owner, reinterpret_cast<void*>(getter), reinterpret_cast<void*>(setter)};
  for (int32_t id = 0; id < 3; ++id) {
    RValue* slot = accessor->GetOwnSlot(id);
    bw::RValue_ReleaseIfRef(slot);
    slot->ptr = members[id];
    slot->flags = 0;
    slot->kind = KIND_PTR;
  }
  return accessor;
}
