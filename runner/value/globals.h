#pragma once
// Global variables: the variable slots of one object, the global object (target -5). Slot i of
// the global object is its own member with variable id i; globals keep their value-flags word
// across writes made here (an unset slot gets the flags 7 on its first write).
//
// GlobalVariableFlags: one byte per global variable id v at v - 100000; the interpreter writes
// a global straight into its slot only when its flag is 1.

#include <cstdint>

struct RValue;
class VxObjectBase;

struct GlobalVariableFlagArray {
  uint8_t* bytes;
  int32_t length;
};
extern GlobalVariableFlagArray GlobalVariableFlags;

namespace bw {
// The global object; its slot count is the game's global-variable count G.
extern VxObjectBase* g_globalObject;
inline VxObjectBase* GlobalObject() { return g_globalObject; }

constexpr int32_t kGlobalFlagCount = 10000;
}  // namespace bw

void Variable_Global_Init();
namespace bw {
void GlobalVariableFlags_Free();
}  // namespace bw
uint8_t GlobalVariable_GetFlag(int32_t id);
bool GlobalVariable_Get(int32_t id, int32_t arrayIndex, RValue* out, bool byReference, bool grow);
void GlobalVariable_Set(int32_t id, int32_t arrayIndex, RValue* value);

namespace bw {
// An unset global named like a built-in or a script reads as a method value for it: true with
// the method in *out.
bool GlobalVariable_ResolveCallable(int32_t id, RValue* out);
// Stores into a global's slot keeping the slot's value-flags word (flags 7 for an unset slot).
void GlobalVariable_StoreKeepingFlags(RValue* slot, RValue* value, int32_t arrayIndex);
}  // namespace bw
