#pragma once
// Indexed access to array values, and property accessors.
//
// Index ARRAY_INDEX_NONE (0x80000000) means "no index: the whole value". Writes through a value
// make the array private first (copy-on-write, script_array.h) and grow it to index + 1 (new
// elements read as the real 0). Out-of-range reads never report by themselves: they raise
// ArrayIndexError and return false, and the caller words the message.
//
// A property accessor is a pooled object (object kind 4, class name "Property") that stands in a
// value slot (kind word exactly 6) and runs native routines when the slot is read or written:
// member 0 the owner object (null = the self of the access), member 1 the getter, member 2 the
// setter, as pointer values. The getter receives the requested index as its one int64 argument;
// the setter receives the new value, with the index value as a second pointer beyond the count.
//
// Self is the object the access runs for (an instance or any script object); an accessor without
// an owner acts on it.

#include <cstdint>

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"

namespace bw {
// The element, or null after reporting "index out of bounds request %d maximum size is %d"; a value
// that is not an array reports "trying to index variable that is not an array" and yields itself.
RValue* RValue_ArrayElementForRead(RValue* value, int32_t index);
// The element, or null when the value is not an array or the index is out of range; an unset value
// first reports "ARRAY argument is unset".
RValue* RValue_ArrayElementOrNull(RValue* value, int32_t index);
// The element to write, making the value a private array as needed; null for a negative index.
RValue* RValue_ArrayElementForWrite(RValue* value, int32_t index);
// The same, then the array's owner is pushed on the owner stack; the caller pops it after the write.
RValue* RValue_ArrayElementForWriteRooted(RValue* value, int32_t index);

// dest = source[index] (or the whole value for ARRAY_INDEX_NONE). A by-reference read makes dest a
// pointer value to the element (turning the element into an array when it is not one, for a
// nested write) and leaves the array's owner in ArrayRef_CurrentOwner; with `grow` it first grows
// the array to cover the index. False (dest the real 0) when the index is out of range.
inline bool RValue_GetIndexed(RValue* dest, RValue* source, VxObjectBase* self, int32_t index,
                              bool byReference = false, bool grow = false);
// target[index] = source, or target = source for ARRAY_INDEX_NONE.
inline void RValue_SetIndexed(RValue* target, const RValue* source, VxObjectBase* self,
                              int32_t index);
// An element write into a value known to be an array, without copy-on-write.
void ArrayValue_SetElement(RValue* arrayValue, const RValue* source, VxObjectBase* self, int32_t index);

// dest = source, or the getter's result when source is an accessor.
void RValue_CopyOrGetProperty(RValue* dest, const RValue* source, VxObjectBase* self, int32_t index);
// slot = source, or the setter's call when slot holds an accessor.
void RValue_AssignOrSetProperty(RValue* slot, const RValue* source, VxObjectBase* self, int32_t index);

// A new accessor object over (owner, getter, setter).
VxObjectBase* Accessor_Create(VxObjectBase* owner, CompiledRoutine getter, CompiledRoutine setter);

// True for a value whose whole kind word is 6 and whose object is an accessor.
bool Value_IsAccessorValue(const RValue* value);
}  // namespace bw

// ---- inline fast paths --------------------------------------------------------------------------
// The common case of compiled code, an in-range element that owns nothing copied to or from a value
// that owns nothing, is a 16-byte move; everything else (references, accessors, growth,
// copy-on-write, errors) takes the out-of-line routines.

namespace bw {
bool Value_GetIndexedSlow(RValue* dest, RValue* source, VxObjectBase* self, int32_t index,
                    bool byReference, bool grow);
void Value_SetIndexedSlow(RValue* target, const RValue* source, VxObjectBase* self, int32_t index);

inline bool RValue_GetIndexed(RValue* dest, RValue* source, VxObjectBase* self, int32_t index,
                              bool byReference, bool grow) {
  if (!byReference && source->kind == KIND_ARRAY && source->arr != nullptr &&
      static_cast<uint32_t>(index) < static_cast<uint32_t>(source->arr->length)) [[likely]] {
    ScriptArray* array = source->arr;
    const RValue* element = &array->elements[index];
    if (bw::Value_KindsCopyPlain(dest->kind, element->kind)) [[likely]] {
      bw::Value_ScriptArrayAdoptStamp(array);
      bw::Value_CopyPlain(dest, element);
      ArrayRef_CurrentOwner = nullptr;
      return true;
    }
  }
  RValue out = *dest;
  bool read;
  try {
    read = bw::Value_GetIndexedSlow(&out, source, self, index, byReference, grow);
  } catch (...) {
    *dest = out;
    throw;
  }
  *dest = out;
  return read;
}

inline void RValue_SetIndexed(RValue* target, const RValue* source, VxObjectBase* self,
                              int32_t index) {
  if (target->kind == KIND_ARRAY && target->arr != nullptr &&
      static_cast<uint32_t>(index) < static_cast<uint32_t>(target->arr->length)) [[likely]] {
    ScriptArray* array = target->arr;
    RValue* element = &array->elements[index];
    // An array that has the current stamp is neither shared nor waiting for a stamp: one test for
    // the common case, the count and the adoption only for the others (the rest adopts too).
    bool inPlace = true;
    if (array->stamp != ArrayOwnerStamp) [[unlikely]] {
      inPlace = !(bw::g_arrayCopyOnWrite && array->refcount != 1);
      if (inPlace) bw::Value_ScriptArrayAdoptStamp(array);
    }
    if (inPlace && (array->flags & SCRIPT_ARRAY_IMMUTABLE) == 0 && bw::Value_KindsCopyPlain(element->kind, source->kind)) [[likely]] {
      bw::Value_CopyPlain(element, source);
      return;
    }
  }
  const RValue copy = *source;
  bw::Value_SetIndexedSlow(target, &copy, self, index);
}
}  // namespace bw
