/*
 * Defines state shared by script arrays; an index error is only recorded, overwriting the previous
 * one, and nothing is thrown.
 */
#include "runner/value/script_array.h"

int64_t ArrayOwnerStamp = 0;
ArrayIndexErrorState ArrayIndexError = {false, 0, 0, 0, -1};
VxObjectBase* ArrayRef_CurrentOwner = nullptr;

namespace bw {

bool g_arrayCopyOnWrite = true;

VxObjectBase* ScriptArray_OwnerOf(ScriptArray* array) { return array->owner; }

void RaiseArrayIndexError(int32_t index, int32_t length) {
  ArrayIndexError = {true, index, 0, length, -1};
}

}  // namespace bw
