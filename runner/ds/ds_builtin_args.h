#pragma once
// How the data-structure built-ins read their handle arguments: a reference of the kind's type
// code or a plain index, checked against the table (the argument readers report a bad one). A
// failed check gives null and the built-in stops.

#include <cstdint>

#include "runner/ds/ds_tables.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {

template <class T>
T* Ds_DsArg(const RValue* args, int index, DsHandleTable<T>& table, uint32_t typeCode,
         int32_t* handle = nullptr) {
  const int32_t h = Arg_GetHandleInRange(args, index, typeCode, table.count,
                                              reinterpret_cast<void* const*>(table.slots), false, false);
  if (handle != nullptr) *handle = h;
  return table.Get(h);
}

// A copy of a stored value into the result with the nested-container marks stripped (the whole
// top byte of the kind word cleared).
inline void Ds_DsResultCopyPlain(RValue& result, const RValue* stored) {
  RValue_CopyAssign(&result, stored);
  result.kind &= KIND_MASK;
}

inline void Ds_DsResultBool(RValue& result, bool b) {
  RValue_ReleaseIfRef(&result);
  RValue_InitBool(&result, b ? 1 : 0);
}

}  // namespace bw
