#pragma once
// The global scope's records: the global object (target -5), whose slot i is the global variable
// with id i, and one flag byte per global variable. The heap keeps them because arrays stored in
// the global scope are tied to its object and the built-in variables' table drops the flags when
// it is cleared; what global variables read and write is objects/globals.h.
//
// GlobalVariableFlags: one byte per global variable id v at v - 100000; the interpreter writes
// a global straight into its slot only when its flag is 1.

#include <cstdint>

class VxObjectBase;

struct GlobalVariableFlagArray {
  uint8_t* bytes;
  int32_t length;
};
extern GlobalVariableFlagArray GlobalVariableFlags;

namespace bw {
// The global object; its slot count is the game's global-variable count G.
extern VxObjectBase* g_globalObject;
inline VxObjectBase* Value_GlobalObject() { return g_globalObject; }

constexpr int32_t kGlobalFlagCount = 10000;

void Variable_Global_Init();
void Value_GlobalVariableFlagsFree();
uint8_t GlobalVariable_GetFlag(int32_t id);
}  // namespace bw
