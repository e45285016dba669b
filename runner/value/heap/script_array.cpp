#include "runner/value/heap/script_array.h"

#include <algorithm>
#include <cstring>

#include "runner/value/heap/array_holder.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/global_scope.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_copy.h"

int64_t ArrayOwnerStamp = 0;
ArrayIndexErrorState ArrayIndexError = {false, 0, 0, 0, -1};
VxObjectBase* ArrayRef_CurrentOwner = nullptr;

namespace bw {

bool g_arrayCopyOnWrite = true;

VxObjectBase* Value_ScriptArrayOwnerOf(ScriptArray* array) { return array->owner; }

void Value_ScriptArrayDropReference(ScriptArray* array) {
  if (!g_arrayCopyOnWrite) return;
  --array->refcount;
  Value_ScriptArrayAdoptStamp(array);
}

void Value_ScriptArrayResize(ScriptArray* array, int32_t length) {
  if (length < 0) return;  // no such length; callers check the length they got
  const int32_t old = array->length;
  const size_t needed = sizeof(RValue) * size_t(length);
  if (length > old && array->elements != nullptr) {
    // Growing keeps the block while it has room, and otherwise at least doubles it: an array
    // filled one element at a time moves O(log n) times, not once per element. The bytes past
    // the old length may hold anything (a copy's block is not cleared), so the new elements
    // are cleared here: they read as the real 0 with flags 0.
    const size_t room = Value_MemoryManagerBlockSize(array->elements);
    if (needed > room) {
      void* grown = BW_REALLOC(array->elements, std::max(needed, 2 * room));
      // A failed allocation has been reported; if reporting is suppressed the array stays as it was.
      if (grown == nullptr) return;
      array->elements = static_cast<RValue*>(grown);
    }
    std::memset(static_cast<void*>(&array->elements[old]), 0, sizeof(RValue) * size_t(length - old));
    array->length = length;
    return;
  }
  // The memory manager zero-fills grown bytes: new elements read as the real 0 with flags 0.
  void* grown = BW_REALLOC(array->elements, needed);
  if (grown == nullptr && length != 0) return;
  array->elements = static_cast<RValue*>(grown);
  array->length = length;
}

namespace {

// Copies `count` elements (taking references) into a fresh block of `copy`, with the copy's owner
// as the container for the write barriers of the copied references.
void FillCopy(ScriptArray* copy, const RValue* from, int32_t count) {
  if (count <= 0) return;
  // Every element is written below, so the block needs no zero-fill first.
  copy->elements = static_cast<RValue*>(BW_ALLOC(sizeof(RValue) * size_t(count)));
  if (copy->elements == nullptr) return;  // allocation failure, already reported
  copy->length = count;
  GCRoots_Push(copy->owner);
  for (int32_t i = 0; i < count; ++i) RValue_CopyInit(&copy->elements[i], &from[i]);
  GCRoots_PopOne();
}

}  // namespace

ScriptArray* Value_ScriptArrayCopyForWrite(RValue& value) {
  ScriptArray* shared = value.arr;
  ScriptArray* copy = ScriptArray_Create();
  copy->stamp = ArrayOwnerStamp;
  copy->refcount = 1;
  FillCopy(copy, shared->elements, shared->length);
  --shared->refcount;
  value.arr = copy;
  VxObjectBase* container = GCRoots_Top();
  GC_WriteBarrier(container != nullptr ? container : g_globalObject, copy->owner);
  return copy;
}

void Value_RaiseArrayIndexError(int32_t index, int32_t length) {
  ArrayIndexError = {true, index, 0, length, -1};
}

}  // namespace bw

ScriptArray* bw::ScriptArray_Create() {
  ScriptArray* array = nullptr;
  VxObjectBase* holder = bw::Value_ArrayHolderNew(&array);
  array->owner = holder;
  if (bw::g_arrayCopyOnWrite) {
    array->refcount = 1;
    array->stamp = 0;
  }
  return array;
}

ScriptArray* bw::ScriptArray_CopyRange(ScriptArray* source, int64_t stamp, int32_t start, int32_t count) {
  if (source == nullptr) return nullptr;
  if (count == 0x7FFFFFFF) count = source->length;
  ScriptArray* copy = ScriptArray_Create();
  copy->stamp = stamp;
  if (bw::g_arrayCopyOnWrite) {
    copy->refcount = 1;
    --source->refcount;
  }
  bw::FillCopy(copy, source->elements + start, count);
  return copy;
}
