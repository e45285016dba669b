#pragma once
// The calls the heap makes into the object layer above it (runner/value/objects): running a
// method when the collector finalises an object or a struct is freed, reading a member that holds
// an accessor, and a struct's number. The heap holds values, arrays and objects and reclaims them,
// but calling script code and reading a struct's members by name are the object layer's work,
// which the heap cannot name. Each entry is a plain function pointer that the object layer sets as
// the program starts (before any value exists); a null entry gives the answer written beside it.
//
// Nothing here is on a hot path: a finaliser, a struct's dispose, an accessor member read through
// the object and a struct read as a number are rare next to the copies, stores and marks the heap
// makes directly.

struct RValue;
class VxObjectBase;

namespace bw {

struct HeapHooks {
  // Calls `method` (a method value) with `self` and no arguments into `result`, which the caller
  // releases. Null: no method is called (no method can be made without the object layer).
  void (*callMethod)(VxObjectBase* self, RValue* result, const RValue* method) = nullptr;
  // Runs a struct's "dispose" member when it is a method, as the struct is freed. Null: nothing
  // runs.
  void (*disposeStruct)(VxObjectBase* object) = nullptr;
  // Reads a member slot that holds an accessor: its getter's result (no index) into `dest`, for
  // `self`. Null: dest stays as it was (undefined).
  void (*readAccessor)(RValue* dest, RValue* slot, VxObjectBase* self) = nullptr;
  // A struct's primitive number value into `out`; false when it has none. Null: none has one.
  bool (*structNumber)(RValue* out, const RValue* v) = nullptr;
};

// The one table, filled by the object layer.
HeapHooks& Value_HeapHooks();

}  // namespace bw
