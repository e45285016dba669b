#pragma once
// ScriptArray: a one-dimensional, growable sequence of RValues with value semantics by
// copy-on-write. Every array is held by a collector object (GCArrayThing) that frees the record and
// its elements together; values never free arrays themselves.
//
// Copy-on-write: an array is shared when its stamp differs from the current owner stamp
// (ArrayOwnerStamp) and more than one value refers to it (refcount != 1). A write through a value
// copies a shared array first, so the writer gets a private array and the other holders keep the
// old elements. A stamp of 0 means "not yet adopted": the array takes the current stamp the next
// time a reference to it is taken or dropped, or when it is indexed. Reference counts and stamps
// are only maintained while copy-on-write is switched on (options flag; on at process start).
//
// Element storage grows through the memory manager's reallocation, which zero-fills new bytes, so a
// new element reads as the real number 0 with flags 0.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

class VxObjectBase;

struct ScriptArray {
  VxObjectBase* owner;  // the GCArrayThing holding this record
  RValue* elements;     // `length` values; null while the array has never had storage
  int64_t stamp;        // copy-on-write stamp, 0 = not yet adopted
  int32_t refcount;     // values referring to the array, counted only while copy-on-write is on
  uint32_t flags;       // SCRIPT_ARRAY_IMMUTABLE
  int32_t length;
  // Moves of elements within the array so far (Value_ScriptArrayNoteReorder): the collector marks a
  // long array a slice of elements at a time and resumes at the element it paused at only while
  // no element has moved meanwhile.
  uint32_t reorders;
};

constexpr uint32_t SCRIPT_ARRAY_IMMUTABLE = 1;  // writes report "Unable to write to immutable array"

// The array index that means "no index: the whole value".
constexpr int32_t ARRAY_INDEX_NONE = INT32_MIN;

// The current owner stamp. Compiled code never changes it; the interpreter gives each frame its own,
// and built-ins that write into an array argument set it to that array's stamp around the write.
extern int64_t ArrayOwnerStamp;

// Array-index error state, raised when an indexed access falls outside an array. Callers that word
// their own messages (variable reads, the interpreter, the array built-ins) test it right after the
// access.
struct ArrayIndexErrorState {
  bool raised;
  int32_t index;     // the requested index
  int32_t zero;      // always 0
  int32_t length;    // the array's length, 0 when the value was not an array
  int32_t minusOne;  // always -1
};
extern ArrayIndexErrorState ArrayIndexError;

// The owner of the array that the last by-reference element read pointed into (null after a plain
// read). The interpreter keeps it on the owner stack while it writes through the reference.
extern VxObjectBase* ArrayRef_CurrentOwner;

namespace bw {
// A new empty array: a new GCArrayThing and its record (owner set, length 0, no storage); with
// copy-on-write on, refcount 1 and stamp 0.
ScriptArray* ScriptArray_Create();

// A new array holding copies (references taken) of `count` elements of `source` from `start`;
// count 0x7FFFFFFF means the source's whole length. The new array has `stamp` and, with
// copy-on-write on, refcount 1, while the source loses one count: the caller moves its reference
// from the source to the copy. The range is not checked against the source. Null source gives null.
ScriptArray* ScriptArray_CopyRange(ScriptArray* source, int64_t stamp, int32_t start, int32_t count);

// Copy-on-write switch (options flag word bit 29); on before the options are read.
extern bool g_arrayCopyOnWrite;

inline bool Value_ScriptArrayIsShared(const ScriptArray* array) {
  return array->stamp != ArrayOwnerStamp && array->refcount != 1;
}

// Stamp adoption: an array that has no stamp yet takes the current one.
inline void Value_ScriptArrayAdoptStamp(ScriptArray* array) {
  if (array->stamp == 0) array->stamp = ArrayOwnerStamp;
}

// Code that moves elements to other places of the same array (shifts, insertions, deletions,
// sorts, reversals, shuffles) without the element write paths calls this: a marking walk paused
// inside the array must not resume at an index the elements have moved across. Element writes,
// growth and shrinking at the end keep every other element where it is and need not call it.
inline void Value_ScriptArrayNoteReorder(ScriptArray* array) { ++array->reorders; }

// Grows (or shrinks) the element block to `length` elements; new elements are the real 0. Elements
// cut off by shrinking must have been released by the caller.
void Value_ScriptArrayResize(ScriptArray* array, int32_t length);

// The copy-on-write copy: `value` (an array value with a shared record) gets a private copy with the
// current stamp; the shared array loses one count and the write barrier is applied from the owner
// stack's top (the global object when the stack is empty) to the copy's owner. Returns the copy.
ScriptArray* Value_ScriptArrayCopyForWrite(RValue& value);

// Sets ArrayIndexError for `index` against an array of `length` elements.
void Value_RaiseArrayIndexError(int32_t index, int32_t length);
inline void Value_ClearArrayIndexError() { ArrayIndexError.raised = false; }

}  // namespace bw

namespace bw {
// The holder object that owns an array record.
VxObjectBase* Value_ScriptArrayOwnerOf(ScriptArray* array);
}  // namespace bw

namespace bw {
// The count drop of a released array value (the collector thread hands these back to the main
// thread): while copy-on-write is on, one count less and stamp adoption; nothing is freed.
void Value_ScriptArrayDropReference(ScriptArray* array);
}  // namespace bw
