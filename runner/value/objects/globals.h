#pragma once
// Global variables: the variable slots of one object, the global object (target -5). Slot i of
// the global object is its own member with variable id i; globals keep their value-flags word
// across writes made here (an unset slot gets the flags 7 on its first write).
// The global object and the flags are kept by the heap (global_scope.h).

#include <cstdint>

#include "runner/value/heap/global_scope.h"

struct RValue;
class VxObjectBase;

namespace bw {
bool GlobalVariable_Get(int32_t id, int32_t arrayIndex, RValue* out, bool byReference, bool grow);
void GlobalVariable_Set(int32_t id, int32_t arrayIndex, RValue* value);

// An unset global named like a built-in or a script reads as a method value for it: true with
// the method in *out.
bool Value_GlobalVariableResolveCallable(int32_t id, RValue* out);
// Stores into a global's slot keeping the slot's value-flags word (flags 7 for an unset slot).
void Value_GlobalVariableStoreKeepingFlags(RValue* slot, RValue* value, int32_t arrayIndex);
}  // namespace bw
