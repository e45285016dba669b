#pragma once
// Global variables: the variable slots of one object, the global object (target -5). Slot i of
// the global object is its own member with variable id i; globals keep their value-flags word
// across writes made here (an unset slot gets the flags 7 on its first write).
//
// GlobalVariableFlags: one byte per global variable id v at v - 100000; the interpreter writes
// a global straight into its slot only when its flag is 1.
//
// Saved form (inside a saved game state; every count and id a little-endian s32):
//   G            number of global slots, then G value records for slots 0..G-1
//   M            length of GlobalVariableFlags, then M s32 numbers (each flag byte)
//   E            used entries of the global object's map, then E x (s32 id, value record)
// A value record is an s32 kind word followed by: f64 for reals and bools; the NUL-terminated
// text for strings; an s32 length and that many records for arrays; a 64-bit payload for
// pointers, int64 and references; an s32 for int32; nothing for any other kind.

#include <cstdint>

struct RValue;
class VxObjectBase;
class IBuffer;

struct GlobalVariableFlagArray {
  uint8_t* bytes;
  int32_t length;
};
extern GlobalVariableFlagArray GlobalVariableFlags;

namespace bw {
// The global object; its slot count is the game's global-variable count G.
extern VxObjectBase* g_globalObject;

constexpr int32_t kGlobalFlagCount = 10000;
}  // namespace bw

void Variable_Global_Init();
void GlobalVariableFlags_Free();
uint8_t GlobalVariable_GetFlag(int32_t id);
bool GlobalVariable_Get(int32_t id, int32_t arrayIndex, RValue* out, bool byReference, bool grow);
void GlobalVariable_Set(int32_t id, int32_t arrayIndex, RValue* value);
void GlobalVariables_Save(IBuffer* buffer);
bool GlobalVariables_Load(IBuffer* buffer);
